// The picture line draws into a layer at load time, scaled for the composed
// layer and unscaled for the picture layers of the plain drawing mode; the
// idle line sets the idle time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draw/MemoryBitmap.h"
#include "platform/pixels/DeviceContext.h"
#include "shell/App.h"
#include "shell/PlatformLogBridge.h"
#include "skin/SkinFixture.h"
#include "skin/SkinLines.h"
#include "skin/SkinText.h"
#include "support/PictureFixtures.h"
#include "support/StuckFifo.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

// These colours carry no alpha, to match At(), which masks it off.
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
// Each layer's own colour, 0xRRGGBB.
constexpr uint32_t kLayerRgb[5] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000};

// A fixture with five picture layers, each filled with a colour of its own, so a single pixel
// tells whether a picture line reached that layer and whether the key colour was left out.
class PictureLinesTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    app().shell.fastmode = 0;
    Size(400, 240, 800, 480);
    // Layers 0 to 3 have the design size 400 x 240 and layer 4 the shown size 800 x 480. A line's
    // rectangle therefore lands at its own numbers on the first four and at twice those on layer
    // 4.
    for (int layer = 0; layer < 5; ++layer)
      screen().DCPic(layer, Plain(kLayerRgb[layer], layer == 4 ? 800 : 400, layer == 4 ? 480 : 240));
    // Left half magenta (the key colour), right half red.
    skin.Write("pic.bmp", Bmp24({kMagenta, kRed}, 2, 1));
  }

  static std::shared_ptr<MemoryBitmap> Plain(uint32_t rgb, int w, int h) {
    auto b = std::make_shared<MemoryBitmap>();
    b->CreateAtSize(w, h);
    int32_t fw = -1, fh = -1;
    // Fill takes blue in the high byte and red in the low one, so the two are swapped first:
    // 0x100000 is passed as 0x000010 and reads back through At() as 0x100000.
    b->Fill(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), 0, 0, fw, fh);
    return b;
  }

  // Takes the line by value so that literals can be passed and the dispatcher still gets a
  // modifiable string.
  void Line(std::string line) { DispatchSkinLine(screen(), source, text, line); }
  uint32_t At(int layer, int x, int y) {
    return platform::DeviceContext::SurfaceOf(screen().DCPic(layer).HDC())->Pixel(x, y) & 0xFFFFFFu;
  }
  // The picture of pic.bmp stretched over (x, y, w, h) of a layer: key
  // colour on the left, red on the right, the layer's own colour around.
  void ExpectPicture(int layer, int x, int y, int w, int h, bool opaque = false) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    // The probes sit directly on the edges, so a shift of one pixel fails. For 20,40,200,100 they
    // are (19,41) outside, (21,41) in the key half, (219,139) as the last red pixel, then
    // (220,139) and (219,140) outside again.
    EXPECT_EQ(At(layer, x - 1, y + 1), kLayerRgb[layer]);
    EXPECT_EQ(At(layer, x + 1, y + 1), opaque ? kMagenta : kLayerRgb[layer]);
    EXPECT_EQ(At(layer, x + w - 1, y + h - 1), kRed);
    EXPECT_EQ(At(layer, x + w, y + h - 1), kLayerRgb[layer]);
    EXPECT_EQ(At(layer, x + w - 1, y + h), kLayerRgb[layer]);
  }
  void ExpectUntouched(int layer) {
    SCOPED_TRACE("untouched layer " + std::to_string(layer));
    // Both points would be red if the usual line had drawn here: (109,69) is the last pixel of
    // 10,20,100,50 unscaled, and (219,139) the last one of the same rectangle doubled. Only
    // pictures at that rectangle are noticed.
    EXPECT_EQ(At(layer, 109, 69), kLayerRgb[layer]);
    EXPECT_EQ(At(layer, 219, 139), kLayerRgb[layer]);
  }

  SkinSource source{"", "a.skin"};
  SkinText text{""};
};

TEST_F(PictureLinesTest, ComposedLayerAtTheShownSizeWithTheKeyColour) {
  Line("IMG,10,20,100,50,\"pic.bmp\"");
  ExpectPicture(4, 20, 40, 200, 100);
  for (int layer = 0; layer < 4; ++layer) ExpectUntouched(layer);
}

struct LayerCase {
  const char* name;
  const char* field;
  int layer;
};
// Cases print by name, so test lists read the same on every run.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class PictureLayers : public PictureLinesTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PictureLayers, ByName) {
  Line(std::string("IMG,10,20,100,50,\"pic.bmp\",") + GetParam().field);
  const int layer = GetParam().layer;
  if (layer == 4) ExpectPicture(4, 20, 40, 200, 100);
  else ExpectPicture(layer, 10, 20, 100, 50);
  // Layer 4 is left out of this loop, so a line that names another layer makes no statement about
  // the composed one.
  for (int other = 0; other < 5; ++other)
    if (other != layer && other != 4) ExpectUntouched(other);
}

// The field matches in any letter case but is not trimmed: " ON" with a blank is no known name and
// falls to layer 4, as do "TOP" and an empty field. The word "Empty" is a layer name of its own,
// for layer 3.
INSTANTIATE_TEST_SUITE_P(Fields, PictureLayers,
                         ::testing::Values(LayerCase{"Off", "OFF", 0}, LayerCase{"Down", "down", 1},
                                           LayerCase{"On", "ON", 2}, LayerCase{"OnLowerCase", "on", 2},
                                           LayerCase{"OnWithBlank", " ON", 4}, LayerCase{"Empty", "Empty", 3},
                                           LayerCase{"Out", "OUT", 4}, LayerCase{"Unknown", "TOP", 4},
                                           LayerCase{"EmptyField", "", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureLinesTest, BlitModes) {
  // The last field chooses the blit. With 13369376 the magenta half is copied like any other
  // colour, with the key colour &HFF00FF it leaves the layer showing, and with 5 nothing is drawn.
  Line("IMG,10,20,100,50,\"pic.bmp\",ON,13369376");
  ExpectPicture(2, 10, 20, 100, 50, /*opaque=*/true);
  Line("IMG,10,20,100,50,\"pic.bmp\",EMPTY,&HFF00FF");
  ExpectPicture(3, 10, 20, 100, 50);
  Line("IMG,10,20,100,50,\"pic.bmp\",OFF,5");
  ExpectUntouched(0);
}

TEST_F(PictureLinesTest, NamesAndPaths) {
  TempDir elsewhere;
  elsewhere.Write("abs.bmp", Bmp24({kMagenta, kRed}, 2, 1));
  // Four ways to name a file follow: a variable between dollar signs, a full path, a drive letter
  // turned into a folder by drivemap, and a bare name. The bare abs.bmp exists only in the other
  // folder and not in the skin's, so it draws nothing.
  app().shell.Variables.Set("p", "pic");
  app().shell.drivemap = "C=" + elsewhere.Path();
  Line("img,10,20,100,50,\"$p$.bmp\",off");
  ExpectPicture(0, 10, 20, 100, 50);
  Line("IMG,10,20,100,50,\"" + elsewhere.Path() + "abs.bmp\",DOWN");
  ExpectPicture(1, 10, 20, 100, 50);
  Line("IMG,10,20,100,50,\"C:\\abs.bmp\",ON");
  ExpectPicture(2, 10, 20, 100, 50);
  Line("IMG,10,20,100,50,\"abs.bmp\",EMPTY");
  ExpectUntouched(3);
}

TEST_F(PictureLinesTest, LaterLinesDrawOver) {
  skin.Write("yellow.bmp", Bmp24({kYellow}, 1, 1));
  Line("IMG,10,20,100,50,\"pic.bmp\",ON");
  Line("IMG,90,20,20,50,\"yellow.bmp\",ON");
  // The yellow picture covers x 90 to 109, over the red half of the first one, which covers x 60
  // to 109. Pixel 100 lies in both and shows the later line; pixel 88 lies only in the first and
  // stays red.
  EXPECT_EQ(At(2, 100, 40), kYellow);
  EXPECT_EQ(At(2, 88, 40), kRed);
}

TEST_F(PictureLinesTest, BadLinesDrawNothing) {
  // A BMP file starts with a 14-byte file header and a 40-byte info header, so 40 bytes end inside
  // the headers, before any pixel.
  skin.Write("broken.bmp", Bmp24({kRed, kRed}, 2, 1).substr(0, 40));
  skin.Write("empty.bmp", Bmp24({}, 0, 0));
  // Lines with the ON field would draw into layer 2 and those without it into layer 4, which is
  // why both layers are checked afterwards. A number too large for its field, such as 1e300, drops
  // the whole line.
  for (const char* line : {"IMG,10,20,100,50,\"broken.bmp\",ON", "IMG,10,20,100,50,\"empty.bmp\",ON",
                           "IMG,10,20,100,50,\"missing.bmp\",ON", "IMG,10,20,100,50", "IMG", "IMG,10,20,100,50,\"\",ON",
                           "IMG,1e300,20,100,50,\"pic.bmp\"", "IMG,10,20,100,50,\"pic.bmp\",ON,1e300"})
    Line(line);
  ExpectUntouched(2);
  ExpectUntouched(4);
  // The table holds its starting entry plus the one from this line, so none of the bad picture
  // lines was taken for an indicator.
  Line("I,1");
  EXPECT_EQ(screen().IndicatorTable().size(), 2u);
  EXPECT_TRUE(Log().empty());
}

// A FIFO named on a picture line: nothing is drawn, the load goes on at
// once, and the platform's one line reaches the debug log.
TEST_F(PictureLinesTest, AFifoNamedAsThePictureDrawsNothingWithOneLine) {
  // The bridge has to stand before the line is read, since it carries the platform's message into
  // the log checked below.
  PlatformLogBridge platformLog;
  platformLog.LogReady();
  StuckFifo fifo(skin / "pipe.bmp");
  Line("IMG,10,20,100,50,\"pipe.bmp\",ON");
  ExpectUntouched(2);
  ExpectUntouched(4);
  EXPECT_THAT(Log(), ::testing::ElementsAre(::testing::EndsWith("pipe.bmp is not an ordinary file")));
  EXPECT_THAT(Log(), ::testing::Each(::testing::StartsWith("WARNING! LoadPicture: ")));
  // Opening a FIFO for reading normally blocks until a writer comes, so a loader that simply
  // opened the file would hang the skin load here.
  EXPECT_FALSE(fifo.ReaderWasStuck());
}

TEST_F(PictureLinesTest, IdleTime) {
  // The cases run in order on one screen, and the order matters: " 7" sets 7, and the lines after
  // it that are out of the int16_t range or have no value must leave that 7 in place. Text that is
  // no number gives 0 instead, and &H10 is read as hexadecimal 16.
  const struct {
    const char* line;
    int16_t idle;
  } cases[] = {{"IDL,90", 90},    {"IDL,abc", 0},   {"idl,12.5", 12}, {"IDL, 7", 7},
               {"IDL,99999", 7},  {"IDL", 7},       {"IDL,-40000", 7}, {"IDL,&H10", 16}};
  for (const auto& c : cases) {
    Line(c.line);
    EXPECT_EQ(screen().IDLESet, c.idle) << c.line;
  }
}

}  // namespace
}  // namespace dw::test
