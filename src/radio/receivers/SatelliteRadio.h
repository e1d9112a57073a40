#pragma once
// The XM and Sirius satellite receivers MainWindow.oXM and MainWindow.oSR: power-on
// and power-off with the program, the power-up handler, mute, tuning and
// channel steps, the handlers of the controls' events and the device check
// with its error screens. The two sides work alike; each procedure has its
// XM and its SR form.
#include <cstdint>

#include "radio/receivers/SatelliteControl.h"

namespace dw {

// The held controls; nullptr while none was made.
XMControl* XMRadio();
SiriusControl* SiriusRadio();

// Makes the control (first time) and opens it on "xmport" / "srport"
// (above 0 only); the power-up follows from its events.
void XMPowerON();
void SRPowerON();
// Saves the caches and powers the radio off, waiting up to 6 s for it
// with events running; XM is no longer the source afterwards.
void XMPowerOFF();
void SRPowerOFF();
// What RadioReady and RadioNotActivated run: the power-up calls, then the
// hand-over that waited for the radio.
void XMPoweredON();
void SRPoweredON();
// What RadioPoweredOff runs: the link closed.
void XMOnPoweredOff();
void SROnPoweredOff();

// Mute and tuning: nothing without a powered control.
void XMToggleMute();
void SRToggleMute();
// False without a control.
bool XMIsMuted();
bool SRIsMuted();
void XMTune(int32_t channel);
void SRTune(int32_t channel);
void XMChannelUp();
void XMChannelDown();
void SRChannelUp();
void SRChannelDown();

// What ChannelActive runs: the tuned channel's record and number, the one
// before (for "recall"), the channel's picture on the current screen and its
// row in the channel list. XMActive, XMInActive and XMArtPath, which the
// screens call, are declared in radio/Radio.h.
void XMOnChannelActive(int32_t channel);
void SROnChannelActive(int32_t channel);

// True when nothing is wrong; false after an error screen (waiting for a
// touch) told what is.
bool CheckXMDevice();
bool CheckSRDevice();

// Handles one event of the control (the holder's queue calls it from the
// loop); never throws.
void HandleXMEvent(const SatelliteEventArgs& args);
void HandleSiriusEvent(const SatelliteEventArgs& args);

// The controls' makers (the simulated receivers while "xmsimulated" /
// "srsimulated" are on) and the hooks of the start-up, shutdown,
// hibernation, dispatcher, player and screens.
void InstallSatelliteRadios();

}  // namespace dw
