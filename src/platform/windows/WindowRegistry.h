#pragma once
// Every top-level window the program can act on, behind one handle: our
// own forms, other programs' X windows and windows announced over the bus.
// Listed in that order: forms top first, X windows top first, bus windows
// as announced. Window ids are reused by X, so every action checks first
// that its window still lives; an action on a window that has gone (or a
// handle of no back end) does nothing.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/WindowBackEnd.h"
#include "platform/windows/WindowHandle.h"

namespace dw::platform {

class WindowRegistry {
 public:
  void SetBackEnd(WindowKind kind, std::unique_ptr<WindowBackEnd> backEnd);
  WindowBackEnd* BackEnd(WindowKind kind) const;

  // Calls visit for each top-level window in order until it answers false.
  void Enumerate(const std::function<bool(WindowHandle)>& visit) const;
  std::vector<WindowHandle> TopLevel() const;
  // The first top-level window whose class and caption equal these (any
  // letter case); 0 when none.
  WindowHandle FindExact(const std::string& className, const std::string& caption) const;

  bool Alive(WindowHandle window) const;
  std::string Caption(WindowHandle window) const;
  std::vector<std::string> ClassNames(WindowHandle window) const;
  std::vector<WindowHandle> Children(WindowHandle window) const;
  WindowHandle Owner(WindowHandle window) const;
  std::optional<Rect> Bounds(WindowHandle window) const;

  void Move(WindowHandle window, const Rect& to) const;
  void Show(WindowHandle window) const;
  void Hide(WindowHandle window) const;
  void Close(WindowHandle window) const;
  void SetTopMost(WindowHandle window, bool on) const;
  void Raise(WindowHandle window) const;
  void Lower(WindowHandle window) const;
  // Directly behind other; nothing across back ends (our forms share one
  // display window, which no other program's window can come between).
  void PlaceBehind(WindowHandle window, WindowHandle other) const;
  void SetOpacity(WindowHandle window, std::optional<int> alpha, bool clickThrough) const;
  void Clip(WindowHandle window, const Rect& inside) const;
  void SetFramed(WindowHandle window, bool on) const;
  // Makes another program's window a child of the display window that
  // shows our forms, keeping it where it is over the form parent.
  void Embed(WindowHandle window, WindowHandle parent) const;
  // Gives an embedded window back to parent, a window of its own back end
  // (any other, or 0, is the screen's root).
  void Release(WindowHandle window, WindowHandle parent) const;
  void Repaint(WindowHandle window) const;
  void SetForeground(WindowHandle window) const;
  void TypeKeys(WindowHandle window, const std::string& keys) const;
  void PostKey(WindowHandle window, int virtualKey) const;
  void PostMessage(WindowHandle window, int message, std::int64_t wParam) const;

  // The foreground window: another program's X window when one is active,
  // else our active form; 0 for none.
  WindowHandle Foreground() const;
  void PressKey(int virtualKey) const;
  void KeyEvent(int virtualKey, bool down) const;
  // The X screen's work area; none without an X back end.
  std::optional<Rect> WorkArea() const;
  // The window embedded in our display window with exactly this caption.
  WindowHandle EmbeddedChild(const std::string& caption) const;

 private:
  // The back end and id of a live window; nullptr when it has gone.
  WindowBackEnd* Live(WindowHandle window, std::uint64_t& id) const;
  // Runs act on the window's back end while the window lives.
  template <class Act>
  void With(WindowHandle window, Act&& act) const {
    std::uint64_t id;
    if (WindowBackEnd* b = Live(window, id)) act(*b, id);
  }

  std::array<std::unique_ptr<WindowBackEnd>, kWindowKinds> backEnds_;
};

}  // namespace dw::platform
