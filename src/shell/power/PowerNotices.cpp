#include "shell/power/PowerNotices.h"

#include <cstdint>
#include <deque>
#include <string>

#include "platform/Runtime.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/power/Hibernation.h"
#include "shell/MainWindowHook.h"
#include "shell/Step.h"
#include "startup/MainWindow.h"

namespace dw {
namespace {

constexpr const char* kWho = "Dashwright";
constexpr const char* kSleepWhy = "Stopping the devices and saving what plays before the machine sleeps";
constexpr int64_t kUsecPerSecond = 1'000'000;

void TakeSleepDelay(platform::LogindWatch& watch) {
  std::string refused;
  if (!watch.Inhibit("sleep", kWho, kSleepWhy, "delay", &refused))
    WriteDebugLog("WARNING! Power: no sleep delay (" + refused + "); the machine may sleep before the program is ready");
}

// The notices one after the other: one that comes while another is handled
// (its waits pump the loop) waits its turn, so a resume never runs inside
// the preparation, and the sleep delay let go is always the one taken
// before.
class SleepNotices {
 public:
  void Heard(bool start) {
    pending_.push_back(start);
    if (running_) return;
    running_ = true;
    while (!pending_.empty()) {
      const bool next = pending_.front();
      pending_.pop_front();
      // A failing step must not leave the later notices waiting for ever.
      Step("Power", [next] { Handle(next); });
    }
    running_ = false;
  }

 private:
  static void Handle(bool start) {
    if (start) {
      DeliverPowerNotice(kSuspendNotice);
      // Ready: the machine may sleep now.
      if (platform::LogindWatch* watch = app().shutdown.Logind.get()) watch->ReleaseInhibitor("sleep");
    } else {
      if (platform::LogindWatch* watch = app().shutdown.Logind.get()) TakeSleepDelay(*watch);
      DeliverPowerNotice(kResumeAutomaticNotice);
    }
  }

  std::deque<bool> pending_;
  bool running_ = false;
};

// The login manager cuts the sleep delay short after InhibitDelayMaxSec:
// said once when the program's own wait is longer.
void WarnOfShortSleepDelay(platform::LogindWatch& watch) {
  const auto limit = watch.InhibitDelayMaxUSec();
  if (!limit) return;
  const int64_t wait = (static_cast<int64_t>(SleepDelaySetting("sleepdelay")) + 2) * kUsecPerSecond;
  if (wait <= static_cast<int64_t>(*limit)) return;
  WriteDebugLog("WARNING! Power: sleepdelay + 2 s is longer than the login manager waits before sleeping (" +
                std::to_string(*limit / kUsecPerSecond) +
                " s): the wait will be cut short; raise InhibitDelayMaxSec in logind.conf");
}

}  // namespace

void InstallPowerNotices() {
  if (!app().runtime) return;
  platform::LogindWatch::Handlers handlers;
  handlers.PrepareForShutdown = [](bool start) {
    // The machine goes down: as SIGTERM, whatever runs.
    if (start) StopProgram(2);
  };
  handlers.PrepareForSleep = [notices = std::make_shared<SleepNotices>()](bool start) { notices->Heard(start); };
  std::string why;
  auto watch = platform::LogindWatch::Open(app().runtime->Loop(), std::move(handlers), &why);
  if (!watch) {
    // Usual without a system bus (a container, a test): said, not warned.
    WriteDebugLog("Power: the login manager cannot be heard (" + why +
                  "); the program is not told when the machine shuts down or sleeps");
    return;
  }
  std::string refused;
  if (!watch->Inhibit("shutdown", kWho, "Saving what plays before the machine goes down", "delay", &refused))
    WriteDebugLog("WARNING! Power: no shutdown delay (" + refused + "); the resume state may be lost at power off");
  WarnOfShortSleepDelay(*watch);
  TakeSleepDelay(*watch);
  app().shutdown.Logind = std::move(watch);
}

}  // namespace dw
