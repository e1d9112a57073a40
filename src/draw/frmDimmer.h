#pragma once
// The dimmer window, which also shows the error screen: the one way the
// other subsystems put an error in front of the user. Only the error
// screen's entry exists so far.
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
  // below 0 waits for a touch (with "Click Screen to Continue"), 0 returns at
  // once, above 0 closes after that many seconds.
  void ErrorScr(const std::string& sTitle, const std::string& sSubject, const std::string& sMessage,
                int16_t iTimeOut = 0);

  // Sees every ErrorScr call (tests watch the callers through it); none by default.
  std::function<void(const ErrorScrCall&)> OnErrorScr;
};

}  // namespace dw
