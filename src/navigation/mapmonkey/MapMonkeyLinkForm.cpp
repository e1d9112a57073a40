#include "navigation/mapmonkey/MapMonkeyLinkForm.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "command/Exec.h"
#include "navigation/mapmonkey/ManeuverTexts.h"
#include "navigation/serial/CommPorts.h"
#include "navigation/serial/DevicePorts.h"
#include "platform/Runtime.h"
#include "platform/loop/Timer.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/Helpers.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr int kConnectTickMs = 100;

MapMonkeyState& MonkeyLinkState() { return app().navigation.mapmonkey; }

// One call to the link: a failure leaves what it would have set as it was.
// The labels call the link on every refresh: a plain guard, no log, built
// into the caller.
template <class F>
[[gnu::always_inline]] inline void MonkeyLinkStep(F&& call) {
  try {
    call();
  } catch (...) {
  }
}

void PumpForMonkeyUnload() {
  if (app().runtime) MonkeyLinkStep([] { app().runtime->Loop().DoEvents(); });
}

// A long answer is looked over a word at a time, the last word overlapping
// the one before: no library call.
bool LinkTextHasNul(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  if (n <= kShortLinkText) return ShortLinkTextHasNul(p, n);
  for (size_t i = 0; i + 8 <= n; i += 8)
    if (LinkWordHasNul(LoadLinkWord<uint64_t>(p + i))) return true;
  return LinkWordHasNul(LoadLinkWord<uint64_t>(p + n - 8));
}

}  // namespace

void CleanLinkText(std::string& text) {
  if (LinkTextHasNul(text)) std::erase(text, '\0');
  if (text.size() <= kMaxLinkText) return;
  size_t cut = kMaxLinkText;
  // Not inside a character: back off over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

std::string LinkText(std::string text) {
  KeepLinkText(text);
  return text;
}

MapMonkeyLinkForm::MapMonkeyLinkForm() = default;
MapMonkeyLinkForm::~MapMonkeyLinkForm() {
  // Events still queued on the loop must find no one.
  if (MM) Step("MapMonkey", [&] { MM->Advise(nullptr); });
}

const std::string MapMonkeyLinkForm::kRequestKind = kMonkeyRequestKind;

void MapMonkeyLinkForm::NoLinkObject() { throw MonkeyTalkError("no navigation program link"); }

bool MapMonkeyLinkForm::TimerConnectOn() const { return TimerConnect && TimerConnect->Enabled(); }

std::unique_ptr<MonkeyTalk> MapMonkeyLinkForm::MakeLinkObject() {
  std::unique_ptr<MonkeyTalk> link;
  MonkeyLinkStep([&] {
    if (app().runtime) link = app().runtime->Objects().Create<MonkeyTalk>(kMonkeyTalkName);
  });
  return link;
}

void MapMonkeyLinkForm::Form_Load() {
  if (loaded_) return;
  StartLink(MakeLinkObject());
}

bool MapMonkeyLinkForm::Form_LoadWithProgram() {
  if (loaded_) return true;
  std::unique_ptr<MonkeyTalk> link = MakeLinkObject();
  if (!link) return false;
  StartLink(std::move(link));
  return true;
}

void MapMonkeyLinkForm::StartLink(std::unique_ptr<MonkeyTalk> link) {
  loaded_ = true;
  addresses_[0].emplace();
  addresses_[1].reset();
  address_ = 0;
  if (app().runtime) {
    TimerConnect = std::make_unique<platform::Timer>(app().runtime->Loop(), kConnectTickMs, false);
    TimerConnect->SetOnTimer([this] { ConnectTick(); });
  }
  MM = std::move(link);
  MonkeyLinkStep([&] {
    if (MM) MM->Advise(this);
  });
  MonkeyLinkStep([&] {
    if (Link().ProgramRunning()) Link().SetConnected(true);
  });
  MonkeyLinkStep([&] {
    if (!Link().Connected()) {
      if (TimerConnect) TimerConnect->SetEnabled(true);
    } else {
      ConnectTick();
    }
  });
  MonkeyLinkState().MapMonkeyOn = true;
  if (DebugLogOn()) WriteDebugLog(std::string("Map Monkey: link loaded") + (MM ? "" : " without a link object"));
}

void MapMonkeyLinkForm::ConnectTick() {
  MonkeyLinkStep([&] {
    if (!Link().ProgramRunning()) return;
    Link().SetConnected(true);
    if (TimerConnect) TimerConnect->SetEnabled(!Link().Connected());
  });
}

void MapMonkeyLinkForm::Form_Unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  MonkeyLinkState().MapMonkeyOn = false;
  if (TimerConnect) TimerConnect->SetEnabled(false);
  MonkeyLinkStep([&] { Link().SetParentWindow(0, true); });
  PumpForMonkeyUnload();
  CloseProgramWindow();
  PumpForMonkeyUnload();
  MonkeyLinkStep([] { WaitSeconds(1); });
  MonkeyLinkStep([&] {
    if (MM) MM->Advise(nullptr);
  });
  MM.reset();
  TimerConnect.reset();
  app().navigation.gps.GPSValid = false;
  GiveBackGpsPort();
  loaded_ = false;
  unloading_ = false;
  if (DebugLogOn()) WriteDebugLog("Map Monkey: link ended");
}

void MapMonkeyLinkForm::CloseProgramWindow() {
  // A window that is not there takes no message.
  MonkeyLinkStep([] { appwindows::CloseAppWindow(kMapMonkeyWindow); });
}

void MapMonkeyLinkForm::GiveBackGpsPort() {
  const int16_t port = app().shell.gpsport;
  if (port <= 0) return;
  MonkeyLinkStep([&] { CommOpen(port, CommPortName(port), kGpsPortSettings); });
  MonkeyLinkStep([&] { CommSetLine(port, kCommLineDtr, true); });
}

namespace {

// The link's record, taken where it is built (the fresh record slot) rather
// than moved there after.
struct FreshMonkeyLocation {
  MonkeyTalk& link;
  operator MonkeyLocation() const { return link.GetLocation(); }
};

}  // namespace

// The record is kept as the link gave it; each field is cleaned when it is
// handed out (cleaning twice changes nothing), so a label asking for the
// city does not look over the street and the zip as well.
MonkeyLocation& MapMonkeyLinkForm::FetchLocation() {
  std::optional<MonkeyLocation>& fresh = addresses_[address_ ^ 1];
  // A fetch that fails leaves the fresh slot empty and the last in use.
  MonkeyLinkStep([&] {
    fresh.emplace(FreshMonkeyLocation{Link()});
    address_ ^= 1;
  });
  return *addresses_[address_];
}

const std::string& MapMonkeyLinkForm::GetCity() {
  MonkeyLocation& address = FetchLocation();
  KeepLinkText(address.City);
  return address.City;
}

const std::string& MapMonkeyLinkForm::GetZip() {
  MonkeyLocation& address = FetchLocation();
  KeepLinkText(address.Zip);
  return address.Zip;
}

const std::string& MapMonkeyLinkForm::GetStreet() {
  MonkeyLocation& address = FetchLocation();
  KeepLinkText(address.Street);
  return address.Street;
}

std::string MapMonkeyLinkForm::NextManeuverName() {
  int16_t index = -1;
  MonkeyLinkStep([&] { index = Link().CurrentManeuver(); });
  if (index < 0) return MonkeyLinkState().NextManeuverType;
  std::string name;
  MonkeyLinkStep([&] {
    std::string text = Link().ManeuverText(index);
    KeepLinkText(text);
    name = text.size() > 4 ? text.substr(4) : std::string();
  });
  return name;
}

bool MapMonkeyLinkForm::ManeuverPicture(std::string& picture) {
  bool running = false;
  bool connected = false;
  MonkeyLinkStep([&] { running = Link().ProgramRunning(); });
  MonkeyLinkStep([&] { connected = Link().Connected(); });
  std::string fresh;
  if (!running || !connected) {
    if (!running) {
      fresh = "MM_Empty.jpg";
    } else {
      MonkeyLinkStep([&] { Link().SetConnected(true); });
    }
  } else {
    MonkeyLinkStep([&] { Link().RefreshRoute(); });
    bool active = false;
    MonkeyLinkStep([&] { active = Link().RouteActive(); });
    fresh = active ? ManeuverPictureFile(NextManeuverName()) : "MM_Empty.jpg";
  }
  if (fresh == picture) return false;
  picture = std::move(fresh);
  return true;
}

std::string MapMonkeyLinkForm::ManeuverDistance() const { return ManeuverDistanceText(MonkeyLinkState().NextManeuverDistance); }

std::string MapMonkeyLinkForm::ManeuverStreet() {
  const std::string& next = MonkeyLinkState().NextManeuverStreet;
  return next != GetStreet() ? next : std::string();
}

void MapMonkeyLinkForm::SetParentWindow(uint64_t window, bool detach) { Link().SetParentWindow(window, detach); }

void MapMonkeyLinkForm::MapMonkeyClosed(int32_t) {
  if (!loaded_ || unloading_) return;
  if (app().screen.CurScreen == kMapMonkeyScreen) {
    // "exit" as a button of the program's screen gives it, for that screen
    // alone: queued, it must not close whatever is shown by its turn.
    const int slot = FindScreen(kMapMonkeyScreen);
    const std::vector<ScreenHandle>& screens = app().screen.Screens;
    const ScreenHandle screen = slot >= 0 && static_cast<size_t>(slot) < screens.size() ? screens[slot] : ScreenHandle{};
    MonkeyLinkStep([&] { ExecOnlyOn("\"exit\"", screen); });
  }
  Form_Unload();
}

void MapMonkeyLinkForm::ManeuverUpdate(int32_t distance, const std::string& type, const std::string& street) {
  if (!loaded_ || unloading_) return;
  MapMonkeyState& m = MonkeyLinkState();
  m.NextManeuverDistance = distance;
  m.NextManeuverType = LinkText(type);
  m.NextManeuverStreet = LinkText(street);
}

}  // namespace dw
