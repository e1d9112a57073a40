// Runs only where a display server is reachable (ctest runs it under
// its own Xvfb as the "sdl" labelled entry); skips elsewhere.
#include "platform/SdlDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/SdlDisplayModes.h"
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

}  // namespace
}  // namespace dw::platform
