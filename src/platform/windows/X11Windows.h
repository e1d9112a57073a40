#pragma once
// Other programs' top-level windows on the X server of the shared
// connection (XConnection), through Xlib and its XShape, XFixes and XTest
// extensions. With a window manager (EWMH) the requests go through it;
// without one they act on the windows directly. Coordinates are the
// program's display coordinates: X root positions less the position of
// the window that shows our forms. A window may vanish at any moment: each
// request is made under an error trap and a failure costs that request only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/windows/WindowBackEnd.h"

struct _XDisplay;

namespace dw::platform {

class X11Windows : public WindowBackEnd {
 public:
  // ownWindow answers the X window that shows our forms (0 while none):
  // it is not listed, and while it is in front no other program is.
  explicit X11Windows(std::function<unsigned long()> ownWindow);

  std::vector<std::uint64_t> TopLevel() override;
  bool Alive(std::uint64_t id) override;
  std::string Caption(std::uint64_t id) override;
  std::vector<std::string> ClassNames(std::uint64_t id) override;
  std::vector<std::uint64_t> Children(std::uint64_t id) override;
  std::uint64_t Owner(std::uint64_t id) override;
  std::optional<Rect> Bounds(std::uint64_t id) override;
  void Move(std::uint64_t id, const Rect& to) override;
  void Show(std::uint64_t id) override;
  void Hide(std::uint64_t id) override;
  void Close(std::uint64_t id) override;
  void SetTopMost(std::uint64_t id, bool on) override;
  void Raise(std::uint64_t id) override;
  void Lower(std::uint64_t id) override;
  void PlaceBehind(std::uint64_t id, std::uint64_t other) override;
  void SetOpacity(std::uint64_t id, std::optional<int> alpha, bool clickThrough) override;
  void Clip(std::uint64_t id, const Rect& inside) override;
  void SetFramed(std::uint64_t id, bool on) override;
  void Embed(std::uint64_t id, int dx, int dy) override;
  // Only a window inside our display window is given back.
  void Release(std::uint64_t id, std::uint64_t parent) override;
  void Repaint(std::uint64_t id) override;
  void SetForeground(std::uint64_t id) override;
  std::uint64_t Foreground() override;
  // Typed through XTest (toolkits that ignore sent events take these).
  void TypeKeys(std::uint64_t id, const std::string& keys) override;
  void PostKey(std::uint64_t id, int virtualKey) override;
  void PressKey(int virtualKey) override;
  void KeyEvent(int virtualKey, bool down) override;
  std::optional<Rect> WorkArea() override;
  std::uint64_t EmbeddedChild(const std::string& caption) override;

  // A window manager that follows the EWMH is running.
  bool HasWindowManager();

 private:
  unsigned long Intern(_XDisplay* d, const char* name);
  // The root position of the window that shows our forms ((0, 0) for none).
  void Origin(_XDisplay* d, int& x, int& y);
  // Adds or removes a _NET_WM_STATE entry, through the window manager when
  // one runs and in the window's own property as well.
  void ChangeState(_XDisplay* d, unsigned long window, bool add, const char* state);
  // Presses one key (with its modifiers) through XTest; false when the
  // keyboard has no key for the keysym.
  bool FakeKey(_XDisplay* d, unsigned long keysym, int modifiers);

  std::function<unsigned long()> ownWindow_;
  _XDisplay* atomsOf_ = nullptr;
  std::map<std::string, unsigned long> atoms_;
};

}  // namespace dw::platform
