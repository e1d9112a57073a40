#pragma once
// The HD Radio receiver MainWindow.oHD, the FM/AM tuner of radio mode 8: its
// power-on and power-off with the program, the handlers of its events, the
// device check with its error screens and the sub-channel choice.
#include <cstdint>
#include <optional>
#include <string_view>

#include "command/WordTable.h"
#include "radio/receivers/HDRadioControl.h"

namespace dw {

// Makes the control and opens it on "hdradioport" (above 0 only); the rest
// of the power-up follows from its events.
void HDRadioPowerOn();
// The FM/AM radio off this receiver, the link closed.
void HDRadioPowerOff();
// True when nothing is wrong; false after an error screen (waiting for a
// touch) told what is.
bool CheckHDRadioDevice();
// While digital reception is on: asks the receiver for the sub-channel.
void HDSelectSubChannel(int32_t subChannel);

// The held control, nullptr while none was made.
HDRadioControl* HDRadio();
// Handles one event of the control (the holder's queue calls it from the
// loop).
void HandleHDRadioEvent(const HDRadioEventArgs& args);

// The frequency of a TunerTuned or TunerSeeking text in the radio's units:
// a text ending "FM" (exactly) is megahertz, anything else kilohertz; none
// when the text names no frequency that fits.
std::optional<int16_t> HDEventFrequency(std::string_view text);

// "hdsub;N".
void RegisterHDRadioArgsWords(WordTable& verbs);
// The control's maker (the simulated receiver while "hdsimulated" is on),
// the hooks of the shutdown, the hibernation, the dispatcher and the radio.
void InstallHDRadio();

}  // namespace dw
