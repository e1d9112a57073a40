#pragma once
// The dimmer window, which also shows the error screen: one borderless black
// form over the main menu's area.
//  - As the dimmer it lies translucent over the screens and lets touches
//    pass through to them (SetDimmerLevel sizes, shows and hides it).
//  - As the error screen it turns 90 percent opaque, takes input and shows a
//    title, a subject, a message and, when asked, "Click Screen to Continue";
//    a press or a time-out closes it and puts the window back as it was.
// The one way the other subsystems put an error in front of the user.
// The form is made on first use; Unload() (shutdown) drops it and a later
// use makes it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/FormHandle.h"

namespace dw {

namespace platform {
class Desktop;
class Form;
class Label;
class TextBox;
}  // namespace platform

// One call of DimmerWindow::ErrorScr as it was asked for.
struct ErrorScrCall {
  std::string Title;
  std::string Subject;
  std::string Message;
  int16_t TimeOut = 0;
  bool operator==(const ErrorScrCall&) const = default;
};

class DimmerWindow {
 public:
  DimmerWindow();
  ~DimmerWindow();
  DimmerWindow(const DimmerWindow&) = delete;
  DimmerWindow& operator=(const DimmerWindow&) = delete;

  // Shows title, subject and message over the main menu screen. A time-out
  // below 0 waits for a touch (with "Click Screen to Continue"), 0 waits for a
  // touch without the notice; both return at once. Above 0 the screen closes
  // after that many seconds (a touch closes it earlier) and the call returns
  // only then, the program running on meanwhile. Nothing shows while no
  // screen is loaded.
  void ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                int16_t iTimeOut = 0);

  // Re-applies a dimmer level in percent: below 100 translucent at that
  // share of opacity and passing touches through, 100 or more opaque and
  // taking them. Nothing else about the window changes. Refused while an
  // error screen is up.
  void SetDimmer(int16_t DimLevel);

  // The dimmer window: place and size in pixels, opacity 0..255, touches
  // passed through to the screens below, kept above other windows.
  void Move(int left, int top, int width, int height);
  void SetOpacity(int alpha);
  void SetClickThrough(bool on);
  void SetTopMost();
  void Show();
  void Hide();
  // True while an error screen is up (its message box is visible).
  bool ErrorShown() const;
  // How many error screens have come up so far: a caller that put one up
  // for a while tells by it whether the one showing is still its own.
  uint64_t ErrorScreensShown() const { return errorScreensShown_; }
  // Closes the error screen as a touch on it would; nothing when none is up.
  void CloseErrorScreen() { CloseErrorScr(); }

  // The form, made on first use; nullptr without a platform runtime.
  platform::Form* Window();
  // The form if it is made, without making it.
  platform::Form* LoadedWindow() const;
  // Drops the form (the shutdown does); the next use makes a new one.
  void Unload();

  // Sees every ErrorScr call (tests watch the callers through it); none by default.
  std::function<void(const ErrorScrCall&)> OnErrorScr;
  // Sees every call on the dimmer window as a short text ("Move 0 0 800 480",
  // "SetOpacity 102", "Show" ...); none by default.
  std::function<void(const std::string&)> OnWindowCall;

 private:
  void Load(platform::Desktop& desktop);
  void CloseErrorScr();
  // The press handlers of the window and its texts.
  void Pressed();
  // ErrorScr's work, which may fail for want of drawing memory.
  void ShowErrorScreen(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                       int16_t iTimeOut);
  // Lays the texts out for a window of width x height pixels.
  void PlaceTexts(int width, int height, int16_t iTimeOut);
  // Keeps the caller for seconds, the program running on meanwhile.
  void WaitPumping(int seconds);
  void Watch(const std::string& call) const;

  platform::Desktop* desktop_ = nullptr;
  platform::FormHandle handle_;
  platform::TextBox* tbDummy_ = nullptr;
  platform::TextBox* tbErrMsg_ = nullptr;
  platform::Label* titleLabel_ = nullptr;
  platform::Label* errReasonLabel_ = nullptr;
  platform::Label* clickNoticeLabel1_ = nullptr;
  platform::Label* clickNoticeLabel2_ = nullptr;

  // An error screen is up.
  bool ErrorShowing = false;
  uint64_t errorScreensShown_ = 0;
  // Whether the window was showing (dimming) when the error screen came up.
  bool DimmerWasVisible = false;
  // The form that took the keys before the error screen did.
  platform::FormHandle keysBefore_;
  // The press handlers hold this weakly: they do nothing once this is gone.
  std::shared_ptr<DimmerWindow*> self_;
};

}  // namespace dw
