// The HD Radio receiver's power-on and power-off, the device check and the
// sub-channel choice, and where the rest of the system reaches them.
#include <stdexcept>

#include "command/CommandFields.h"
#include "draw/DimmerWindow.h"
#include "platform/Runtime.h"
#include "radio/receivers/HDRadio.h"
#include "radio/receivers/ReceiverControls.h"
#include "radio/receivers/SimulatedHDRadio.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Step.h"

namespace dw {
namespace {

constexpr const char* kHDDeviceTitle = "DOV Idodevi";
constexpr const char* kHDDeviceSubject = "Device Error";

// An error screen that waits for a touch.
void ShowHDDeviceError(const std::string& message) {
  app().draw.Dimmer.ErrorScr(kHDDeviceTitle, kHDDeviceSubject, message, -1);
}

// The control in MainWindow.oHD, made when the slot is empty; throws with the
// reason when it cannot be made.
HDRadioControl& MakeHDRadio() {
  ReceiverControls& holder = Receivers();
  // A held control is reused, so powering on again does not create a second one.
  if (HDRadioControl* held = holder.Get<HDRadioControl>(ReceiverSlot::HD)) return *held;
  std::string why;
  ReceiverControl* made = holder.Create(ReceiverSlot::HD, &why);
  auto* hd = dynamic_cast<HDRadioControl*>(made);
  // Checked before the cast result, since a null object also casts to null: a failed creation is
  // reported with its own reason, and only an object of the wrong type gets the second message.
  if (!made) throw std::runtime_error(why);
  if (!hd) throw std::runtime_error("the " + std::string(kHDRadioControlName) + " object is no HD Radio control");
  WriteDebugLog("HD---> HDRadioPowerOn: Set frmCOM.oHD");
  return *hd;
}

void OpenHDRadio(int16_t port) {
  HDRadioControl& hd = MakeHDRadio();
  // Must come before Open: Raise copies the handler when it queues an event, so an event raised
  // earlier would carry an empty handler and be lost.
  hd.Subscribe(HandleHDRadioEvent);
  hd.SetPort(port);
  hd.Open();
  WriteDebugLog("HD---> HDRadioPowerOn: frmCOM.oHD.Open");
}

// The simulated receiver while "hdsimulated" is on and a port is set; no
// HD Radio control exists otherwise.
std::unique_ptr<platform::Object> MakeHDRadioControl() {
  const ShellState& shell = app().shell;
  // Without a control, MakeHDRadio throws and HDRadioPowerOn marks the control as not registered.
  if (!shell.hdsimulated || shell.hdradioport <= 0) return nullptr;
  platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
  return std::make_unique<SimulatedHDRadio>(ConfigPath("radiosim.ini"), loop);
}

StageResult HdSubCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> fields = SplitFields(Cmd);
  if (fields.size() < 2) return StageResult::None;
  // The first field is the word itself: "hdsub;2" asks for sub-channel 2.
  const std::optional<int32_t> sub = num::ToInt32(num::LeadingNumber(fields[1]));
  if (!sub) {
    WriteDebugLog("WARNING! hdsub: no sub-channel number in the argument");
    return StageResult::None;
  }
  Step("Exec", [&] { HDSelectSubChannel(*sub); });
  return StageResult::None;
}

}  // namespace

// Looked up on each call, so callers must handle nullptr, both before the holder exists and while
// its slot is empty.
HDRadioControl* HDRadio() {
  const std::shared_ptr<ReceiverControls>& held = app().radio.Receivers;
  return held ? held->Get<HDRadioControl>(ReceiverSlot::HD) : nullptr;
}

void HDRadioPowerOn() {
  const int16_t port = app().shell.hdradioport;
  if (port <= 0) return;
  WriteDebugLog("HD---> HDRadioPowerOn:");
  try {
    OpenHDRadio(port);
  } catch (const std::exception& e) {
    // A failure goes no further than this flag and the log; CheckHDRadioDevice shows it to the
    // user later.
    app().radio.HDRadioNotRegistered = true;
    WriteDebugLog(std::string("HD---> HDRadioPowerOn: Error") + e.what());
  }
}

void HDRadioPowerOff() {
  // Cleared first, even when no control exists, so a power-on event still in the queue neither
  // tunes nor unmutes.
  app().radio.HDRadioActive = false;
  HDRadioControl* hd = HDRadio();
  if (!hd) return;
  Step("HDRadioPowerOff", [hd] { hd->Close(); });
  WriteDebugLog("HD---> HDRadioPowerOff: frmCOM.oHD.Close (DTR Drop, HD Powered off...)");
}

// Port -1 passes without a message, while 0 is told as disabled. For other ports the flags left by
// the power-up decide, and a radio not found takes precedence over a control not registered.
bool CheckHDRadioDevice() {
  const RadioState& r = app().radio;
  const int16_t port = app().shell.hdradioport;
  if (port == -1) return true;
  std::string message;
  if (port == 0)
    message = "Sorry, The HDPort is set to 0(Disabled).";
  else if (r.HDRadioNotFound)
    message =
        "Sorry, The HD Radio could not be found. Check comport settings.\r\nCheck Connections. (Restart Required)";
  else if (r.HDRadioNotRegistered)
    message = "Sorry, The DOV Idodevi HD Radio Control Assembly is NOT registed.";
  else
    return true;
  Step("CheckHDRadioDevice", [&] { ShowHDDeviceError(message); });
  return false;
}

void HDSelectSubChannel(int32_t subChannel) {
  // Sub-channels exist only in digital reception, so outside it the request is dropped silently.
  if (!app().radio.HDActiveState) return;
  if (HDRadioControl* hd = HDRadio()) hd->SelectSubChannel(subChannel);
}

void RegisterHDRadioArgsWords(WordTable& verbs) { verbs.Add("hdsub", HdSubCommand); }

void InstallHDRadio() {
  // Registers the maker only; the control itself is made at the first HDRadioPowerOn with a port
  // above 0.
  if (app().runtime) app().runtime->Objects().Register(kHDRadioControlName, MakeHDRadioControl);
  app().shutdown.Hooks.HDRadioPowerOff = [] { HDRadioPowerOff(); };
  CommandHooks& command = app().command.Hooks;
  command.CheckHDRadioDevice = [] { return CheckHDRadioDevice(); };
  command.HDSelectSubChannel = [](int32_t sub) { HDSelectSubChannel(sub); };
}

}  // namespace dw
