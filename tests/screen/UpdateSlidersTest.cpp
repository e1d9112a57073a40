// Drawing the sliders: what is painted and when, the thumb's place, fill
// and step pictures, the focused slider's background, the Flash movies, and
// drawing that goes on when a picture or a size is missing.
#include <gmock/gmock.h>

#include "draw/Flash.h"
#include "draw/GdiWrapper.h"
#include "screen/SliderFixture.h"
#include "support/AlphaLayers.h"
#include "support/MoviePlayers.h"

namespace dw::test {
namespace {

class UpdateSlidersTest : public SliderTest {
 protected:
  void Var(const std::string& name, int32_t v) { app().shell.Variables.Set(name, std::to_string(v)); }
  void Update() {
    ForgetDamage();
    screen().UpdateSliders();
  }
};

TEST_F(UpdateSlidersTest, TheFirstCallPaintsEverySliderThenOnlyChangedOnesAndOnlyTheirTracks) {
  const int a = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .thumbSize = 20, .code = "$a$"});
  const int b = Slider({.x = 100, .y = 300, .w = 200, .h = 20, .thumbSize = 20, .code = "$b$"});
  Var("a", 32768);
  Var("b", 0);
  Update();
  EXPECT_EQ(Damaged(), (platform::Rect{100, 100, 200, 220}));
  EXPECT_EQ(LastValue(a), 32768);
  EXPECT_EQ(LastValue(b), 0);
  // Horizontal: left = (200 - 20) * v / 65536 + 100.
  EXPECT_EQ(ThumbLeft(a), 190);
  EXPECT_EQ(Pixel(195, 110), kThumbRgb);
  EXPECT_EQ(Pixel(185, 110), kEmptyRgb);
  EXPECT_EQ(Pixel(215, 110), kEmptyRgb);
  EXPECT_EQ(Pixel(105, 310), kThumbRgb);
  EXPECT_EQ(Pixel(95, 110), kBlankRgb);  // outside every track nothing is drawn

  Var("b", 65536);
  Update();
  EXPECT_EQ(Damaged(), (platform::Rect{100, 300, 200, 20}));
  EXPECT_EQ(Pixel(105, 310), kEmptyRgb);
  EXPECT_EQ(Pixel(295, 310), kThumbRgb);

  Update();
  EXPECT_TRUE(Damaged().Empty());
  EXPECT_EQ(app().screen.WorkRect, (WorkRectangle{100, 300, 300, 320}));
}

TEST_F(UpdateSlidersTest, AVerticalThumbAtHalfOnATrackOfHundredStandsAtForty) {
  const int n = Slider({.x = 10, .y = 0, .w = 20, .h = 100, .vertical = true, .thumbSize = 20, .code = "$v$"});
  Var("v", 32768);
  Update();
  EXPECT_EQ(ThumbTop(n), 40);
  EXPECT_EQ(ThumbLeft(n), 10);
  EXPECT_EQ(Pixel(20, 39), kEmptyRgb);
  EXPECT_EQ(Pixel(20, 40), kThumbRgb);
  EXPECT_EQ(Pixel(20, 59), kThumbRgb);
  EXPECT_EQ(Pixel(20, 60), kEmptyRgb);
}

TEST_F(UpdateSlidersTest, TheScaledScreenPlacesTheThumbInShownPixels) {
  screen().OW = 400;
  screen().OH = 240;
  const int n = Slider({.x = 50, .y = 50, .w = 100, .h = 10, .thumbSize = 10, .code = "$s$"});
  Var("s", 65536);
  Update();
  // Left = ((100 - 10) + 50) * 2; the thumb's length stays as written.
  EXPECT_EQ(ThumbLeft(n), 280);
  EXPECT_EQ(Damaged(), (platform::Rect{100, 100, 200, 20}));
  EXPECT_EQ(Pixel(285, 110), kThumbRgb);
  EXPECT_EQ(Pixel(292, 110), kEmptyRgb);
}

TEST_F(UpdateSlidersTest, TheMixerIsReadOncePerCall) {
  int reads = 0;
  app().values.Sliders.ReadMixer = [&] { ++reads; };
  for (int i = 0; i < 3; ++i) Slider({.x = 10, .y = 10 + 30 * i, .w = 100, .h = 20, .code = "master"});
  screen().UpdateSliders();
  EXPECT_EQ(reads, 1);
  screen().UpdateSliders();
  EXPECT_EQ(reads, 2);
}

TEST_F(UpdateSlidersTest, AMixerSliderWithoutAMixerShowsItsDisabledLookUntilOneComes) {
  const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .thumbSize = 20, .code = "master"});
  const int other = Slider({.x = 100, .y = 300, .w = 200, .h = 20, .thumbSize = 20, .code = "$a$"});
  // Each channel of the empty track's grey, about half as bright.
  auto darkened = [](uint32_t p) {
    for (int shift : {16, 8, 0}) {
      const int c = static_cast<int>((p >> shift) & 0xFF), full = static_cast<int>((kEmptyRgb >> shift) & 0xFF);
      if (c < full * 2 / 5 || c > full * 3 / 5) return false;
    }
    return true;
  };
  Update();
  EXPECT_TRUE(screen().SliderTable()[static_cast<size_t>(n)].NoMixer);
  for (int x = 100; x < 300; x += 10) ASSERT_TRUE(darkened(Pixel(x, 110))) << x << " " << std::hex << Pixel(x, 110);
  EXPECT_EQ(Pixel(105, 310), kThumbRgb) << "other sliders keep their look";
  EXPECT_FALSE(screen().SliderTable()[static_cast<size_t>(other)].NoMixer);
  Update();
  EXPECT_TRUE(Damaged().Empty()) << "drawn once";

  // A mixer comes (the sound card was plugged in): the slider shows it.
  app().values.Sliders.GetSourceVolume = [](int32_t) { return std::optional<int32_t>(32768); };
  Update();
  EXPECT_FALSE(screen().SliderTable()[static_cast<size_t>(n)].NoMixer);
  EXPECT_EQ(Pixel(195, 110), kThumbRgb);
  EXPECT_EQ(Pixel(105, 110), kEmptyRgb);
}

TEST_F(UpdateSlidersTest, EveryFlashMovieGetsEverySliderOnEveryCall) {
  Slider({.x = 10, .y = 10, .w = 100, .h = 20, .code = "$a$"});
  Slider({.x = 10, .y = 50, .w = 100, .h = 20, .code = "Dimmer"});
  screen().AddFlash("F,0,0,10,10,\"one.swf\"");
  screen().AddFlash("F,0,0,10,10,\"two.swf\"");
  ASSERT_EQ(screen().SF.size(), 3u);
  Var("a", 1234);
  app().skin.dimmerlevel = 85;
  screen().UpdateSliders();
  screen().UpdateSliders();  // nothing changed: the movies still hear of both
  // Two calls of two sliders, after the mixer's names and volumes.
  for (size_t m = 1; m <= 2; ++m) {
    EXPECT_EQ(SetVarCalls(*screen().SF[m]), 2 + 4) << m;
    EXPECT_EQ(MovieVar(*screen().SF[m], "$A$"), "1234") << m;
    EXPECT_EQ(MovieVar(*screen().SF[m], "DIMMER"), "65536") << m;
  }
}

TEST_F(UpdateSlidersTest, AScreenThatIsNotCurrentPaintsAndSetsNothing) {
  const int n = Slider({.x = 10, .y = 10, .w = 100, .h = 20, .code = "$a$"});
  screen().AddFlash("F,0,0,10,10,\"one.swf\"");
  int reads = 0;
  app().values.Sliders.ReadMixer = [&] { ++reads; };
  app().screen.CurScreen = "other.skin";
  Update();
  EXPECT_TRUE(Damaged().Empty());
  EXPECT_EQ(LastValue(n), -1);
  EXPECT_EQ(SetVarCalls(*screen().SF[1]), 2) << "only the mixer's names and volumes";
  EXPECT_EQ(reads, 0);
}

TEST_F(UpdateSlidersTest, AFillPictureShowsTheBaseInItsEmptyPart) {
  // Vertical at 25 %: the top three quarters of the track are keyed out.
  Slider({.x = 400, .y = 100, .w = 20, .h = 200, .vertical = true, .style = "\"fill.bmp\"", .thumbSize = 4,
          .code = "$f$"});
  // Horizontal at 25 %: the right three quarters.
  Slider({.x = 100, .y = 400, .w = 200, .h = 20, .style = "\"fill.bmp\"", .thumbSize = 4, .code = "$g$"});
  Var("f", 16384);
  Var("g", 16384);
  Update();
  EXPECT_EQ(Pixel(410, 105), kEmptyRgb);
  EXPECT_EQ(Pixel(410, 245), kEmptyRgb);
  EXPECT_EQ(Pixel(410, 255), kFillRgb);
  EXPECT_EQ(Pixel(410, 295), kFillRgb);
  // 25 screen pixels per picture column, smoothed across the edge at 150.
  EXPECT_EQ(Pixel(105, 410), kFillRgb);
  EXPECT_EQ(Pixel(125, 410), kFillRgb);
  EXPECT_EQ(Pixel(175, 410), kEmptyRgb);
  EXPECT_EQ(Pixel(295, 410), kEmptyRgb);

  // Full: no part is keyed out; the picture is read afresh.
  Var("f", 65536);
  Update();
  EXPECT_EQ(Pixel(410, 150), kFillRgb);
}

TEST_F(UpdateSlidersTest, StepPicturesFollowTheValueInStepsOf3277) {
  screen().AddStyle("vol*.bmp");
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .style = "1", .thumbSize = 4, .code = "$s$"});
  struct Case {
    int32_t v;
    uint32_t want;
  } cases[] = {{65536, kStep19Rgb}, {3276, kStep0Rgb}, {3277, kStep1Rgb}, {19 * 3277, kStep19Rgb}, {0, kStep0Rgb}};
  for (const Case& c : cases) {
    Var("s", c.v);
    Update();
    EXPECT_EQ(Pixel(250, 110), c.want) << c.v;
  }
  // A step picture that does not exist leaves the background and the thumb.
  Var("s", 2 * 3277);
  Update();
  EXPECT_EQ(Pixel(250, 110), kEmptyRgb);
  EXPECT_EQ(Pixel(121, 110), kThumbRgb);  // (200 - 4) / 10 + 100, rounded
}

TEST_F(UpdateSlidersTest, MissingPicturesLeaveTheRestDrawn) {
  // A fill picture that is missing: background and thumb.
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .style = "\"none.bmp\"", .thumbSize = 20, .code = "$a$"});
  // A thumb picture that is missing: background and fill picture.
  Slider({.x = 100, .y = 200, .w = 200, .h = 20, .style = "\"fill.bmp\"", .thumbSize = 20, .code = "$b$",
          .thumb = "gone.bmp"});
  // A style number past the style lines: background and thumb.
  Slider({.x = 100, .y = 300, .w = 200, .h = 20, .style = "7", .thumbSize = 20, .code = "$c$"});
  Var("a", 0);
  Var("b", 65536);
  Var("c", 0);
  Update();
  EXPECT_EQ(Pixel(105, 110), kThumbRgb);
  EXPECT_EQ(Pixel(200, 110), kEmptyRgb);
  EXPECT_EQ(Pixel(290, 210), kFillRgb);
  EXPECT_EQ(Pixel(105, 310), kThumbRgb);
  EXPECT_EQ(Pixel(200, 310), kEmptyRgb);
}

TEST_F(UpdateSlidersTest, NoDesignSizeDrawsNothing) {
  const int n = Slider({.x = 100, .y = 100, .w = 200, .h = 20, .code = "$a$"});
  screen().OW = 0;
  Var("a", 100);
  Update();
  EXPECT_TRUE(Damaged().Empty());
  EXPECT_EQ(Pixel(105, 110), kBlankRgb);
  EXPECT_EQ(LastValue(n), 100);
}

TEST_F(UpdateSlidersTest, TheFocusedSliderStandsOnTheLitLayer) {
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .thumbSize = 4, .code = "$a$"});
  Slider({.x = 100, .y = 200, .w = 200, .h = 20, .thumbSize = 4, .code = "$b$"});
  Down(250, 210);  // the focus goes to slider 2's touch area
  Up(250, 210);
  ASSERT_EQ(Press().FocusIndex, 2);
  Var("a", 100);
  Var("b", 100);
  Update();
  EXPECT_EQ(Pixel(250, 110), kEmptyRgb);
  EXPECT_EQ(Pixel(250, 210), kOnRgb);
}

// With the lit layer from a PNG, its see-through part shows the base.
class PngSliderTest : public SliderTest {
 protected:
  void SetUp() override {
    SliderTest::SetUp();
    app().shell.fastmode = -1;
    app().draw.GdiWrapper = std::make_shared<GdiPlusGraphics>();
    screen().DCPic(0, AlphaLayer(0xFFFF0000, false));
    screen().DCPic(2, AlphaLayer(0xFF0000FF, true));
    screen().DCPic(3, AlphaLayer(0xFF808080, false));
  }
};

TEST_F(PngSliderTest, TheBaseGoesUnderAPngLitLayer) {
  Slider({.x = 300, .y = 100, .w = 200, .h = 20, .thumbSize = 4, .code = "$a$"});
  Down(450, 110);
  Up(450, 110);
  for (bool png : {false, true}) {
    screen().PNG(2, png);
    app().shell.Variables.Set("a", png ? "100" : "200");
    screen().UpdateSliders();
    EXPECT_EQ(Pixel(450, 110), kOnRgb) << png;
    // The lit layer's see-through half leaves what was there, or the base.
    EXPECT_EQ(Pixel(350, 110), png ? kEmptyRgb : kBlankRgb) << png;
  }
}

}  // namespace
}  // namespace dw::test
