#include "phone/PhoneLink.h"

#include <unistd.h>

#include <chrono>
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
#include "phone/socket/Socket.h"
#include "phone/socket/SocketError.h"
#include "phone/state/InitPhoneLink.h"
#include "platform/loop/ChildTable.h"
#include "platform/Runtime.h"
#include "platform/system/ProcessList.h"
#include "platform/system/ProgramStart.h"
#include "platform/system/SocketOwners.h"
#include "platform/system/SpareRoom.h"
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
// While the link leaves the port to another copy's phone program it looks
// again this seldom: each look reads the kernel's whole socket table, which
// on a busy machine cost more than all else the program did at rest.
constexpr int kPhoneYieldedTickMs = 15000;
// Trying this long without a link that lasts gets one line saying why.
constexpr auto kLinkDownWarnAfter = std::chrono::seconds(10);
// A connection the phone program drops sooner than this was not taken.
constexpr auto kTakenLink = std::chrono::seconds(3);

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

// ---- whose program listens on the port

enum class PortHolder { None, Ours, OtherUser };

struct PortListener {
  PortHolder holder = PortHolder::None;
  uid_t uid = 0;
  uint64_t inode = 0;
};

// The program a connection to the link's port reaches, by its listening
// socket's owner in the kernel's socket table.
PortListener ListenerOnPort() {
  PortListener out;
  for (const platform::TcpSocketEntry& e :
       platform::LoopbackListeners(platform::ReadTcpTables(), static_cast<uint16_t>(Link().Port))) {
    if (e.uid != ::getuid()) return {PortHolder::OtherUser, e.uid, e.inode};
    out = {PortHolder::Ours, e.uid, e.inode};
  }
  return out;
}

std::string PortText() { return std::to_string(Link().Port); }

// The link is without a connection from now on.
void StartDownTime() {
  Link().DownSince = LinkNow();
  Link().DownExplained = false;
}

// The one line of a time without link that says why.
void ExplainDown(const std::string& line) {
  if (Link().DownExplained) return;
  WriteDebugLog(line);
  Link().DownExplained = true;
}

void RefuseOtherUser(uid_t uid) {
  ExplainDown("ERROR: Phone link: port " + PortText() + " is served by a program of another user (user id " +
              std::to_string(uid) + "); the link connects to it and sends it nothing");
}

// Why no link came up, as the port and the phone program stand now.
std::string WhyNoLink() {
  const PortListener listener = ListenerOnPort();
  const PhoneState& phone = app().phone;
  if (listener.holder == PortHolder::None) {
    if (phone.PhoneProcessId > 0 && ProgramChildren().Running(phone.PhoneProcessId))
      return "nothing listens on port " + PortText() + ", though the phone program " + app().shell.phocopath +
             " runs (pid " + std::to_string(phone.PhoneProcessId) + ")";
    return "nothing listens on port " + PortText() + " and the phone program " + app().shell.phocopath +
           " does not stay running";
  }
  if (Link().DroppedAtOnce > 0)
    return "the phone program on port " + PortText() + " drops every connection at once";
  return "the phone program on port " + PortText() + " does not take the connection";
}

// Once a tick: a link that lasts keeps the watch quiet; trying longer than
// kLinkDownWarnAfter gets its one line.
void WatchLinkDown() {
  PhoneLinkRuntime& link = Link();
  const int32_t state = app().phone.PhoneLinkState;
  if (state < 1) return;
  const platform::SteadyTime now = LinkNow();
  if (state == 3 && now - link.ConnectedAt >= kTakenLink) {
    link.DroppedAtOnce = 0;
    StartDownTime();
    return;
  }
  if (link.DownExplained || now - link.DownSince < kLinkDownWarnAfter) return;
  ExplainDown("WARNING! Phone link: no link to the phone program after 10 seconds: " + WhyNoLink());
}

// The phone program the link did not start dropped our connection at once:
// when it holds another link meanwhile (another copy's), it takes one at a
// time, and the link leaves it alone while it listens.
void YieldToOtherCopy() {
  PhoneLinkRuntime& link = Link();
  const std::vector<platform::TcpSocketEntry> entries = platform::ReadTcpTables();
  const uint16_t port = static_cast<uint16_t>(link.Port);
  bool otherLink = false;
  for (const platform::TcpSocketEntry& e : platform::LoopbackLinksServed(entries, port))
    otherLink = otherLink || e.remotePort != link.LocalPort;
  const std::vector<platform::TcpSocketEntry> listeners = platform::LoopbackListeners(entries, port);
  if (!otherLink || listeners.empty() || listeners.front().uid != ::getuid()) return;
  link.YieldedToOther = true;
  link.OtherListener = listeners.front().inode;
  ExplainDown("WARNING! Phone link: port " + PortText() + " is served by another copy's phone program");
}

// Whether the link may connect now: never to a listener of another user,
// nor to the other copy's phone program it yielded to. Once that program
// has gone, the link starts its own.
bool MayConnect() {
  PhoneLinkRuntime& link = Link();
  const PortListener listener = ListenerOnPort();
  if (listener.holder == PortHolder::OtherUser) {
    RefuseOtherUser(listener.uid);
    return false;
  }
  if (!link.YieldedToOther) return true;
  if (listener.holder == PortHolder::Ours && listener.inode == link.OtherListener) return false;
  link.YieldedToOther = false;
  app().phone.PhoneLinkTries = 0;
  app().phone.PhoneLinkState = FindPhoneProgram() ? 2 : 1;
  return false;
}

// ---- receiving

void HandOn(const std::string& raw) {
  const auto& handler = Link().Hooks.OnPhoneMessage;
  if (!handler) return;
  // Whole messages only, so a character a read cut in two is whole again.
  const std::string message = text::DecodeBytes(raw);
  Step("OnPhoneMessage", [&] { handler(message); });
}

// Moves what the socket holds into the receive buffer and hands on the
// messages it completes. True when a large amount went through (a message
// dropped at the cap, a large read or message), whose memory is free again
// once this returns.
bool TakeArrivedData(PhoneLinkRuntime& link) {
  std::vector<std::string> messages;
  bool dropped = false;
  bool large = false;
  if (const std::shared_ptr<Socket> socket = link.winsRozEd) {
    SocketValue data = std::string();
    Step("GetData", [&] { socket->GetData(data); });
    if (const auto* bytes = std::get_if<std::string>(&data)) {
      large = bytes->size() > platform::kKeptBufferRoom;
      dropped = link.Received.Take(*bytes, messages);
    }
  }
  if (dropped) WriteDebugLog("WARNING! Phone link: message over 64 MiB dropped");
  for (const std::string& message : messages) {
    large = large || message.size() > platform::kKeptBufferRoom;
    HandOn(message);
  }
  return dropped || large;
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
    if (TakeArrivedData(link)) platform::GiveFreedMemoryBack();
    link.ReceiveBusy = false;
  } while (link.ReceiveAgain);
}

// ---- the socket

void ConnectionLost(const Socket* raised, const std::string& why);

std::shared_ptr<Socket> MakeLinkSocket() {
  if (!app().runtime) return nullptr;
  auto socket = Socket::Create(app().runtime->Loop());
  const Socket* raw = socket.get();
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
void ConnectionLost(const Socket* raised, const std::string& why) {
  PhoneState& phone = app().phone;
  PhoneLinkRuntime& link = Link();
  if (phone.PhoneLinkState != 3 || raised != link.winsRozEd.get()) return;
  ClearPhoneStatus();
  phone.PhoneSilentTicks = 0;
  EndAwaitedSends();
  link.Log.Lost(LinkNow(), why);
  if (LinkNow() - link.ConnectedAt < kTakenLink) {
    ++link.DroppedAtOnce;
    if (link.ServedByOther) YieldToOtherCopy();
  } else {
    StartDownTime();
  }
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
  link.YieldedToOther = false;
  link.DroppedAtOnce = 0;
  StartDownTime();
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
  const PortListener listener = ListenerOnPort();
  if (FindPhoneProgram() || listener.holder == PortHolder::OtherUser) {
    // Our own program could not take a port another user's program holds.
    if (listener.holder == PortHolder::OtherUser) RefuseOtherUser(listener.uid);
    phone.PhoneLinkState = 2;
    phone.PhoneLinkTries = 0;
    return true;
  }
  StartPhoneProgram();
  ++phone.PhoneLinkTries;
  SetLinkTimer(kPhoneStartingTickMs);
  return false;
}

// Before the first byte: the end that took the connection is a socket of
// our own user. Otherwise the connection is closed unused.
bool PeerIsOurs(Socket& socket) {
  const std::optional<platform::TcpSocketEntry> peer = platform::LoopbackPeer(
      platform::ReadTcpTables(), static_cast<uint16_t>(Link().Port), static_cast<uint16_t>(socket.LocalPort()));
  if (peer && peer->uid == ::getuid()) return true;
  if (peer) RefuseOtherUser(peer->uid);
  socket.CloseSocket();
  return false;
}

void LinkConnected() {
  PhoneState& phone = app().phone;
  Link().ConnectedAt = LinkNow();
  if (Link().winsRozEd) Link().LocalPort = static_cast<uint16_t>(Link().winsRozEd->LocalPort());
  Link().Log.Connected(LinkNow(), Link().Port);
  SendPhoneMessage(std::string(phonebody::kHide));
  SendPhoneMessage(std::string(phonebody::kReInit));
  phone.PhoneLinkState = 3;
  SetLinkTimer(kPhoneRunningTickMs);
}

void TryConnect(Socket& socket) {
  const int32_t state = socket.State();
  // A refused attempt fails at once here and leaves the socket in its error
  // state without a descriptor; it counts as closed for the next attempt.
  if (state != Socket::StateClosed && state != Socket::StateError) {
    socket.CloseSocket();
    return;
  }
  socket.SetRemoteHost(kPhoneHost);
  socket.SetRemotePort(Link().Port);
  socket.SetProtocol(Socket::ProtocolTcp);
  try {
    socket.Connect();
  } catch (const SocketError&) {
    // the next tick tries again
  }
}

void StepConnect() {
  PhoneState& phone = app().phone;
  const std::shared_ptr<Socket> socket = Link().winsRozEd;
  if (phone.PhoneLinkTries < kPhoneConnectTries && socket) {
    if (socket->State() == Socket::StateConnected && PeerIsOurs(*socket)) {
      LinkConnected();
      return;
    }
    if (MayConnect()) TryConnect(*socket);
    ++phone.PhoneLinkTries;
  } else if (phone.PhoneSocketCreated && socket) {
    // One tick without a socket between two cycles of attempts.
    DropSocket();
    phone.PhoneSocketCreated = false;
  } else {
    SetFreshSocket();
    phone.PhoneLinkTries = 0;
  }
  SetLinkTimer(Link().YieldedToOther ? kPhoneYieldedTickMs : kPhoneConnectTickMs);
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
  Link().MessageWarning.Tick(LinkNow());
  WatchLinkDown();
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
  PhoneLinkRuntime& link = Link();
  link.ServedByOther = false;
  if (phone.PhoneProcessId > 0 && ProgramChildren().Running(phone.PhoneProcessId)) return true;
  // Any other program only by its socket on the port, owned by our user: a
  // program of the same name may be another copy's, on another port.
  phone.PhoneProcessId = 0;
  const PortListener listener = ListenerOnPort();
  if (listener.holder != PortHolder::Ours) return false;
  phone.PhoneProcessId = platform::OwnProcessHoldingSocket(listener.inode);
  link.ServedByOther = phone.PhoneProcessId == 0 || !ProgramChildren().Running(phone.PhoneProcessId);
  return true;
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
  phone.CallTones.clear();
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
