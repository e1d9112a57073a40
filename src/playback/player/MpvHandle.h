#pragma once
// A libmpv handle set up the way every player of the program uses mpv:
// audio only, no configuration, scripts, terminal or key bindings of mpv's
// own, then the config folder's mpv.conf (where the sound output is chosen),
// initialised. Null when the library or the handle cannot be had.
#include <functional>
#include <span>
#include <utility>

#include "platform/loop/EventLoop.h"

struct mpv_handle;

namespace dw {

namespace platform {
struct MpvLibrary;
}

// Options set after the include of mpv.conf, so a line there cannot undo
// them (name, value).
using MpvOptions = std::span<const std::pair<const char*, const char*>>;

// An open handle whose events the event loop drains: mpv's callback writes
// to wakeFd, which the loop watches.
struct WatchedMpv {
  const platform::MpvLibrary* mpv = nullptr;
  mpv_handle* handle = nullptr;
  int wakeFd = -1;
  platform::EventLoop::WatchId watch = 0;
};

// Opens a handle (OpenMpvHandle) and has the loop call drain on its own
// thread whenever mpv has events; false, and `out` untouched, when either
// cannot be had.
bool OpenWatchedMpv(platform::EventLoop& loop, std::function<void()> drain, WatchedMpv& out,
                    MpvOptions late = {});
// Stops the watch and ends the handle (mpv's thread has stopped when this
// returns); nothing for a handle that is not open.
void CloseWatchedMpv(platform::EventLoop& loop, WatchedMpv& mpv);
// Empties the wake-up counter, so the loop sleeps until mpv writes again.
void ClearWake(int wakeFd);

// The library the handle came from is given back in *library.
mpv_handle* OpenMpvHandle(const platform::MpvLibrary** library, MpvOptions late = {});

// mpv's wake-up callback: runs on mpv's own thread and only writes to the
// eventfd (its number passed as the pointer) that the event loop watches.
void WakeLoop(void* fd);

}  // namespace dw
