// The folder check agrees with the skin loader: each spoilt folder that it
// refuses, the loader refuses as well, and a good folder passes both.
#include "skin/CheckSkinFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/SkinFixture.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"

namespace dw::test {
namespace {

constexpr const char* kGeneral = "originalwidth=8\r\noriginalheight=4\r\nshowwidth=8\r\nshowheight=4\r\n";

// Shares one temporary skin folder between the check and the loader, so both judge the same files
// on disk.
class CheckSkinFolderTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.fastmode = 0;
    app().shell.enableclipping = false;
    app().screen.Screens = {handle};
  }
  // Empties the whole folder first, so nothing a former case renamed, removed or rewrote carries
  // over into the next one.
  void WriteGoodFolder() {
    std::filesystem::remove_all(skin.Path());
    std::filesystem::create_directories(skin.Path());
    skin.Write("general.ini", kGeneral);
    skin.Write("base.bmp", Bmp24(std::vector<uint32_t>(8 * 4, 0x336699), 8, 4));
    skin.Write("Images/On.bmp", Bmp24(std::vector<uint32_t>(8 * 4, 0x336699), 8, 4));
    // The third picture is written as images\on.bmp while the file is Images/On.bmp, so the good
    // folder passes only if check and loader both accept the backslash and the other letter case.
    skin.Write("menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Menu\r\nbase.bmp,base.bmp,images\\on.bmp,base.bmp\r\n");
  }
  // Loads into a new screen and unloads it before returning, so no case meets a screen that an
  // earlier one filled.
  bool LoaderAccepts() {
    ScreenHandle fresh = NewScreen();
    const bool loaded = LoadSkin(skin.Path(), "menu.skin", *fresh, false);
    UnloadScreen(fresh);
    return loaded;
  }
};

TEST_F(CheckSkinFolderTest, EachSpoiltFolderIsRefusedByTheCheckAndTheLoaderAlike) {
  struct Case {
    const char* name;
    void (*spoil)(TempDir& skin);
    // A null reason means that the folder must be accepted.
    const char* reason;
  };
  // In the last case a.bmp is named twice but reported once, ahead of b.bmp, and base.bmp is left
  // out because it exists.
  const Case cases[] = {
      {"good", [](TempDir&) {}, nullptr},
      {"menu.skin named in another case", [](TempDir& s) { std::filesystem::rename(s / "menu.skin", s / "MENU.SKIN"); },
       nullptr},
      {"no menu.skin", [](TempDir& s) { std::filesystem::remove(s / "menu.skin"); }, "menu.skin not found"},
      {"no general.ini", [](TempDir& s) { std::filesystem::remove(s / "general.ini"); }, "general.ini not found"},
      {"header HELLO", [](TempDir& s) { s.Write("menu.skin", "HELLO\r\nSKINNAME=Menu\r\nbase.bmp\r\n"); },
       "menu.skin has no skin header"},
      {"header alone, no line end", [](TempDir& s) { s.Write("menu.skin", "DASHWRIGHT SKIN"); },
       "menu.skin has no skin header"},
      {"base picture missing", [](TempDir& s) { std::filesystem::remove(s / "base.bmp"); },
       "missing skin pictures: base.bmp"},
      {"two pictures missing",
       [](TempDir& s) { s.Write("menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Menu\r\na.bmp,base.bmp,b.bmp,a.bmp\r\n"); },
       "missing skin pictures: a.bmp, b.bmp"},
  };
  for (const Case& c : cases) {
    WriteGoodFolder();
    c.spoil(skin);
    const auto reason = CheckSkinFolder(skin.Path());
    EXPECT_EQ(reason.has_value(), c.reason != nullptr) << c.name;
    if (reason && c.reason) {
      EXPECT_EQ(*reason, c.reason) << c.name;
    }
    // Compared with the check's own answer, not with the table, so a disagreement between the two
    // shows even where the expected reason is wrong.
    EXPECT_EQ(LoaderAccepts(), !reason.has_value()) << c.name;
  }
}

TEST_F(CheckSkinFolderTest, TheCheckChangesNothing) {
  WriteGoodFolder();
  // Made-up values stand in the loader's state beforehand, so a check that reset or filled it
  // would be noticed.
  app().skin.LoadedSkinPath = "/elsewhere/";
  app().command.ExecTable.push_back({"x", "y", ""});
  ASSERT_FALSE(CheckSkinFolder(skin.Path()).has_value());
  EXPECT_EQ(app().skin.LoadedSkinPath, "/elsewhere/");
  EXPECT_EQ(app().command.ExecTable.size(), 1u);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace dw::test
