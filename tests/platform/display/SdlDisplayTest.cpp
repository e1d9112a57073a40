// Runs only where a display server is reachable (ctest runs each suite under
// its own Xvfb as an "sdl" labelled entry); skips elsewhere.
#include "platform/display/SdlDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/pixels/LayerPixels.h"
#include "platform/display/SdlDisplayModes.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

bool ServerReachable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

TEST(SdlDisplay, OpensPresentsAndTurnsSdlEventsIntoOurs) {
  if (!ServerReachable()) GTEST_SKIP() << "no display server";
  auto display = SdlDisplay::Open(320, 200, false);
  ASSERT_NE(display, nullptr) << SDL_GetError();
  EXPECT_EQ(display->Kind(), "sdl");
  EXPECT_EQ(display->Width(), 320);

  test::HeadlessPlatform p(320, 200);  // forms and router; frames go to the SDL window below
  Form& f = p.MakeForm(Rect{0, 0, 320, 200}, 0x0000FF);
  std::string trace;
  f.OnKeyDown = [&](int& key, int shift) { trace += std::to_string(key) + "/" + std::to_string(shift) + " "; };
  Surface frame;
  Compositor::Compose(p.Desktop(), frame);
  display->Present(frame);

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_UP;
  e.key.keysym.mod = KMOD_LSHIFT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  bool quit = false;
  display->OnQuit = [&] { quit = true; };
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  display->PumpInput(p.Input());
  EXPECT_EQ(trace, "38/1 ");
  EXPECT_TRUE(quit);

  SdlDisplayModes modes;
  EXPECT_GT(modes.CurrentMode().width, 0);
  EXPECT_FALSE(modes.SetMode(800, 600, 32, 0));
}

// The frame's texture may take the window's own pixel format (0x00RRGGBB on
// a 24-bit X screen): the colours still come through as they are, whatever
// the fourth byte holds, and replace what the window showed before.
TEST(SdlDisplay, AFrameShowsItsColoursWhateverItsAlphaByteHolds) {
  if (!ServerReachable()) GTEST_SKIP() << "no display server";
  auto display = SdlDisplay::Open(64, 48, false);
  ASSERT_NE(display, nullptr) << SDL_GetError();
  display->Present(Surface(64, 48, 0xFF00FF00u));
  Surface frame(64, 48);
  const uint32_t alphas[] = {0x00u, 0x01u, 0x80u, 0xFEu, 0xFFu};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) frame.SetPixel(x, y, alphas[x % 5] << 24 | 0x00C02010u);
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole frame" : "rows");
    if (whole) display->Present(frame);
    else display->PresentRows(frame, 0, 48);
    Surface shown;
    ASSERT_TRUE(display->ReadShown(shown));
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) differ += (shown.Pixel(x, y) & 0xFFFFFFu) != 0xC02010u;
    EXPECT_EQ(differ, 0) << std::hex << (shown.Pixel(0, 0) & 0xFFFFFFu);
    display->Present(Surface(64, 48, 0xFF00FF00u));
  }
}

// On a server of its own: a window opened after another one closed can meet
// the server in the reset that the last client's leaving starts.
TEST(SdlDisplayLayer, ShowsWhatComposingTheSamePixelsShows) {
  if (!ServerReachable()) GTEST_SKIP() << "no display server";
  auto display = SdlDisplay::Open(200, 120, false);
  ASSERT_NE(display, nullptr) << SDL_GetError();
  Surface frame(200, 120, 0xFF203040u);
  display->Present(frame);
  // A strip of rows, each its own colour, one column keyed out.
  Surface strip(60, 160);
  for (int y = 0; y < strip.Height(); ++y)
    for (int x = 0; x < strip.Width(); ++x)
      strip.SetPixel(x, y, x == 7 ? 0xFFFF00FFu : 0xFF000000u | static_cast<uint32_t>(y * 0x010203));
  const Surface under(60, 80, 0xFF0A0B0Cu);
  DisplayLayer layer;
  layer.picture = strip.View();
  layer.source = Rect{0, 50, 60, 80};
  layer.place = Rect{30, 20, 60, 80};
  layer.changed.AddAll();
  for (const bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "keyed" : "opaque");
    layer.keyRgb = keyed ? std::optional<uint32_t>(0xFF00FF) : std::nullopt;
    layer.under = keyed ? under.View() : ConstSurfaceView{};
    ASSERT_TRUE(display->ShowLayer(layer));
    Surface expected = frame;
    DrawLayer(expected, strip, layer.source, layer.place, layer.keyRgb, layer.under);
    Surface shown;
    ASSERT_TRUE(display->ReadShown(shown));
    int differ = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) differ += (shown.Pixel(x, y) & 0xFFFFFFu) != (expected.Pixel(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(shown.Pixel(37, 20) & 0xFFFFFFu, keyed ? 0x0A0B0Cu : 0xFF00FFu);
  }
  display->DropLayer();
  display->Present(frame);
  Surface shown;
  ASSERT_TRUE(display->ReadShown(shown));
  EXPECT_EQ(shown.Pixel(40, 40) & 0xFFFFFFu, 0x203040u);
}

}  // namespace
}  // namespace dw::platform
