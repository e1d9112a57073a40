#include "platform/MpvLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace dw::platform {
namespace {

std::string g_error;

// The run-time names of libmpv releases with this client interface, newest
// first; the last is the development link.
constexpr const char* kNames[] = {"libmpv.so.2", "libmpv.so.1", "libmpv.so"};

template <typename F>
bool Bind(void* lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::dlsym(lib, name));
  if (!slot) g_error = std::string("libmpv lacks ") + name;
  return slot != nullptr;
}

const MpvLibrary* Open() {
  void* lib = nullptr;
  for (const char* name : kNames)
    if ((lib = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!lib) {
    const char* why = ::dlerror();
    g_error = std::string("libmpv could not be opened: ") + (why ? why : "not found");
    return nullptr;
  }
  static MpvLibrary api;
  const bool ok = Bind(lib, "mpv_create", api.create) && Bind(lib, "mpv_initialize", api.initialize) &&
                  Bind(lib, "mpv_terminate_destroy", api.terminate_destroy) &&
                  Bind(lib, "mpv_set_option_string", api.set_option_string) &&
                  Bind(lib, "mpv_set_property", api.set_property) &&
                  Bind(lib, "mpv_set_property_string", api.set_property_string) &&
                  Bind(lib, "mpv_get_property", api.get_property) &&
                  Bind(lib, "mpv_get_property_string", api.get_property_string) &&
                  Bind(lib, "mpv_free", api.free) &&
                  Bind(lib, "mpv_free_node_contents", api.free_node_contents) && Bind(lib, "mpv_command", api.command) &&
                  Bind(lib, "mpv_command_node", api.command_node) &&
                  Bind(lib, "mpv_observe_property", api.observe_property) &&
                  Bind(lib, "mpv_wait_event", api.wait_event) &&
                  Bind(lib, "mpv_set_wakeup_callback", api.set_wakeup_callback);
  // The library stays mapped for the life of the process: mpv's own threads
  // may still be ending when the last handle is destroyed.
  return ok ? &api : nullptr;
}

}  // namespace

const MpvLibrary* Mpv() {
  static std::once_flag once;
  static const MpvLibrary* api = nullptr;
  std::call_once(once, [] { api = Open(); });
  return api;
}

MpvPreload::MpvPreload() {
  try {
    opener_ = std::thread([] { Mpv(); });
  } catch (const std::system_error&) {
    // No thread to be had: the player's start opens the library itself.
  }
}

MpvPreload::~MpvPreload() {
  if (opener_.joinable()) opener_.join();
}

const std::string& MpvLibraryError() { return g_error; }

}  // namespace dw::platform
