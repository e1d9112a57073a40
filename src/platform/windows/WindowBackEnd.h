#pragma once
// One kind of top-level window (our forms, other programs' X windows, bus
// windows) as the window registry drives it. Ids are the back end's own
// (the registry adds the kind); every call but Alive may meet a window that
// has gone meanwhile and then does nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"

namespace dw::platform {

class WindowBackEnd {
 public:
  virtual ~WindowBackEnd() = default;

  // Top-level windows, the top of the stacking first.
  virtual std::vector<std::uint64_t> TopLevel() = 0;
  virtual bool Alive(std::uint64_t id) = 0;
  virtual std::string Caption(std::uint64_t id) = 0;
  // Every class name the window answers to (X windows have two, and dock
  // and desktop windows answer to the names such windows had elsewhere).
  virtual std::vector<std::string> ClassNames(std::uint64_t id) = 0;
  // Direct children, the top first.
  virtual std::vector<std::uint64_t> Children(std::uint64_t /*id*/) { return {}; }
  // The window's own owner or parent; 0 for a top-level window.
  virtual std::uint64_t Owner(std::uint64_t /*id*/) { return 0; }

  // Rectangles are in the program's display coordinates.
  virtual std::optional<Rect> Bounds(std::uint64_t id) = 0;
  virtual void Move(std::uint64_t id, const Rect& to) = 0;
  // Shows the window without activating it.
  virtual void Show(std::uint64_t id) = 0;
  // Hides it and takes it out of the top-most band.
  virtual void Hide(std::uint64_t id) = 0;
  // Asks the window to close.
  virtual void Close(std::uint64_t id) = 0;
  virtual void SetTopMost(std::uint64_t id, bool on) = 0;
  // To the top (or the bottom) of its band, nothing moved or activated.
  virtual void Raise(std::uint64_t id) = 0;
  virtual void Lower(std::uint64_t id) = 0;
  // Directly behind another window of the same back end.
  virtual void PlaceBehind(std::uint64_t /*id*/, std::uint64_t /*other*/) {}
  // alpha none: opaque and clickable again; else constant alpha 0-255, and
  // the pointer passes through when clickThrough.
  virtual void SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) = 0;
  // Keeps only this rectangle (window coordinates) of the window.
  virtual void Clip(std::uint64_t id, const Rect& inside) = 0;
  // Frame on or off (the window's border and title).
  virtual void SetFramed(std::uint64_t /*id*/, bool /*on*/) {}
  // Makes the window a child of the program's display window at offset.
  virtual void Embed(std::uint64_t /*id*/, int /*dx*/, int /*dy*/) {}
  // Gives a window made a child of the display window back to parent (0:
  // the screen's root), where it stands on the screen.
  virtual void Release(std::uint64_t /*id*/, std::uint64_t /*parent*/) {}
  virtual void Repaint(std::uint64_t /*id*/) {}
  virtual void SetForeground(std::uint64_t id) = 0;
  // The foreground window of this back end, 0 when none is (or it is one
  // the back end does not list, such as the program's own display window).
  virtual std::uint64_t Foreground() = 0;
  // Types keys in the send-keys notation into the window (which the caller
  // brought to the front) and returns once they are delivered.
  virtual void TypeKeys(std::uint64_t id, const std::string& keys) = 0;
  // A message number with its word parameter for the program that owns the
  // window (the way outside radio programs are driven); only windows that
  // can pass it on to their program take it.
  virtual void PostMessage(std::uint64_t /*id*/, int /*message*/, std::int64_t /*wParam*/) {}
  // A key-down and key-up of one virtual key, sent to that window alone.
  virtual void PostKey(std::uint64_t /*id*/, int /*virtualKey*/) {}
  // One key press and release for the whole system.
  virtual void PressKey(int /*virtualKey*/) {}
  // A key going down, or up, alone for the whole system: a modifier held
  // around PressKey.
  virtual void KeyEvent(int /*virtualKey*/, bool /*down*/) {}
  // The usable part of the screen, none where the back end knows none.
  virtual std::optional<Rect> WorkArea() { return std::nullopt; }
  // A child of the program's display window with exactly this caption.
  virtual std::uint64_t EmbeddedChild(const std::string& /*caption*/) { return 0; }
};

}  // namespace dw::platform
