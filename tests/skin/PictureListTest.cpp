/*
 * Checks the helpers that split a skin's picture line into names, recognise PNG names, and find
 * the named files in the skin folder or report those not there.
 */
#include "skin/PictureList.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace dw {
namespace {

// Blanks, quotes and semicolons stay part of a name, and empty names keep their place in the list,
// so a name's position still tells which picture it is.
TEST(PictureList, CommasAloneSeparateNames) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    V names;
  };
  const Case cases[] = {
      {"", {}},
      {"a.bmp", {"a.bmp"}},
      {"a.bmp, B.bmp", {"a.bmp", " B.bmp"}},
      {"a.bmp,,c.bmp", {"a.bmp", "", "c.bmp"}},
      {"a.bmp,", {"a.bmp", ""}},
      {"\"q.bmp\";x", {"\"q.bmp\";x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPictureList(c.line), c.names) << c.line;
}

TEST(PictureList, PngEndings) {
  struct Case {
    const char* name;
    bool png, dotPng;
  };
  // The first flag needs only the letters png at the end, so "apng" and "png" pass; the second
  // needs the dot too. A trailing blank defeats both.
  const Case cases[] = {{"a.png", true, true}, {"A.PNG", true, true}, {"apng", true, false},
                        {"a.png ", false, false}, {"a.bmp", false, false}, {"png", true, false}, {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(NamesPng(c.name), c.png) << c.name;
    EXPECT_EQ(NamesDotPng(c.name), c.dotPng) << c.name;
  }
}

TEST(PictureList, NamesFindTheirFilesInAnyLetterCase) {
  test::TempDir skin;
  skin.Write("Pics/Base.bmp", "x");
  skin.Write(" lead.bmp", "x");
  // The backslash counts as a folder separator, and the result has the spelling found on disk, not
  // the one asked for.
  EXPECT_EQ(SkinPicturePath(skin.Path(), "pics\\BASE.BMP"), skin / "Pics/Base.bmp");
  EXPECT_EQ(SkinPicturePath(skin.Path(), " lead.bmp"), skin / " lead.bmp");
  EXPECT_EQ(SkinPicturePath(skin.Path(), "lead.bmp"), std::nullopt);
  EXPECT_EQ(SkinPicturePath(skin.Path(), ""), std::nullopt);      // the folder is no picture
  EXPECT_EQ(SkinPicturePath(skin.Path(), "pics"), std::nullopt);  // nor is a sub-folder
  // Empty names and folders are not reported, and lead.bmp, asked for twice, is listed once.
  EXPECT_EQ(MissingSkinPictures(skin.Path(), {"pics/base.bmp", "", "Pics", "lead.bmp", "x", "lead.bmp"}),
            "lead.bmp\r\nx\r\n");
}

}  // namespace
}  // namespace dw
