#pragma once
// A libmpv handle set up the way every player of the program uses mpv:
// audio only, no configuration, scripts, terminal or key bindings of mpv's
// own, then the config folder's mpv.conf (where the sound output is chosen),
// initialised. Null when the library or the handle cannot be had.
struct mpv_handle;

namespace dw {

namespace platform {
struct MpvLibrary;
}

// The library the handle came from is given back in *library.
mpv_handle* OpenMpvHandle(const platform::MpvLibrary** library);

// mpv's wake-up callback: runs on mpv's own thread and only writes to the
// eventfd (its number passed as the pointer) that the event loop watches.
void WakeLoop(void* fd);

}  // namespace dw
