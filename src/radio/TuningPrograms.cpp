/*
 * Carries tuning commands to the outside radio programs as posted messages, typed keys or copied
 * text.
 */
#include "radio/TuningPrograms.h"

#include "platform/windows/WindowRegistry.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/MainWindowHook.h"

namespace dw {

void PostToRadiator(int32_t message, int32_t wParam) { app().radio.Hooks.PostRadioMessage(message, wParam); }

void TypeIntoRadioWindow(const std::string& keys, const std::function<void()>& inFront) {
  const platform::WindowHandle window = app().radio.RadioWindow;
  if (!window) return;
  const platform::WindowHandle before = appwindows::WindowList().Foreground();
  appwindows::SetForeground(window);
  appwindows::TypeKeys(window, keys);
  // Runs while the radio window is still in front, before the earlier window is brought back.
  if (inFront) inFront();
  if (before && before != window) appwindows::SetForeground(before);
}

// Any mode other than 4 reaches the second helper.
void TellTunerHelper(const std::string& text) {
  SendCopyData(app().shell.radiomode == 4 ? "DWHQCT" : "Blaupunkt", text);
}

}  // namespace dw
