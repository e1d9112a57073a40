#pragma once
// How the tuning reaches the outside radio programs and helpers: messages
// to the Radiator program, keys into the WinTV radio program, texts to the
// tuner helpers. Whatever is sent to a window that was not found goes
// nowhere.
#include <cstdint>
#include <functional>
#include <string>

namespace dw {

// The Radiator program's messages.
enum RadiatorMessage : int32_t {
  kRadiatorMute = 2027,
  kRadiatorTune = 2034,
  kRadiatorMono = 2041,
  kRadiatorFineUp = 2047,
  kRadiatorFineDown = 2048,
  kRadiatorStepUp = 2049,
  kRadiatorStepDown = 2050,
  kRadiatorSeekUp = 2051,
  kRadiatorSeekDown = 2052,
};
void PostToRadiator(int32_t message, int32_t wParam = 0);

// Types keys (send-keys notation) into the WinTV radio program's window,
// brought to the front for them, then runs inFront while it is there; the
// window in front before comes back. Nothing happens without the window.
void TypeIntoRadioWindow(const std::string& keys, const std::function<void()>& inFront = {});

// A text for the tuner helper of back end 4 ("DWHQCT") or 5 ("Blaupunkt").
void TellTunerHelper(const std::string& text);

}  // namespace dw
