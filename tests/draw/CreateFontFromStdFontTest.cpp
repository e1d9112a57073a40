/*
 * Checks how a font description becomes a drawable font: points turn into pixels, weight into
 * bold, and the style flags and character set are carried over. A text angle is not drawn but
 * reported in the debug log, and a size that comes to nothing gives no font.
 */
#include "draw/CreateFontFromStdFont.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/AppFixture.h"
#include "support/TempDir.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

TEST(CreateFontFromStdFont, HeightStyleAndCharacterSetCarryOver) {
  // Points are rounded to whole points first, then scaled: 10.5 becomes 10, and 10 x 96 / 72 =
  // 13.33 gives 13 pixels. Bold starts at weight 600, so 599 is not bold.
  struct Case { double points; int weight; int pixels; bool bold; };
  const Case cases[] = {
      {12, 400, 16, false},   // 12 x 96 / 72
      {10, 700, 13, true},    // 13.33
      {11, 600, 15, true},    // 14.67
      {10.5, 400, 13, false}, // 10.5 to even is 10
      {11.5, 599, 16, false}, // 11.5 to even is 12
  };
  for (const auto& c : cases) {
    StdFont f;
    f.Name = "Arial";
    f.Size = c.points;
    f.Weight = c.weight;
    f.Italic = true;
    f.Underline = true;
    f.Charset = 161;
    const auto font = CreateFontFromStdFont(f, 0, false);
    ASSERT_NE(font, nullptr) << c.points;
    EXPECT_EQ(font->PixelSize(), c.pixels) << c.points;
    EXPECT_EQ(font->Spec().bold, c.bold) << c.points;
    EXPECT_TRUE(font->Spec().italic);
    EXPECT_TRUE(font->Spec().underline);
    EXPECT_FALSE(font->Spec().strikethrough);
    EXPECT_EQ(font->Spec().charset, 161);
    EXPECT_FALSE(font->Antialiased());
  }
}

TEST(CreateFontFromStdFont, NoSizeNoFont) {
  StdFont f;
  // Rounds to 0 points, which leaves no height to make a font from.
  f.Size = 0.4;
  EXPECT_EQ(CreateFontFromStdFont(f, 0, true), nullptr);
}

class CreateFontAngleTest : public test::AppTest {};

TEST_F(CreateFontAngleTest, AnAngleIsDrawnLevelWithOneLogLine) {
  test::TempDir dir;
  dir.Write("dw.ini", "");
  InitFileManager(dir.Path(), dir.Path());
  // The log line is expected with debug mode on; the level font before it must not even create the
  // file.
  app().shell.debugmode = true;
  StdFont f;
  ASSERT_NE(CreateFontFromStdFont(f, 0, false), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "debug.txt"));
  ASSERT_NE(CreateFontFromStdFont(f, 90, false), nullptr);
  const auto lines = text::SplitLines(dir.Read("debug.txt"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("CreateFontFromStdFont: text at an angle of 90 degrees is drawn level"), std::string::npos);
}

}  // namespace
}  // namespace dw
