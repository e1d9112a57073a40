// The fade window on a headless desktop: its opacity steps and its end, the
// copy it shows and the colour key, presses and focus passing by it, several
// at once, and rectangles with nothing to show.
#include "draw/FadeOutWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/pixels/PixelLoops.h"
#include "platform/forms/SystemColours.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

// The desktop starts with one red 800 x 480 form, so a form count of 1 means that every fade
// window has gone.
class FadeOutWindowTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    screen = &platform.MakeForm(Rect{0, 0, 800, 480}, kOldColour, "frmSkin");
  }
  // A step of the fade window's timer.
  void Tick() { platform.Loop().RunFor(25ms); }
  std::size_t FormsLoaded() { return platform.Desktop().ZOrder().size(); }

  // Form colours have red in the low byte, but frame readings have it in the high byte: this red
  // is read back as 0xFF0000.
  static constexpr uint32_t kOldColour = 0x0000FF;  // red, 0x00BBGGRR
  static constexpr uint32_t kNewColour = 0xFF0000;  // blue
  platform::Form* screen = nullptr;
};

TEST_F(FadeOutWindowTest, OpacityFallsByTheStepEvery25msAndTheWindowUnloadsBelowIt) {
  struct Case {
    // Starting at 255, the window unloads when a step would go below 0. With 25, ten steps reach 5
    // and the eleventh ends it; with 255, opacity 0 is still shown for one tick.
    int step;  // written to FadeStepSize; 0 is ignored
    std::vector<int> opacities;
  };
  const Case cases[] = {
      {25, {255, 230, 205, 180, 155, 130, 105, 80, 55, 30, 5}},
      {255, {255, 0}},
      {0, {255, 230, 205, 180, 155, 130, 105, 80, 55, 30, 5}},
      {100, {255, 155, 55}},
  };
  for (const Case& c : cases) {
    auto fade = FadeOutWindow::New();
    fade->SetFadeStepSize(static_cast<uint8_t>(c.step));
    // Zero would never finish the fade, so it leaves the default of 25 in place.
    EXPECT_EQ(fade->FadeStepSize(), c.step == 0 ? 25 : c.step);
    fade->FadeRect(100, 100, 100, 100, 200, 100);
    std::vector<int> seen;
    // The limit of 20 ticks ends the loop even if a window fails to unload; the longest case needs
    // 11.
    for (int tick = 0; tick < 20 && fade->Window(); ++tick) {
      seen.push_back(fade->Window()->Opacity());
      Tick();
    }
    EXPECT_EQ(seen, c.opacities) << "step " << c.step << ": unloaded at tick " << c.opacities.size();
    EXPECT_EQ(fade->Window(), nullptr);
  }
  EXPECT_EQ(FormsLoaded(), 1u);
}

TEST_F(FadeOutWindowTest, ShowsTheOldPictureOverTheNewAndDissolvesIntoIt) {
  auto fade = FadeOutWindow::New();
  fade->FadeRect(0, 0, 0, 0, 800, 480);
  // Changed after the fade began, so the old colour can come only from the copy taken at that
  // moment.
  screen->SetBackColour(kNewColour);
  screen->Cls();
  EXPECT_EQ(platform.FrameRgb(400, 240), 0xFF0000u) << "the old red still shows";
  for (int i = 0; i < 5; ++i) Tick();
  // After five steps the opacity is 255 - 125 = 130, about half, so red and blue are both near
  // 0x80.
  const uint32_t halfway = platform.FrameRgb(400, 240);
  EXPECT_GT(halfway >> 16, 0x70u);
  EXPECT_GT(halfway & 0xFF, 0x70u) << "red and blue mixed";
  // Six more make eleven steps, the one at which the window unloads.
  for (int i = 0; i < 6; ++i) Tick();
  EXPECT_EQ(fade->Window(), nullptr);
  EXPECT_EQ(platform.FrameRgb(400, 240), 0x0000FFu) << "the new blue";
}

// Button-face pixels in the copy are see-through with the default key;
// without a key they fade like the rest.
TEST_F(FadeOutWindowTest, TheDefaultKeyLetsButtonFacePixelsThroughAndNoKeyFadesEveryPixel) {
  // Only the corner gets the key colour, so one frame shows both a pixel that may be see-through
  // and one that may not.
  platform::FillRect(screen->Picture(), Rect{0, 0, 100, 100}, platform::ArgbFromColour(0xF0F0F0));
  screen->Refresh();
  EXPECT_EQ(platform::TranslateColor(FadeOutWindow::New()->TransparentColor()), 0xF0F0F0u);

  struct Case {
    uint32_t key;
    uint32_t cornerAfterChange;  // 0x00RRGGBB of (50, 50) once the screen turned blue
  };
  for (const Case& c : {Case{platform::SystemColourValue(platform::kButtonFaceColour), 0x0000FF},
                        Case{FadeOutWindow::kNoColourKey, 0xF0F0F0}}) {
    auto fade = FadeOutWindow::New();
    fade->SetTransparentColor(c.key);
    fade->FadeRect(0, 0, 0, 0, 800, 480);
    // Kept because the second case needs the red screen with its grey corner again.
    platform::Surface saved = screen->Picture();
    screen->Picture().Fill(platform::ArgbFromColour(kNewColour));
    screen->Refresh();
    EXPECT_EQ(platform.FrameRgb(50, 50), c.cornerAfterChange) << std::hex << c.key;
    EXPECT_EQ(platform.FrameRgb(400, 240), 0xFF0000u) << "the rest of the copy shows";
    // Eleven steps of 25 ms take 275 ms, so 300 is enough for the window to go.
    platform.Loop().RunFor(300ms);
    EXPECT_EQ(fade->Window(), nullptr);
    screen->Picture() = saved;
    screen->Refresh();
  }
}

TEST_F(FadeOutWindowTest, NeverTakesAPressOrTheFocus) {
  int pressed = 0;
  screen->OnMouseDown = [&](int, int, float, float) { ++pressed; };
  screen->SetFocus();
  auto fade = FadeOutWindow::New();
  fade->FadeRect(0, 0, 0, 0, 800, 480);
  EXPECT_TRUE(fade->Window()->TopMost());
  EXPECT_EQ(platform.Desktop().Active(), screen->Handle());
  platform.Tap(400, 240);
  // The press lands on the form beneath, although the fade window is topmost and covers the whole
  // display.
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(platform.Desktop().Active(), screen->Handle());
}

TEST_F(FadeOutWindowTest, SeveralFadesAtOnceAllUnload) {
  for (int i = 0; i < 3; ++i) {
    // The returned pointer is dropped at once, yet the window must stay: a running fade does not
    // depend on its caller. The tick between them puts the three at different opacities.
    FadeOutWindow::New()->FadeRect(i * 100, 0, i * 100, 0, 100, 100);
    Tick();
  }
  EXPECT_EQ(FormsLoaded(), 4u);
  platform.Loop().RunFor(300ms);
  EXPECT_EQ(FormsLoaded(), 1u);
}

// What the window copies: the frame with layered forms, or a drawing target.
TEST_F(FadeOutWindowTest, CopiesTheComposedFrameOrTheGivenTarget) {
  platform::Form& dimmer = platform.MakeForm(Rect{0, 0, 800, 480}, 0x000000, "frmDimmer");
  dimmer.SetOpacity(128);
  dimmer.SetClickThrough(true);
  auto fromFrame = FadeOutWindow::New();
  fromFrame->FadeRect(0, 0, 0, 0, 10, 10);
  // Black at 128 over red leaves 255 x 127 / 255 = 127, or 0x7F, so the copy holds what is seen
  // and not the form's own picture.
  const uint32_t dimmed = fromFrame->Window()->Picture().Pixel(5, 5) & 0xFFFFFFu;
  EXPECT_LT(dimmed >> 16, 0x90u) << "darkened by the dimmer";
  EXPECT_GT(dimmed >> 16, 0x70u);

  platform::DeviceContext target(50, 50, platform::ArgbFromColour(0x00FF00));
  platform::FillRect(target.Target(), Rect{20, 20, 10, 10}, platform::ArgbFromColour(0xFF00FF));
  auto fromTarget = FadeOutWindow::New();
  // The first pair is where to copy from, the second where the window goes. Window pixel (5, 5) is
  // target pixel (25, 25), inside the square; (15, 15) is (35, 35), outside it.
  fromTarget->FadeRect(20, 20, 300, 300, 20, 20, target.Handle());
  const platform::Form& w = *fromTarget->Window();
  EXPECT_EQ(w.Bounds(), (Rect{300, 300, 20, 20}));
  EXPECT_EQ(w.Picture().Pixel(5, 5) & 0xFFFFFFu, 0xFF00FFu);
  EXPECT_EQ(w.Picture().Pixel(15, 15) & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(FadeOutWindowTest, NothingToShowStillFadesOnSchedule) {
  struct Case {
    const char* what;
    int x, y, w, h;
    platform::Hdc source;
  };
  // Callers may wait for the fade to end, so an empty or unreadable rectangle must take as long as
  // a real one while drawing nothing.
  for (const Case& c : {Case{"no width", 10, 10, 0, 50, 0}, Case{"negative width", 10, 10, -5, 50, 0},
                        Case{"negative height", 10, 10, 50, -5, 0}, Case{"off the display", 900, 10, 50, 50, 0},
                        Case{"a target that is gone", 10, 10, 50, 50, 999999}}) {
    auto fade = FadeOutWindow::New();
    fade->FadeRect(0, 0, c.x, c.y, c.w, c.h, c.source);
    EXPECT_EQ(platform.FrameRgb(20, 20), 0xFF0000u) << c.what;
    // 270 ms is just short of the eleventh step at 275 ms, and the further 10 ms pass it.
    platform.Loop().RunFor(270ms);
    EXPECT_NE(fade->Window(), nullptr) << c.what << ": not before the eleventh step";
    platform.Loop().RunFor(10ms);
    EXPECT_EQ(fade->Window(), nullptr) << c.what;
  }
  // A huge rectangle keeps only what lies on the display.
  auto huge = FadeOutWindow::New();
  // The window is cut to the display, which also keeps the copy from needing pixels for the full
  // size asked for.
  huge->FadeRect(0, 0, -100000, -100000, 2000000000, 2000000000);
  EXPECT_EQ(huge->Window()->Bounds(), (Rect{0, 0, 800, 480}));
}

TEST(SystemColoursTest, ColourValuesTranslate) {
  struct Case {
    uint32_t value;
    std::optional<uint32_t> plain;
  };
  // The top byte decides: 0x00 is a plain colour, 0x02 one whose top byte is dropped, and 0x80 a
  // system colour number. An unknown number, extra bits above the number or another top byte gives
  // no colour, so callers must handle an empty result.
  for (const Case& c : {Case{0x00123456, 0x123456}, Case{0x80000000u | 15, 0xF0F0F0}, Case{0x80000008u, 0x000000},
                        Case{0x80000005u, 0xFFFFFF}, Case{0x80000019u, std::nullopt}, Case{0x80010005u, std::nullopt},
                        Case{0x01000005u, std::nullopt}, Case{0x02ABCDEFu, 0xABCDEF}, Case{0xFFFFFFFFu, std::nullopt}})
    EXPECT_EQ(platform::TranslateColor(c.value), c.plain) << std::hex << c.value;
}

}  // namespace
}  // namespace dw
