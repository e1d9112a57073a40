#include "phone/PhoneLinkControl.h"

#include <filesystem>
#include <optional>

#include "phone/PhoneLink.h"
#include "phone/PhoneListFiles.h"
#include "phone/PhoneSend.h"
#include "phone/socket/Socket.h"
#include "platform/Runtime.h"
#include "playback/mixer/PresetCommand.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "shell/StepCall.h"

namespace dw {
namespace {

// Time the phone program gets to act on what the close sent before its
// socket is closed and the program ended.
constexpr double kPhoneQuitGraceSeconds = 1.0;

PhoneLinkRuntime& ControlledLink() { return app().phone.Link; }

void PumpPhoneCloseOnce() {
  if (app().runtime) app().runtime->Loop().DoEvents();
}

// The mixer state saved before a call is stale once the link closes.
void DeleteCallMixerState() {
  const std::optional<std::string> path = PresetFilePath("CALLTMP");
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) std::filesystem::remove(*path, ec);
}

// The sends are written while the loop runs for a second (the program keeps
// answering meanwhile); then the connection goes. A link that is not
// connected sent nothing and does not wait.
void CloseSocketAfterGrace() {
  PhoneLinkRuntime& link = ControlledLink();
  const std::shared_ptr<Socket> socket = link.winsRozEd;
  if (socket && socket->State() == Socket::StateConnected) {
    PumpPhoneCloseOnce();
    WaitSeconds(kPhoneQuitGraceSeconds);
  }
  if (socket) Step("CloseSocket", [&] { socket->CloseSocket(); });
  PumpPhoneCloseOnce();
  link.winsRozEd.reset();
  link.Received.Clear();
}

// The link is off; what the phone reported is gone. The headset flag and a
// tone still playing are left as they are.
void PhoneLinkClosed() {
  PhoneState& phone = app().phone;
  phone.PhoneLinkState = -1;
  phone.PhoneLinkUp = false;
  phone.PhoneDeviceName.clear();
  phone.PhoneOperator.clear();
  phone.CallStateText.clear();
  phone.CallTones.clear();
  phone.CallState = 0;
  phone.BatteryCharging = false;
  phone.BatteryLevel = 0;
  phone.PhoneSignal = 0;
  phone.IncomingSmsFlag = false;
  phone.MissedCallFlag = false;
}

}  // namespace

void ClosePhoneLink() {
  PhoneLinkRuntime& link = ControlledLink();
  if (link.Closing) return;
  link.Closing = true;
  // Nothing sent now will be answered; what that changes is then written
  // with the lists.
  StepCall("EndAwaitedSends", link.Hooks.EndAwaitedSends);
  Step("SavePhoneListsXml", SavePhoneListsXml);
  Step("ClosePhoneLink", DeleteCallMixerState);
  if (app().shell.connecthsp) Step("ClosePhoneLink", DisconnectHeadsetProfile);
  if (app().shell.motophone) Step("ClosePhoneLink", [] { SendPhoneMessage(std::string(phonebody::kHangUpByAtCommand)); });
  Step("ClosePhoneLink", [] { SendPhoneMessage(std::string(phonebody::kQuit)); });
  Step("ClosePhoneLink", CloseSocketAfterGrace);
  Step("ClosePhoneLink", [] { EndPhoneProgram(); });
  PhoneLinkClosed();
  link.Closing = false;
}

void ResumePhoneLink() {
  PhoneState& phone = app().phone;
  if (phone.PhoneLinkState != -1) return;
  phone.PhoneLinkState = 0;
  PhoneLinkTick();
}

void ForcePhoneDisconnect() {
  if (!app().phone.PhoneLinkUp) return;
  SendPhoneMessage(std::string(phonebody::kForceDisconnect));
  ClearPhoneStatus();
}

void ConnectHeadsetProfile() {
  if (app().phone.HSPConnected) return;
  SendPhoneMessage(phonebody::ConnectHeadset(app().shell.btdevicename, true));
}

void DisconnectHeadsetProfile() {
  if (!app().phone.HSPConnected) return;
  SendPhoneMessage(phonebody::ConnectHeadset(app().shell.btdevicename, false));
}

void SendPhoneKey(const std::string& key) {
  if (!SendPhoneMessage(phonebody::SendKey(key))) {
    WriteDebugLog("Phone link: tone * not sent: the phone program is not connected");
    return;
  }
  std::string& tones = app().phone.CallTones;
  tones += key;
  if (tones.size() > kMaxCallTones) tones.erase(0, tones.size() - kMaxCallTones);
  WriteDebugLog("Phone link: tone * sent");
}

void InstallPhoneLink() {
  app().shutdown.Hooks.ClosePhoneLink = [] { ClosePhoneLink(); };
  app().command.Hooks.SendPhoneKey = [](const std::string& key) { SendPhoneKey(key); };
}

}  // namespace dw
