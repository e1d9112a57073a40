// "loadimg" and "ldimg" on a main menu loaded from its skin folder and shown
// at twice its design size (400 x 240 shown 800 x 480): the picture lands in
// the layer the command names, scaled where that layer is held at the shown
// size, keyed or copied as the mode says, and only its rectangle of the
// window is composed again.
#include "command/words/PictureWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "command/ItemWordsFixture.h"
#include "platform/forms/Compositor.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/forms/Form.h"
#include "shell/PlatformLogBridge.h"
#include "skin/SkinLoader.h"
#include "support/PictureFixtures.h"
#include "support/StuckFifo.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// Colours 0xRRGGBB: each layer's own, and the picture's.
constexpr uint32_t kPicLayerRgb[4] = {0x400000, 0x004000, 0x000040, 0x202020};
// The colour left out when a picture is drawn keyed, so that what lies below shows through; an
// opaque copy leaves it visible.
constexpr uint32_t kPicKey = 0xFF00FF;
constexpr uint32_t kPicRed = 0xFF0000;
// Index of the base layer for DCPic. The layers count off, down, on, empty, which is not the order
// of the file names in menu.skin.
constexpr int kEmptyLayer = 3;

// Each test calls Show with a drawing mode, sends a command with Do and reads pixels back from the
// window or from a single layer. Positions in a command are design units and both axes double on
// the window: "10;20;100;50" covers 200 x 100 pixels from (20, 40). Show has to come first, since
// it loads the layers and clears the damage that the checks rely on.
class PictureWordsTest : public ItemWordsTest {
 protected:
  void SetUp() override {
    ItemWordsTest::SetUp();
    skin.Write("general.ini",
               "originalwidth=400\r\noriginalheight=240\r\nshowwidth=800\r\nshowheight=480\r\n"
               "xposition=0\r\nyposition=0\r\n");
    skin.Write("menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Pictures\r\nempty.bmp,off.bmp,on.bmp,down.bmp\r\n");
    // In layer order, so that file i gets colour i and a pixel tells which layer it came from.
    const char* names[4] = {"off.bmp", "down.bmp", "on.bmp", "empty.bmp"};
    for (int layer = 0; layer < 4; ++layer)
      skin.Write(names[layer], Bmp24(std::vector<uint32_t>(400 * 240, kPicLayerRgb[layer]), 400, 240));
    // Left half the key colour (or transparent), right half red.
    skin.Write("pic.bmp", Bmp24({kPicKey, kPicRed}, 2, 1));
    // The first pixel has alpha 0 and the second is opaque red, so transparency comes from the
    // file and not from the key colour.
    skin.Write("clear.png", Png({0x00000000u, 0xFF000000u | kPicRed}, 2, 1));
    std::filesystem::create_directories(skin / "Sub");
    // The mixed case differs from the names used in the commands, for the test of name lookup.
    skin.Write("Sub/Pic.BMP", Bmp24({kPicKey, kPicRed}, 2, 1));
    app().shell.skinpath = skin.Path();
    app().shell.enableclipping = false;
    RecordEndOfChain();
  }

  // Loads and shows the main menu in a drawing mode, then forgets the damage.
  // A second call unloads the menu shown and loads a fresh one.
  void Show(int16_t fastmode) {
    if (shown) {
      const ScreenHandle old = menu;
      // The fresh screen takes slot 0 before the old one is unloaded, so the slot never holds an
      // unloaded screen.
      menu = NewScreen();
      app().screen.Screens[0] = menu;
      UnloadScreen(old);
    }
    shown = true;
    // Set before loading, so that the layers are made for the same mode in which the commands
    // later draw.
    app().shell.fastmode = fastmode;
    ASSERT_TRUE(LoadSkin(skin.Path(), "menu.skin", *menu, false));
    ASSERT_EQ(menu->W, 800);
    menu->ShowForm();
    ASSERT_TRUE(menu->Window().Visible());
    // Showing the form damages the window. Presenting now empties that, so a later Damaged() holds
    // only what the command itself touched.
    platform.Runtime().GetPresenter().PresentNow();
    ASSERT_TRUE(platform.Desktop().Damaged().Empty());
    ClearLog();
  }

  // Drops the top byte, so that pixels compare with the 0xRRGGBB constants.
  uint32_t Window(int x, int y) { return menu->Window().Picture().Pixel(x, y) & 0xFFFFFFu; }
  // Reads the layer's own surface, which shows a picture even when the window was not composed
  // again.
  uint32_t Layer(int layer, int x, int y) {
    return platform::DeviceContext::SurfaceOf(menu->DCPic(layer).HDC())->Pixel(x, y) & 0xFFFFFFu;
  }
  std::vector<uint32_t> Pixels(const platform::Surface& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) out.push_back(s.Pixel(x, y));
    return out;
  }
  std::vector<uint32_t> WindowPixels() { return Pixels(menu->Window().Picture()); }
  std::vector<uint32_t> LayerPixels(int layer) {
    return Pixels(*platform::DeviceContext::SurfaceOf(menu->DCPic(layer).HDC()));
  }
  platform::Rect Damaged() { return platform.Desktop().Damaged(); }

  // The picture over (x, y, w, h) of a surface read by at: the left part
  // keyed (or `left` when opaque), the right part red, `around` outside.
  template <class At>
  void ExpectPicture(At at, int x, int y, int w, int h, uint32_t left, uint32_t around) {
    // The probes keep two pixels off the picture's edges, where scaling could blend; the last two
    // lie just outside, in the first column to the right and the first row below. For 200 x 100 at
    // (0, 0) these are (200, 50) and (102, 100), both next to the red half, so a picture one pixel
    // too large would show.
    EXPECT_EQ(at(x + 2, y + 2), left);
    EXPECT_EQ(at(x + 2, y + h - 3), left);
    EXPECT_EQ(at(x + w - 3, y + 2), kPicRed);
    EXPECT_EQ(at(x + w - 1, y + h - 1), kPicRed);
    EXPECT_EQ(at(x + w, y + h / 2), around);
    EXPECT_EQ(at(x + w / 2 + 2, y + h), around);
  }

  TempDir skin;
  bool shown = false;
};

TEST_F(PictureWordsTest, ComposedLayerInThePlainModeIsScaledKeyedAndRedrawnAlone) {
  Show(0);
  EXPECT_EQ(Window(10, 10), kPicLayerRgb[kEmptyLayer]);
  Do("loadimg;0;0;100;50;pic.bmp");
  // The left half is expected in the base colour too, because the key colour is not drawn.
  ExpectPicture([&](int x, int y) { return Window(x, y); }, 0, 0, 200, 100, kPicLayerRgb[kEmptyLayer],
                kPicLayerRgb[kEmptyLayer]);
  EXPECT_EQ(Damaged(), (platform::Rect{0, 0, 200, 100}));
  EXPECT_EQ(Layer(kEmptyLayer, 150, 50), kPicLayerRgb[kEmptyLayer]) << "the base layer stays";
  platform.FrameRgb(0, 0);
  EXPECT_EQ(platform.FrameRgb(190, 90), kPicRed) << "the frame shows it";
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(PictureWordsTest, ComposedLayerInTheAlphaModeKeepsThePicturesOwnTransparency) {
  Show(-1);
  Do("loadimg;10;20;100;50;clear.png");
  ExpectPicture([&](int x, int y) { return Window(x, y); }, 20, 40, 200, 100, kPicLayerRgb[kEmptyLayer],
                kPicLayerRgb[kEmptyLayer]);
  EXPECT_EQ(Damaged(), (platform::Rect{20, 40, 200, 100}));
  // The blit mode is not looked at: the key colour of a plain picture shows.
  Do("loadimg;300;0;50;50;pic.bmp;OUT;&HCC0020");
  // The picture starts at x 600, twice 300, so x 602 is inside its left half.
  EXPECT_EQ(Window(602, 2), kPicKey);
  Do("loadimg;300;100;50;50;pic.bmp;OUT;5");
  EXPECT_EQ(Window(602, 202), kPicKey);
}

TEST_F(PictureWordsTest, LdImgIntoTheBaseLayerIsScaledOnlyInTheAlphaMode) {
  TempDir outside;
  std::filesystem::create_directories(outside / "x");
  outside.Write("x/pic.bmp", Bmp24({kPicKey, kPicRed}, 2, 1));
  // "ldimg" takes the full path as given, hence a picture outside the skin folder.
  const std::string cmd = "ldimg;0;0;100;50;" + outside.Path() + "/x/pic.bmp;EMPTY";
  {
    SCOPED_TRACE("fastmode -1");
    Show(-1);
    const auto window = WindowPixels();
    Do(cmd);
    // In this mode the key colour is copied into the layer like any other, whereas fastmode 0
    // below leaves it out.
    ExpectPicture([&](int x, int y) { return Layer(kEmptyLayer, x, y); }, 0, 0, 200, 100, kPicKey,
                  kPicLayerRgb[kEmptyLayer]);
    EXPECT_EQ(Damaged(), (platform::Rect{0, 0, 200, 100})) << "redrawn";
    EXPECT_EQ(WindowPixels(), window) << "the base layer is not on the window";
  }
  {
    SCOPED_TRACE("fastmode 0");
    Show(0);
    const auto window = WindowPixels();
    Do(cmd);
    ExpectPicture([&](int x, int y) { return Layer(kEmptyLayer, x, y); }, 0, 0, 100, 50,
                  kPicLayerRgb[kEmptyLayer], kPicLayerRgb[kEmptyLayer]);
    // (190, 90) would be red had the picture been scaled to 200 x 100.
    EXPECT_EQ(Layer(kEmptyLayer, 190, 90), kPicLayerRgb[kEmptyLayer]) << "not scaled";
    EXPECT_TRUE(Damaged().Empty()) << "not redrawn";
    EXPECT_EQ(WindowPixels(), window);
  }
}

TEST_F(PictureWordsTest, LayersByNameInThePlainMode) {
  // Layer 4 stands for the composed picture, which has no DCPic surface here. Names match without
  // regard to case but are not trimmed: " ON", "top" and an empty field all count as the composed
  // layer.
  const struct {
    const char* field;
    int layer;
  } cases[] = {{"OFF", 0}, {"down", 1}, {"On", 2}, {"empty", 3}, {"OUT", 4}, {"top", 4}, {" ON", 4}, {"", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Show(0);
    Do(std::string("loadimg;0;0;100;50;pic.bmp;") + c.field);
    for (int layer = 0; layer < 4; ++layer) {
      const bool drawn = layer == c.layer;
      EXPECT_EQ(Layer(layer, 90, 45), drawn ? kPicRed : kPicLayerRgb[layer]) << "layer " << layer;
    }
    // A picture put into the base layer does not reach the window either, since this mode does not
    // redraw for it.
    EXPECT_EQ(Window(190, 90), c.layer == 4 ? kPicRed : kPicLayerRgb[kEmptyLayer]);
  }
}

TEST_F(PictureWordsTest, TheModeIsReadOnlyFromAnEighthAndLastField) {
  Show(0);
  Do("loadimg;0;0;100;50;pic.bmp;OUT;&HCC0020");
  EXPECT_EQ(Window(2, 2), kPicKey) << "copied opaquely";
  Do("loadimg;0;100;100;50;pic.bmp;OUT;&HCC0020;x");
  EXPECT_EQ(Window(2, 202), kPicLayerRgb[kEmptyLayer]) << "a ninth field: the key colour";
  EXPECT_EQ(Window(198, 202), kPicRed);
  // 13369376 is &HCC0020 written in decimal, so both spellings must copy opaquely.
  Do("loadimg;200;0;100;50;pic.bmp;OUT;13369376");
  EXPECT_EQ(Window(402, 2), kPicKey);
  Do("loadimg;200;100;100;50;pic.bmp;OUT;5");
  // (598, 202) lies in the red half, so the base colour here means that nothing was drawn, not
  // merely that the key was left out.
  EXPECT_EQ(Window(598, 202), kPicLayerRgb[kEmptyLayer]) << "another mode draws nothing";
}

TEST_F(PictureWordsTest, FileNamesResolveWithoutRegardToCaseAndDrivesMapToFolders) {
  TempDir drive;
  drive.Write("Pics/pic.bmp", Bmp24({kPicKey, kPicRed}, 2, 1));
  app().shell.drivemap = "C=" + drive.Path();
  Show(0);
  // The file on disk is Sub/Pic.BMP: folder, name and extension differ in case, and the backslash
  // has to work as a separator.
  Do("loadimg;0;0;100;50;sub\\pic.bmp");
  EXPECT_EQ(Window(190, 90), kPicRed);
  Do("ldimg;100;0;100;50;c:\\PICS\\PIC.BMP");
  EXPECT_EQ(Window(390, 90), kPicRed);
  // "loadimg" takes a full path under the skin folder, where it is not.
  Do("loadimg;200;0;100;50;" + drive.Path() + "/Pics/pic.bmp");
  EXPECT_EQ(Window(590, 90), kPicLayerRgb[kEmptyLayer]);
}

TEST_F(PictureWordsTest, CommandsThatCannotDrawLeaveEveryLayerAndTheWindowAsTheyWere) {
  // 40 bytes end inside the 54 bytes of BMP headers, so the file exists but holds no picture.
  skin.Write("broken.bmp", Bmp24({kPicRed, kPicRed}, 2, 1).substr(0, 40));
  for (int16_t fastmode : {int16_t{0}, int16_t{-1}}) {
    SCOPED_TRACE(fastmode);
    Show(fastmode);
    std::vector<std::vector<uint32_t>> before;
    for (int layer = 0; layer < 4; ++layer) before.push_back(LayerPixels(layer));
    const auto window = WindowPixels();
    // Covers too few fields, an absent, broken or unnamed file, a bare name for "ldimg", a number
    // out of range and a path leading out of the skin folder. The last one also draws nothing in
    // the alpha mode, although a mode of 5 is ignored there: the field must still be a number in
    // range.
    for (const char* cmd : {"loadimg;0;0;100;pic.bmp", "loadimg;1", "loadimg", "ldimg;0;0;100",
                            "loadimg;0;0;100;50;missing.bmp", "loadimg;0;0;100;50;broken.bmp;EMPTY",
                            "loadimg;0;0;100;50;", "ldimg;0;0;100;50;pic.bmp", "loadimg;0;0;1e99;50;pic.bmp",
                            "loadimg;0;0;100;50;../menu.skin", "loadimg;0;0;100;50;pic.bmp;OUT;1e99"}) {
      SCOPED_TRACE(cmd);
      Do(cmd);
      EXPECT_TRUE(Damaged().Empty());
    }
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(LayerPixels(layer), before[static_cast<size_t>(layer)]);
    EXPECT_EQ(WindowPixels(), window);
    // Such a command still counts as handled and is not reported as unknown.
    EXPECT_THAT(NotExecuted(), IsEmpty());
  }
}

// A FIFO named as the picture: the command returns at once, draws nothing
// and leaves one line.
TEST_F(PictureWordsTest, AFifoNamedAsThePictureDrawsNothingWithOneLine) {
  // Carries the platform's warnings into the log that LogStarting reads.
  PlatformLogBridge platformLog;
  platformLog.LogReady();
  // Opening a FIFO for reading normally waits until a writer comes, so a loader that simply opened
  // it would hang the command.
  StuckFifo fifo(skin / "pipe.bmp");
  Show(0);
  const auto window = WindowPixels();
  for (const std::string& cmd : {std::string("loadimg;0;0;100;50;pipe.bmp"), "ldimg;0;0;100;50;" + fifo.Path()}) {
    SCOPED_TRACE(cmd);
    // Counted anew for each command, so that each must add exactly one line.
    const size_t before = LogStarting("WARNING! LoadPicture: ").size();
    Do(cmd);
    EXPECT_EQ(LogStarting("WARNING! LoadPicture: ").size(), before + 1);
    EXPECT_TRUE(Damaged().Empty());
  }
  EXPECT_THAT(LogStarting("WARNING! LoadPicture: "),
              ::testing::Each(::testing::EndsWith("pipe.bmp is not an ordinary file")));
  EXPECT_EQ(WindowPixels(), window);
  EXPECT_FALSE(fifo.ReaderWasStuck());
}

TEST_F(PictureWordsTest, AScreenWithoutDesignSizeGetsNoPicture) {
  Show(0);
  // Cleared only after Show, so the screen is fully loaded and its layers have their colours when
  // the commands arrive.
  menu->OW = 0;
  const auto window = WindowPixels();
  const auto base = LayerPixels(kEmptyLayer);
  Do("loadimg;0;0;100;50;pic.bmp");
  // The base layer is not scaled in this mode, yet it gets no picture either.
  Do("loadimg;0;0;100;50;pic.bmp;EMPTY");
  EXPECT_EQ(WindowPixels(), window);
  EXPECT_EQ(LayerPixels(kEmptyLayer), base);
  EXPECT_TRUE(Damaged().Empty());
}

}  // namespace
}  // namespace dw::test
