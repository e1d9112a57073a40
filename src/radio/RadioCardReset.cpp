/*
 * Resets the tuner device on its bus, but only when the "resetradio" setting holds more than
 * spaces. One entry point resets the device and can unmute the tuner; the other also closes the
 * player before a reset and starts it again afterwards.
 */
#include "radio/RadioCardReset.h"

#include "playback/player/PlayerCalls.h"
#include "radio/Radio.h"
#include "radio/RadioTuner.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kRadioCardResetStep = "RadioCardReset";

bool ResetAsked() { return !text::TrimSpaces(app().shell.resetradio).empty(); }

// Resets the tuner device on its bus (made first when there is none yet).
void ResetDevice() {
  RadioDevice* device = TunerDevice();
  if (device && !device->Reset()) WriteDebugLog("Radio: the tuner device could not be reset");
}

}  // namespace

void ResetUSBRadio(bool& KeepDriver) {
  if (!ResetAsked()) return;
  Step(kRadioCardResetStep, ResetDevice);
  // The tuner is opened and unmuted only after the reset, and only when KeepDriver is false.
  if (!KeepDriver)
    Step(kRadioCardResetStep, [] {
      if (RadioDevice* tuner = OpenTuner()) tuner->SetMute(false);
    });
}

void CardReset(int16_t radiomode) {
  if (radiomode == 1) {
    bool keepDriver = false;
    ResetUSBRadio(keepDriver);
  }
  if (!ResetAsked()) return;
  WithPlayer([](PlayerAdapter& p) { p.Shutdown(); }, kRadioCardResetStep);
  WithPlayer(
      [](PlayerAdapter& p) {
        // A player still running is only logged; the reset goes ahead all the same.
        if (p.Running()) WriteDebugLog("Player DID NOT close for Radio Card Reset!");
      },
      kRadioCardResetStep);
  Step(kRadioCardResetStep, ResetDevice);
  WithPlayer(
      [](PlayerAdapter& p) {
        bool hide = app().shell.hideplayer;
        p.start(hide);
      },
      kRadioCardResetStep);
}

}  // namespace dw
