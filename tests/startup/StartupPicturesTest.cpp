// The first screens' layer pictures, decoded ahead while the player's
// library loads, and the screens taking them in place of reading the files.
#include "startup/StartupPictures.h"

#include <gtest/gtest.h>


#include "platform/pixels/DeviceContext.h"
#include "screen/SkinForm.h"
#include "skin/SkinLoader.h"
#include "startup/StartupFixture.h"

namespace dw {
namespace {

using test::Names;

class StartupPicturesTest : public test::StartupTest {
 protected:
  // One colour all over, so a single pixel later tells which writing of the file a screen has
  // loaded.
  void Picture(const std::string& name, uint32_t colour) {
    prog.Write("skin/" + name, test::Png(std::vector<uint32_t>(80 * 48, colour), 80, 48));
    pictures.push_back(name);
  }
  // Unlike WriteSkin, which names base.bmp four times, this lets a test give each of the four
  // looks a picture of its own.
  void Skin(const std::string& name, const std::string& pictureLine) {
    prog.Write("skin/" + name, "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\n" + pictureLine + "\r\n");
  }
  // Answers 0 for a layer without a surface, which no colour used here equals.
  static uint32_t LayerPixel(SkinForm& screen, int layer) {
    const platform::Surface* pixels = platform::DeviceContext::SurfaceOf(screen.DCPic(layer).HDC());
    return pixels ? pixels->Pixel(40, 20) : 0;
  }

  // Picture() appends here, so a loop that writes the pictures again has to walk a copy.
  Names pictures;
};

TEST_F(StartupPicturesTest, TheMainMenuThenEachPreloadEntryOnce) {
  prog.Write("skin/skin.ini", "preload=b.skin\r\npreload=Menu.skin\r\npreload=A.SKIN\r\n#preload=c.skin\r\n");
  // Entries from the settings come before those of skin.ini, and the text after a semicolon is cut
  // off. Doubles are found regardless of case, so Menu.skin and A.SKIN add nothing here.
  EXPECT_EQ(StartupSkinFiles(skinFolder, {"", "a.skin;Loading A", "b.skin"}), (Names{"menu.skin", "a.skin", "b.skin"}));
  EXPECT_EQ(StartupSkinFiles(skinFolder, {""}), (Names{"menu.skin", "b.skin", "a.skin"}));
  prog.Write("skin/skin.ini", "");
  // An entry with nothing before the semicolon names no file.
  EXPECT_EQ(StartupSkinFiles(skinFolder, {"", "menu.skin", ";text only"}), Names{"menu.skin"});
}

TEST_F(StartupPicturesTest, TheScreensTakeTheLayersDecodedAhead) {
  Skin("menu.skin", "m_base.png,m_off.png,m_on.png,m_down.png");
  Skin("a.skin", "a_base.png,A_BASE.png,a_on.png,a_down.png");  // the base is the rest look
  Skin("broken.skin", "NOT A SKIN");
  Picture("m_base.png", 0xFF102030);
  Picture("m_off.png", 0xFF405060);
  Picture("m_on.png", 0xFF708090);
  Picture("m_down.png", 0xFFA0B0C0);
  Picture("a_base.png", 0xFF112233);
  Picture("a_on.png", 0xFF445566);
  Picture("a_down.png", 0xFF778899);
  const std::vector<std::string> preload{"", "a.skin;Loading A", "missing.skin", "broken.skin"};

  // Of the modes tried in this test only -1 decodes ahead.
  for (int16_t fastmode : {0, 1, -2}) EXPECT_TRUE(StartupPictures(skinFolder, fastmode, preload).Files().empty());

  // The menu's layers at once, the preloaded screens' when asked for.
  StartupPictures ahead(skinFolder, -1, preload);
  Names want;
  for (const char* name : {"m_base.png", "m_off.png", "m_down.png", "m_on.png"}) want.push_back(skinFolder + name);
  EXPECT_EQ(ahead.Files(), want);
  ahead.DecodePreloads();
  // Three files, not four: A_BASE.png is the base picture in other letters. The missing and the
  // broken skin add none and do not stop the others.
  for (const char* name : {"a_base.png", "a_down.png", "a_on.png"}) want.push_back(skinFolder + name);
  EXPECT_EQ(ahead.Files(), want);
  ahead.DecodePreloads();  // once
  EXPECT_EQ(ahead.Files(), want);
  // Has to precede the repainting below, or a file not yet decoded would be read in white.
  ahead.Finish();
  // Painted over since: a screen showing the first colours took the
  // pictures decoded ahead.
  for (const std::string& name : Names(pictures)) Picture(name, 0xFFFFFFFF);

  app().shell.fastmode = -1;
  ScreenHandle menu = NewScreen();
  ASSERT_TRUE(LoadSkin(skinFolder, "menu.skin", *menu, true));
  // Layer 3 holds the first picture of the skin's line, 0 the second, 2 the third and 1 the
  // fourth.
  EXPECT_EQ(LayerPixel(*menu, 3), 0xFF102030u);
  EXPECT_EQ(LayerPixel(*menu, 0), 0xFF405060u);
  EXPECT_EQ(LayerPixel(*menu, 2), 0xFF708090u);
  EXPECT_EQ(LayerPixel(*menu, 1), 0xFFA0B0C0u);
  ScreenHandle a = NewScreen();
  ASSERT_TRUE(LoadSkin(skinFolder, "a.skin", *a, true));
  EXPECT_EQ(LayerPixel(*a, 3), 0xFF112233u);
  EXPECT_EQ(LayerPixel(*a, 2), 0xFF445566u);
  EXPECT_EQ(LayerPixel(*a, 1), 0xFF778899u);
}

}  // namespace
}  // namespace dw
