// The "R" line: the screen's scrolling text, label 0 of the scrolling
// labels, made by the first line, set up by every line and shown with the
// screen.
#include "skin/ScrollingTextLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/ScrollLabel.h"
#include "platform/forms/Form.h"
#include "skin/SkinLines.h"
#include "skin/SkinPicturesFixture.h"
#include "skin/SkinText.h"

namespace dw::test {
namespace {

// Place 10,20,100,30; colour 255,128,0; font size 12; the font field as given.
std::string RLine(const std::string& font = "\"Arial\"") { return "R,10,20,100,30,255,128,0,7,8,9,12," + font; }

class ScrollingTextLineTest : public SkinPicturesTest {
 protected:
  void SetUp() override {
    SkinPicturesTest::SetUp();
    Sized(400, 240, 800, 480);  // shown at twice the design size
    for (const char* look : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"}) Bmp(look, 400, 240, kGreen);
    ASSERT_TRUE(Load("base.bmp,off.bmp,on.bmp,down.bmp"));
  }
  void Lines(std::initializer_list<std::string> lines) {
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  dw::ScrollLabel* Label() { return screen().ScrollLabels.empty() ? nullptr : screen().ScrollLabels[0]; }
  int LabelControls() {
    int n = 0;
    for (const platform::Control* c : screen().Window().Controls())
      if (c->Name() == "lblScroll") ++n;
    return n;
  }
  SkinSource source{"", "text.skin"};
  SkinText text{""};
};

TEST_F(ScrollingTextLineTest, TheFirstLineMakesTheHiddenLabelAndTheShowShowsIt) {
  Lines({"B,0,0,10,10,\"exit\"", "L,0,0,10,10,0,0,0,12,\"Arial\",\"time\",\"left\""});
  EXPECT_EQ(Label(), nullptr) << "a screen without the line has none";
  EXPECT_EQ(LabelControls(), 0);

  Lines({RLine("\"Arial:B\"")});
  dw::ScrollLabel* label = Label();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->Visible());
  EXPECT_EQ(label->Bounds(), (platform::Rect{20, 40, 200, 60}));
  EXPECT_EQ(label->Font().size, 24);
  EXPECT_EQ(label->ForeColor(), 255u + 128u * 256u);
  EXPECT_EQ(label->Font().name, "Arial");
  EXPECT_TRUE(label->Font().bold);
  EXPECT_EQ(label->Mode, 2);
  EXPECT_EQ(label->Tag, "TEXTART");

  Lines({RLine()});  // a second line sets up the same label
  EXPECT_EQ(Label(), label);
  EXPECT_EQ(LabelControls(), 1);

  screen().Tag = "text.skin";  // the load finished
  screen().ShowForm();
  EXPECT_TRUE(label->Visible());
  EXPECT_TRUE(label->HasBackground()) << "it shows the screen's picture beneath its text";
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScrollingTextLineTest, ABoldMarkInAnyCaseGivesTheBoldFont) {
  struct Case { std::string field; std::string name; bool bold; };
  const std::vector<Case> cases = {
      {"\"Arial:B\"", "Arial", true},       {"\"Arial:b\"", "Arial", true},
      {"  \"Arial:B\" ", "Arial", true},    {"\"Arial\"", "Arial", false},
      {"\"Arial:B", "Arial:", false},       {"\":B\"", "", true},
      {"\"Free Sans\"", "Free Sans", false},
  };
  for (const auto& c : cases) {
    Lines({RLine(c.field)});
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->Font().name, c.name) << c.field;
    EXPECT_EQ(Label()->Font().bold, c.bold) << c.field;
    Label()->SetFontBold(false);
  }
}

TEST_F(ScrollingTextLineTest, OnlyLinesOfThirteenFieldsCount) {
  Lines({"R,10,20,100,30,255,128,0,7,8,9,12", RLine() + ",extra", "R", "r,1"});
  EXPECT_EQ(Label(), nullptr);
  Lines({"r" + RLine().substr(1)});  // the letter in any case
  EXPECT_NE(Label(), nullptr);
}

TEST_F(ScrollingTextLineTest, EachPropertyIsSetOnItsOwnAndTheLastLineWins) {
  Lines({RLine("\"Arial:B\"")});
  dw::ScrollLabel& label = *Label();
  // Left, width and font size that are no whole numbers keep the first
  // line's; the rest is the second line's.
  Lines({"R,x,5,1.5e9,25,0,0,255,-,-,-,size,\"Serif\""});
  EXPECT_EQ(label.Bounds(), (platform::Rect{20, 10, 200, 50}));
  EXPECT_EQ(label.ForeColor(), 255u * 65536u);
  EXPECT_EQ(label.Font().size, 24);
  EXPECT_EQ(label.Font().name, "Serif");
  EXPECT_TRUE(label.Font().bold) << "no line takes the bold mark away";

  // A colour part that is no whole number leaves the whole colour, not the
  // other parts added to the old one.
  for (const char* colour : {"255,x,0", "x,128,0", "255,128,", "-1,0,0", "0,0,256"}) {
    Lines({"R,10,20,100,30," + std::string(colour) + ",7,8,9,12,\"Arial\""});
    EXPECT_EQ(label.ForeColor(), 255u * 65536u) << colour;
  }
}

TEST_F(ScrollingTextLineTest, WithoutADesignSizeNothingIsScaled) {
  Lines({RLine()});
  dw::ScrollLabel& label = *Label();
  Size(0, 0, 800, 480);
  Lines({"R,1,2,3,4,1,2,3,7,8,9,50,\"Serif\""});
  EXPECT_EQ(label.Bounds(), (platform::Rect{20, 40, 200, 60}));
  EXPECT_EQ(label.Font().size, 24);
  EXPECT_EQ(label.ForeColor(), 1u + 2u * 256u + 3u * 65536u);
  EXPECT_EQ(label.Font().name, "Serif");
}

}  // namespace
}  // namespace dw::test
