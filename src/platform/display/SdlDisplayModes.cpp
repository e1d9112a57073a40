#include "platform/display/SdlDisplayModes.h"

#include "platform/display/SdlLibrary.h"

namespace dw::platform {

SdlDisplayModes::SdlDisplayModes() : video_(Sdl() && OpenedSdl().InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlDisplayModes::~SdlDisplayModes() {
  if (!Sdl()) return;
  if (video_) OpenedSdl().QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also lets it release what it keeps beyond its
  // subsystems (its session-bus connection).
  if (OpenedSdl().WasInit(0) == 0) OpenedSdl().Quit();
}

DisplayMode SdlDisplayModes::CurrentMode() const {
  SDL_DisplayMode mode{};
  if (!video_ || OpenedSdl().GetCurrentDisplayMode(0, &mode) != 0) return {};
  // Depth as whole bytes: a 24-bit colour held in 4 bytes counts as 32.
  return DisplayMode{mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8, mode.refresh_rate};
}

bool SdlDisplayModes::SetMode(int /*width*/, int /*height*/, int /*bitsPerPixel*/, int /*refreshRate*/) {
  // Changing the mode comes with the XRandR back end.
  return false;
}

}  // namespace dw::platform
