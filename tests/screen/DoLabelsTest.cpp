// The label controls made at a screen's first show: one per label line,
// placed, sized, aligned and captioned from its record for the shown size.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "draw/MemoryBitmap.h"
#include "draw/ScrollLabel.h"
#include "platform/forms/Label.h"
#include "platform/forms/TimerControl.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"

namespace dw::test {
namespace {

// The size the screen was designed for, ow by oh, and the size it is shown at, w by h. Places and
// sizes in a label's record are in design units and scale by w/ow and h/oh.
struct Size4 {
  int32_t ow, oh, w, h;
};
constexpr Size4 kSame{800, 480, 800, 480};

// One label line and what is expected of its control. An optional left empty is not checked, so a
// row states only the properties it is about.
struct Case {
  const char* what;
  std::string line;  // an L line: code,x,y,w,h,r,g,b,size,"font","value","mode"
  Size4 size = kSame;
  std::optional<int> align{};
  std::optional<std::string> caption{};
  std::optional<std::string> font{};
  std::optional<bool> bold{};
  std::optional<double> points{};
  std::optional<platform::Rect> bounds{};
  std::optional<int> height{};
  std::optional<bool> wrap{};
};

// The tests add label lines to a screen, show it, and then look at the control behind ScrLbl,
// which is a platform::Label or a ScrollLabel. Labels are numbered from 1.
class DoLabelsTest : public ScreenTest {
 protected:
  // The screen's composed picture, layer 4, is its window's own picture.
  void GiveLayer4() {
    // The bitmap is set on the window's own device context, which gives a scrolling label a
    // picture to save as its background. It has to be in place before ShowForm makes the labels.
    auto out = std::make_shared<MemoryBitmap>();
    out->SetHDC(screen().hDC());
    screen().DCPic(4, out);
  }
  // A new screen with the one label, shown once; its label control's view.
  platform::Label& ShowOne(const Case& c) {
    // A new screen for each call, because the controls are made at the first show; this also keeps
    // the label's number at 1.
    handle = NewScreen();
    Size(c.size.ow, c.size.oh, c.size.w, c.size.h);
    screen().Tag = "test.skin";
    // The case is const, so Addlbl is given a copy of the line.
    std::string line = c.line;
    screen().Addlbl(line);
    screen().ShowForm();
    auto* view = dynamic_cast<platform::Label*>(screen().ScrLbl(1)->View);
    // A fatal gtest assertion cannot be used in a function that returns a value, so an exception
    // ends the test before a null view is used.
    if (!view) throw std::runtime_error("no label control");
    return *view;
  }
};

TEST_F(DoLabelsTest, EachLabelTakesItsLookFromItsRecord) {
  app().shell.scrollmode = 3;
  // Alignments are 0 for left, 1 for right and 2 for centre. The mode is cut at ">>" or "||"
  // before it is used, so "center>>x" centres and "Hello>>World" shows as "hello", in lower case.
  // Shown at 1000 instead of 800 wide, 10 points become 12.5; shown at 600 instead of 480 high, a
  // wrapping label's 40 becomes 50.
  const Case cases[] = {
      {.what = "centred before >>", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","time","center>>x")", .align = 2},
      {.what = "fixed text", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","=Hello","left")", .align = 0,
       .caption = "Hello"},
      {.what = "bold font", .line = R"(L,0,0,100,20,0,0,0,10,"Arial:B","time","left")", .font = "Arial",
       .bold = true},
      {.what = "plain font", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","time","right")", .align = 1,
       .font = "Arial", .bold = false},
      {.what = "font size scaled", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","time","left")",
       .size = {800, 480, 1000, 600}, .points = 12.5},
      {.what = "wrap height scaled", .line = R"(L,0,0,100,40,0,0,0,10,"Arial","time","wrap")",
       .size = {800, 480, 800, 600}, .align = 0, .height = 50, .wrap = true},
      {.what = "wrap right", .line = R"(L,0,0,100,40,0,0,0,10,"Arial","time","wrap-right||x")",
       .size = {800, 480, 800, 600}, .align = 1, .height = 50, .wrap = true},
      {.what = "custom code shows the mode word", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","customx","Hello>>World")",
       .caption = "hello"},
      {.what = "! code shows the mode word", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","!x","Some||Thing")",
       .caption = "some"},
      {.what = "other codes do not", .line = R"(L,0,0,100,20,0,0,0,10,"Arial","time","Hello")", .caption = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Label& label = ShowOne(c);
    EXPECT_TRUE(label.Visible());
    if (c.align) { EXPECT_EQ(static_cast<int>(label.Align()), *c.align); }
    // The caption is checked twice, as the screen reports it and on the control itself, since both
    // must agree.
    if (c.caption) { EXPECT_EQ(screen().GetCaption(1), *c.caption); }
    if (c.caption) { EXPECT_EQ(label.Caption(), *c.caption); }
    if (c.font) { EXPECT_EQ(label.Font().name, *c.font); }
    if (c.bold) { EXPECT_EQ(label.Font().bold, *c.bold); }
    if (c.points) { EXPECT_DOUBLE_EQ(label.Font().size, *c.points); }
    if (c.bounds) { EXPECT_EQ(label.Bounds(), *c.bounds); }
    if (c.height) { EXPECT_EQ(label.Bounds().h, *c.height); }
    if (c.wrap) { EXPECT_EQ(label.WordWrap(), *c.wrap); }
  }
}

TEST_F(DoLabelsTest, EachScrollingLabelTakesItsLookFromItsRecordOverTheScreensPicture) {
  app().shell.scrollmode = 1;
  struct ScrollCase {
    const char* what;
    std::string line;
    Size4 size;
    platform::Rect bounds;
    int16_t alignment, mode;
    const char* font;
    bool bold;
    double points;  // whole points
    const char* caption;
  };
  // In the first row both factors are 1.25, so 100,40,200,20 becomes 125,50,250,25. The font would
  // be 12.5 points but is cut to 12, unlike a plain label, which keeps the half. A code without a
  // value yet shows "N/A", while a text after "=" shows at once.
  const ScrollCase cases[] = {
      {"left, place and size scaled", R"(L,100,40,200,20,10,20,30,10,"Arial","time","scroll-left")",
       {800, 480, 1000, 600}, {125, 50, 250, 25}, 0, 1, "Arial", false, 12, "N/A"},
      {"right, bold, a fixed text", R"(L,0,0,100,20,0,0,0,11,"DejaVu Sans:B","=Hello","scroll-right")", kSame,
       {0, 0, 100, 20}, 1, 1, "DejaVu Sans", true, 11, "Hello"},
      {"centred", R"(L,0,0,100,20,0,0,0,10,"Arial","time","scroll-center||x")", kSame, {0, 0, 100, 20}, 2, 1,
       "Arial", false, 10, "N/A"},
      {"up scrolls vertically whatever scrollmode says", R"(L,0,0,100,20,0,0,0,10,"Arial","time","scroll-up")",
       kSame, {0, 0, 100, 20}, 0, 2, "Arial", false, 10, "N/A"},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    handle = NewScreen();
    Size(c.size.ow, c.size.oh, c.size.w, c.size.h);
    GiveLayer4();
    screen().Tag = "test.skin";
    std::string line = c.line;
    screen().Addlbl(line);
    screen().ShowForm();
    auto* scroller = dynamic_cast<ScrollLabel*>(screen().ScrLbl(1)->View);
    ASSERT_NE(scroller, nullptr);
    // ScrollLabels holds the same control under the label's number, not a second one.
    EXPECT_EQ(screen().ScrollLabels.at(1), scroller);
    EXPECT_TRUE(scroller->Visible());
    EXPECT_EQ(scroller->Bounds(), c.bounds);
    EXPECT_EQ(scroller->Alignment, c.alignment);
    EXPECT_EQ(scroller->Mode, c.mode);
    EXPECT_EQ(scroller->Font().name, c.font);
    EXPECT_EQ(scroller->Font().bold, c.bold);
    EXPECT_DOUBLE_EQ(scroller->Font().size, c.points);
    EXPECT_EQ(scroller->Caption(), c.caption);
    EXPECT_EQ(scroller->Tag, screen().GetTag(1));
    // The screen's picture under it was saved: no box told of missing video memory.
    EXPECT_TRUE(scroller->HasBackground());
    EXPECT_EQ(scroller->ParentX(), c.bounds.x);
    EXPECT_EQ(scroller->ParentY(), c.bounds.y);
  }
}

TEST_F(DoLabelsTest, AScrollingLabelTakesItsColourAndTheTextOfItsRecord) {
  std::string line = R"(L,0,0,100,20,10,20,30,10,"Arial","=Hi","scroll-left")";
  GiveLayer4();
  screen().Tag = "test.skin";
  screen().Addlbl(line);
  screen().ShowForm();
  auto* scroller = dynamic_cast<ScrollLabel*>(screen().ScrLbl(1)->View);
  ASSERT_NE(scroller, nullptr);
  // The record gives red, green and blue as 10, 20, 30, in hexadecimal 0A, 14, 1E. The colour
  // value has blue in the high byte and red in the low one, hence 1E140A.
  EXPECT_EQ(scroller->ForeColor(), 0x1E140Au);
  // A caption set after the show has to reach the control that already exists, as well as what
  // GetCaption returns.
  screen().SetCaption(1, "Changed");
  EXPECT_EQ(scroller->Caption(), "Changed");
  EXPECT_EQ(screen().GetCaption(1), "Changed");
}

TEST_F(DoLabelsTest, APlainLabelIsOneLineOfItsFontHigh) {
  platform::Label& small = ShowOne({.what = "", .line = R"(L,0,0,100,60,0,0,0,8,"Arial","time","left")"});
  // The height is copied before the second ShowOne, which replaces the handle of the first label's
  // screen; the first reference is not used after that.
  const int smallHeight = small.Bounds().h;
  platform::Label& large = ShowOne({.what = "", .line = R"(L,0,0,100,60,0,0,0,24,"Arial","time","left")"});
  EXPECT_GT(smallHeight, 0);
  EXPECT_LT(smallHeight, 60);  // not the design height
  EXPECT_GT(large.Bounds().h, smallHeight);
}

TEST_F(DoLabelsTest, ControlsCarryTagColourAndStartTheHeartbeat) {
  std::string first = R"(L,0,0,100,20,10,20,30,10,"Arial","time","left")";
  std::string second = R"(L,0,30,100,20,255,0,0,10,"Arial","=Hi","left")";
  screen().Tag = "test.skin";
  screen().Addlbl(first);
  screen().Addlbl(second);
  // Adding labels does not start the timer; the show does. Checking it on both sides of ShowForm
  // pins that order.
  EXPECT_FALSE(screen().TimerUpdate->Enabled());
  screen().ShowForm();
  EXPECT_TRUE(screen().TimerUpdate->Enabled());
  EXPECT_EQ(screen().GetLabelCount(), "2");
  EXPECT_EQ(screen().GetTag(1), "time");
  // The tag keeps the value as written, with its "=", although the caption made from such a value
  // drops it.
  EXPECT_EQ(screen().GetTag(2), "=Hi");
  auto* view = dynamic_cast<platform::Label*>(screen().ScrLbl(1)->View);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ForeColour(), 0x1E140Au);
  // Plain labels are registered by number just as scrolling ones are in ScrollLabels, and the
  // entry is the view itself.
  EXPECT_EQ(screen().PlainLabels.at(2), screen().ScrLbl(2)->View);
  // The record keeps its font name unquoted.
  EXPECT_EQ(screen().LabelTable()[1].FontName, "Arial");
}

}  // namespace
}  // namespace dw::test
