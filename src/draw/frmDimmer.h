#pragma once
// The dimmer window, which also shows the error screen: the one way the
// other subsystems put an error in front of the user. The window itself is
// not built yet: its members only reach the watchers below.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

// One call of frmDimmer::ErrorScr as it was asked for.
struct ErrorScrCall {
  std::string Title;
  std::string Subject;
  std::string Message;
  int16_t TimeOut = 0;
  bool operator==(const ErrorScrCall&) const = default;
};

class frmDimmer {
 public:
  // Shows title, subject and message over the main menu screen. A time-out
  // below 0 waits for a touch (with "Click Screen to Continue"), 0 waits for a
  // touch without the notice, above 0 closes after that many seconds.
  void ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                int16_t iTimeOut = 0);

  // The dimmer window: place and size in pixels, opacity 0..255, touches
  // passed through to the screens below, kept above other windows.
  void Move(int left, int top, int width, int height);
  void SetOpacity(int alpha);
  void SetClickThrough(bool on);
  void SetTopMost();
  void Show();
  void Hide();
  // True while an error screen is up.
  bool ErrorShown() const;

  // Sees every ErrorScr call (tests watch the callers through it); none by default.
  std::function<void(const ErrorScrCall&)> OnErrorScr;
  // Sees every call on the dimmer window as a short text ("Move 0 0 800 480",
  // "SetOpacity 102", "Show" ...); none by default.
  std::function<void(const std::string&)> OnWindowCall;
  // Stands in for the error overlay's own state while it is not built.
  std::function<bool()> ErrorShownWatch;
};

}  // namespace dw
