#include "platform/system/MpvLibrary.h"

#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/system/LibraryLookup.h"
#include "platform/system/SharedLibrary.h"

namespace dw::platform {
namespace {

std::string g_mpvError;

// The descriptors waiting for the first attempt to end, and whether it has.
std::mutex g_noticeLock;
std::vector<int> g_notices;
std::atomic<bool> g_loaded{false};

void Notify(int fd) {
  const uint64_t one = 1;
  const ssize_t n = ::write(fd, &one, sizeof one);
  (void)n;  // a full counter already wakes its reader
}

void AnnounceLoaded() {
  std::lock_guard lock(g_noticeLock);
  g_loaded = true;
  for (int fd : g_notices) Notify(fd);
  g_notices.clear();
}

// The loaded file's name in the loader's list ("" when it cannot say).
std::string LoadedFile(void* lib) {
  link_map* map = nullptr;
  if (::dlinfo(lib, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

// The run-time names of libmpv releases with this client interface, newest
// first; the last is the development link.
constexpr std::initializer_list<const char*> kNames = {"libmpv.so.2", "libmpv.so.1", "libmpv.so"};

// The optional render group: all five or none, so a half-bound group is
// never called.
void BindRenderGroup(void* lib, MpvLibrary& api) {
  const std::string what = "libmpv";
  auto bind = [&](const char* name, auto& slot) { return BindFunction(lib, name, slot, what, &api.renderError); };
  const bool ok = bind("mpv_render_context_create", api.render_context_create) &&
                  bind("mpv_render_context_set_update_callback", api.render_context_set_update_callback) &&
                  bind("mpv_render_context_update", api.render_context_update) &&
                  bind("mpv_render_context_render", api.render_context_render) &&
                  bind("mpv_render_context_free", api.render_context_free);
  if (ok) return;
  api.render_context_create = nullptr;
  api.render_context_set_update_callback = nullptr;
  api.render_context_update = nullptr;
  api.render_context_render = nullptr;
  api.render_context_free = nullptr;
}

const MpvLibrary* OpenMpv() {
  const std::string what = "libmpv";
  void* lib = OpenFirstLibrary(kNames, what, &g_mpvError);
  if (!lib) return nullptr;
  static MpvLibrary api;
  auto bind = [&](const char* name, auto& slot) { return BindFunction(lib, name, slot, what, &g_mpvError); };
  const bool ok = bind("mpv_create", api.create) && bind("mpv_initialize", api.initialize) &&
                  bind("mpv_terminate_destroy", api.terminate_destroy) &&
                  bind("mpv_set_option_string", api.set_option_string) &&
                  bind("mpv_set_property", api.set_property) &&
                  bind("mpv_set_property_string", api.set_property_string) &&
                  bind("mpv_get_property", api.get_property) &&
                  bind("mpv_get_property_string", api.get_property_string) && bind("mpv_free", api.free) &&
                  bind("mpv_free_node_contents", api.free_node_contents) && bind("mpv_command", api.command) &&
                  bind("mpv_command_node", api.command_node) &&
                  bind("mpv_command_async", api.command_async) &&
                  bind("mpv_command_node_async", api.command_node_async) &&
                  bind("mpv_set_property_async", api.set_property_async) &&
                  bind("mpv_observe_property", api.observe_property) &&
                  bind("mpv_wait_event", api.wait_event) &&
                  bind("mpv_set_wakeup_callback", api.set_wakeup_callback) &&
                  bind("mpv_error_string", api.error_string);
  api.file = LoadedFile(lib);
  if (ok) BindRenderGroup(lib, api);
  if (ok) BindFunction(lib, "mpv_stream_cb_add_ro", api.stream_cb_add_ro, what, &api.streamError);
  // The library stays mapped for the life of the process: mpv's own threads
  // may still be ending when the last handle is destroyed.
  return ok ? &api : nullptr;
}

}  // namespace

std::optional<std::string> FindMpvLibraryFile() {
  for (const char* name : kNames)
    if (auto file = FindLibraryFile(name)) return file;
  return std::nullopt;
}

const MpvLibrary* Mpv() {
  static std::once_flag once;
  static const MpvLibrary* api = nullptr;
  std::call_once(once, [] {
    api = OpenMpv();
    AnnounceLoaded();
  });
  return api;
}

bool MpvLibraryLoaded() { return g_loaded; }

void NotifyWhenMpvLoaded(int eventFd) {
  std::lock_guard lock(g_noticeLock);
  if (g_loaded) Notify(eventFd);
  else g_notices.push_back(eventFd);
}

void CancelMpvNotice(int eventFd) {
  std::lock_guard lock(g_noticeLock);
  std::erase(g_notices, eventFd);
}

MpvPreload::MpvPreload() {
  try {
    opener_ = std::thread([] { Mpv(); });
  } catch (const std::system_error&) {
    // No thread to be had: the player's first need opens the library itself.
  }
}

MpvPreload::~MpvPreload() {
  if (opener_.joinable()) opener_.join();
}

const std::string& MpvLibraryError() { return g_mpvError; }

}  // namespace dw::platform
