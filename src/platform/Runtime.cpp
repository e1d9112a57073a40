/*
 * Builds the platform objects and wires them together. Open picks the display first, since its
 * kind decides which display modes are used, then the clock, and hands all three to the
 * constructor. The constructor makes the loop on the clock, the desktop on the loop and display,
 * and the presenter on top of them.
 */
#include "platform/Runtime.h"

#include <cstdlib>

#include "platform/display/DisplayFactory.h"
#include "platform/display/FakeDisplayModes.h"
#include "platform/display/RandrDisplayModes.h"
#include "platform/display/SdlDisplayModes.h"
#include "platform/display/XConnection.h"
#include "platform/display/XRandrScreen.h"
#include "platform/loop/SystemClock.h"

namespace dw::platform {

// Members are initialised in the order the header declares them, and each one here uses only
// earlier ones; moving a declaration could pass on an unset pointer. The clock and display must
// not be null, as both are dereferenced here.
Runtime::Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<Display> display, std::unique_ptr<DisplayModes> modes)
    : clock_(std::move(clock)),
      loop_(std::make_unique<EventLoop>(*clock_)),
      children_(std::make_unique<ChildTable>(loop_.get())),
      display_(std::move(display)),
      modes_(std::move(modes)),
      cursor_(std::make_unique<Cursor>(*display_)),
      desktop_(std::make_unique<Desktop>(*loop_, display_->Width(), display_->Height())),
      input_(std::make_unique<InputRouter>(*desktop_)),
      presenter_(std::make_unique<Presenter>(*desktop_, *display_, *input_)) {
  if (display_->Kind() == "sdl") messages_.SetDesktop(desktop_.get());
  // The handler captures this, which holds because the Runtime is neither copied nor moved and
  // owns the display.
  display_->OnQuit = [this] { loop_->Quit(); };
}

// Reverse order matters: presenter_ removes its source from the loop in its destructor, so loop_
// must still exist then.
Runtime::~Runtime() = default;

void Runtime::SetCursorPos(int x, int y) {
  // The router is told directly, so the position is noted even on a display without a pointer to
  // warp.
  input_->NoteCursor(static_cast<float>(x), static_cast<float>(y));
  display_->WarpPointer(x, y);
}

std::unique_ptr<Runtime> Runtime::Open(int width, int height, bool fullscreen) {
  auto display = OpenDisplay(width, height, fullscreen);
  std::unique_ptr<DisplayModes> modes;
  if (display->Kind() == "sdl") {
    // Modes change through XRandR where an X server answers.
    if (auto screen = XRandrScreen::Open(XConnection::Get()))
      modes = std::make_unique<RandrDisplayModes>(std::move(screen));
    else
      modes = std::make_unique<SdlDisplayModes>();
  }
  else
    modes = std::make_unique<FakeDisplayModes>(DisplayMode{display->Width(), display->Height(), 32, 60});
  // DW_FIXED_LOCAL_TIME="YYYY-MM-DD hh:mm:ss" holds the time of day still
  // (the clock a skin shows, the debug log's stamps) for checks that compare
  // whole frames; intervals and timers run on the real steady clock.
  std::unique_ptr<SystemClock> clock = std::make_unique<SystemClock>();
  // An unset, empty or unparsable value keeps the clock made above.
  if (const char* fixed = std::getenv("DW_FIXED_LOCAL_TIME"); fixed && *fixed)
    if (const auto local = ParseLocalDateTime(fixed)) clock = std::make_unique<SystemClock>(*local);
  return std::make_unique<Runtime>(std::move(clock), std::move(display), std::move(modes));
}

}  // namespace dw::platform
