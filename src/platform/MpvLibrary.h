#pragma once
// libmpv, opened on first use instead of linked. Linked outright, its decoder
// tree (over two hundred libraries) is mapped and relocated at every start of
// the program and of every test process, even one that never plays a song.
#include <mpv/client.h>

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
  decltype(&::mpv_observe_property) observe_property;
  decltype(&::mpv_wait_event) wait_event;
  decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
};

// The opened library, or null when it cannot be opened or lacks a function;
// the first attempt's outcome is kept, so a missing library costs one try.
const MpvLibrary* Mpv();

// Opens the library on a thread of its own while the caller goes on (the
// program's start-up, whose player start is the first to need it): mapping
// and relocating the decoder tree then overlaps the start-up. The opening
// holds the dynamic loader's lock throughout, so a dlopen of the start-up
// (ALSA makes one at each open) waits for it. Mpv() waits for that opening
// instead of starting another. Joined when destroyed.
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
