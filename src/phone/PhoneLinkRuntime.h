#pragma once
// What the link to the phone program holds beside the phone state: the
// socket of the current connection attempt, the receive buffer with its
// re-entry flags, the connection log, and the hooks through which the link
// reaches the phone work built on top of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "phone/PhoneLinkLog.h"
#include "phone/PhoneMessageFramer.h"
#include "phone/PhoneMessageWarning.h"
#include "platform/loop/Clock.h"

namespace dw {

class Socket;

struct PhoneLinkHooks {
  // One whole message from the phone program, as UTF-8: OnPhoneMessage.
  std::function<void(const std::string& message)> OnPhoneMessage;
  // Ends every sent text message still waiting for the phone's answer, as
  // not sent: the connection it went out on is gone. Called when a running
  // link loses its connection and before each link start. Nothing waits
  // for an answer until text messages are built.
  std::function<void()> EndAwaitedSends;
  // Reads a list's file when the list is not loaded and asks the phone for
  // fresh data (ReloadPhoneLists); the link's start calls it for list 0.
  std::function<void(int16_t list)> ReloadPhoneLists;
  // Ends what a call holds when the phone is lost: the ring tone stops,
  // then CloseCallScreens, RestoreCallMixerPreset and ResumePlayerAfterCall.
  std::function<void()> EndCallForLostPhone;

  // The call work the link's running ticks and the lost phone reach (the
  // calls' own operations by default; tests watch them here).
  // Shows a call screen: "callin" for a call coming in.
  std::function<void(const std::string& which)> ShowCallScreen;
  // Adds a call to the call log; kind "in", "out" or "missed".
  std::function<void(const std::string& name, const std::string& number, const std::string& kind)>
      AddCallLogEntry;
  // Leaves the call screens, puts back the mixer state saved before the
  // call, and lets the player go on when the call had paused it.
  std::function<void()> CloseCallScreens;
  std::function<void()> RestoreCallMixerPreset;
  std::function<void()> ResumePlayerAfterCall;

  // Every hook at its default.
  PhoneLinkHooks();
};

struct PhoneLinkRuntime {
  // The socket object of the main window's phone link; none while the link
  // is off or between two cycles of connection attempts.
  std::shared_ptr<Socket> winsRozEd;
  // The phone program as found at the link's start: the resolved path, and
  // that path with every link followed (what a process of it runs).
  std::string ProgramPath;
  std::string ProgramRealPath;
  // 17015, or DW_PHONE_PORT when it names a port.
  int32_t Port = 17015;
  PhoneMessageFramer Received;
  bool ReceiveBusy = false;
  bool ReceiveAgain = false;
  // ClosePhoneLink is under way: a second close (from its one-second wait)
  // returns at once, and the link's ticks wait for it to end.
  bool Closing = false;
  PhoneLinkLog Log;
  // Since when the link has been trying without a connection, and whether a
  // line said why during this time (at most one until the link is up).
  platform::SteadyTime DownSince{};
  bool DownExplained = false;
  // When the current connection came up, and its port on our side.
  platform::SteadyTime ConnectedAt{};
  uint16_t LocalPort = 0;
  // The phone program listening on the port is not the copy the link
  // started: another copy of this program (or a user) started it.
  bool ServedByOther = false;
  // That program dropped ours at once while it held another link (another
  // copy's): one link at a time. The link leaves it alone while its socket
  // (this inode) listens.
  bool YieldedToOther = false;
  uint64_t OtherListener = 0;
  // Connections the phone program dropped at once since the last one that
  // lasted.
  int DroppedAtOnce = 0;
  // The one line a second for messages refused.
  PhoneMessageWarning MessageWarning;
  PhoneLinkHooks Hooks;
};

}  // namespace dw
