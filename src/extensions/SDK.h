#pragma once
// The automation object: what other programs (over the local bus) and
// plug-ins call to drive the running program. It keeps no state of its own;
// every call works on the program's screens, command queue, labels,
// indicators and mixer, on the loop thread.
//
// A call that fails answers its caller with an AutomationError: 9 when a
// screen or the mixer table it needs is not there. The program goes on.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace dw {

inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kSubscriptOutOfRange = 9;

// "Invalid procedure call", "Overflow", "Subscript out of range"; the number
// as text for any other.
std::string AutomationErrorText(int32_t number);

class AutomationError : public std::runtime_error {
 public:
  explicit AutomationError(int32_t number) : std::runtime_error(AutomationErrorText(number)), number_(number) {}
  int32_t Number() const { return number_; }

 private:
  int32_t number_;
};

class SDK {
 public:
  // Writes Message to the debug log as it stands (only while the log is on).
  void DWlog(const std::string& Message);

  // Runs a command text as a button would. It is wrapped in double quotes
  // first, since the dispatcher takes the outer pair off every command.
  // Without Wait it joins the end of the command queue (the heartbeat runs
  // it); with Wait it runs on the current screen before the call returns
  // (or joins the queue when the dispatcher is busy). Wait while no screen
  // is shown, or the current one is not loaded: error 9, nothing runs.
  void Execute(const std::string& CMD, bool Wait = false);

  // What a label of code lbl with format Fmt would show.
  std::string GetInfo(const std::string& lbl, const std::string& Fmt = "");

  // The state of indicator IND on screen SCR ("True", "False", a picture).
  // An empty SCR is the current screen, whose name it receives. A screen
  // that is not loaded: error 9.
  std::string GetInd(const std::string& IND, std::string& SCR);

  // The highest position of the mixer lines offered to the screens (the
  // lists of names and volumes hold 0 to that). Error 9 before the mixer
  // table has been read.
  int16_t MixerCount();
  // The name and volume (0 to 65535) at position N of the mixer table;
  // "" and 0 outside it.
  std::string MixerName(int16_t N);
  int32_t MixerVol(int16_t N);

  // The full-screen error message. iTime below 0 adds "Click Screen to
  // Continue"; 0 and below return at once and a touch closes it. Above 0 the
  // message closes after iTime seconds (a touch closes it earlier) and only
  // then does the call return: returned runs then, from a timer, while the
  // program goes on with its work. Nothing shows while no screen is loaded.
  // returned runs exactly once.
  void Errscrn(const std::string& sTitle, const std::string& sSubject, const std::string& sErrMsg, int16_t iTime,
               std::function<void()> returned = {});
};

}  // namespace dw
