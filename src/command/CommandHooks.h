#pragma once
// Values and services of subsystems built later that the dispatcher reads or
// calls. Each starts empty: an empty service does nothing, an empty value
// reads as off, 0 or "". The subsystem that owns it installs it.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

struct CommandHooks {
  // Ends the radio's automatic preset search (the radio installs it).
  std::function<void()> StopRadioScan;
  // Sets the map screen's idle counter back to 0 (the map screen installs it).
  std::function<void()> ResetMapIdleCounter;
  // Tells the voice control whether something plays and which screen is
  // current (voice control installs it; called only while it is switched on).
  std::function<void()> UpdateVoiceControl;
  // The built-in video player's window while video is active, else 0.
  std::function<int32_t()> VideoWindow;
  // The active source and the Map Monkey link, for the exec table's
  // contexts "xm", "sr", "fm" and "mm".
  std::function<bool()> XMIsActive;
  std::function<bool()> SRIsActive;
  std::function<bool()> RadioIsActive;
  std::function<bool()> MapMonkeyOn;
  // The player state as its label shows it (the label code "status").
  std::function<std::string()> PlayerStatus;
  // A label code's text in the given format (the labels install it).
  std::function<std::string(const std::string& code, const std::string& format)> LabelText;
  // Sends a dialling key to the phone (the phone link installs it).
  std::function<void(const std::string& key)> SendPhoneKey;
  // Speaks a text when speech is on and nothing plays (speech installs it).
  std::function<void(const std::string& text, bool duck)> SpeakText;
  // Brings the embedded program's window forward and types a character into
  // it, waiting until it is processed (the program embedding installs it).
  std::function<void(const std::string& character)> SendKeystrokeToApp;
  // Ends the program with this exit code (the shutdown sequence installs it).
  std::function<void(int code)> Shutdown;
};

}  // namespace dw
