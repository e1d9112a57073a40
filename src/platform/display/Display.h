#pragma once
// Where composed frames are shown and input comes from: an SDL window on a
// real screen, or a frame in memory (HeadlessDisplay) for tests and machines
// without a screen.
#include <string>

#include "platform/pixels/DisplayLayer.h"
#include "platform/loop/Events.h"
#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"

namespace dw::platform {

class InputRouter;

class Display {
 public:
  virtual ~Display() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Shows the frame (of Width() x Height()).
  virtual void Present(const Surface& frame) = 0;
  // Shows the frame of which only rows [top, bottom) changed since the last
  // one presented; a display that cannot take part of a frame shows it all.
  virtual void PresentRows(const Surface& frame, int /*top*/, int /*bottom*/) { Present(frame); }
  // The same where only the rectangle area changed.
  virtual void PresentArea(const Surface& frame, const Rect& area) { PresentRows(frame, area.y, area.Bottom()); }
  // Shows a layer (DisplayLayer.h) over the frame at its place, in place of
  // the frame's own pixels there, until DropLayer or the next ShowLayer;
  // frames presented meanwhile show under it. False when the display has no
  // layers or cannot take this one: the caller then composes that place
  // into the frame as usual.
  virtual bool ShowLayer(const DisplayLayer& /*layer*/) { return false; }
  // Shows the frame alone again; the caller presents what it composed at
  // the layer's place.
  virtual void DropLayer() {}
  // Hands waiting input to the router.
  virtual void PumpInput(InputRouter& input) = 0;
  // Whether PumpInput can ever hand anything over; a display without input
  // of its own is not asked on every round of the loop.
  virtual bool HasInput() const { return true; }
  // "sdl" or "headless".
  virtual std::string Kind() const = 0;
  // Moves the system pointer to (x, y) of the frame where the display has
  // one to move; nothing otherwise.
  virtual void WarpPointer(int /*x*/, int /*y*/) {}
  // Brings the display's window to the front where it has one.
  virtual void Raise() {}
  // The X window that shows the frame; 0 where there is none (headless, or
  // SDL on another video driver).
  virtual unsigned long XWindow() const { return 0; }
  // Shows or hides the system pointer over the display's window.
  virtual void ShowPointer(bool /*visible*/) {}
  // Iconifies the display's window, or brings it back, where it has one.
  virtual void Minimize() {}
  virtual void Restore() {}

  // The user closed the window.
  Handler OnQuit;
  // The window was iconified, brought back, or got the input focus (by
  // the user, or after Minimize and Restore).
  Handler OnMinimized;
  Handler OnRestored;
  Handler OnFocusGained;
};

}  // namespace dw::platform
