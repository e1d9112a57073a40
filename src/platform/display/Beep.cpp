#include "platform/display/Beep.h"

#include <X11/Xlib.h>

#include <atomic>

#include "platform/display/Display.h"
#include "platform/display/XConnection.h"

namespace dw::platform {
namespace {

std::atomic<uint64_t> beeps{0};

}  // namespace

void Beep(const Display& display) {
  ++beeps;
  // Only a frame in an X window has a server whose bell the driver hears.
  if (display.XWindow() == 0) return;
  ::Display* x = XConnection::Get();
  if (!x) return;
  XBell(x, 0);
  XFlush(x);
}

uint64_t BeepCount() { return beeps.load(); }

}  // namespace dw::platform
