/*
 * Checks XRandR mode switching against a fake screen, so no X server is needed. The fixture tests
 * call SetMode through `modes`, then read the result from the fake behind it: the current mode id,
 * the size and the ordered log of calls. `screen` merely borrows the fake, which `modes` owns, so
 * it is good just as long as that owner lives. The last test moves `modes` into a runtime and
 * reaches the same fake from a settings file.
 */
#include "platform/display/RandrDisplayModes.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/loop/FakeClock.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/SettingsReader.h"
#include "support/FakeRandrScreen.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using platform::RandrMode;

// Modes as XRandR lists them for an output: id, size, dot clock, totals.
// 800x600 at 60 Hz (40 MHz / 1056 x 628 = 60.3) and 75 Hz (49.5 MHz / 1056 x 625).
const std::vector<RandrMode> kModes = {
    {1, 1024, 768, 65000000, 1344, 806},  // 60 Hz
    {2, 800, 600, 40000000, 1056, 628},
    {3, 800, 600, 49500000, 1056, 625},
    {4, 640, 480, 25175000, 800, 525},
};

class RandrDisplayModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<test::FakeRandrScreen>();
    screen = owned.get();
    screen->modes = kModes;
    screen->current = 1;
    screen->width = 1024;
    screen->height = 768;
    modes = std::make_unique<platform::RandrDisplayModes>(std::move(owned));
  }
  test::FakeRandrScreen* screen = nullptr;
  std::unique_ptr<platform::RandrDisplayModes> modes;
};

// The rate is the dot clock over the product of both totals, 65000000 / (1344 x 806) = 60.004 for
// the first mode; a zero total gives 0 instead of a division by zero.
TEST(RefreshRate, DotClockOverTotalsRounded) {
  EXPECT_EQ(platform::RefreshRate(kModes[0]), 60);
  EXPECT_EQ(platform::RefreshRate(kModes[1]), 60);
  EXPECT_EQ(platform::RefreshRate(kModes[2]), 75);
  EXPECT_EQ(platform::RefreshRate(RandrMode{9, 800, 600, 40000000, 0, 628}), 0);
  EXPECT_EQ(platform::RefreshRate(RandrMode{9, 800, 600, 40000000, 0, 0}), 0);
}

TEST_F(RandrDisplayModesTest, RateZeroTakesTheFirstMatchAndASizeChangeResizesTheScreen) {
  EXPECT_EQ(modes->CurrentMode(), (platform::DisplayMode{1024, 768, 32, 60}));
  ASSERT_TRUE(modes->SetMode(800, 600, 32, 0));
  EXPECT_EQ(screen->current, 2u);
  // XRandR refuses a screen size that an active CRTC reaches beyond, so the CRTC goes off before
  // the shrink.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"crtc off", "screen 800x600", "crtc 2"}));
  EXPECT_EQ(modes->CurrentMode(), (platform::DisplayMode{800, 600, 32, 60}));
  // The same size again: only the CRTC changes.
  screen->calls.clear();
  ASSERT_TRUE(modes->SetMode(800, 600, 32, 75));
  EXPECT_EQ(screen->current, 3u);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"crtc 3"}));
}

TEST_F(RandrDisplayModesTest, NoMatchChangesNothing) {
  struct Case { int w, h, bits, rate; };
  // Depth and rate must match exactly: 70 Hz is not rounded to the listed 60 or 75.
  const Case cases[] = {{800, 600, 16, 0}, {800, 600, 24, 0}, {800, 600, 32, 70}, {1280, 1024, 32, 0}, {0, 0, 32, 0}};
  for (const auto& c : cases) {
    EXPECT_FALSE(modes->SetMode(c.w, c.h, c.bits, c.rate)) << c.w << "x" << c.h << "x" << c.bits << "x" << c.rate;
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(screen->current, 1u);
  }
}

TEST_F(RandrDisplayModesTest, ARefusedModeIsSkippedThenTheDisplayIsRestored) {
  screen->refused = {2};
  ASSERT_TRUE(modes->SetMode(800, 600, 32, 0));
  EXPECT_EQ(screen->current, 3u);
  SetUp();  // a fresh screen at 1024x768
  screen->refused = {2, 3};
  // With both 800x600 modes refused, the call fails and mode 1 returns with its old size.
  EXPECT_FALSE(modes->SetMode(800, 600, 32, 0));
  EXPECT_EQ(screen->current, 1u);
  EXPECT_EQ(screen->width, 1024);
  EXPECT_EQ(screen->height, 768);
  EXPECT_EQ(screen->calls.back(), "crtc 1");
}

TEST_F(RandrDisplayModesTest, ResolutionInTheSettingsReachesIt) {
  test::TempDir dir;
  ResetApp();
  platform::Runtime runtime(std::make_unique<platform::FakeClock>(), std::make_unique<platform::HeadlessDisplay>(800, 480),
                            std::move(modes));
  app().runtime = &runtime;
  dir.Write("dw.ini", "resolution=800x600\r\n");
  InitFileManager(dir.Path(), dir.Path());
  LoadSettings();
  // The saved string describes the mode before the switch.
  EXPECT_EQ(app().shell.SavedDisplayMode, "1024x768x32x60");
  EXPECT_EQ(screen->current, 2u);
  // app() holds the address of a local runtime, so it is reset while that still lives.
  ResetApp();
}

}  // namespace
}  // namespace dw
