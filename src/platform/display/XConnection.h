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

// While one lives, X errors are counted instead of logged: asking about a
// window that may have gone is no fault. Nests. A trap around requests that
// wait for their reply anyway needs no wait of its own at the end
// (syncAtEnd false): their errors have come in by then.
class XErrorTrap {
 public:
  explicit XErrorTrap(_XDisplay* display, bool syncAtEnd = true);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  // Waits for the server to answer what was sent, then tells whether any
  // request since the trap was set failed.
  bool Failed();

 private:
  _XDisplay* display_;
  bool syncAtEnd_;
  unsigned long before_;
};

}  // namespace dw::platform
