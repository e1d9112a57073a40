#pragma once
// The main window's share of the program-wide state: its door for texts and
// power notices, the
// relay for the earlier product name, the shutdown hand-off word, its two
// timers and the local bus it owns while loaded.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/BusServer.h"
#include "platform/forms/FormHandle.h"
#include "platform/loop/Timer.h"

namespace dw {

// An object of ours that other programs send texts to by a title of its own:
// the sending peer and the text.
using TitleHandler = std::function<void(uint64_t peer, const std::string& text)>;

struct MainWindowState {
  // The main window is ready: texts and power notices reach it (DeliverText,
  // DeliverPowerNotice); until then, and after UnhookWindow, they are dropped.
  bool Hooked = false;
  // Deliveries in progress, nested ones counted each.
  int32_t HookNesting = 0;
  // This program made the relay window (texts to its title reach the main
  // window too).
  bool RelayMade = false;
  platform::FormHandle Relay;
  // Set by the shutdown just before it unloads the main window.
  bool ShuttingDown = false;
  // The tags of the screens MinimizeApplication hid, in the order hidden.
  std::vector<std::string> HiddenScreens;
  // MainWindow.Tag: "" normally, "SDK" while another program's text runs, "BYE"
  // when a shutdown was asked for meanwhile.
  std::string Tag;
  // The close reason of the shutdown asked for while "SDK" (2 once the
  // session or the machine ends): the held shutdown runs with it.
  int16_t HeldCloseReason = 0;
  // The deferred shutdown (10 ms, off at load) and the phone link's tick
  // (10 s, on).
  std::unique_ptr<platform::Timer> TimerOut;
  std::unique_ptr<platform::Timer> PhoneTimeOut;
  // Other programs' texts, announced windows and close requests.
  std::unique_ptr<platform::BusServer> Bus;
  // The titles of our own objects that take texts from the bus, lower-cased
  // (the GPS object's "Trailhound.GPS").
  std::map<std::string, TitleHandler> TitleRoutes;

  // Sleep and wake: the power subsystem fills these (nothing happens until then).
  std::function<void()> PrepareForHibernate;
  std::function<void()> ResumeFromHibernate;
};

}  // namespace dw
