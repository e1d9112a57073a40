// Indicators on a shown screen: the 0.2 s gate, blinking, what each state
// shows, pictures drawn into layer 2 and fitted, and the picture-file form.
// The layers are plain colours, so a window pixel tells which layer an
// indicator shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "draw/Flash.h"
#include "support/MoviePlayers.h"
#include "draw/GdiWrapper.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/loop/FakeClock.h"
#include "screen/TouchFixture.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"
#include "values/IndicatorValues.h"

namespace dw::test {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

// Places indicators on a shown screen, feeds them states and reads pixels back to see what was
// drawn and where. An update asks for the state of each indicator and, when it has changed, copies
// the rectangle into the window: from layer 2 for on, from layer 3 for off. A picture state is
// first drawn into layer 2, so the tests check the layer and the window separately. Time moves
// only when a test advances the fake clock, so a second update of the same screen needs 200 ms in
// between. Red and yellow are kept for pictures, so they cannot be mistaken for a layer.
constexpr uint32_t kRedRgb = 0xFF0000;
constexpr uint32_t kYellowRgb = 0xFFFF00;

class IndicatorsTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    // Stands in for the real state lookup. A code the test has not set reads as an empty string,
    // because the map creates the entry, and the record in asked tells an update that was held
    // back from one that found nothing changed.
    app().screen.Hooks.GetIndicatorState = [this](const std::string& code, ScreenHandle) {
      asked.push_back(code);
      return states[code];
    };
  }

  // Builds the skin line for one indicator, such as I,10,10,20,20,"a". The code may carry a mark:
  // ":b" makes it blink and ":a" keeps the aspect of its picture.
  void Indicator(int x, int y, int w, int h, const std::string& code) {
    screen().AddInd("I," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                    std::to_string(h) + ",\"" + code + "\"");
  }
  void Update() { screen().UpdateIndicators(); }
  void Later(int ms) { platform.Clock().Advance(milliseconds(ms)); }
  // Blanks the window, so that a pixel that is not black was drawn since.
  void Blank() { platform::DeviceContext::SurfaceOf(screen().hDC())->Fill(0xFF000000u); }
  // The mask drops the alpha byte, so the result compares directly with the colour constants.
  uint32_t OnLayerPixel(int x, int y) {
    return platform::DeviceContext::SurfaceOf(screen().DCPic(2).HDC())->Pixel(x, y) & 0xFFFFFFu;
  }
  // A one-colour 24-bit BMP of w x h.
  std::string Picture(const std::string& name, uint32_t rgb, int w = 4, int h = 4) {
    return files.Write(name, Bmp24(std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb), w, h));
  }

  // A second current screen shown at twice its design size (400 x 240),
  // layers as in the fixture, held at the size the drawing mode keeps them.
  ScreenHandle TwiceTheDesignSize(int16_t fastmode) {
    app().shell.fastmode = fastmode;
    ScreenHandle s = NewScreen();
    // Only the current screen draws, so the new screen takes the tag that CurScreen names.
    s->Tag = "menu.skin";
    s->OW = 400;
    s->OH = 240;
    s->W = 800;
    s->H = 480;
    s->Window().SetBounds(0, 0, 800, 480);
    s->Window().Show();
    // Mode -1 keeps the layers at the shown size, the other mode at the design size, half as wide
    // and half as high.
    const int lw = fastmode == -1 ? 800 : 400, lh = fastmode == -1 ? 480 : 240;
    const uint32_t colours[] = {kOffRgb, kDownRgb, kOnRgb, kEmptyRgb};
    for (int layer = 0; layer < 4; ++layer) {
      auto b = std::make_shared<MemoryBitmap>();
      b->CreateAtSize(lw, lh);
      int32_t w = -1, h = -1;
      const uint32_t rgb = colours[layer];
      // Mode -1 takes the colour as ARGB and needs the alpha set to be opaque. The plain mode
      // takes a GDI colour with red in the low byte, so red and blue change places: 0xFF0000
      // becomes 0x0000FF.
      b->Fill(fastmode == -1 ? 0xFF000000u | rgb : ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), 0, 0,
              w, h);
      s->DCPic(layer, b);
    }
    auto out = std::make_shared<MemoryBitmap>();
    // Layer 4 owns no pixels here: it wraps the window's own device context, so whatever is
    // composed into it appears in the window.
    out->SetHDC(s->hDC());
    s->DCPic(4, out);
    return s;
  }

  std::map<std::string, std::string> states;
  std::vector<std::string> asked;
  TempDir files;
};

TEST_F(IndicatorsTest, GateAllowsOneUpdateInEveryFifthOfASecond) {
  Indicator(10, 10, 20, 20, "a");
  Indicator(50, 10, 20, 20, "b");
  Indicator(90, 10, 20, 20, "c");
  states = {{"a", "True"}, {"b", "False"}};  // "c" reads "" like a fresh indicator
  Blank();
  Update();
  EXPECT_EQ(Pixel(15, 15), kOnRgb);
  EXPECT_EQ(Pixel(55, 15), kEmptyRgb);
  EXPECT_EQ(Pixel(95, 15), kBlankRgb) << "an unknown state draws nothing";
  EXPECT_THAT(asked, ElementsAre("a", "b", "c"));

  asked.clear();
  Later(199);
  Update();
  EXPECT_TRUE(asked.empty()) << "within 0.2 s nothing is asked";

  Blank();
  states["b"] = "True";
  // This makes exactly 200 ms since the first update, and the gate opens at that value, not after
  // it.
  Later(1);
  Update();
  EXPECT_EQ(Pixel(15, 15), kBlankRgb) << "unchanged: not drawn";
  EXPECT_EQ(Pixel(55, 15), kOnRgb) << "changed: drawn";
  // Every indicator is asked again, although only one of them is redrawn.
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(IndicatorsTest, GateHoldsAcrossMidnight) {
  Indicator(10, 10, 20, 20, "a");
  platform.Clock().SetLocal({2024, 3, 15, 23, 59, 59, 900});
  Update();
  asked.clear();
  // The time of day falls from 23:59:59.900 to 00:00:00.050, so a plain difference would be
  // negative, though only 150 ms have passed.
  Later(150);  // 00:00:00.050 of the next day
  Update();
  EXPECT_TRUE(asked.empty());
  Later(50);
  Update();
  EXPECT_THAT(asked, ElementsAre("a"));
}

TEST_F(IndicatorsTest, OnlyTheCurrentScreenDraws) {
  Indicator(10, 10, 20, 20, "a");
  states["a"] = "True";
  app().screen.CurScreen = "other.skin";
  Blank();
  Update();
  // The check for the current screen comes before the lookup, so not even the state is asked for.
  EXPECT_TRUE(asked.empty());
  app().screen.CurScreen = "menu.skin";
  Later(200);
  Update();
  EXPECT_EQ(Pixel(15, 15), kOnRgb);
}

TEST_F(IndicatorsTest, BlinkingIndicatorAlternatesWhileOn) {
  Indicator(10, 10, 20, 20, "warn:b");
  states["warn"] = "True";
  std::vector<uint32_t> shown;
  for (int i = 0; i < 5; ++i) {
    Blank();
    Update();
    shown.push_back(Pixel(15, 15));
    Later(200);
  }
  // The first update draws the change to on, and the alternation starts with the second, which is
  // why on appears twice at the beginning.
  EXPECT_THAT(shown, ElementsAre(kOnRgb, kOnRgb, kEmptyRgb, kOnRgb, kEmptyRgb));
  EXPECT_THAT(asked, ElementsAre("warn", "warn", "warn", "warn", "warn")) << "asked without its mark";

  states["warn"] = "False";
  shown.clear();
  for (int i = 0; i < 3; ++i) {
    Blank();
    Update();
    shown.push_back(Pixel(15, 15));
    Later(200);
  }
  EXPECT_THAT(shown, ElementsAre(kEmptyRgb, kBlankRgb, kBlankRgb)) << "off: drawn once, then left";
}

TEST_F(IndicatorsTest, StatesPickTheirLayer) {
  // Dates and times count as on, like True. Any other text here is a picture path; if it cannot be
  // loaded, the rectangle in layer 2 is still cleared to the colour of layer 3, and the window
  // then shows that.
  const std::string picture = Picture("pic.bmp", kRedRgb);
  struct Case {
    std::string state;
    uint32_t window;
    uint32_t onLayer;  // layer 2 afterwards: blue unless something was drawn into it
  } cases[] = {
      {"False", kEmptyRgb, kOnRgb},
      {"True", kOnRgb, kOnRgb},
      {"03/15/24 14:05:09", kOnRgb, kOnRgb},
      {"03/15/24", kOnRgb, kOnRgb},
      {"14:05:09", kOnRgb, kOnRgb},
      {picture, kRedRgb, kRedRgb},
      {files / "garbage.bmp", kEmptyRgb, kEmptyRgb},
      {files / "missing.bmp", kEmptyRgb, kEmptyRgb},
      {files / "empty.bmp", kEmptyRgb, kEmptyRgb},
  };
  // The files can be written after the table is built, since it holds only their paths and nothing
  // is read before Update. The file missing.bmp is deliberately left out.
  files.Write("empty.bmp", Bmp24({}, 0, 0));
  files.Write("garbage.bmp", "BM not a picture");
  int x = 0;
  for (const Case& c : cases) {
    Indicator(x, 100, 20, 20, "s" + std::to_string(x));
    states["s" + std::to_string(x)] = c.state;
    // Steps of 30 leave a gap of 10 between the 20 wide rectangles, so no case can colour the
    // pixel of its neighbour.
    x += 30;
  }
  Update();
  x = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(x + 5, 105), c.window) << c.state;
    EXPECT_EQ(OnLayerPixel(x + 5, 105), c.onLayer) << c.state;
    x += 30;
  }
}

TEST_F(IndicatorsTest, PictureIsLoadedOnlyWhenTheStateChanges) {
  Indicator(10, 10, 20, 20, "art");
  states["art"] = Picture("art.bmp", kRedRgb);
  Update();
  EXPECT_EQ(Pixel(15, 15), kRedRgb);
  // The file now holds yellow pixels under the same path, so the state text does not change.
  Picture("art.bmp", kYellowRgb);
  Blank();
  Later(200);
  Update();
  EXPECT_EQ(OnLayerPixel(15, 15), kRedRgb) << "the same state loads nothing";
  EXPECT_EQ(Pixel(15, 15), kBlankRgb);
}

TEST_F(IndicatorsTest, MoviesHearTheCodeAsOnOrOff) {
  screen().NewMovie();
  screen().NewMovie();
  Indicator(10, 10, 20, 20, "mute");
  states["mute"] = "True";
  Update();
  // The movies from NewMovie start at index 1, and the variable is the code in upper case.
  for (size_t i = 1; i <= 2; ++i) EXPECT_EQ(MovieVar(*screen().SF[i], "MUTE"), "ON") << i;
  states["mute"] = "False";
  Later(200);
  Update();
  for (size_t i = 1; i <= 2; ++i) EXPECT_EQ(MovieVar(*screen().SF[i], "MUTE"), "OFF") << i;
  EXPECT_EQ(MovieVar(*screen().SF[0], "MUTE"), "") << "the template is left alone";
}

struct FitCase {
  const char* name;
  int16_t screentype;
  bool keepAspect;
  // Both ends are inclusive: a rectangle at 100 that is 200 wide ends at column 299.
  int left, right;  // first and last columns of the picture
  int top, bottom;
};
// Cases print by name, so test lists read the same on every run.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class PictureFit : public IndicatorsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PictureFit, InTheRectangle) {
  app().shell.screentype = GetParam().screentype;
  Indicator(100, 200, 200, 100, GetParam().keepAspect ? "art:a" : "art");
  Picture("big.bmp", kRedRgb, 400, 400);
  // DrawInd finds the indicator by "art" even when it was added as "art:a", so the aspect mark is
  // not part of its name.
  screen().DrawInd("art", files / "big.bmp");
  const FitCase& c = GetParam();
  EXPECT_EQ(OnLayerPixel(c.left, 250), kRedRgb);
  EXPECT_EQ(OnLayerPixel(c.right, 250), kRedRgb);
  // A column beside the picture but inside the rectangle was cleared to the colour of layer 3.
  // When the picture fills the rectangle, column 99 lies outside it and must keep layer 2 as it
  // was; the right side works the same way at column 300.
  EXPECT_EQ(OnLayerPixel(c.left - 1, 250), c.left > 100 ? kEmptyRgb : kOnRgb);
  EXPECT_EQ(OnLayerPixel(c.right + 1, 250), c.right < 299 ? kEmptyRgb : kOnRgb);
  EXPECT_EQ(OnLayerPixel(200, c.top), kRedRgb);
  EXPECT_EQ(OnLayerPixel(200, c.bottom), kRedRgb);
  EXPECT_EQ(Pixel(200, 250), kBlankRgb) << "the window waits for the next update";
}

// The square picture goes into a rectangle 200 wide and 100 high. With its aspect kept it is 100
// wide for screen type 0, starting at 100 + (200 - 100) / 2 = 150, and 80 wide for type 1,
// starting at 160. Without the mark it fills all 200 columns.
INSTANTIATE_TEST_SUITE_P(Fit, PictureFit,
                         ::testing::Values(FitCase{"FourByThree", 0, true, 150, 249, 200, 299},
                                           FitCase{"Wide", 1, true, 160, 239, 200, 299},
                                           FitCase{"Stretched", 1, false, 100, 299, 200, 299}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndicatorsTest, DrawIndReachesEveryIndicatorOfItsCodeOnly) {
  Indicator(10, 10, 20, 20, "x");
  Indicator(50, 10, 20, 20, "X");
  Indicator(90, 10, 20, 20, "x:b");
  screen().DrawInd("x", Picture("p.bmp", kRedRgb));
  EXPECT_EQ(OnLayerPixel(15, 15), kRedRgb);
  // An indicator added as "X" answers to "x", while the call with "X" further down does not reach
  // "x": only the indicator's own code is put into lower case, not the name asked for.
  EXPECT_EQ(OnLayerPixel(55, 15), kRedRgb);
  EXPECT_EQ(OnLayerPixel(95, 15), kOnRgb) << "a blinking indicator keeps its mark";
  screen().DrawInd("X", Picture("q.bmp", kYellowRgb));
  EXPECT_EQ(OnLayerPixel(15, 15), kRedRgb) << "the name is compared as given";
}

TEST_F(IndicatorsTest, GetIndStateAnswersTheLaterIndicator) {
  Indicator(10, 10, 20, 20, "x");
  Indicator(50, 10, 20, 20, "x");
  int calls = 0;
  // Both indicators share one code, so the replies differ by call order: the first gets True and
  // the second False.
  app().screen.Hooks.GetIndicatorState = [&](const std::string&, ScreenHandle) {
    return ++calls == 1 ? std::string("True") : std::string("False");
  };
  EXPECT_EQ(screen().GetIndState("x"), "");
  Update();
  EXPECT_EQ(screen().GetIndState("x"), "False");
  EXPECT_EQ(screen().GetIndState("X"), "") << "the name is compared as given";
}

TEST_F(IndicatorsTest, ZeroDesignSizeDrawsNothing) {
  Indicator(10, 10, 20, 20, "a");
  states["a"] = "True";
  // No scale from design size to shown size can be formed from a zero width, so both the update
  // and DrawInd must leave their target untouched.
  screen().OW = 0;
  Blank();
  Update();
  EXPECT_EQ(Pixel(15, 15), kBlankRgb);
  screen().DrawInd("a", Picture("p.bmp", kRedRgb));
  EXPECT_EQ(OnLayerPixel(15, 15), kOnRgb);
}

// The GDI+ mode holds layers 2 and 3 at the shown size, the plain mode at the
// design size; on a screen shown at twice its design size both compose the
// same frame.
TEST_F(IndicatorsTest, TwiceTheDesignSizeLooksTheSameInBothModes) {
  app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
  const std::string art = Picture("art.bmp", kRedRgb);
  states = {{"a", "True"}, {"b", "False"}, {"art", art}};
  std::vector<std::vector<uint32_t>> frames;
  for (int16_t fastmode : {0, -1}) {
    ScreenHandle s = TwiceTheDesignSize(fastmode);
    s->AddInd("I,10,10,20,20,\"a\"");
    s->AddInd("I,50,10,20,20,\"b\"");
    s->AddInd("I,100,50,40,20,\"art:a\"");
    // The clock does not move between the two passes, so this relies on the gate being kept for
    // each screen separately.
    s->UpdateIndicators();
    std::vector<uint32_t> frame;
    // Samples every second pixel of an area that holds all three indicators at double size; the
    // last one ends at column 280 and row 140.
    for (int y = 0; y < 160; y += 2)
      for (int x = 0; x < 300; x += 2) frame.push_back(s->Window().Picture().Pixel(x, y) & 0xFFFFFFu);
    frames.push_back(frame);
    // The design rectangle 100,50,40,20 is shown at 200,100,80,40, so this is its centre, which
    // the picture covers at whatever width it is fitted.
    EXPECT_EQ(s->Window().Picture().Pixel(240, 120) & 0xFFFFFFu, kRedRgb) << "fastmode " << fastmode;
    EXPECT_EQ(s->Window().Picture().Pixel(30, 30) & 0xFFFFFFu, kOnRgb) << "fastmode " << fastmode;
    EXPECT_EQ(s->Window().Picture().Pixel(110, 30) & 0xFFFFFFu, kEmptyRgb) << "fastmode " << fastmode;
    UnloadScreen(s);
  }
  EXPECT_EQ(frames[0], frames[1]);
}

// A PNG layer 2 is transparent where it has no picture: the base goes under it.
TEST_F(IndicatorsTest, PngOnLayerShowsTheBaseThroughIt) {
  app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
  states = {{"a", "True"}};
  for (bool png : {true, false}) {
    ScreenHandle s = TwiceTheDesignSize(-1);
    auto clear = std::make_shared<MemoryBitmap>();
    clear->CreateAtSize(800, 480);  // fully transparent
    s->DCPic(2, clear);
    s->PNG(2, png);
    // Starts from black, so the case without the PNG flag reads black while the other shows the
    // colour of layer 3.
    platform::DeviceContext::SurfaceOf(s->hDC())->Fill(0xFF000000u);
    s->AddInd("I,10,10,20,20,\"a\"");
    s->UpdateIndicators();
    EXPECT_EQ(s->Window().Picture().Pixel(30, 30) & 0xFFFFFFu, png ? kEmptyRgb : kBlankRgb) << "png " << png;
    UnloadScreen(s);
  }
}

// The picture-file form, through the real indicator states.
class FileIndicatorTest : public IndicatorsTest {
 protected:
  void SetUp() override {
    // The base SetUp installs the test's own lookup, so the real one has to be installed after it.
    IndicatorsTest::SetUp();
    InstallIndicatorStates();
    code = "file;" + files.Path() + "x/a.bmp";
    Indicator(10, 10, 20, 20, code);
  }
  std::string code;
};

TEST_F(FileIndicatorTest, DrawsWhenTheFileChanges) {
  const std::string path = files.Write("x/a.bmp", Bmp24(std::vector<uint32_t>(16, kRedRgb), 4, 4));
  const auto stamp = std::filesystem::last_write_time(path);
  Blank();
  Update();
  EXPECT_EQ(OnLayerPixel(15, 15), kRedRgb);
  EXPECT_EQ(Pixel(15, 15), kRedRgb);
  const std::string state = screen().GetIndState(code);
  // The state is the file's time followed by the code, so a new file time alone makes it a changed
  // state.
  EXPECT_TRUE(state.ends_with(code)) << state;
  EXPECT_GT(state.size(), code.size()) << "a date stands in front";

  // New pixels, the same time: nothing is drawn.
  files.Write("x/a.bmp", Bmp24(std::vector<uint32_t>(16, kYellowRgb), 4, 4));
  // Writing the file moved its time, so the old one is put back to leave the pixels as the only
  // difference.
  std::filesystem::last_write_time(path, stamp);
  Blank();
  Later(200);
  Update();
  EXPECT_EQ(OnLayerPixel(15, 15), kRedRgb);
  EXPECT_EQ(Pixel(15, 15), kBlankRgb);

  // One second more changes the stamp, and the yellow pixels written earlier are loaded now.
  std::filesystem::last_write_time(path, stamp + std::chrono::seconds(1));
  Later(200);
  Update();
  EXPECT_EQ(OnLayerPixel(15, 15), kYellowRgb);
  EXPECT_EQ(Pixel(15, 15), kYellowRgb);
}

TEST_F(FileIndicatorTest, MissingFileIsDrawnOnce) {
  Update();
  // Even without a stamp the state differs from the empty one of a fresh indicator, so the first
  // update clears the rectangle. The second finds the same text and draws nothing.
  EXPECT_EQ(screen().GetIndState(code), code) << "an empty stamp";
  EXPECT_EQ(OnLayerPixel(15, 15), kEmptyRgb) << "cleared, nothing loaded";
  Blank();
  Later(200);
  Update();
  EXPECT_EQ(Pixel(15, 15), kBlankRgb);
}

TEST_F(FileIndicatorTest, NoPathGivesAnEmptyStamp) {
  Indicator(50, 10, 20, 20, "file;");
  Update();
  EXPECT_EQ(screen().GetIndState("file;"), "file;");
}

}  // namespace
}  // namespace dw::test
