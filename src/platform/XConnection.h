#pragma once
// The one Xlib connection of the process, shared by every X back end (other
// programs' windows, gamma, display modes). Opened on first use when DISPLAY
// names a server; none on Wayland-only, bare KMS or headless machines.
// An X protocol error is logged once and the program goes on; when the
// connection itself breaks, the X back ends are dropped with one log line.
struct _XDisplay;

namespace dw::platform {

class XConnection {
 public:
  // The connection, or nullptr when there is none (no DISPLAY, no server
  // answering, or the connection broke earlier).
  static _XDisplay* Get();
  // Closes it; the next Get() opens a new one (tests, and a restart).
  static void Close();
};

}  // namespace dw::platform
