// The real program on the simulated XM receiver: the start-up opens and
// powers it through its events, the shutdown powers it off and its own
// RadioPoweredOff closes the link inside the power-off's wait. Without the
// simulated receiver no XM control exists: the start-up records it and "xm"
// loads no screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where the line stands in the log; the log's size when it is not there.
size_t LinePlace(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

TEST(SatelliteRadioSystem, TheStartUpPowersTheReceiverUpAndTheShutdownPowersItOff) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "xmport=1\r\nxmsimulated=true\r\nxmdebug=true\r\n";
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("XM---> XMPoweredON: XMON=False,XMTuneTo=0")) << p.LogText();
  EXPECT_THAT(p.LogStarting("XM---> "),
              ElementsAre("XM---> Set object successful", "XM---> XMPowerON: Port Open Attempt",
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
