// The real program on the simulated XM receiver: the start-up opens and
// powers it through its events, the shutdown powers it off and its own
// RadioPoweredOff closes the link inside the power-off's wait; a sleep
// powers it off before the system sleeps and waking powers the same
// control up again. Without the
// simulated receiver no XM control exists: the start-up records it and "xm"
// loads no screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/FakeLogind.h"
#include "support/LogindProgram.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where the line stands in the log; the log's size when it is not there.
size_t LinePlace(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

// Waits (at most 20 s) until the log holds the line that many times.
bool WaitForCount(const ProgramLauncher& p, const std::string& line, size_t count) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (CountLogLines(p, line) < count) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return CountLogLines(p, line) == count;
}

TEST(SatelliteRadioSystem, TheStartUpPowersTheReceiverUpAndTheShutdownPowersItOff) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\n";
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("XM---> XMPoweredON: XMON=False,XMTuneTo=0")) << p.LogText();
  EXPECT_THAT(p.LogStarting("XM---> "),
              ElementsAre("XM---> Set object successful",
                          "XM---> XMLoadIn: no xmcache.ini file found, will try to create one on exit",
                          "XM---> XMLoadIn: Completed", "XM---> XMPowerON: Port Open Attempt",
                          "XM---> oXM_XMEventPortOpened: .PowerOn", "XM---> oXM_XMEventRadioReady:",
                          "XM---> XMPoweredON: XMON=False,XMTuneTo=0"));

  EXPECT_EQ(p.Stop(), 0);
  const std::vector<std::string> log = p.Log();
  const size_t poweredOff = LinePlace(log, "XM---> oXM_XMEventRadioPoweredOff:");
  const size_t powerOff = LinePlace(log, "XM---> XMPowerOFF: XMON=False");
  const size_t lastStage = LinePlace(log, "Shutdown: (4)");
  ASSERT_LT(poweredOff, log.size()) << p.LogText();
  EXPECT_LT(poweredOff, powerOff);
  EXPECT_LT(powerOff, lastStage);
  // The channel cache is written before the radio is powered off: the last
  // channel (none tuned, so the 1 it started with), then the line-up.
  EXPECT_LT(LinePlace(log, "XM---> XMSaveOut: End Sub"), poweredOff);
  std::ifstream cache(p.CacheFolder() + "/xmcache.ini", std::ios::binary);
  std::string first;
  ASSERT_TRUE(std::getline(cache, first)) << "xmcache.ini written in the cache folder";
  EXPECT_EQ(first, "1\r");
}

TEST(SatelliteRadioSystem, SleepPowersTheReceiverOffAndWakingReusesTheControl) {
  ProgramLauncher p;
  FakeLogind logind{p.File("logind")};
  ProgramLauncher::Options options;
  options.ini = "xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\n";
  ASSERT_TRUE(StartWithLogind(p, logind, options));
  ASSERT_TRUE(p.WaitForLog("XM---> XMPoweredON: XMON=False,XMTuneTo=0")) << p.LogText();

  logind.Send("sleep true");
  ASSERT_TRUE(logind.WaitForLog("Inhibitor closed what=sleep who=Dashwright mode=delay")) << logind.Log();
  {
    const std::vector<std::string> log = p.Log();
    const size_t poweredOff = LinePlace(log, "XM---> oXM_XMEventRadioPoweredOff:");
    ASSERT_LT(poweredOff, log.size()) << p.LogText();
    EXPECT_LT(poweredOff, LinePlace(log, "XM---> XMPowerOFF: XMON=False"));
    EXPECT_LT(LinePlace(log, "XM---> XMPowerOFF: XMON=False"),
              LinePlace(log, "PrepareForHibernate: Event/File Flush (end sub)"));
  }

  logind.Send("sleep false");
  ASSERT_TRUE(p.WaitForLog("ResumeFromHibernate: (End Sub)")) << p.LogText();
  const std::string poweredOn = "XM---> XMPoweredON: XMON=False,XMTuneTo=0";
  ASSERT_TRUE(WaitForCount(p, poweredOn, 2)) << p.LogText();
  EXPECT_EQ(CountLogLines(p, "XM---> Set object successful"), 1u) << "the control made at start-up is reused";
  EXPECT_EQ(p.Stop(), 0);
}

TEST(SatelliteRadioSystem, WithoutAControlTheStartUpRecordsItAndXmLoadsNoScreen) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "xmport=1\r\nxmdebug=true\r\n";
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("XM---> ERROR:429 XMComm is not registered")) << p.LogText();
  EXPECT_EQ(p.Send({"xm"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: xm")) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_THAT(p.LogStarting("Executing: load;xm.skin"), IsEmpty());
  EXPECT_THAT(p.LogStarting("XM---> XMPowerOFF"), IsEmpty()) << "no control to power off";
}

TEST(SatelliteRadioSystem, WithoutItsDebugSwitchTheReceiverWritesNoLines) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "xmport=1\r\nxmsimulated=true\r\n";
  ASSERT_TRUE(p.Start(options));
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_THAT(p.LogStarting("Shutdown: (4)"), ::testing::SizeIs(1)) << p.LogText();
  EXPECT_THAT(p.LogStarting("XM---> "), IsEmpty());
}

}  // namespace
}  // namespace dw::test
