/*
 * Tests how a skin line is sorted into a kind and then carried out. Some tests ask
 * ClassifySkinLine for the kind alone; the others send lines through DispatchSkinLine and look at
 * the screen's tables, its program frame or the unread skin text. The tables hold one entry before
 * any line is read, so a count is one above what the lines added.
 */
#include "skin/SkinLines.h"

#include <gtest/gtest.h>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"
#include "skin/SkinText.h"

namespace dw {
namespace {

using K = SkinLineKind;

// n fields: the code, then "1" in every other field.
std::string Fields(const std::string& code, int n) {
  std::string line = code;
  for (int i = 1; i < n; ++i) line += ",1";
  return line;
}

class SkinLinesTest : public test::SkinTest {
 protected:
  void Lines(std::initializer_list<std::string> lines) {
    // The entries of an initializer list are const, so each line is copied to give the call a
    // string of its own.
    for (std::string l : lines) DispatchSkinLine(screen(), source, text, l);
  }
  platform::PictureBox& Frame() { return *screen().Pic(5); }
  SkinSource source{"", "a.skin"};
  SkinText text{""};
};

TEST_F(SkinLinesTest, KindsFollowTheFirstCharacterInAnyCase) {
  struct Case { std::string line; K kind; };
  // Leading space is not trimmed: a line of spaces is blank, but a space before B makes a comment.
  // An S line is a slider only with exactly 15 fields, and even then not when its code is just SD.
  const std::vector<Case> cases = {
      {"", K::Blank},           {"    ", K::Blank},          {"/EFFECT=1", K::Option},
      {"B,1", K::Button},       {"b,1", K::Button},          {"K,1", K::Button},
      {" B,1", K::Comment},     {"\tB,1", K::Comment},       {"# B,1", K::Comment},
      {"L,1", K::Label},        {"ng,1,2,3,4", K::GestureZone}, {"NX,1,2,3,4", K::Comment},
      {"N", K::Comment},        {"a,1", K::AppFrame},        {"Y,\"s.bmp\"", K::Style},
      {Fields("S1", 15), K::Slider},   {Fields("sd", 15), K::ListLook}, {Fields("SDX", 15), K::Slider},
      {Fields("S", 14), K::ListLook},  {Fields("S", 16), K::ListLook},  {"P,1", K::PhoneList},
      {"IL,PL,row.bmp", K::ListLook},  {"img,1", K::Picture},       {"IDL,90", K::IdleTime},
      {"inc x.inc", K::Include},       {"I,1,2,3,4,\"x\"", K::Indicator}, {"F,1", K::Flash},
      {"J,1", K::PictureIndicator},    {"m,1", K::PictureIndicator}, {"TMR,1", K::TimerWheelTextbox},
      {"R,1", K::ScrollingLabel},      {"C,1", K::CutRect},          {"V,50", K::Opacity},
      {"X,1", K::PlugIn},              {"Z,1", K::Comment},          {"1,2", K::Comment},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifySkinLine(c.line), c.kind) << c.line;
}

TEST_F(SkinLinesTest, ListLookLinesNeedTheSurfaceModeElseTheyAreIndicators) {
  struct Case { const char* usedx; K kind; };
  const Case cases[] = {{"true", K::ListLook}, {"false", K::Indicator}, {"0", K::Indicator},
                        {"-1", K::ListLook},   {"maybe", K::ListLook}};  // a failing test counts as passed
  for (const auto& c : cases) {
    app().shell.Variables.Set("usedx", c.usedx);
    EXPECT_EQ(ClassifySkinLine("il,PL,row.bmp,sel.bmp"), c.kind) << c.usedx;
  }
  app().shell.Variables.Remove("usedx");
  // With the variable gone the line is a list look too; of the values tried, only false and 0 turn
  // it into an indicator.
  EXPECT_EQ(ClassifySkinLine("IL,PL,row.bmp,sel.bmp"), K::ListLook);
}

TEST_F(SkinLinesTest, ButtonsLabelsAndSlidersReachTheScreen) {
  Lines({"B_ONE,1,2,3,4,\"exit\"", "b_two,1,2,3,4,\"menu\"", "K_A,1,2,3,4,65,97,65,\"a\"", " B_NOT,1,2,3,4",
         "L_ONE,1,2,3,4,255,0,0,12,\"Arial\",\"time\",\"left\"", Fields("S1", 14), Fields("S2", 15),
         Fields("S3", 16), Fields("SD", 15), "NX,1,2,3,4"});
  // B_ONE lands at index 1 with its id in lower case, while commands keep their quotes. Of the
  // four S lines only S2, with 15 fields, makes a slider.
  const auto& buttons = screen().ButtonTable();
  ASSERT_EQ(buttons.size(), 5u);  // three buttons and the slider's touch area
  EXPECT_EQ(buttons[1].Id, "b_one");
  EXPECT_EQ(buttons[2].Command, "\"menu\"");
  EXPECT_EQ(buttons[3].NormalChar, 97);
  EXPECT_EQ(buttons[4].Command, "\"SLIDER\"");
  ASSERT_EQ(screen().SliderTable().size(), 2u);
  ASSERT_EQ(screen().LabelTable().size(), 2u);
  EXPECT_EQ(screen().LabelTable()[1].Code, "\"time\"");
  EXPECT_EQ(screen().NGs.Count(), 0u);
}

TEST_F(SkinLinesTest, GestureZonesAreKeyedByTheirText) {
  // The whole line is the key, so the exact repeat is dropped but the one with an extra space is
  // kept.
  Lines({"NG,10,20,30,40", "NG,10,20,30,40", "NG, 10,20,30,40", "ng,0,0,5,5"});
  EXPECT_EQ(screen().NGs.Items(), (std::vector<std::string>{"NG,10,20,30,40", "NG, 10,20,30,40", "ng,0,0,5,5"}));
}

TEST_F(SkinLinesTest, StyleLinesStoreFieldOneWithoutItsEnds) {
  // The first and last characters are cut without a check that they are quotes, so track.bmp
  // becomes rack.bm. The three lines with fewer than three characters in field one add a single
  // empty entry between them.
  Lines({"Y,\"track.bmp\"", "Y,track.bmp", "Y,\"\"", "Y", "Y,x", "y,\"sub/k.bmp\",ignored"});
  EXPECT_EQ(screen().StyleTable(), (std::vector<std::string>{"", "track.bmp", "rack.bm", "", "sub/k.bmp"}));
}

TEST_F(SkinLinesTest, TheProgramFrameIsPlacedScaledAndBroughtToTheFront) {
  // A design of 800 by 600 shown at 400 by 300 halves each edge, so 100 by 50 becomes 50 by 25.
  Size(800, 600, 400, 300);
  screen().LoadPic(0);  // a control above the frame
  Lines({"A,0,0,100,50"});
  EXPECT_EQ(screen().AppWindow, "A,0,0,100,50");
  EXPECT_EQ(Frame().Bounds(), (platform::Rect{0, 0, 50, 25}));
  EXPECT_EQ(Frame().BackColour(), 0xFF00FFu);  // no colour fields: the key colour stays
  EXPECT_EQ(screen().Window().Controls().back(), &Frame());

  Lines({"A,11,21,30"});  // no height: it stays
  EXPECT_EQ(Frame().Bounds(), (platform::Rect{6, 10, 15, 25}));  // 5.5 and 10.5 to even
  EXPECT_EQ(screen().AppWindow, "A,11,21,30");

  // The line's text is stored in AppWindow even though no edge can be scaled and the frame stays
  // put.
  Size(0, 0, 400, 300);
  Lines({"A,100,100,100,100"});  // no design size: every edge is skipped
  EXPECT_EQ(Frame().Bounds(), (platform::Rect{6, 10, 15, 25}));
  EXPECT_EQ(screen().AppWindow, "A,100,100,100,100");
}

TEST_F(SkinLinesTest, TheFrameColourIsRedThenGreenAndBlueAddedToIt) {
  struct Case { const char* line; uint32_t before; uint32_t want; };
  // A readable red replaces the whole colour; without one, green times 256 and blue times 65536
  // are added to the old colour. Adding blue 255 to 0xFF00FF passes 0xFFFFFF, so that colour
  // stays.
  const Case cases[] = {
      {"A,0,0,1,1,255", 0xFF00FF, 255},
      {"A,0,0,1,1,1,2,3", 0xFF00FF, 1 + 2 * 256 + 3 * 65536},
      {"A,0,0,1,1,,0,255", 0x000001, 0x000001 + 255 * 65536},
      {"A,0,0,1,1,,1", 0x000001, 0x000101},
      {"A,0,0,1,1,x,1", 0x000001, 0x000101},        // a red that is no number is skipped
      {"A,0,0,1,1,,0,255", 0xFF00FF, 0xFF00FF},     // a sum that is no colour leaves it
      {"A,0,0,1,1,-1", 0x000001, 0x000001},
      {"A,0,0,1,1,2.5", 0x000001, 2},
  };
  for (const auto& c : cases) {
    // Lines without a red build on the colour already there, so each case sets its own start.
    Frame().SetBackColour(c.before);
    Lines({c.line});
    EXPECT_EQ(Frame().BackColour(), c.want) << c.line;
  }
}

TEST_F(SkinLinesTest, IncludeLinesGoToTheSkinText) {
  skin.Write("part.inc", "B,inc");
  source.folder = skin.Path();
  text = SkinText("B,after\r\n");
  // The include's text goes in front of the unread text and gains the line end that part.inc
  // lacks; without it, B,inc and B,after would run into one line. Neither B line is carried out
  // here, as Lines sends only its own list.
  Lines({"INC part.inc", "IMG,1,2,3,4,\"x.bmp\"", "I,1,2,3,4,\"x\"", "F,1,2,3,4,\"m.swf\"", "TMR,5"});
  EXPECT_EQ(text.Unread(), "B,inc\r\nB,after\r\n");
  // The lines read from the include's place on reach the screen.
  EXPECT_EQ(screen().IndicatorTable().size(), 2u);
  EXPECT_EQ(screen().TIMESet, 5);
  EXPECT_EQ(screen().SF.size(), 2u);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace dw
