#include "phone/PhoneLink.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "phone/CallsLog.h"
#include "phone/CallsMixer.h"
#include "phone/CallsScreens.h"
#include "phone/PhoneLinkRunning.h"
#include "phone/PhoneListReload.h"
#include "phone/PhonePlayback.h"
#include "phone/PhoneSend.h"
#include "phone/socket/CSocket.h"
#include "phone/socket/SocketError.h"
#include "phone/state/InitPhoneLink.h"
#include "platform/loop/ChildTable.h"
#include "platform/Runtime.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramStart.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/ProgramLine.h"
#include "shell/ProgramStarts.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kPhoneHost = "127.0.0.1";
// Starts of the phone program before the link gives up (tries 0 to 5).
constexpr int16_t kPhoneProgramStarts = 6;
// Connection attempts of one socket before it is dropped for a fresh one.
constexpr int16_t kPhoneConnectTries = 11;
constexpr int kPhoneStartingTickMs = 1000;
constexpr int kPhoneConnectTickMs = 500;
constexpr int kPhoneRunningTickMs = 1000;

PhoneLinkRuntime& Link() { return app().phone.Link; }

void SetLinkTimer(int ms) {
  if (const auto& timer = app().com.PhoneTimeOut) {
    timer->SetInterval(ms);
    timer->SetEnabled(true);
  }
}

void StopLinkTimer() {
  if (const auto& timer = app().com.PhoneTimeOut) timer->SetEnabled(false);
}

platform::SteadyTime LinkNow() {
  return app().runtime ? app().runtime->Loop().Now() : platform::SteadyTime{};
}

void EndAwaitedSends() {
  if (const auto& end = Link().Hooks.EndAwaitedSends) Step("EndAwaitedSends", end);
}

// ---- receiving

void HandOn(const std::string& raw) {
  const auto& handler = Link().Hooks.OnPhoneMessage;
  if (!handler) return;
  // Whole messages only, so a character a read cut in two is whole again.
  const std::string message = text::DecodeBytes(raw);
  Step("OnPhoneMessage", [&] { handler(message); });
}

// Takes what the socket holds into the receive buffer and hands on the
// messages it completes. A handler may pump messages, and data arriving
// meanwhile is fetched by this outermost call once the handler returns.
void PhoneDataArrival() {
  PhoneLinkRuntime& link = Link();
  if (link.ReceiveBusy) {
    link.ReceiveAgain = true;
    return;
  }
  do {
    link.ReceiveBusy = true;
    link.ReceiveAgain = false;
    std::vector<std::string> messages;
    bool dropped = false;
    if (const std::shared_ptr<CSocket> socket = link.winsRozEd) {
      SocketValue data = std::string();
      Step("GetData", [&] { socket->GetData(data); });
      if (const auto* bytes = std::get_if<std::string>(&data)) dropped = link.Received.Take(*bytes, messages);
    }
    if (dropped) WriteDebugLog("WARNING! Phone link: message over 64 MiB dropped");
    for (const std::string& message : messages) HandOn(message);
    link.ReceiveBusy = false;
  } while (link.ReceiveAgain);
}

// ---- the socket

void ConnectionLost(const CSocket* raised, const std::string& why);

std::shared_ptr<CSocket> MakeLinkSocket() {
  if (!app().runtime) return nullptr;
  auto socket = CSocket::Create(app().runtime->Loop());
  const CSocket* raw = socket.get();
  socket->OnDataArrival = [](int32_t) { PhoneDataArrival(); };
  socket->OnClose = [raw] { ConnectionLost(raw, "the phone program closed the connection"); };
  socket->OnError = [raw](int16_t number, std::string& description, int32_t, const std::string&, const std::string&,
                          int32_t, bool&) {
    ConnectionLost(raw, description + " (" + std::to_string(number) + ")");
  };
  return socket;
}

// A fresh socket for the next cycle of attempts; the stream of the last
// connection is forgotten.
void SetFreshSocket() {
  PhoneLinkRuntime& link = Link();
  link.winsRozEd = MakeLinkSocket();
  link.Received.Clear();
  app().phone.PhoneSocketCreated = true;
}

// Releasing the object closes its socket. Inside one of its own events the
// object lives on until that event's dispatch ends.
void DropSocket() {
  Link().winsRozEd.reset();
  Link().Received.Clear();
}

// A running link whose connection ended, by the peer or by an error: the
// phone is gone, so its status goes at once (not 30 s later), sends waiting
// for an answer end, and connecting starts again with a fresh socket. The
// lists stay as they are.
void ConnectionLost(const CSocket* raised, const std::string& why) {
  PhoneState& phone = app().phone;
  if (phone.PhoneLinkState != 3 || raised != Link().winsRozEd.get()) return;
  ClearPhoneStatus();
  phone.PhoneSilentTicks = 0;
  EndAwaitedSends();
  Link().Log.Lost(LinkNow(), why);
  phone.PhoneLinkState = 2;
  phone.PhoneLinkTries = 0;
  SetFreshSocket();
  SetLinkTimer(kPhoneConnectTickMs);
}

// ---- the states

std::string_view FolderPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void StepInitialise() {
  PhoneState& phone = app().phone;
  PhoneLinkRuntime& link = Link();
  EndAwaitedSends();
  Step("InitPhoneLink", InitPhoneLink);
  if (const auto& reload = link.Hooks.ReloadPhoneLists) Step("ReloadPhoneLists", [&] { reload(0); });
  link.Port = PhoneLinkPort();
  const std::string& setting = app().shell.phocopath;
  // Named as programs are: "\" and drive letters, any letter case.
  const std::string path = setting.empty() ? std::string() : ProgramFile(setting).file;
  if (path.empty() || !FileExists(path)) {
    if (!setting.empty()) WriteDebugLog("Phone link: phocopath names no program (" + setting + "); the link is off");
    phone.PhoneLinkState = -1;
    return;
  }
  link.ProgramPath = path;
  std::error_code ec;
  link.ProgramRealPath = std::filesystem::canonical(path, ec).string();
  SetFreshSocket();
  phone.PhoneExeName = std::string(NamePart(path));
  phone.PhoneExeFolder = std::string(FolderPart(path));
  phone.PhoneLinkTries = 0;
  phone.PhoneLinkState = FindPhoneProgram() ? 2 : 1;
}

void StartPhoneProgram() {
  PhoneState& phone = app().phone;
  const std::string& path = Link().ProgramPath;
  const std::vector<std::string> args = {path, app().shell.phoconodesign ? "-remoteNoDesign" : "-remote"};
  std::string why;
  const pid_t pid = platform::StartProgram(path, args, &why, phone.PhoneExeFolder);
  phone.PhoneProcessId = pid > 0 ? pid : 0;
  if (pid <= 0) return;
  ProgramChildren().Add(pid);
  WriteDebugLog("Phone link: started " + app().shell.phocopath + " (pid " + std::to_string(pid) + ")");
}

// True when the step goes on in state 2.
bool StepStartProgram() {
  PhoneState& phone = app().phone;
  if (phone.PhoneLinkTries >= kPhoneProgramStarts) {
    WriteDebugLog("Phone link: " + app().shell.phocopath + " did not stay running after " +
                  std::to_string(kPhoneProgramStarts) + " starts; the link is off");
    phone.PhoneLinkState = -1;
    DropSocket();
    return false;
  }
  if (FindPhoneProgram()) {
    phone.PhoneLinkState = 2;
    phone.PhoneLinkTries = 0;
    return true;
  }
  StartPhoneProgram();
  ++phone.PhoneLinkTries;
  SetLinkTimer(kPhoneStartingTickMs);
  return false;
}

void LinkConnected() {
  PhoneState& phone = app().phone;
  Link().Log.Connected(LinkNow(), Link().Port);
  SendPhoneMessage(std::string(phonebody::kHide));
  SendPhoneMessage(std::string(phonebody::kReInit));
  phone.PhoneLinkState = 3;
  SetLinkTimer(kPhoneRunningTickMs);
}

void TryConnect(CSocket& socket) {
  const int32_t state = socket.State();
  // A refused attempt fails at once here and leaves the socket in its error
  // state without a descriptor; it counts as closed for the next attempt.
  if (state != CSocket::StateClosed && state != CSocket::StateError) {
    socket.CloseSocket();
    return;
  }
  socket.SetRemoteHost(kPhoneHost);
  socket.SetRemotePort(Link().Port);
  socket.SetProtocol(CSocket::ProtocolTcp);
  try {
    socket.Connect();
  } catch (const SocketError&) {
    // the next tick tries again
  }
}

void StepConnect() {
  PhoneState& phone = app().phone;
  const std::shared_ptr<CSocket> socket = Link().winsRozEd;
  if (phone.PhoneLinkTries < kPhoneConnectTries && socket) {
    if (socket->State() == CSocket::StateConnected) {
      LinkConnected();
      return;
    }
    TryConnect(*socket);
    ++phone.PhoneLinkTries;
  } else if (phone.PhoneSocketCreated && socket) {
    // One tick without a socket between two cycles of attempts.
    DropSocket();
    phone.PhoneSocketCreated = false;
  } else {
    SetFreshSocket();
    phone.PhoneLinkTries = 0;
  }
  SetLinkTimer(kPhoneConnectTickMs);
}

void StepRunning() {
  RunPhoneLinkWork();
  SetLinkTimer(kPhoneRunningTickMs);
}

void StepOff() {
  StopLinkTimer();
  app().phone.PhoneLinkUp = false;
}

}  // namespace

PhoneLinkHooks::PhoneLinkHooks() {
  ReloadPhoneLists = [](int16_t list) { dw::ReloadPhoneLists(list); };
  ShowCallScreen = [](const std::string& which) { dw::ShowCallScreen(which); };
  AddCallLogEntry = [](const std::string& name, const std::string& number, const std::string& kind) {
    dw::AddCallLogEntry(name, number, kind);
  };
  CloseCallScreens = [] { dw::CloseCallScreens(); };
  RestoreCallMixerPreset = [] { dw::RestoreCallMixerPreset(); };
  ResumePlayerAfterCall = [] { dw::ResumePlayerAfterCall(); };
  EndCallForLostPhone = [] {
    Step("PlayPhoneSound", [] { PlayPhoneSound(""); });
    const PhoneLinkHooks& hooks = Link().Hooks;
    StepCall("CloseCallScreens", hooks.CloseCallScreens);
    StepCall("RestoreCallMixerPreset", hooks.RestoreCallMixerPreset);
    StepCall("ResumePlayerAfterCall", hooks.ResumePlayerAfterCall);
  };
}

void PhoneLinkTick() {
  // The close's one-second wait lets the loop run; the link waits for it.
  if (Link().Closing) return;
  Link().Log.Tick(LinkNow());
  // States 0 and 1 may pass on to the next state within the same step.
  for (int pass = 0; pass < 3; ++pass) {
    switch (app().phone.PhoneLinkState) {
      case 0:
        StepInitialise();
        continue;
      case 1:
        if (StepStartProgram()) continue;
        return;
      case 2:
        StepConnect();
        return;
      case 3:
        StepRunning();
        return;
      default:
        StepOff();
        return;
    }
  }
}

int32_t FindProcessByExeName(const std::string& name) { return platform::FindOwnProcessByExeName(name); }

bool FindPhoneProgram() {
  PhoneState& phone = app().phone;
  if (phone.PhoneProcessId > 0 && ProgramChildren().Running(phone.PhoneProcessId)) return true;
  phone.PhoneProcessId = FindProcessByExeName(phone.PhoneExeName);
  return phone.PhoneProcessId != 0;
}

bool EndPhoneProgram() {
  PhoneState& phone = app().phone;
  if (!FindPhoneProgram()) return false;
  const pid_t pid = phone.PhoneProcessId;
  const bool ours = ProgramChildren().Running(pid);
  const std::string& real = Link().ProgramRealPath;
  if (!ours && (real.empty() || platform::OwnProcessExePath(pid) != real)) return false;
  return platform::AskProcessToEnd(pid);
}

void ClearPhoneStatus() {
  PhoneState& phone = app().phone;
  phone.PhoneLinkUp = false;
  phone.PhoneDeviceName.clear();
  phone.PhoneOperator.clear();
  phone.HSPConnected = false;
  phone.CallState = 0;
  phone.CallStateText.clear();
  if (const auto& end = Link().Hooks.EndCallForLostPhone) Step("EndCallForLostPhone", end);
  phone.BatteryCharging = false;
  phone.BatteryLevel = 0;
  phone.PhoneSignal = 0;
  phone.IncomingSmsFlag = false;
  phone.MissedCallFlag = false;
}

int32_t PhoneLinkPort() {
  const char* text = std::getenv("DW_PHONE_PORT");
  if (!text || !*text) return kPhoneLinkPort;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  if (*end == '\0' && port >= 1 && port <= 65535) return static_cast<int32_t>(port);
  WriteDebugLog(std::string("WARNING! Phone link: DW_PHONE_PORT is no port (") + text + "); using 17015");
  return kPhoneLinkPort;
}

}  // namespace dw
