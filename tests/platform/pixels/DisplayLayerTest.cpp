// A display showing a layer over its frame: what it shows is the frame
// with the layer's window at its place, the way the compositor would have
// composed the same pixels; it takes only the rows that changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pixels/DisplayLayer.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/pixels/LayerPixels.h"
#include "platform/pixels/PixelLoops.h"

namespace dw::platform {
namespace {

constexpr uint32_t kLayerKey = 0xFF00FF;

// A strip of 40 x 100 whose row y is coloured y (blue), with a key-coloured
// column at x 5.
Surface LayerStrip() {
  Surface s(40, 100);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, x == 5 ? (0xFF000000u | kLayerKey) : (0xFF000000u | static_cast<uint32_t>(y)));
  return s;
}

DisplayLayer LayerOver(const Surface& picture, int top, const Rect& place) {
  DisplayLayer layer;
  layer.picture = picture.View();
  layer.source = Rect{0, top, place.w, place.h};
  layer.place = place;
  layer.changed.AddAll();
  return layer;
}

TEST(DisplayLayer, TheHeadlessDisplayShowsTheWindowOverItsFrameAndDropsIt) {
  HeadlessDisplay display(100, 80);
  Surface frame(100, 80, 0xFF112233u);
  const Surface strip = LayerStrip();
  EXPECT_FALSE(display.ShowLayer(LayerOver(strip, 0, Rect{10, 10, 40, 50})));  // no frame to show it over yet
  display.Present(frame);
  ASSERT_TRUE(display.ShowLayer(LayerOver(strip, 30, Rect{10, 10, 40, 50})));
  EXPECT_TRUE(display.LayerShown());
  EXPECT_EQ(display.RowsLastPresented(), 100);  // the first time, the whole picture
  EXPECT_EQ(display.Frame().Pixel(20, 10), 0xFF00001Eu);  // strip row 30, made opaque
  EXPECT_EQ(display.Frame().Pixel(20, 59), 0xFF00004Fu);
  EXPECT_EQ(display.Frame().Pixel(5 + 10, 10) & 0xFFFFFFu, kLayerKey);  // no key: the key colour shows
  EXPECT_EQ(display.Frame().Pixel(9, 10), 0xFF112233u);
  EXPECT_EQ(display.Frame().Pixel(20, 60), 0xFF112233u);

  // A frame presented meanwhile shows under the layer.
  frame.Fill(0xFF445566u);
  display.PresentArea(frame, Rect{0, 0, 100, 80});
  EXPECT_EQ(display.Frame().Pixel(9, 10), 0xFF445566u);
  EXPECT_EQ(display.Frame().Pixel(20, 10), 0xFF00001Eu);
  display.DropLayer();
  EXPECT_FALSE(display.LayerShown());
  EXPECT_EQ(display.Frame().Pixel(20, 10), 0xFF445566u);
}

TEST(DisplayLayer, OnlyTheChangedRowsAreTakenAndTheWindowMovesOverWhatWasTaken) {
  HeadlessDisplay display(100, 80);
  display.Present(Surface(100, 80, 0xFF000000u));
  Surface strip = LayerStrip();
  ASSERT_TRUE(display.ShowLayer(LayerOver(strip, 0, Rect{0, 0, 40, 50})));
  // Rows 10..19 and 60..69 redrawn; only rows 60..64 are said to have changed.
  FillRect(strip, Rect{0, 10, 40, 10}, 0xFFABCDEFu);
  FillRect(strip, Rect{0, 60, 40, 10}, 0xFF123456u);
  DisplayLayer update = LayerOver(strip, 20, Rect{0, 0, 40, 50});
  update.changed.Clear();
  update.changed.Add(60, 65);
  ASSERT_TRUE(display.ShowLayer(update));
  EXPECT_EQ(display.RowsLastPresented(), 5);
  EXPECT_EQ(display.Frame().Pixel(20, 40), 0xFF123456u);  // strip row 60
  EXPECT_EQ(display.Frame().Pixel(20, 45), 0xFF000041u);  // row 65 as first taken
  update.source = Rect{0, 0, 40, 50};
  update.changed.Clear();
  ASSERT_TRUE(display.ShowLayer(update));
  EXPECT_EQ(display.RowsLastPresented(), 0);
  EXPECT_EQ(display.Frame().Pixel(20, 10), 0xFF00000Au);  // row 10 was never said to change
}

TEST(DisplayLayer, AKeyedLayerShowsItsUnderPictureThroughTheKey) {
  HeadlessDisplay display(100, 80);
  display.Present(Surface(100, 80, 0xFF000000u));
  const Surface strip = LayerStrip();
  const Surface under(40, 50, 0xFF0A0B0Cu);
  DisplayLayer layer = LayerOver(strip, 0, Rect{50, 20, 40, 50});
  layer.keyRgb = kLayerKey;
  layer.under = under.View();
  ASSERT_TRUE(display.ShowLayer(layer));
  EXPECT_EQ(display.Frame().Pixel(55, 20), 0xFF0A0B0Cu);
  EXPECT_EQ(display.Frame().Pixel(56, 21), 0xFF000001u);
  // The screen's picture taken again travels when it is said to have changed.
  const Surface lighter(40, 50, 0xFF102030u);
  layer.under = lighter.View();
  layer.changed.Clear();
  ASSERT_TRUE(display.ShowLayer(layer));
  EXPECT_EQ(display.Frame().Pixel(55, 20), 0xFF0A0B0Cu);
  layer.underChanged = true;
  ASSERT_TRUE(display.ShowLayer(layer));
  EXPECT_EQ(display.Frame().Pixel(55, 20), 0xFF102030u);
}

TEST(DisplayLayer, ALayerThatDoesNotFitIsRefused) {
  struct Case {
    const char* name;
    Rect source;
    Rect place;
    bool keyed;
    int underWidth;
  };
  const Case cases[] = {
      {"window past the picture", {0, 60, 40, 50}, {0, 0, 40, 50}, false, 0},
      {"place past the display", {0, 0, 40, 50}, {70, 40, 40, 50}, false, 0},
      {"window and place of other sizes", {0, 0, 40, 50}, {0, 0, 30, 50}, false, 0},
      {"empty place", {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0},
      {"keyed without its picture beneath", {0, 0, 40, 50}, {0, 0, 40, 50}, true, 39},
  };
  const Surface strip = LayerStrip();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDisplay display(100, 80);
    display.Present(Surface(100, 80, 0xFF000000u));
    const Surface under(c.underWidth, 50);
    DisplayLayer layer = LayerOver(strip, 0, c.place);
    layer.source = c.source;
    if (c.keyed) {
      layer.keyRgb = kLayerKey;
      layer.under = under.View();
    }
    EXPECT_FALSE(display.ShowLayer(layer));
    EXPECT_FALSE(display.LayerShown());
    EXPECT_EQ(display.Frame().Pixel(10, 10), 0xFF000000u);
  }
}

TEST(DisplayLayer, KeyedRowsGoToATextureAsAlpha) {
  const std::vector<uint32_t> src{0xFFFF00FFu, 0x00FF00FFu, 0x00123456u, 0xFFFF00FEu};
  std::vector<uint32_t> out(src.size());
  KeyToAlphaRow(out.data(), src.data(), static_cast<int>(src.size()), 0xABFF00FFu);  // alpha of the key ignored
  EXPECT_EQ(out, (std::vector<uint32_t>{0x00FF00FFu, 0x00FF00FFu, 0xFF123456u, 0xFFFF00FEu}));
}

}  // namespace
}  // namespace dw::platform
