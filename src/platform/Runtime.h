#pragma once
// The platform layer put together: clock, event loop, desktop of forms,
// input routing, display and presenter, display modes, message box and the
// object factory. The program makes one at start-up; tests make one with a
// FakeClock and a HeadlessDisplay.
#include <memory>

#include "platform/loop/ChildTable.h"
#include "platform/loop/Clock.h"
#include "platform/display/Cursor.h"
#include "platform/forms/Desktop.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayModes.h"
#include "platform/loop/EventLoop.h"
#include "platform/forms/InputRouter.h"
#include "platform/forms/MessageBox.h"
#include "platform/system/ObjectFactory.h"
#include "platform/display/Presenter.h"

namespace dw::platform {

class Runtime {
 public:
  Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<Display> display, std::unique_ptr<DisplayModes> modes);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The real clock and the display that DW_DISPLAY picks; on SDL the display
  // modes come from SDL and message boxes are drawn, headless they are faked
  // and logged.
  static std::unique_ptr<Runtime> Open(int width, int height, bool fullscreen);

  Clock& GetClock() { return *clock_; }
  EventLoop& Loop() { return *loop_; }
  Desktop& GetDesktop() { return *desktop_; }
  InputRouter& Input() { return *input_; }
  Display& GetDisplay() { return *display_; }
  Presenter& GetPresenter() { return *presenter_; }
  DisplayModes& Modes() { return *modes_; }
  MessageBox& Messages() { return messages_; }
  ObjectFactory& Objects() { return objects_; }
  // The programs we started, reaped by the loop as they end.
  ChildTable& Children() { return *children_; }

  // The system pointer: where it was last seen, and moving it (a warp on a
  // display that has a pointer; headless only the position is kept).
  float CursorX() const { return input_->CursorX(); }
  float CursorY() const { return input_->CursorY(); }
  void SetCursorPos(int x, int y);
  // Its show count and arrow picture.
  Cursor& GetCursor() { return *cursor_; }

 private:
  // Members are destroyed bottom up: forms and timers before their loop.
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<EventLoop> loop_;
  std::unique_ptr<ChildTable> children_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<DisplayModes> modes_;
  std::unique_ptr<Cursor> cursor_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<InputRouter> input_;
  std::unique_ptr<Presenter> presenter_;
  MessageBox messages_;
  ObjectFactory objects_;
};

}  // namespace dw::platform
