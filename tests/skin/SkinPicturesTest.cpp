/*
 * Loads small pictures of known colours through LoadSkinPictures and reads back the layers, the
 * window, the log and the error screens. The names on the picture line do not follow the layer
 * numbers: the first name (the base) goes to layer 3, the second (rest) to 0, the third (lit) to 2
 * and the fourth (pressed) to 1, while layer 4 is the screen's own surface. The shell's fastmode
 * decides how pictures are held and how failures end, so many tests repeat one load over several
 * modes. Sizes, variables and fastmode have to be set before the load that is to use them.
 */
#include <gtest/gtest.h>

#include "draw/MemoryBitmap.h"
#include "platform/forms/PictureBox.h"
#include "skin/ScaledBlits.h"
#include "skin/SkinPictures.h"
#include "skin/SkinPicturesFixture.h"
#include "support/DebugLogFiles.h"
#include "support/DrawingMemoryCap.h"

namespace dw {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kMagenta;
using test::kRed;
using test::kWhite;

class SkinPicturesTest : public test::SkinPicturesTest {
 protected:
  // Base red, rest look green, lit look blue, pressed look white, 2 x 2.
  void FourLooks() {
    // Each look has a colour of its own, so one pixel read from a layer tells which picture landed
    // there.
    Bmp("base.bmp", 2, 2, kRed);
    Bmp("off.bmp", 2, 2, kGreen);
    Bmp("on.bmp", 2, 2, kBlue);
    Bmp("down.bmp", 2, 2, kWhite);
  }
};

constexpr const char* kFourLooks = "base.bmp,off.bmp,on.bmp,down.bmp";

TEST_F(SkinPicturesTest, MissingNamesShowOneErrorScreenAndTouchNoLayer) {
  app().shell.fastmode = 0;
  FourLooks();
  // Name 4 keeps its leading blank; empty names 5 and 6 name the folder; a
  // name missing twice is listed once; names past the sixth are checked.
  EXPECT_FALSE(Load("base.bmp,gone.bmp,on.bmp, down.bmp,,,gone.bmp,extra.bmp"));
  ASSERT_EQ(errors.size(), 1u);
  // The names stand in the order in which they first appear on the line, and the blank before
  // down.bmp shows that names are looked up untrimmed.
  EXPECT_EQ(errors[0], (ErrorScrCall{"Dashwright screen loading error!", "While loading: test.skin",
                                     "Missing the following skin picture files:\r\n\r\n"
                                     "gone.bmp\r\n down.bmp\r\nextra.bmp\r\n",
                                     -1}));
  // base.bmp and on.bmp do exist, yet they get no layer either: one missing name stops the load
  // before any picture is made.
  for (int layer = 0; layer < 5; ++layer) EXPECT_TRUE(screen().DCPic(layer).Empty()) << layer;
  EXPECT_TRUE(Log().empty());
}

TEST_F(SkinPicturesTest, SilentLoadsSkipTheCheckAndFailOnlyTheMissingPicture) {
  app().shell.fastmode = 0;
  FourLooks();
  // The third argument asks for a silent load, which still returns true with a picture missing.
  EXPECT_TRUE(Load("base.bmp,gone.bmp,on.bmp,down.bmp", "test.skin", true));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Log(), std::vector<std::string>{"ERROR: Loading image file(s) for: test.skin (File not found)"});
  EXPECT_FALSE(screen().DCPic(0).Bitmap()->HasPicture);
  // The pressed look comes after the missing name on the line, so finding it white shows that the
  // load went on past the failure.
  EXPECT_EQ(LayerRgb(1, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(WindowRgb(1, 1), 0xFF0000u);
}

TEST_F(SkinPicturesTest, LayersAndTheWindowInEveryMode) {
  Sized(2, 2, 4, 4);
  FourLooks();
  struct Case {
    int16_t fastmode;
    int32_t heldWidth;  // pixels the looks are held at
  };
  // With a design size of 2 and a shown size of 4, mode -1 holds the looks already scaled to 4
  // pixels, while the other modes keep the 2 pixels of the file.
  for (const Case c : {Case{-1, 4}, Case{0, 2}, Case{-2, 2}, Case{1, 2}, Case{2, 2}}) {
    SCOPED_TRACE(c.fastmode);
    app().shell.fastmode = c.fastmode;
    // Wiped for each mode, so that the red found below comes from this load and not from the row
    // before.
    screen().Window().Picture().Fill(kBlack);
    ASSERT_TRUE(Load(kFourLooks));
    const int far = c.heldWidth - 1;
    EXPECT_EQ(LayerRgb(3, far, far), 0xFF0000u);
    EXPECT_EQ(LayerRgb(0, far, far), 0x00FF00u);
    EXPECT_EQ(LayerRgb(2, far, far), 0x0000FFu);
    EXPECT_EQ(LayerRgb(1, far, far), 0xFFFFFFu);
    EXPECT_EQ(LayerRgb(3, c.heldWidth, 0), 0u);  // nothing past the held pixels
    // The reported width stays at the design's 2 pixels even in mode -1, where 4 are held. Callers
    // can thus go on working in design pixels.
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(screen().DCPic(layer).Width(), 2) << layer;
    EXPECT_EQ(screen().DCPic(4).HDC(), screen().hDC());
    EXPECT_EQ(WindowRgb(0, 0), 0xFF0000u);  // the base, scaled onto the window
    EXPECT_EQ(WindowRgb(3, 3), 0xFF0000u);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Log().empty());
}

TEST_F(SkinPicturesTest, LooksAreScaledFromTheBasesReportedSizeInAlphaMode) {
  app().shell.fastmode = -1;
  Sized(4, 4, 8, 8);
  Bmp("base.bmp", 4, 4, kRed);
  Bmp("off.bmp", 2, 2, kGreen);  // smaller than the base
  Bmp("on.bmp", 4, 4, kBlue);
  Bmp("down.bmp", 4, 4, kWhite);
  ASSERT_TRUE(Load(kFourLooks));
  const MemoryBitmap* off = screen().DCPic(0).Bitmap();
  EXPECT_EQ(off->Width(), 2);
  // The window is twice the design size. Scaling the rest look by its own 2 pixels would give 4;
  // it is held at 8 because the base's 4 pixels set the size.
  EXPECT_EQ(off->IMG->Width(), 8);
  EXPECT_EQ(off->IMG->Height(), 8);
}

TEST_F(SkinPicturesTest, PngNamesInThePlainModesAreLoggedAndEndTheLoadFromFastmodeZero) {
  FourLooks();
  PngFile("lit.png", 2, 2, Solid(2, 2, kBlue));
  struct Case {
    int16_t fastmode;
    bool goesOn;
  };
  // All three modes refuse the PNG and log the same two lines. They differ in the result: 0 and 1
  // end the load with false, while -2 carries on and returns true.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{-2, true}}) {
    SCOPED_TRACE(c.fastmode);
    // The log file is removed for each row because the check below compares the whole log, not
    // just its last lines.
    test::RemoveDebugLog(logDir / "debug.txt");
    app().shell.fastmode = c.fastmode;
    EXPECT_EQ(Load("base.bmp,off.bmp,lit.png,down.bmp"), c.goesOn);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"ERROR: Sorry without GDI+ (Fastmode=-1) .png Not Supported (lit.png)",
                                        "ERROR: Loading image file(s) for: test.skin (Invalid picture)"}));
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(SkinPicturesTest, PngFlagsFollowTheNamesInAlphaModeOnly) {
  FourLooks();
  PngFile("x.png", 2, 2, Solid(2, 2, kBlue));
  PngFile("Y.PNG", 2, 2, Solid(2, 2, kWhite));
  app().shell.fastmode = -1;
  ASSERT_TRUE(Load("base.bmp,off.bmp,x.png,Y.PNG"));
  // The flags go by layer number, not by place on the line: x.png is the third name and sets flag
  // 2, Y.PNG is the fourth and sets flag 1.
  EXPECT_FALSE(screen().IsPNG(0));
  EXPECT_TRUE(screen().IsPNG(1));
  EXPECT_TRUE(screen().IsPNG(2));

  // A second load on the same screen must also clear the flags which the first one set.
  ASSERT_TRUE(Load("base.bmp,off.bmp,on.bmp,down.bmp"));
  for (int layer = 0; layer < 3; ++layer) EXPECT_FALSE(screen().IsPNG(layer)) << layer;
}

TEST_F(SkinPicturesTest, EqualBaseAndRestNamesShareOnePicture) {
  FourLooks();
  PngFile("base.png", 2, 2, Solid(2, 2, kRed));
  for (int16_t fastmode : {-1, 0}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    const char* line = fastmode == -1 ? "base.png,BASE.PNG,on.bmp,down.bmp" : "base.bmp,Base.BMP,on.bmp,down.bmp";
    ASSERT_TRUE(Load(line));
    // Names that differ only in case count as equal, and both layers then point to the very same
    // bitmap object. Code that changes one of them changes the other.
    EXPECT_EQ(screen().DCPic(0).Bitmap(), screen().DCPic(3).Bitmap());
    EXPECT_NE(screen().DCPic(1).Bitmap(), screen().DCPic(3).Bitmap());
    // The flag stays off for the shared picture, even in the row where the rest name ends in .PNG.
    EXPECT_FALSE(screen().IsPNG(0));
  }
  app().shell.fastmode = 1;
  ASSERT_TRUE(Load("base.bmp,Base.BMP,on.bmp,down.bmp"));
  // In mode 1 the comparison is made on the picture boxes' pixels. The rest box would be green had
  // off.bmp been loaded, so equality with the base shows that the base was used.
  EXPECT_EQ(screen().Pic(3)->Picture().Pixel(1, 1), screen().Pic(0)->Picture().Pixel(1, 1));
  EXPECT_EQ(LayerRgb(3, 1, 1), 0xFF0000u);
}

TEST_F(SkinPicturesTest, PngBaseIsComposedOverTheBackground) {
  app().shell.fastmode = -1;
  test::TempDir backgrounds;
  backgrounds.Write("bg.bmp", test::Bmp24(Solid(1, 1, kGreen), 1, 1));
  FourLooks();
  // Pixel 0 fully transparent, pixel 1 red at half alpha.
  PngFile("base.png", 2, 1, {0x00000000u, 0x80FF0000u});
  Sized(2, 1, 2, 1);
  struct Case {
    const char* background;  // nullptr: not set
    const char* defaultbg;
    uint32_t clear, half;  // 0x00RRGGBB of pixels 0 and 1
  };
  // Half alpha is 0x80 of 255, about 0.502. Over RGB102030 red gives 255 * 0.502 + 16 * 0.498 =
  // 136 (0x88), green 32 * 0.498 = 16 (0x10) and blue 48 * 0.498 = 24 (0x18), hence 0x881018. A
  // background that cannot be found falls back to defaultbg, and without one to black.
  const Case cases[] = {
      {"RGB102030", nullptr, 0x102030u, 0x881018u},
      {"rgb0000FF", nullptr, 0x0000FFu, 0x80007Fu},
      {"bg.bmp", nullptr, 0x00FF00u, 0x807F00u},  // found in the backgrounds folder
      {"nothing.bmp", nullptr, 0x000000u, 0x800000u},
      {"nothing.bmp", "RGB00FF00", 0x00FF00u, 0x807F00u},
      {nullptr, nullptr, 0x000000u, 0x800000u},
      {"RGBxyz", nullptr, 0x000000u, 0x800000u},  // not a colour: opaque black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background ? c.background : "(unset)");
    // Cleared for each row, or a row that leaves background or defaultbg unset would use the value
    // of an earlier row. This drops backgroundspath too, so it is set again.
    app().shell.Variables.Clear();
    app().shell.Variables.Set("backgroundspath", backgrounds.Path());
    if (c.background) app().shell.Variables.Set("background", c.background);
    if (c.defaultbg) app().shell.Variables.Set("defaultbg", c.defaultbg);
    ASSERT_TRUE(Load("base.png,off.bmp,on.bmp,down.bmp"));
    EXPECT_EQ(LayerRgb(3, 0, 0), c.clear);
    const uint32_t half = LayerRgb(3, 1, 0);
    // Each channel is compared by itself with a tolerance of 1, because blending may round 127.5
    // either way.
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>((half >> shift) & 0xFF), static_cast<int>((c.half >> shift) & 0xFF), 1)
          << std::hex << half;
    }
    EXPECT_EQ(screen().DCPic(3).Bitmap()->IMG->Pixels().Pixel(0, 0) >> 24, 0xFFu);  // opaque
    EXPECT_EQ(screen().DCPic(3).Width(), 2);
    EXPECT_EQ(WindowRgb(0, 0), c.clear);
  }
}

TEST_F(SkinPicturesTest, AnOpaquePngBaseHidesTheBackgroundFillAndOneSeeThroughPixelDoesNot) {
  app().shell.fastmode = -1;
  FourLooks();
  Sized(2, 1, 2, 1);
  app().shell.Variables.Set("background", "RGB102030");
  struct Case {
    uint32_t second;  // the base's second pixel
    uint32_t shown;   // 0x00RRGGBB of the layer there
  };
  // The second row's pixel has alpha 0 but green colour bits. The background must show there, with
  // none of that green mixed in.
  const Case cases[] = {{0xFF00FF00u, 0x00FF00u}, {0x0000FF00u, 0x102030u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The file is rewritten under the same name, so the second row also relies on the load reading
    // it again.
    PngFile("base.png", 2, 1, {0xFFFF0000u, c.second});
    ASSERT_TRUE(Load("base.png,off.bmp,on.bmp,down.bmp"));
    EXPECT_EQ(LayerRgb(3, 0, 0), 0xFF0000u);
    EXPECT_EQ(LayerRgb(3, 1, 0), c.shown);
    EXPECT_EQ(screen().DCPic(3).Width(), 2);
    EXPECT_EQ(WindowRgb(1, 0), c.shown);
  }
}

TEST_F(SkinPicturesTest, TheBaseReportsItsOwnSizeAndTheBlitsAddressItsScaledPixels) {
  // Base pixel (x, y) has red x / 2 and green y / 2 (in 2 x 2 blocks), so
  // that halving it keeps exact values.
  Sized(800, 480, 400, 240);
  std::vector<uint32_t> px;
  // The colour encodes the position, so a pixel read from the window tells which base pixel it
  // came from: red 0x32 is 50, which means x = 100 or 101.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x)
      px.push_back(0xFF000080u | (static_cast<uint32_t>(x / 2 & 0xFF) << 16) |
                   (static_cast<uint32_t>(y / 2 & 0xFF) << 8));
  Bmp("base.bmp", 800, 480, px);
  Bmp("off.bmp", 1, 1, kGreen);
  Bmp("on.bmp", 1, 1, kGreen);
  Bmp("down.bmp", 1, 1, kGreen);
  for (int16_t fastmode : {-1, 0, -2, 1, 2}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    ASSERT_TRUE(Load(kFourLooks));
    EXPECT_EQ(screen().DCPic(3).Width(), 800);
    EXPECT_EQ(screen().DCPic(3).Height(), 480);
    if (fastmode == -1) {
      EXPECT_EQ(screen().DCPic(3).Bitmap()->IMG->Width(), 400);
      EXPECT_EQ(screen().DCPic(3).Bitmap()->IMG->Height(), 240);
    }
    // The load has already drawn the base over the whole window. Without this wipe the checks just
    // outside the blit would read the base instead of 0.
    screen().Window().Picture().Fill(kBlack);
    DrawImagePart(screen().DCPic(4).HDC(), 100, 100, 200, 100, screen().DCPic(3).HDC(), 0.5f, 0.5f, kBlitCopy);
    EXPECT_EQ(WindowRgb(50, 50), 0x323280u);  // source (100, 100) in design pixels, (50, 50) scaled
    // The blit covers design pixels 100 to 299 across and 100 to 199 down, which at half scale is
    // 50 to 149 and 50 to 99. This is the last corner inside; the three reads after it lie one
    // pixel outside the left, right and bottom edges.
    EXPECT_EQ(WindowRgb(149, 99), 0x956380u);
    EXPECT_EQ(WindowRgb(49, 50), 0u);
    EXPECT_EQ(WindowRgb(150, 50), 0u);
    EXPECT_EQ(WindowRgb(50, 100), 0u);
  }
}

TEST_F(SkinPicturesTest, TheWaitScreenMakesOnlyItsBaseUnlessItNamesFourPictures) {
  FourLooks();
  for (int16_t fastmode : {-1, 0}) {
    SCOPED_TRACE(fastmode);
    app().shell.fastmode = fastmode;
    // Emptied by hand because the four-picture load at the end of the previous mode leaves its
    // looks in these layers.
    for (int layer = 0; layer < 5; ++layer) screen().DCPic(layer, nullptr);
    ASSERT_TRUE(Load("base.bmp", "WAIT.skin"));
    for (int layer = 0; layer < 3; ++layer) EXPECT_TRUE(screen().DCPic(layer).Empty()) << layer;
    EXPECT_FALSE(screen().DCPic(3).Empty());
    EXPECT_FALSE(screen().DCPic(4).Empty());
    // The same screen with four names gets all its layers, so it is the number of names and not
    // the file name alone that decides.
    ASSERT_TRUE(Load(kFourLooks, "wait.skin"));
    for (int layer = 0; layer < 5; ++layer) EXPECT_FALSE(screen().DCPic(layer).Empty()) << layer;
  }
  app().shell.fastmode = 1;
  ASSERT_TRUE(Load("base.bmp", "wait.skin"));
  EXPECT_TRUE(screen().Pic(0)->Picture().Empty());
  EXPECT_EQ(LayerRgb(3, 0, 0), 0xFF0000u);
}

TEST_F(SkinPicturesTest, NamesFiveAndSixAreTheBrowserIcons) {
  app().shell.fastmode = 0;
  FourLooks();
  Bmp("icons/Folder.bmp", 1, 1, kGreen);
  Bmp("media.bmp", 1, 1, kBlue);
  ASSERT_TRUE(Load("base.bmp,off.bmp,on.bmp,down.bmp,icons\\folder.BMP"));
  // The path comes back as the file is spelled on disk, with the backslash turned and the case
  // corrected. Without a sixth name the media icon stays empty.
  EXPECT_EQ(screen().FolderIcon, skin / "icons/Folder.bmp");
  EXPECT_EQ(screen().MediaIcon, "");
  ASSERT_TRUE(Load("base.bmp,off.bmp,on.bmp,down.bmp,icons/Folder.bmp,media.bmp"));
  EXPECT_EQ(screen().MediaIcon, skin / "media.bmp");
}

TEST_F(SkinPicturesTest, ClippingCutsTheWindowToTheBasesOtherPixels) {
  // A 4 x 2 base with key pixels at (0, 0), (3, 0) and (1, 1).
  const std::vector<uint32_t> px{kMagenta, kRed, kRed, kMagenta, kRed, kMagenta, kRed, kRed};
  Bmp("base.bmp", 4, 2, px);
  Bmp("off.bmp", 4, 2, kGreen);
  Bmp("on.bmp", 4, 2, kGreen);
  Bmp("down.bmp", 4, 2, kGreen);
  struct Case {
    int16_t fastmode;
    int scale;  // the window's pixels to a design pixel
    const char* line;
  };
  const Case cases[] = {
      {0, 2, kFourLooks},
      {1, 2, kFourLooks},
      {-2, 3, kFourLooks},
      {0, 2, "base.bmp,BASE.bmp,on.bmp,down.bmp"},  // also when the rest look is the base
      {1, 2, "base.bmp,BASE.bmp,on.bmp,down.bmp"},
      {-1, 1, kFourLooks},
      {-1, 1, "base.bmp,BASE.bmp,on.bmp,down.bmp"},
  };
  app().shell.enableclipping = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fastmode << " " << c.line);
    app().shell.fastmode = c.fastmode;
    Sized(4, 2, 4 * c.scale, 2 * c.scale);
    // A region left by the previous row could satisfy the check below even if this load set none.
    screen().Window().ClearClip();
    ASSERT_TRUE(Load(c.line));
    ASSERT_TRUE(screen().Window().Clip().has_value());
    for (int y = 0; y < 2 * c.scale; ++y)
      for (int x = 0; x < 4 * c.scale; ++x) {
        // Integer division leads each window pixel back to its design pixel. At scale 2, window
        // pixel (6, 1) gives 0 * 4 + 3 = 3, a key pixel, so it must lie outside the region.
        const bool keyed = px[static_cast<size_t>(y / c.scale * 4 + x / c.scale)] == kMagenta;
        EXPECT_EQ(screen().Window().InClip(x, y), !keyed) << x << "," << y;
      }
  }
  app().shell.enableclipping = false;
  screen().Window().ClearClip();
  app().shell.fastmode = 0;
  ASSERT_TRUE(Load(kFourLooks));
  EXPECT_FALSE(screen().Window().Clip().has_value());
}

TEST_F(SkinPicturesTest, RunningOutOfDrawingMemoryLowersTheScreenLimit) {
  FourLooks();
  struct Case {
    int16_t fastmode;
    size_t slots;
    const char* highest;
    int16_t limit;
  };
  // The message names the last slot's index, slots - 1, and the limit becomes slots - 2 but not
  // less than 1: 6 slots give 5 and 4, 3 give 2 and 1, and 2 give 1 and 1.
  const Case cases[] = {{0, 6, "5", 4}, {-1, 6, "5", 4}, {1, 3, "2", 1}, {0, 2, "1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fastmode << " " << c.slots);
    errors.clear();
    test::RemoveDebugLog(logDir / "debug.txt");
    app().shell.fastmode = c.fastmode;
    app().shell.screenlimit = 10;
    // The slots hold empty handles, so the numbers follow from the length of the list and not from
    // screens loaded in it.
    app().screen.Screens.assign(c.slots, ScreenHandle{});
    {
      // The cap lives in its own block, so it covers the load alone and has ended before the
      // checks run.
      test::ScopedDrawingMemoryCap cap(0);
      EXPECT_FALSE(Load(kFourLooks));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (ErrorScrCall{"Dashwright screen loading error!", "While loading: test.skin",
                                       std::string("You've ran out of video resources!\r\n\r\n"
                                                   "Please set the screen limit to a number lower than: ") +
                                           c.highest,
                                       -1}));
    EXPECT_EQ(app().shell.screenlimit, c.limit);
    EXPECT_EQ(Log(), std::vector<std::string>{"ERROR: Loading image file(s) for: test.skin (Out of memory)"});
  }
}

TEST_F(SkinPicturesTest, DamagedPicturesNeverCrashAndEndOnlyThePlainLoads) {
  FourLooks();
  const std::string whole = test::Bmp24(Solid(2, 2, kRed), 2, 2);
  const std::string png = test::Png(Solid(2, 2, kRed), 2, 2);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // All four are written as bad.bmp, so the cut PNG arrives under a .bmp name. The garbage starts
  // with BM, the mark of a real bitmap file, and so cannot be told from one by its first two
  // bytes.
  const Case files[] = {{"empty", ""},
                        {"cut bmp", whole.substr(0, whole.size() / 2)},
                        {"cut png", png.substr(0, png.size() - 20)},
                        {"garbage", "BM\xff\xff\xff\xff garbage"}};
  for (const Case& f : files) {
    skin.Write("bad.bmp", f.bytes);
    for (int16_t fastmode : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << f.what << " " << fastmode);
      test::RemoveDebugLog(logDir / "debug.txt");
      app().shell.fastmode = fastmode;
      screen().Window().Picture().Fill(kBlack);
      const bool goesOn = Load("bad.bmp,off.bmp,on.bmp,down.bmp");
      // A damaged base ends the load in modes 0 and 1. Mode -1 returns true with an empty base
      // layer and still loads the looks named after it.
      EXPECT_EQ(goesOn, fastmode == -1);
      if (fastmode == -1) {
        EXPECT_FALSE(screen().DCPic(3).Bitmap()->HasPicture);
        EXPECT_EQ(screen().DCPic(3).HDC(), 0u);
        EXPECT_EQ(WindowRgb(0, 0), 0u);  // nothing drawn from the empty base
        EXPECT_EQ(LayerRgb(0, 0, 0), 0x00FF00u);
      } else {
        EXPECT_EQ(Log(),
                  std::vector<std::string>{"ERROR: Loading image file(s) for: test.skin (Invalid picture)"});
      }
    }
  }
}

TEST_F(SkinPicturesTest, FastmodeTwoStretchesByNearestPixel) {
  Sized(2, 1, 4, 1);
  Bmp("base.bmp", 2, 1, {kBlack, kWhite});
  Bmp("off.bmp", 1, 1, kGreen);
  Bmp("on.bmp", 1, 1, kGreen);
  Bmp("down.bmp", 1, 1, kGreen);
  struct Case {
    int16_t fastmode;
    bool smooth;
  };
  // Two base pixels cover four window pixels, so window pixel 1 has its centre at 1.5 / 2 = 0.75
  // in the base, between the centres 0.5 (black) and 1.5 (white). Smooth modes mix the two there;
  // the nearest pixel is the black one, which gives exactly 0.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-2, false}}) {
    SCOPED_TRACE(c.fastmode);
    app().shell.fastmode = c.fastmode;
    ASSERT_TRUE(Load(kFourLooks));
    const uint32_t between = WindowRgb(1, 0) & 0xFF;
    if (c.smooth) {
      EXPECT_GT(between, 0u);
      EXPECT_LT(between, 255u);
    } else {
      EXPECT_EQ(between, 0u);
    }
  }
}

}  // namespace
}  // namespace dw
