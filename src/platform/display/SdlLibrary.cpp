#include "platform/display/SdlLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace dw::platform {
namespace {

std::string g_error;

const SdlLibrary* Open() {
  const std::string what = "SDL";
  void* lib = OpenFirstLibrary({"libSDL2-2.0.so.0", "libSDL2.so"}, what, &g_error);
  if (!lib) return nullptr;
  static SdlLibrary api;
  bool ok = true;
#define DW_SDL_BIND(name) ok = ok && BindFunction(lib, "SDL_" #name, api.name, what, &g_error);
  DW_SDL_FUNCTIONS(DW_SDL_BIND)
  DW_SDL_BIND(GetWindowWMInfo)
#undef DW_SDL_BIND
  // Stays mapped for the life of the process: SDL keeps threads and
  // handlers of its own once a subsystem has started.
  return ok ? &api : nullptr;
}

}  // namespace

const SdlLibrary* Sdl() {
  static std::once_flag once;
  static const SdlLibrary* api = nullptr;
  std::call_once(once, [] { api = Open(); });
  return api;
}

const std::string& SdlLibraryError() { return g_error; }

}  // namespace dw::platform
