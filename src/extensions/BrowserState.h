#pragma once
// The browser remote's share of the program-wide state: how the outside web
// browser's window is found. Nothing else of the browser is kept: it is
// found again by this name at every call.
#include <string>

namespace dw {

struct BrowserState {
  // A window spec of the window finder; empty (finding nothing) until the
  // first launch.
  std::string BrowserWindowName;
};

}  // namespace dw
