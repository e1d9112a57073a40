#pragma once
// The black backdrop frmBack behind an outside DVD program ("windvd_player.skin",
// "powerdvd_player.skin", "external_dvd.skin"): a borderless black form over
// the main menu's area at the bottom of the stacking. Its 100 ms timer
// hides the DVD screen after an idle time and lays the DVD program
// (`dvdname`) over the whole area, and offers "Controls" when the pointer
// moves again. Typed quoted commands are queued as on the video form.
#include <cstdint>

#include "platform/forms/FormHandle.h"
#include "playback/video/VideoForm.h"

namespace dw {

namespace platform {
class Form;
class TimerControl;
}  // namespace platform

class VideoBackdrop {
 public:
  // The DVD program was made full-screen by "hidecontrols"; false after Load.
  bool isFullSC = false;
  // Idle seconds; 0 after input; videohidetime + 1 after "hidecontrols".
  int16_t SC = 0;

  // Loads the form when it is not loaded, then shows it.
  void Show();
  void Hide();
  // Stops the timer and drops the window; nothing when not loaded.
  void Unload();
  bool Loaded() const;
  bool Visible() const;
  platform::Form* Window() const;

  // What "hidecontrols" on a DVD screen sets here.
  void ControlsHidden();

  // The form's events.
  void TimerUpdate_Timer();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);

 private:
  void Form_Load();
  void FullScreenStep();

  platform::FormHandle handle_;
  platform::TimerControl* timer_ = nullptr;
  int64_t lastTickMs_ = -1;
  int LastCursorX = -1;
  int LastCursorY = -1;
  TypedCommandCapture typed_;
};

// Fills the screen change's backdrop hooks, the dispatcher's unload of it,
// "hidecontrols"' share and the caption's link with this backdrop.
void InstallVideoBackdrop();

}  // namespace dw
