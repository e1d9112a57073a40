#pragma once
// The on-screen caption frmOSD: a small black window with one large green
// text over the video. It shows the zoom mode's name for 3 s, and
// "Controls" while the controls of a full-screen video are hidden; a touch
// on it brings the current screen (the controls) back. One window at a
// time: showing a new text while it is up replaces the text and starts the
// 3 s again. It unloads itself when the time is up or when touched.
#include <string>

#include "platform/forms/FormHandle.h"
#include "playback/video/BackdropLink.h"

namespace dw {

namespace platform {
class Form;
class Label;
class TimerControl;
}  // namespace platform

class OnScreenCaption {
 public:
  // Shows caption with the window's top-left corner at (x, y), display
  // pixels, top-most; loads the window first when it is not loaded.
  void Show(const std::string& caption, int x, int y);
  // Starts the 3 s again (the caption stays while the pointer moves).
  void RestartTimer();
  void SetTopMost(bool on);
  // Drops the window; nothing when it is not loaded.
  void Unload();
  bool Loaded() const;
  bool Visible() const;
  // The text shown; "" when not loaded.
  std::string Caption() const;
  // The window while loaded, else nullptr.
  platform::Form* Window() const;

  // The window's events.
  void HideTick();
  // A touch on the text or the window: the controls come back.
  void Touched();
  void Form_KeyDown(int& KeyCode, int Shift);

  // The DVD backdrop's share; empty until the backdrop is built.
  BackdropLink Backdrop;

  static constexpr int kHideMs = 3000;
  static constexpr const char* kControlsCaption = "Controls";

 private:
  void Load();
  platform::Label* Text() const;

  platform::FormHandle handle_;
};

}  // namespace dw
