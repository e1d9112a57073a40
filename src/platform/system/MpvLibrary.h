#pragma once
// libmpv, opened on first use instead of linked. Linked outright, its decoder
// tree (over two hundred libraries) is mapped and relocated at every start of
// the program and of every test process, even one that never plays a song.
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <optional>
#include <string>
#include <thread>

namespace dw::platform {

struct MpvLibrary {
  decltype(&::mpv_create) create;
  decltype(&::mpv_initialize) initialize;
  decltype(&::mpv_terminate_destroy) terminate_destroy;
  decltype(&::mpv_set_option_string) set_option_string;
  decltype(&::mpv_set_property) set_property;
  decltype(&::mpv_set_property_string) set_property_string;
  decltype(&::mpv_get_property) get_property;
  decltype(&::mpv_get_property_string) get_property_string;
  decltype(&::mpv_free) free;
  decltype(&::mpv_free_node_contents) free_node_contents;
  decltype(&::mpv_command) command;
  decltype(&::mpv_command_node) command_node;
  // Asked without waiting: mpv answers a synchronous call only between its
  // own steps, and opening a file's sound output may take seconds.
  decltype(&::mpv_command_async) command_async;
  decltype(&::mpv_command_node_async) command_node_async;
  decltype(&::mpv_set_property_async) set_property_async;
  decltype(&::mpv_observe_property) observe_property;
  decltype(&::mpv_wait_event) wait_event;
  decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
  decltype(&::mpv_error_string) error_string;
  // The file the library was loaded from, as the dynamic loader names it.
  std::string file;
  // The render group, bound after the core one: the movie player draws
  // mpv's pictures into our own frame with it. A library without it still
  // plays music; these are then null and HasRender() is false.
  decltype(&::mpv_render_context_create) render_context_create = nullptr;
  decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
  decltype(&::mpv_render_context_update) render_context_update = nullptr;
  decltype(&::mpv_render_context_render) render_context_render = nullptr;
  decltype(&::mpv_render_context_free) render_context_free = nullptr;
  bool HasRender() const {
    return render_context_create && render_context_set_update_callback && render_context_update &&
           render_context_render && render_context_free;
  }
  // Why HasRender() is false ("" when it is true).
  std::string renderError;
  // Streams read through callbacks of ours (speech played from memory);
  // null when the library lacks it, and `streamError` then says so.
  decltype(&::mpv_stream_cb_add_ro) stream_cb_add_ro = nullptr;
  std::string streamError;
};

// The opened library, or null when it cannot be opened or lacks a function;
// the first attempt's outcome is kept, so a missing library costs one try.
const MpvLibrary* Mpv();

// The file the loader would open for the library, found without opening
// it (a first start reads mpv's version text from it); nullopt when none.
std::optional<std::string> FindMpvLibraryFile();

// Whether the first attempt has ended, with the library or without; never
// waits for it.
bool MpvLibraryLoaded();

// Writes to eventFd (an eventfd the caller's loop watches) once the first
// attempt has ended: at once when it has. Each descriptor is written once.
void NotifyWhenMpvLoaded(int eventFd);
// Takes back a notice not yet given; the descriptor may be closed after.
void CancelMpvNotice(int eventFd);

// Opens the library on a thread of its own while the caller goes on.
// Mapping and relocating the decoder tree holds the dynamic loader's lock
// throughout, and every dlopen, dlsym, first thread_local of a thread and
// new thread waits for it meanwhile: the program starts the opening once
// its first screen is shown, when the loop is mostly idle. Mpv() waits for
// that opening instead of starting another. Joined when destroyed.
class MpvPreload {
 public:
  MpvPreload();
  ~MpvPreload();
  MpvPreload(const MpvPreload&) = delete;
  MpvPreload& operator=(const MpvPreload&) = delete;

 private:
  std::thread opener_;
};

// Why Mpv() answered null ("" while it has not, or after success).
const std::string& MpvLibraryError();

}  // namespace dw::platform
