#pragma once
// The browser remote's share of the program-wide state: how the outside web
// browser's window is found, and whether its absence was logged. Nothing
// else of the browser is kept: it is found again by this name at every call.
#include <string>

namespace dw {

struct BrowserState {
  // A window spec of the window finder; empty (finding nothing) until the
  // first launch.
  std::string BrowserWindowName;
  // The missing browser program is logged once a run, however often the
  // web screen's buttons are pressed.
  bool NoBrowserLogged = false;
};

}  // namespace dw
