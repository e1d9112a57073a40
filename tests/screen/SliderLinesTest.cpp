// A slider line adds a slider and the button of its touch area, loads its
// thumb picture and finds its style picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// Runs slider lines against real picture files in a temporary skin folder, so both the parsed
// items and the loaded pictures can be checked.
class SliderLines : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.skinpath = skin.Path();
    // Width and height differ, 6 by 4, so a mix-up of the two would show in the thumb's size.
    skin.Write("thumb.bmp", Bmp24(std::vector<uint32_t>(6 * 4, 0x00FF00), 6, 4));
    // Written with a capital T, while the style test asks for "track1.bmp": the lookup has to
    // ignore letter case.
    skin.Write("Track1.bmp", Bmp24(std::vector<uint32_t>(4, 0x0000FF), 2, 2));
  }

  // A slider line with the given style field and thumb picture field.
  static std::string Slider(const std::string& style, const std::string& thumb = "\"thumb.bmp\"",
                            const std::string& left = "10") {
    // The fields run: track rectangle, touch rectangle, direction, style, thumb picture, thumb
    // size, code and extra. Style and thumb are pasted in as they are, so a caller supplies the
    // quotes itself.
    return "S1," + left + ",30,200,20,5,25,210,30,h," + style + "," + thumb + ",12,\"volume\",\"x\"";
  }

  TempDir skin;
};

TEST_F(SliderLines, ASliderLineFillsItsSliderAndItsTouchButton) {
  // Blanks around a field are dropped, as with " v " and " extra ", while quotes stay part of the
  // stored Style and Code.
  screen().AddSldr(R"(S1,10,20,200,30,5,15,210,40, v ,"knob.bmp","thumb.bmp",12, "volume" , extra )");
  // Entry 0 of the table is not a slider, so the first line added is number 1 and the size is 2.
  ASSERT_EQ(screen().SliderTable().size(), 2u);
  EXPECT_EQ(screen().SliderTable()[1], (SliderItem{.Left = 10,
                                                   .Top = 20,
                                                   .Width = 200,
                                                   .Height = 30,
                                                   .Vertical = true,
                                                   .Style = "\"knob.bmp\"",
                                                   .ThumbSize = 12,
                                                   .Code = "\"volume\"",
                                                   .Extra = "extra",
                                                   .LastValue = -1}));
  ASSERT_EQ(screen().ButtonTable().size(), 2u);
  // The button takes the touch rectangle, not the track. Its SecondText is the slider's number,
  // which links a press on the button back to entry 1 of the slider table.
  EXPECT_EQ(screen().ButtonTable()[1], (ButtonItem{.Left = 5,
                                                   .Top = 15,
                                                   .Width = 210,
                                                   .Height = 40,
                                                   .Command = "\"SLIDER\"",
                                                   .SecondText = "1"}));
  const MemoryBitmap* thumb = screen().SliderThumbPic(1);
  ASSERT_NE(thumb, nullptr);
  EXPECT_TRUE(thumb->HasPicture);
  EXPECT_EQ(thumb->Width(), 6);
  EXPECT_EQ(thumb->Height(), 4);
}

TEST_F(SliderLines, SlidersAndButtonsShareOneButtonTable) {
  // The lines alternate, so plain buttons land at 1, 3 and 5 and the sliders' buttons at 2, 4 and
  // 6. The last button makes 7, a count that leaves out entry 0.
  for (int i = 0; i < 3; ++i) {
    screen().AddBtn("B,0,0,10,10,\"b" + std::to_string(i) + "\"");
    screen().AddSldr(Slider("\"knob.bmp\""));
  }
  screen().AddBtn("B,0,0,10,10,\"last\"");
  EXPECT_EQ(screen().GetButtonCount(), "7");
  EXPECT_EQ(screen().SliderTable().size(), 4u);
  const auto& buttons = screen().ButtonTable();
  for (int n = 1; n <= 3; ++n) {
    // Slider n has its button at 2 * n: slider 3 is button 6, with "3" as its second text.
    const ButtonItem& b = buttons[static_cast<size_t>(2 * n)];
    EXPECT_EQ(b.Command, "\"SLIDER\"");
    EXPECT_EQ(b.SecondText, std::to_string(n));
    EXPECT_EQ(b.Id, "");
  }
}

struct StyleCase {
  std::string style;
  std::string keeps;  // the slider's Style afterwards
  bool slot;          // a style picture slot was made
};

// Two styles are added, so "3" is out of range: the text stays but no slot is made. "2" names a
// style whose picture is missing, and the slider's style is cleared. A quoted name makes a slot
// even though no knob.bmp exists, and so does an empty field.
TEST_F(SliderLines, StyleNumbersAndPicturesDecideTheStyleSlot) {
  // Style 1's picture exists (in another letter case), style 2's does not.
  const std::vector<StyleCase> cases = {
      {"3", "3", false},
      {"2", "", false},
      {"1", "1", true},
      {"\"knob.bmp\"", "\"knob.bmp\"", true},
      {"", "", true},
  };
  for (const auto& c : cases) {
    // A new screen for each case makes the slot count start at 0, so it is 1 or 0 for this line
    // alone.
    ScreenHandle h = NewScreen();
    h->AddStyle("track1.bmp");
    h->AddStyle("missing.bmp");
    h->AddSldr(Slider(c.style));
    EXPECT_EQ(h->SliderTable()[1].Style, c.keeps) << c.style;
    EXPECT_EQ(h->SliderStyleSlots(), c.slot ? 1 : 0) << c.style;
  }
}

// Both lines still add their slider and button, and the thumb object exists without a picture.
// Code that uses a thumb has to look at HasPicture; a pointer that is not null is not enough.
TEST_F(SliderLines, AMissingThumbPictureLeavesTheSliderAndItsButton) {
  screen().AddSldr(Slider("\"knob.bmp\"", "\"nothere.bmp\""));
  screen().AddSldr(Slider("\"knob.bmp\"", "x"));  // too short to name a picture
  EXPECT_EQ(screen().SliderTable().size(), 3u);
  EXPECT_EQ(screen().GetButtonCount(), "2");
  for (int n = 1; n <= 2; ++n) {
    const MemoryBitmap* thumb = screen().SliderThumbPic(n);
    ASSERT_NE(thumb, nullptr);
    EXPECT_FALSE(thumb->HasPicture);
  }
}

TEST_F(SliderLines, TheThumbKeepsItsPlaceInShownPixelsHalvesToEven) {
  // The scale is 1.25 both ways. Rounding halves upwards would give 13 for the first thumb, so 12
  // and 18 together pin the rule of going to the even neighbour.
  Size(800, 480, 1000, 600);
  screen().AddSldr(Slider("1", "\"thumb.bmp\"", "10"));  // 12.5 -> 12; top 30 -> 37.5 -> 38
  screen().AddSldr(Slider("1", "\"thumb.bmp\"", "14"));  // 17.5 -> 18
  EXPECT_EQ(screen().SliderThumbPic(1)->Left, 12);
  EXPECT_EQ(screen().SliderThumbPic(1)->Top, 38);
  EXPECT_EQ(screen().SliderThumbPic(2)->Left, 18);
}

TEST_F(SliderLines, ShortSliderLinesStillAddBothItems) {
  // A design size of 0 gives no scale to place the thumb with.
  Size(0, 0, 800, 480);  // no design size: the thumb keeps 0, 0
  screen().AddSldr("");
  screen().AddSldr("S,1,2");
  ASSERT_EQ(screen().SliderTable().size(), 3u);
  // Fields the line lacks keep their defaults, but LastValue is still set to -1 as for a full
  // line.
  EXPECT_EQ(screen().SliderTable()[2], (SliderItem{.Left = 1, .Top = 2, .LastValue = -1}));
  EXPECT_EQ(screen().ButtonTable()[2].SecondText, "2");
  // The slider itself has Left 1, so the 0 here is the thumb's unplaced position and not a scaled
  // one.
  EXPECT_EQ(screen().SliderThumbPic(2)->Left, 0);
}

}  // namespace
}  // namespace dw::test
