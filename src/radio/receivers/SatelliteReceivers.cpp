// The XM and Sirius receivers' power-on and power-off, mute, tuning and the
// device check, and where the rest of the system reaches them.
#include <chrono>
#include <memory>

#include "draw/DimmerWindow.h"
#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "radio/Radio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/receivers/SatelliteSide.h"
#include "radio/receivers/SimulatedSatelliteReceiver.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"

namespace dw {
namespace {

using R = RadioState;
using S = SettingsValues;

constexpr const char* kSatelliteDeviceTitle = "DOV Idodevi";
constexpr const char* kSatelliteDeviceSubject = "Device Error";
// Added to the not-found message only; the zero-port and not-registered messages go out as they
// stand in the side table.
constexpr const char* kSatelliteRestartLine = "\r\nCheck Connections. (Restart Reqiured)";
// The power-off waits this long at most for the radio, looking every
// kSatellitePowerOffPollMs.
constexpr std::chrono::seconds kSatellitePowerOffWait{6};
constexpr platform::Millis kSatellitePowerOffPoll{10};

// The values are matched to SatelliteSide's fields by position. Neighbouring texts share one type,
// as do several of the member pointers, so two swapped entries would still compile and only show
// up as a wrong message or a wrong state field. A field added to the struct needs its value at the
// same place in both tables.
const SatelliteSide kXMSideTable = {
    ReceiverSlot::XM, false, "XM", "XM---> ", "oXM_XMEvent", kXMControlName, "XM Error",
    "Sorry, The XM Radio could not be found. Check comport settings", "Sorry, The XMPort is set to 0(Disabled).",
    "Sorry, The XM Radio could not be found. Check comport settings.",
    "Sorry, The DOV Idodevi XM Radio Control Assembly is NOT registed.", &S::xmport, &S::xmsimulated,
    &R::XMIsActive, &R::XMTuneTo, &R::XMCurrentTunedChannel, &R::XMPreviousChannel, &R::XMPortOpening,
    &R::XMRadioNotFound, &R::XMRadioNotRegistered, &R::XMSatelliteSignal, &R::XMTerrestrialSignal,
    &R::XMLineupComplete, &R::XMChannels, &R::XMFavs, &SatelliteHooks::XM, &R::XMLastChannel, &S::xmline,
    &S::xmlineinplugin, &S::xmlineinpar, 2, "XMArt/"};

// The true here is what the shared procedures branch on where a table entry is not enough: it
// picks the event handler, the simulated receiver's class and the SR functions.
const SatelliteSide kSRSideTable = {
    ReceiverSlot::SR, true, "SR", "SR---> ", "oSR_SiriusEvent", kSiriusControlName, "Sirius Error",
    "Sorry, The Sirius Radio could not be found. Check comport settings", "Sorry, The SRPort is set to 0(Disabled).",
    "Sorry, The SR Radio could not be found. Check comport settings.",
    "Sorry, The DOV Idodevi Sirius Radio Control Assembly is NOT registed.", &S::srport, &S::srsimulated,
    &R::SRIsActive, &R::SRTuneTo, &R::SRCurrentTunedChannel, &R::SRPreviousChannel, &R::SRPortOpening,
    &R::SRRadioNotFound, &R::SRRadioNotRegistered, &R::SRSatelliteSignal, &R::SRTerrestrialSignal,
    &R::SRLineupComplete, &R::SRChannels, &R::SRFavs, &SatelliteHooks::SR, &R::SRLastChannel, &S::srline,
    &S::srlineinplugin, &S::srlineinpar, 3, "SRArt/"};

// The control in the side's slot, made when the slot is empty; a name the
// factory does not know fails as an unregistered control does.
SatelliteControl& MakeSatelliteControl(const SatelliteSide& side) {
  // A control already held is reused, so a second power-on keeps the same object.
  ReceiverControls& holder = Receivers();
  if (auto* held = dynamic_cast<SatelliteControl*>(holder.Held(side.Slot))) return *held;
  ReceiverControl* made = holder.Create(side.Slot);
  // The cast gives nullptr both for a null result and for an object that is no SatelliteControl,
  // so one test covers both. The ControlError thrown then is caught in SatellitePowerOn.
  auto* control = dynamic_cast<SatelliteControl*>(made);
  if (!control) throw ControlError(kControlNotRegistered, std::string(side.ClassName) + " is not registered");
  SideLog(side, "Set object successful");
  return *control;
}

// Only starts the power-on: it resets the side's state, gets the control and asks for the port to
// open, and the rest follows from the control's events. A port of 0 or below returns before any
// state is touched.
void SatellitePowerOn(const SatelliteSide& side) {
  if (app().shell.*side.Port <= 0) return;
  RadioState& r = app().radio;
  r.*side.IsActive = false;
  r.*side.TuneTo = 0;
  r.*side.CurrentTunedChannel = 0;
  r.*side.Favs = {"0"};
  // One blank record stays because record 0 is the tuned channel's own; SatelliteChannelActive
  // copies line-up entries into it only from index 1 up.
  r.*side.Channels = {ChannelInfo{}};
  const std::string code(side.Code);
  try {
    SatelliteControl& control = MakeSatelliteControl(side);
    // Subscribed before Open, so that an event raised while the port opens already finds its
    // handler.
    control.Subscribe(side.Sirius ? HandleSiriusEvent : HandleXMEvent);
    if (SideHooks(side).LoadIn) SideHooks(side).LoadIn();
    // A link left open is closed first, so that the port setting read below takes effect. If it
    // still reports open after Close, no new attempt is made.
    if (control.IsOpen()) {
      SideLog(side, code + "PowerON: frmCOM.o" + code + ".IsOpen = True, .Close");
      control.Close();
    }
    if (!control.IsOpen()) {
      control.SetOptions(0);
      control.SetPort(app().shell.*side.Port);
      control.Open();
      // While this is set, SatelliteActive takes a closed port as one still coming up: it keeps
      // the channel in TuneTo and waits instead of ending the source.
      r.*side.PortOpening = true;
      SideLog(side, code + "PowerON: Port Open Attempt");
    }
  } catch (const ControlError& e) {
    // CheckSatelliteDevice turns this flag into the not-registered message. It is set for any
    // failure in the block above, whether from making the control, the LoadIn hook or opening the
    // port.
    r.*side.RadioNotRegistered = true;
    SideLog(side, "ERROR:" + std::to_string(e.Number) + " " + e.Description);
  } catch (const std::exception& e) {
    r.*side.RadioNotRegistered = true;
    SideLog(side, std::string("ERROR:0 ") + e.what());
  }
}

// Waits while the radio stays powered, at most kSatellitePowerOffWait on
// the steady clock, letting events run between looks (its RadioPoweredOff
// closes the link from inside this wait).
void WaitForPowerOff(SatelliteControl& control) {
  // Without a runtime there is no loop to deliver events, so there is no wait at all.
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  if (!loop) return;
  const platform::SteadyTime start = loop->Now();
  // The radio is asked before the clock, so one that is already off ends the wait without a sleep.
  // Handlers run inside DoEvents, so state read before this loop may have changed after it.
  while (control.IsPowered() && loop->Now() - start < kSatellitePowerOffWait) {
    loop->Sleep(kSatellitePowerOffPoll);
    loop->DoEvents();
  }
  // The radio's RadioPoweredOff comes with IsPowered turning false; one
  // more round hands it over before the power-off goes on.
  loop->DoEvents();
}

// A radio with power is told to power off and its link is closed by the RadioPoweredOff handler
// during the wait. The state is reset afterwards, even when the port was not open or the wait ran
// out; only a side without a control is left untouched.
void SatellitePowerOff(const SatelliteSide& side) {
  SatelliteControl* control = SideControl(side);
  if (!control) return;
  Step(std::string(side.Code) + "PowerOFF", [&] {
    if (!control->IsOpen()) return;
    // Runs before the power goes, while the control is still open. An unset hook is skipped.
    if (SideHooks(side).SaveOut) SideHooks(side).SaveOut();
    if (control->IsPowered()) {
      control->PowerOff();
      WaitForPowerOff(*control);
    } else {
      // With no power to turn off, no RadioPoweredOff is waited for, so the link is closed
      // directly.
      control->Close();
    }
  });
  RadioState& r = app().radio;
  r.*side.CurrentTunedChannel = 0;
  r.*side.IsActive = false;
  SideLog(side, std::string(side.Code) + "PowerOFF: " + std::string(side.Code) + "ON=False");
}

// The control when it is there and powered; nullptr otherwise (also when
// asking fails).
SatelliteControl* PoweredControl(const SatelliteSide& side) {
  SatelliteControl* control = SideControl(side);
  if (!control) return nullptr;
  // Stays false when the question fails, which makes a failing control count as unpowered.
  bool powered = false;
  Step("IsPowered", [&] { powered = control->IsPowered(); });
  return powered ? control : nullptr;
}

// Compares the wanted state with the control's own and sends a command only when they differ, so
// muting twice sends one MuteOn. Without a powered radio the request is dropped, not remembered.
void SatelliteMute(const SatelliteSide& side, bool mute) {
  SatelliteControl* control = PoweredControl(side);
  if (!control) return;
  Step(std::string(side.Code) + "Mute", [&] {
    const bool muted = control->IsMuted();
    if (!mute && muted) {
      control->MuteOff();
      SideLog(side, std::string(side.Code) + "Mute: .MuteOff");
    } else if (mute && !muted) {
      control->MuteOn();
      SideLog(side, std::string(side.Code) + "Mute: .MuteOn");
    }
  });
}

void SatelliteToggleMute(const SatelliteSide& side) {
  SatelliteControl* control = PoweredControl(side);
  if (!control) return;
  bool muted = false;
  // Toggles only when the question succeeded; otherwise the initial false would be taken for an
  // answer and the radio muted.
  if (Step("IsMuted", [&] { muted = control->IsMuted(); })) SatelliteMute(side, !muted);
}

// False also means that there is no powered radio or that asking failed, not just that sound is
// on.
bool SatelliteIsMuted(const SatelliteSide& side) {
  SatelliteControl* control = PoweredControl(side);
  bool muted = false;
  if (control) Step("IsMuted", [&] { muted = control->IsMuted(); });
  return muted;
}

// Carries out one command on a powered control and silently drops it otherwise. The call runs
// before this returns, and the name labels its step.
template <class Call>
void OnPowered(const SatelliteSide& side, const char* name, Call call) {
  if (SatelliteControl* control = PoweredControl(side)) Step(name, [&] { call(*control); });
}

// True means there is nothing to report. A port of -1 passes silently whatever the flags say, and
// 0 is reported before them. With port 3 and both flags set, only the not-found message is shown,
// since it is tested first.
bool CheckSatelliteDevice(const SatelliteSide& side) {
  const RadioState& r = app().radio;
  const int16_t port = app().shell.*side.Port;
  if (port == -1) return true;
  std::string message;
  if (port == 0)
    message = side.PortZeroMessage;
  else if (r.*side.RadioNotFound)
    message = std::string(side.NotFoundCheckMessage) + kSatelliteRestartLine;
  else if (r.*side.RadioNotRegistered)
    message = side.NotRegisteredMessage;
  else
    return true;
  // The answer stays false even if drawing the message fails.
  Step(std::string("Check") + std::string(side.Code) + "Device",
       [&] { app().draw.Dimmer.ErrorScr(kSatelliteDeviceTitle, kSatelliteDeviceSubject, message, -1); });
  return false;
}

// The simulated receivers while their switch is on and a port is set; no
// XM or Sirius control exists otherwise.
std::unique_ptr<platform::Object> MakeSimulatedSatellite(const SatelliteSide& side) {
  // The settings are read each time a control is made, not when the factory is registered, so
  // changing the switch or port counts from the next creation.
  const ShellState& shell = app().shell;
  if (!(shell.*side.Simulated) || shell.*side.Port <= 0) return nullptr;
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  if (side.Sirius) return std::make_unique<SimulatedSiriusReceiver>(loop);
  return std::make_unique<SimulatedXMReceiver>(loop);
}

}  // namespace

// Both tables live as long as the program, so callers may keep the reference.
const SatelliteSide& XMSide() { return kXMSideTable; }
const SatelliteSide& SRSide() { return kSRSideTable; }

// Only looks the control up; making one is left to MakeSatelliteControl. The holder itself may not
// exist yet, which also gives nullptr.
SatelliteControl* SideControl(const SatelliteSide& side) {
  const std::shared_ptr<ReceiverControls>& held = app().radio.Receivers;
  return held ? held->Get<SatelliteControl>(side.Slot) : nullptr;
}

void SideLog(const SatelliteSide& side, std::string_view text) {
  std::string line(side.Prefix);
  line += text;
  WriteDebugLog(line);
}

// Refers to the live hooks in the radio state, so assigning through it changes what power-on and
// power-off call.
SatelliteSideHooks& SideHooks(const SatelliteSide& side) { return app().radio.Satellite.*side.Hooks; }

std::string_view SideBool(bool value) { return value ? "True" : "False"; }

XMControl* XMRadio() {
  const std::shared_ptr<ReceiverControls>& held = app().radio.Receivers;
  return held ? held->Get<XMControl>(ReceiverSlot::XM) : nullptr;
}

SiriusControl* SiriusRadio() {
  const std::shared_ptr<ReceiverControls>& held = app().radio.Receivers;
  return held ? held->Get<SiriusControl>(ReceiverSlot::SR) : nullptr;
}

void XMPowerON() { SatellitePowerOn(XMSide()); }
void SRPowerON() { SatellitePowerOn(SRSide()); }
void XMPowerOFF() { SatellitePowerOff(XMSide()); }
void SRPowerOFF() { SatellitePowerOff(SRSide()); }
void XMPoweredON() { SatellitePoweredOn(XMSide()); }
void SRPoweredON() { SatellitePoweredOn(SRSide()); }

// Closes the link that SatellitePowerOff leaves open for a powered radio, normally from within
// WaitForPowerOff's event rounds.
void XMOnPoweredOff() {
  if (SatelliteControl* control = SideControl(XMSide())) control->Close();
}
void SROnPoweredOff() {
  if (SatelliteControl* control = SideControl(SRSide())) control->Close();
}

void XMMute(bool mute) { SatelliteMute(XMSide(), mute); }
void SRMute(bool mute) { SatelliteMute(SRSide(), mute); }
void XMToggleMute() { SatelliteToggleMute(XMSide()); }
void SRToggleMute() { SatelliteToggleMute(SRSide()); }
bool XMIsMuted() { return SatelliteIsMuted(XMSide()); }
bool SRIsMuted() { return SatelliteIsMuted(SRSide()); }

void XMTune(int32_t channel) {
  OnPowered(XMSide(), "XMTune", [channel](SatelliteControl& c) { c.Tune(channel); });
}
// A radio that is not activated plays only its preview channel.
void SRTune(int32_t channel) {
  const int32_t reached = app().radio.SRNotActivated ? kSiriusPreviewChannel : channel;
  OnPowered(SRSide(), "SRTune", [reached](SatelliteControl& c) { c.Tune(reached); });
}
void XMChannelUp() {
  OnPowered(XMSide(), "XMChannelUp", [](SatelliteControl& c) { c.ChannelUp(); });
}
void XMChannelDown() {
  OnPowered(XMSide(), "XMChannelDown", [](SatelliteControl& c) { c.ChannelDown(); });
}
void SRChannelUp() {
  OnPowered(SRSide(), "SRChannelUp", [](SatelliteControl& c) { c.ChannelUp(); });
}
void SRChannelDown() {
  OnPowered(SRSide(), "SRChannelDown", [](SatelliteControl& c) { c.ChannelDown(); });
}

// Zero after a power-on or power-off has reset the state. The field is 32 bits wide and is
// narrowed here.
int16_t XMCurrentChannel() { return static_cast<int16_t>(app().radio.XMCurrentTunedChannel); }
int16_t SRCurrentChannel() { return static_cast<int16_t>(app().radio.SRCurrentTunedChannel); }

bool CheckXMDevice() { return CheckSatelliteDevice(XMSide()); }
bool CheckSRDevice() { return CheckSatelliteDevice(SRSide()); }

// Connects this code to the object factory and to the hooks other parts call. The factories need a
// runtime and are left out without one, while the hooks are set in either case.
void InstallSatelliteRadios() {
  if (app().runtime) {
    platform::ObjectFactory& objects = app().runtime->Objects();
    objects.Register(kXMControlName, [] { return MakeSimulatedSatellite(XMSide()); });
    objects.Register(kSiriusControlName, [] { return MakeSimulatedSatellite(SRSide()); });
  }
  ShutdownHooks& shutdown = app().shutdown.Hooks;
  shutdown.XMInActive = [] { XMInActive(); };
  shutdown.SRInActive = [] { SRInActive(); };
  shutdown.XMPowerOFF = [] { XMPowerOFF(); };
  shutdown.SRPowerOFF = [] { SRPowerOFF(); };
  CommandHooks& command = app().command.Hooks;
  command.CheckXMDevice = [] { return CheckXMDevice(); };
  command.CheckSRDevice = [] { return CheckSRDevice(); };
  TransportHooks& transport = app().player.Transport;
  transport.XMTune = [](int32_t channel) { XMTune(channel); };
  transport.SRTune = [](int32_t channel) { SRTune(channel); };
  // The lists hand over 16-bit channels, which widen without loss to the 32 bits XMTune and SRTune
  // take.
  app().screen.Lists.XMTune = [](int16_t channel) { XMTune(channel); };
  app().screen.Lists.SRTune = [](int16_t channel) { SRTune(channel); };
}

}  // namespace dw
