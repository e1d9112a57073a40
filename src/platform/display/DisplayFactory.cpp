/*
 * Picks a display kind from the environment, then tries to open it. An SDL failure is logged and
 * printed, then control drops through to the same headless return that a plain headless choice
 * reaches, so the caller gets a display object on either path.
 */
#include "platform/display/DisplayFactory.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/AsciiCase.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/system/Log.h"
#include "platform/display/SdlDisplay.h"

namespace dw::platform {

namespace {
// A variable that exists but holds an empty string counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::string ChooseDisplayKind(const char* dwDisplay, bool serverReachable) {
  // An explicit choice wins over serverReachable, so "headless" holds even with a server running.
  if (dwDisplay && EqualsFolded(dwDisplay, "headless")) return "headless";
  if (dwDisplay && EqualsFolded(dwDisplay, "sdl")) return "sdl";
  return serverReachable ? "sdl" : "headless";
}

std::unique_ptr<Display> OpenDisplay(int width, int height, bool fullscreen) {
  const std::string kind = ChooseDisplayKind(std::getenv("DW_DISPLAY"), Set("DISPLAY") || Set("WAYLAND_DISPLAY"));
  if (kind == "sdl") {
    std::string why;
    if (auto sdl = SdlDisplay::Open(width, height, fullscreen, &why)) return sdl;
    const std::string line = "Display: WARNING! no SDL window (" + why + "), running headless";
    WritePlatformLog(line);
    // Whoever started it on a screen must see why nothing shows.
    std::fprintf(stderr, "Dashwright: %s\n", line.c_str());
  }
  return std::make_unique<HeadlessDisplay>(width, height);
}

}  // namespace dw::platform
