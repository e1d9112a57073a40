// The login manager's side of the platform against the fake login manager
// on a private bus: reboot and power off asked non-interactively, a refusal
// answered as an error, the shutdown and sleep notices heard through the
// event loop, and a delay inhibitor taken and let go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdlib.h>
#include <string>
#include <vector>

#include "platform/power/LogindPower.h"
#include "platform/power/LogindWatch.h"
#include "platform/loop/SystemClock.h"
#include "support/FakeLogind.h"
#include "support/TempDir.h"

namespace dw::platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Fixture that gives each test its own fake login manager and points DBUS_SYSTEM_BUS_ADDRESS at
// it. MakeLogindPower and LogindWatch::Open are passed no address, so this variable is what leads
// them to the private bus, and it has to be set before either is called.
class LogindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(logind.Start()) << dir.Read("dbus-daemon.err");
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // be valid after setenv changes the variable.
    const char* before = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    saved = before ? before : "";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", logind.Address().c_str(), 1);
  }
  void TearDown() override { ::setenv("DBUS_SYSTEM_BUS_ADDRESS", saved.c_str(), 1); }

  // Order matters: logind is built from dir's path and loop from clock, and members are destroyed
  // in reverse, so each user goes before what it uses.
  test::TempDir dir;
  test::FakeLogind logind{dir.Path()};
  std::string saved;
  SystemClock clock;
  EventLoop loop{clock};
};

TEST_F(LogindTest, RebootAndPowerOffAreAskedNotInteractivelyAndARefusalIsAnError) {
  auto power = MakeLogindPower();
  EXPECT_TRUE(power->Reboot().ok);
  ASSERT_TRUE(logind.WaitForLog("Reboot interactive=false"));
  // The refusal covers one call only: the first PowerOff fails and the second succeeds. The log
  // therefore holds three lines, with the refused call leaving both its request and its refusal.
  ASSERT_TRUE(logind.Refuse("PowerOff"));
  const PowerAnswer refused = power->PowerOff();
  EXPECT_FALSE(refused.ok);
  EXPECT_THAT(refused.error, ::testing::HasSubstr("refused by the test"));
  EXPECT_TRUE(power->PowerOff().ok);
  EXPECT_THAT(logind.LogStarting("PowerOff"),
              ElementsAre("PowerOff interactive=false", "PowerOff refused", "PowerOff interactive=false"));
}

TEST_F(LogindTest, NoticesArriveThroughTheLoopAndAnInhibitorIsLetGo) {
  std::vector<std::string> heard;
  LogindWatch::Handlers handlers;
  // The handlers write to heard by reference, so heard is declared before watch and outlives it.
  handlers.PrepareForShutdown = [&](bool start) { heard.push_back(std::string("shutdown ") + (start ? "true" : "false")); };
  handlers.PrepareForSleep = [&](bool start) { heard.push_back(std::string("sleep ") + (start ? "true" : "false")); };
  std::string why;
  auto watch = LogindWatch::Open(loop, handlers, &why);
  ASSERT_NE(watch, nullptr) << why;
  // The delay inhibitor must be held before Suspend is asked for below, or nothing would keep the
  // sleep waiting between its two notices.
  ASSERT_TRUE(watch->Inhibit("sleep", "Dashwright", "test", "delay", &why)) << why;
  EXPECT_TRUE(watch->Holds("sleep"));
  ASSERT_TRUE(logind.WaitForLog("Inhibit what=sleep who=Dashwright why=test mode=delay"));

  logind.Send("shutdown");
  // Notices are delivered while the loop runs; the ten seconds only bound the wait when none
  // comes.
  EXPECT_TRUE(loop.RunUntil([&] { return !heard.empty(); }, 10s));
  EXPECT_THAT(heard, ElementsAre("shutdown true"));

  // A suspend waits for the sleep delay until it is let go.
  heard.clear();
  EXPECT_TRUE(MakeLogindPower()->Suspend().ok);
  EXPECT_TRUE(loop.RunUntil([&] { return heard.size() == 1; }, 10s));
  // Letting go is what allows the sleep to proceed, so the second notice, "sleep false", is
  // awaited only after this.
  watch->ReleaseInhibitor("sleep");
  EXPECT_FALSE(watch->Holds("sleep"));
  EXPECT_TRUE(loop.RunUntil([&] { return heard.size() == 2; }, 10s));
  EXPECT_THAT(heard, ElementsAre("sleep true", "sleep false"));
  EXPECT_TRUE(logind.WaitForLog("Inhibitor closed what=sleep who=Dashwright mode=delay"));
  EXPECT_TRUE(logind.WaitForLog("sleep: every delay inhibitor closed"));
}

TEST_F(LogindTest, OnlyTheLoginManagersOwnNoticesAreHeard) {
  std::vector<std::string> heard;
  LogindWatch::Handlers handlers;
  handlers.PrepareForSleep = [&](bool start) { heard.push_back(std::string("sleep ") + (start ? "true" : "false")); };
  std::string why;
  auto watch = LogindWatch::Open(loop, handlers, &why);
  ASSERT_NE(watch, nullptr) << why;
  ASSERT_TRUE(watch->Inhibit("sleep", "Dashwright", "test", "delay", &why)) << why;
  // The limit is in microseconds: 5,000,000 is five seconds.
  EXPECT_EQ(watch->InhibitDelayMaxUSec(), std::optional<uint64_t>(5'000'000));

  // Another peer sends a look-alike straight to us, then the login manager
  // its own.
  logind.Send("forge true");
  // Waiting for the log line fixes the order: the forged notice is out before the real one is
  // requested. The forged one says true and the real one false, so heard shows which got through.
  ASSERT_TRUE(logind.WaitForLog("forged PrepareForSleep(true)")) << logind.Log();
  logind.Send("sleep false");
  EXPECT_TRUE(loop.RunUntil([&] { return !heard.empty(); }, 10s));
  // RunUntil stops at the first notice, so the loop runs a little longer to let a late second one
  // show up in heard.
  loop.RunFor(200ms);
  EXPECT_THAT(heard, ElementsAre("sleep false"));
}

TEST(LogindWithoutBus, ADeadAddressIsAnswerNotAHang) {
  const char* before = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  const std::string saved = before ? before : "";
  // The fresh folder holds no socket called "none", so connecting to that path fails.
  test::TempDir dir;
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir / "none").c_str(), 1);
  const PowerAnswer answer = MakeLogindPower()->Reboot();
  SystemClock clock;
  EventLoop loop(clock);
  std::string why;
  EXPECT_EQ(LogindWatch::Open(loop, {}, &why), nullptr);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", saved.c_str(), 1);
  EXPECT_FALSE(answer.ok);
  EXPECT_THAT(answer.error, ::testing::HasSubstr("no system bus"));
  EXPECT_THAT(why, ::testing::HasSubstr("no system bus"));
}

}  // namespace
}  // namespace dw::platform
