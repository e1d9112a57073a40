// The real XRandR back ends. These run only under their own virtual X
// server (the ctest entry x11_under_xvfb); with DISPLAY unset they skip, so
// no test ever changes the gamma or mode of the machine's own display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/display/RandrDisplayModes.h"
#include "shell/SystemState.h"
#include "platform/display/XConnection.h"
#include "platform/display/XRandrGamma.h"
#include "platform/display/XRandrScreen.h"
#include "shell/App.h"
#include "shell/Gamma.h"

// Last: Xlib's macros (None, Status, Bool) clash with other headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace dw {
namespace {

class X11 : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "no X server of its own";
    display = platform::XConnection::Get();
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    ResetApp();
    platform::XConnection::Close();
  }
  ::Display* display = nullptr;
};

// Sets i x 257 on every CRTC that has a ramp; false when none has.
bool SetIdentityRamp(::Display* d) {
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  if (!res) return false;
  bool any = false;
  for (int c = 0; c < res->ncrtc; ++c) {
    const int size = XRRGetCrtcGammaSize(d, res->crtcs[c]);
    if (size <= 1) continue;
    XRRCrtcGamma* g = XRRAllocGamma(size);
    for (int i = 0; i < size; ++i)
      g->red[i] = g->green[i] = g->blue[i] = static_cast<unsigned short>(i * 65535 / (size - 1));
    XRRSetCrtcGamma(d, res->crtcs[c], g);
    XRRFreeGamma(g);
    any = true;
  }
  XRRFreeScreenResources(res);
  XSync(d, False);
  return any;
}

TEST_F(X11, GammaIsSavedChangedAndRestored) {
  if (!SetIdentityRamp(display)) GTEST_SKIP() << "this X server keeps no gamma ramp";
  systemState().gamma = platform::OpenXGamma();
  ASSERT_NE(systemState().gamma, nullptr);
  SaveGamma();
  ASSERT_TRUE(systemState().GammaSaved);
  const platform::GammaRamp saved = systemState().SavedGammaRamp;
  EXPECT_EQ(saved[255], 65535);
  EXPECT_EQ(saved[128], 128 * 257);
  SetGamma(-100, -100, -100);
  const auto darker = systemState().gamma->Read();
  ASSERT_TRUE(darker);
  EXPECT_NE(*darker, saved);
  EXPECT_EQ((*darker)[255], 32768);  // p -50: 65535 / 2 = 32767.5, to even
  RestoreGamma();
  EXPECT_EQ(systemState().gamma->Read(), saved);
}

TEST_F(X11, TheServersOwnSizeAt32BitsIsSet) {
  auto screen = platform::XRandrScreen::Open(display);
  if (!screen) GTEST_SKIP() << "no RandR output";
  EXPECT_EQ(screen->BitsPerPixel(), 32);
  platform::RandrDisplayModes modes(std::move(screen));
  const platform::DisplayMode now = modes.CurrentMode();
  ASSERT_GT(now.width, 0);
  EXPECT_TRUE(modes.SetMode(now.width, now.height, 32, 0));
  EXPECT_FALSE(modes.SetMode(now.width, now.height, 16, 0));
  EXPECT_EQ(modes.CurrentMode().width, now.width);
}

}  // namespace
}  // namespace dw
