#pragma once
// SDL, opened when a window is first asked for instead of linked: SDL and
// the sound, Wayland and DRM libraries it needs (some thirty) would
// otherwise be mapped and relocated at every start, also of a headless run
// that never opens a window.
#include <SDL2/SDL.h>

#include <string>

struct SDL_SysWMinfo;

namespace dw::platform {

// The SDL functions the program calls, each a member named without "SDL_".
#define DW_SDL_FUNCTIONS(X)                                                                                      \
  X(GetError) X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(Quit) X(GetCurrentVideoDriver)           \
  X(GetDesktopDisplayMode) X(GetCurrentDisplayMode) X(CreateWindow) X(DestroyWindow) X(GetWindowSize)            \
  X(RaiseWindow) X(MinimizeWindow) X(RestoreWindow) X(WarpMouseInWindow) X(ShowCursor) X(GetWindowPixelFormat) \
  X(CreateRenderer) X(DestroyRenderer) X(RenderSetLogicalSize) X(RenderClear) X(RenderCopy) X(RenderPresent)     \
  X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(SetTextureBlendMode) X(RenderReadPixels)              \
  X(PollEvent) X(GetModState) X(GetRendererInfo) X(GL_GetProcAddress)

struct SdlLibrary {
#define DW_SDL_MEMBER(name) decltype(&::SDL_##name) name;
  DW_SDL_FUNCTIONS(DW_SDL_MEMBER)
#undef DW_SDL_MEMBER
  // Declared by SDL_syswm.h, which brings the X11 headers and their macros
  // along: written out here instead.
  SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*);
};

// The opened library, or null when it cannot be opened or lacks a function;
// the first attempt's outcome is kept.
const SdlLibrary* Sdl();

// The library, for code that runs only after Sdl() answered it (an
// SdlDisplay exists only then).
inline const SdlLibrary& OpenedSdl() { return *Sdl(); }

// Why Sdl() answered null ("" while it has not, or after success).
const std::string& SdlLibraryError();

}  // namespace dw::platform
