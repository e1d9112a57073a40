// The members through which the system reads and changes labels, buttons
// and picture layers, and the index errors their callers see.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "screen/ItemIndexError.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw::test {
namespace {

// Fixture for the item tests: it puts its own UpdateScreen hook in place and logs the screen of
// each refresh, so a test can tell a change that refreshed from one that did nothing. Labels are
// built in two steps, a record from an item line and then a control holding the tag, because the
// mode is read from the record and the tag from the control. RedrawTest and PlaceTVWindowTest
// extend it and must run its SetUp first.
class ItemAccess : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    app().screen.Hooks.UpdateScreen = [this](SkinForm& s) { refreshed.push_back(&s); };
  }

  // Label i from an L line with the given mode, and its control with the tag.
  void Label(int i, const std::string& mode, const std::string& tag) {
    // The mode is the last field and must bring its own double quotes, since GetTip answers it
    // with them. The line is a named string because Addlbl writes into the text it is given.
    std::string line = "L,0,0,10,10,0,0,0,10,\"Arial\",\"code\"," + mode;
    screen().Addlbl(line);
    // Index i must be the row Addlbl has just added. Entry 0 of the table is a blank, so the first
    // line is label 1 and labels have to be made in rising order.
    screen().MakeLabelControl(i).Tag = tag;
  }

  std::vector<SkinForm*> refreshed;
};

TEST_F(ItemAccess, SwitchLabelTwiceRestoresTagAndModeAndRefreshesEachTime) {
  // Only ">>" separates alternatives. In the mode, "center||x" moves as one piece and the outer
  // quotes stay outside, which gives "y>>center||x".
  Label(1, "\"center||x>>y\"", "play>>pause");
  screen().SwitchLabel(1);
  EXPECT_EQ(screen().GetTag(1), "pause>>play");
  EXPECT_EQ(screen().GetTip(1), "\"y>>center||x\"");
  ASSERT_EQ(refreshed.size(), 1u);
  EXPECT_EQ(refreshed[0], &screen());
  screen().SwitchLabel(1);
  EXPECT_EQ(screen().GetTag(1), "play>>pause");
  EXPECT_EQ(screen().GetTip(1), "\"center||x>>y\"");
  EXPECT_EQ(refreshed.size(), 2u);
}

TEST_F(ItemAccess, SwitchLabelRotatesThreeAlternatives) {
  // Each switch moves the first alternative to the end, so three alternatives need three switches
  // to come round, where two need two.
  Label(1, "\"left\"", "a>>b>>c");
  screen().SwitchLabel(1);
  EXPECT_EQ(screen().GetTag(1), "b>>c>>a");
  screen().SwitchLabel(1);
  EXPECT_EQ(screen().GetTag(1), "c>>a>>b");
  EXPECT_EQ(screen().GetTip(1), "\"left\"");  // a mode without ">>" stays
}

TEST_F(ItemAccess, SwitchLabelWithoutAlternativesChangesAndRefreshesNothing) {
  // The mode could rotate here, but the tag decides: without ">>" in the tag, the mode stays as
  // well and no refresh is asked for. Indexes without a label are passed over in silence, unlike
  // in SetLabel.
  Label(1, "\"a>>b\"", "time");
  screen().SwitchLabel(1);
  screen().SwitchLabel(2);
  screen().SwitchLabel(99);
  EXPECT_EQ(screen().GetTag(1), "time");
  EXPECT_EQ(screen().GetTip(1), "\"a>>b\"");
  EXPECT_TRUE(refreshed.empty());
}

TEST_F(ItemAccess, SwitchAndSetButtonChangeOnlyTheCommand) {
  screen().AddBtn(R"(B,1,2,3,4,"play>>pause",&x)");
  screen().AddBtn(R"(B,1,2,3,4,"stop")");
  screen().SwitchButton(1);
  screen().SwitchButton(2);
  screen().SwitchButton(99);
  EXPECT_EQ(screen().ButtonTable()[1].Command, "\"pause>>play\"");
  EXPECT_EQ(screen().ButtonTable()[1].SecondText, "&x");
  EXPECT_EQ(screen().ButtonTable()[2].Command, "\"stop\"");
  // SetButton puts the double quotes round the command itself, so callers pass the bare word.
  // SetLabel adds none.
  screen().SetButton(2, "x");
  EXPECT_EQ(screen().ButtonTable()[2].Command, "\"x\"");
}

TEST_F(ItemAccess, CountsAreTextsOfTheHighestIndex) {
  EXPECT_EQ(screen().GetButtonCount(), "0");
  // Buttons count from the blank entry 0, but labels start with a place that is already counted.
  // The first label fills that place, so 30 labels give "30" and not "31".
  EXPECT_EQ(screen().GetLabelCount(), "1");  // one empty control place
  for (int i = 0; i < 12; ++i) screen().AddBtn("B,0,0,1,1,\"b\"");
  for (int i = 1; i <= 30; ++i) Label(i, "\"left\"", "t");
  EXPECT_EQ(screen().GetButtonCount(), "12");
  EXPECT_EQ(screen().GetLabelCount(), "30");
}

using Call = std::function<void(SkinForm&)>;

TEST_F(ItemAccess, IndexesThatNameNoItemRaiseTheIndexError) {
  Label(1, "\"left\"", "t");
  screen().AddBtn("B,0,0,1,1,\"b\"");
  app().shell.fastmode = -1;
  const std::vector<std::pair<const char*, Call>> calls = {
      {"GetButtonID(99)", [](SkinForm& s) { s.GetButtonID(99); }},
      {"GetButtonID(0)", [](SkinForm& s) { s.GetButtonID(0); }},
      {"GetLabelID(99)", [](SkinForm& s) { s.GetLabelID(99); }},
      {"SetButton(99)", [](SkinForm& s) { s.SetButton(99, "x"); }},
      {"SetLabel(99)", [](SkinForm& s) { s.SetLabel(99, "x"); }},
      {"SetLabel(-1)", [](SkinForm& s) { s.SetLabel(-1, "x"); }},
      {"DCPic(5)", [](SkinForm& s) { s.DCPic(5); }},
      {"DCPic(-1)", [](SkinForm& s) { s.DCPic(-1); }},
      {"DCPic(5, bitmap)", [](SkinForm& s) { s.DCPic(5, std::make_shared<MemoryBitmap>()); }},
      {"PNG(3)", [](SkinForm& s) { s.PNG(3, true); }},
  };
  // Every call runs twice: bare, to see the exception type, and inside Step, which turns the
  // exception into false. The init-capture is there because lambdas could not capture a structured
  // binding by name before C++20.
  for (const auto& [name, call] : calls) {
    EXPECT_THROW(call(screen()), ItemIndexError) << name;
    // The caller's step fails and the caller goes on.
    EXPECT_FALSE(Step(name, [&, &call = call] { call(screen()); })) << name;
  }
  // The failed calls must leave the real items as they were; ids come back in lower case.
  EXPECT_EQ(screen().GetButtonID(1), "b");
  EXPECT_EQ(screen().GetLabelID(1), "l");
}

TEST_F(ItemAccess, ReadersAnswerEmptyAndWritersDoNothingForAMissingLabel) {
  Label(1, "\"left\"", "t");
  EXPECT_EQ(screen().GetTag(99), "");
  EXPECT_EQ(screen().GetCaption(99), "");
  EXPECT_EQ(screen().GetTip(99), "");
  // Index 0 counts as missing too, although the tables have an entry there.
  EXPECT_EQ(screen().GetTag(0), "");
  screen().SetCaption(99, "x");
  screen().SetCaption(0, "x");
  EXPECT_EQ(screen().ScrLbl(99), nullptr);
  EXPECT_EQ(screen().GetLabelCount(), "1");
  EXPECT_EQ(screen().GetCaption(1), "");
}

TEST_F(ItemAccess, ASetLabelCodeByIdWalkOnAScreenWithoutLabelsChangesNothing) {
  // Walks 1 to the count like the command does; the first look-up fails.
  const bool done = Step("setlabelcodeid", [&] {
    // The count is "1" even without labels, so the loop body runs once and GetLabelID(1) throws.
    // That ends the step before SetLabel is reached.
    const int count = std::stoi(screen().GetLabelCount());
    for (int i = 1; i <= count; ++i)
      if (screen().GetLabelID(i) == "l") screen().SetLabel(i, "new");
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(screen().GetLabelCount(), "1");
  EXPECT_EQ(screen().GetTag(1), "");
}

TEST_F(ItemAccess, ASetButtonByIdWalkChangesEveryButtonWithThatId) {
  screen().AddBtn(R"(Bvol,0,0,1,1,"a")");
  screen().AddBtn(R"(Bmute,0,0,1,1,"b")");
  screen().AddBtn(R"(BVOL,0,0,1,1,"c")");
  auto walk = [&](const std::string& id) {
    const int count = std::stoi(screen().GetButtonCount());
    for (int i = 1; i <= count; ++i)
      if (screen().GetButtonID(i) == id) screen().SetButton(i, "up");
  };
  // Ids are stored in lower case, so "bvol" finds both Bvol and BVOL. An id that nobody has
  // changes nothing and raises no error, because the walk stays within valid indexes.
  walk("bvol");
  walk("bnone");
  const auto& table = screen().ButtonTable();
  EXPECT_EQ(table[1].Command, "\"up\"");
  EXPECT_EQ(table[2].Command, "\"b\"");
  EXPECT_EQ(table[3].Command, "\"up\"");
}

TEST_F(ItemAccess, LabelControlsCarryTagCaptionAndTheirWindowControl) {
  Label(1, "\"left\"", "time");
  auto& view = screen().Window().Add<platform::Label>("lblStd", 1);
  // Once View is set, caption and visibility changes on the label reach the window's control as
  // well.
  screen().ScrLbl(1)->View = &view;
  screen().SetCaption(1, "12:30");
  EXPECT_EQ(screen().GetCaption(1), "12:30");
  EXPECT_EQ(view.Caption(), "12:30");
  screen().SetLabel(1, "\"date\"");  // exactly as passed
  EXPECT_EQ(screen().GetTag(1), "\"date\"");
  screen().ScrLbl(1)->SetVisible(false);
  EXPECT_FALSE(view.Visible());
}

TEST_F(ItemAccess, DCPicAnswersBitmapsOrTheWindowAndItsBoxesByMode) {
  auto base = std::make_shared<MemoryBitmap>();
  ASSERT_TRUE(base->CreateAtSize(8, 6, true));
  app().shell.fastmode = 0;
  screen().DCPic(3, base);
  screen().DCPic(0, base);  // the base and the rest look may be one picture
  EXPECT_EQ(screen().DCPic(3).Bitmap(), base.get());
  EXPECT_EQ(screen().DCPic(0).Bitmap(), base.get());
  EXPECT_EQ(screen().DCPic(3).HDC(), base->HDC());
  EXPECT_EQ(screen().DCPic(3).Width(), 8);
  // In this mode a layer that was never set answers an empty picture with handle 0; it does not
  // throw.
  EXPECT_TRUE(screen().DCPic(1).Empty());
  EXPECT_EQ(screen().DCPic(1).HDC(), 0u);

  app().shell.fastmode = 2;
  screen().Window().SetBounds(0, 0, 40, 30);
  EXPECT_EQ(screen().DCPic(4).Window(), &screen().Window());
  EXPECT_EQ(screen().DCPic(4).HDC(), screen().hDC());
  EXPECT_EQ(screen().DCPic(4).Width(), 40);
  // The bitmap stored for layer 0 above does not count in this mode. The layer is now a picture
  // box, which LoadPic must make first.
  EXPECT_THROW(screen().DCPic(0), ItemIndexError);  // no picture box made yet
  platform::PictureBox& box = screen().LoadPic(0);
  EXPECT_EQ(&screen().LoadPic(0), &box);  // made once, then reused
  EXPECT_EQ(screen().DCPic(0).Box(), &box);
  EXPECT_EQ(screen().DCPic(0).HDC(), screen().PicDC(0));
  EXPECT_NE(screen().PicDC(0), 0u);
}

TEST_F(ItemAccess, PNGFlagsMarkLayersZeroToTwo) {
  screen().PNG(2, true);
  screen().PNG(0, true);
  screen().PNG(0, false);
  EXPECT_FALSE(screen().IsPNG(0));
  EXPECT_FALSE(screen().IsPNG(1));
  EXPECT_TRUE(screen().IsPNG(2));
  // Asking about layer 3 answers false, while setting its flag raises the index error.
  EXPECT_FALSE(screen().IsPNG(3));
}

// Starts with a black window and an all-green layer 4, so a pixel's colour shows whether Redraw
// copied it.
class RedrawTest : public ItemAccess {
 protected:
  void SetUp() override {
    ItemAccess::SetUp();
    screen().Window().SetBackColour(0x000000);
    screen().Window().SetBounds(0, 0, 20, 20);
    // Clearing comes after the colour and the size, so that the whole 20 by 20 picture starts out
    // black.
    screen().Window().Cls();
    app().shell.fastmode = 0;
    auto out = std::make_shared<MemoryBitmap>();
    ASSERT_TRUE(out->CreateAtSize(20, 20));
    int32_t w = -1, h = -1;
    out->Fill(0x00FF00, 0, 0, w, h);
    screen().DCPic(4, out);
  }
  // The mask drops the top byte, leaving only the colour to compare.
  uint32_t WindowRgb(int x, int y) { return screen().Window().Picture().Pixel(x, y) & 0xFFFFFF; }
};

TEST_F(RedrawTest, FastmodeZeroCopiesExactlyTheRectangle) {
  screen().Redraw(5, 6, 3, 2);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The right and bottom edges are exclusive: 5, 6, 3, 2 covers columns 5 to 7 and rows 6 to
      // 7, six pixels.
      const bool inside = x >= 5 && x < 8 && y >= 6 && y < 8;
      EXPECT_EQ(WindowRgb(x, y), inside ? 0x00FF00u : 0u) << x << "," << y;
    }
}

TEST_F(RedrawTest, OtherModesCopyNothingAndStrayRectanglesAreHarmless) {
  app().shell.fastmode = -1;
  screen().Redraw(0, 0, 20, 20);
  EXPECT_EQ(WindowRgb(0, 0), 0u);
  app().shell.fastmode = 0;
  // Clipped to the window, this leaves columns 0 to 4 and rows 15 to 19, so (0,15) turns green and
  // (4,14), one row above, stays black. The negative width in the next call copies nothing.
  screen().Redraw(-5, 15, 10, 100);
  screen().Redraw(3, 3, -4, 2);
  EXPECT_EQ(WindowRgb(0, 15), 0x00FF00u);
  EXPECT_EQ(WindowRgb(4, 14), 0u);
  EXPECT_EQ(WindowRgb(3, 3), 0u);
}

// Records the moves asked of the window hook instead of moving a real window. The screen is
// designed for 800 by 480 and shown at 1024 by 600, so across scales by 1.28 and down by 1.25.
class PlaceTVWindowTest : public ItemAccess {
 protected:
  void SetUp() override {
    ItemAccess::SetUp();
    app().screen.Hooks.MoveAppWindow = [this](SkinForm& s, uint64_t window, const platform::Rect& r) {
      EXPECT_EQ(&s, &screen());
      moves.emplace_back(window, r);
    };
    Size(800, 480, 1024, 600);
    screen().AppWindow = "A,10,20,300,200";
  }
  std::vector<std::pair<uint64_t, platform::Rect>> moves;
};

TEST_F(PlaceTVWindowTest, MovesTheWindowToItsScaledPlace) {
  screen().TVhwnd = 77;
  screen().PlaceTVWindow();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].first, 77u);
  // 10 * 1.28 = 12.8 rounds to 13, 20 * 1.25 = 25, 300 * 1.28 = 384 and 200 * 1.25 = 250.
  EXPECT_EQ(moves[0].second, (platform::Rect{13, 25, 384, 250}));  // 12.8 -> 13
}

TEST_F(PlaceTVWindowTest, WithoutATVWindowAsksNothing) {
  screen().TVhwnd = 0;
  screen().PlaceTVWindow();
  EXPECT_TRUE(moves.empty());
}

TEST_F(PlaceTVWindowTest, AShortWindowLineOrNoDesignSizeFailsTheCallersStep) {
  screen().TVhwnd = 77;
  // The height is missing, and the error must come before the hook is called, so that no half-read
  // place is used.
  screen().AppWindow = "A,10,20,300";
  EXPECT_THROW(screen().PlaceTVWindow(), ItemIndexError);
  // The line is made whole again so that the second failure can come only from the zero set next.
  screen().AppWindow = "A,10,20,300,200";
  screen().OW = 0;
  EXPECT_FALSE(Step("PlaceTVWindow", [&] { screen().PlaceTVWindow(); }));
  EXPECT_TRUE(moves.empty());
}

}  // namespace
}  // namespace dw::test
