// The real program on the simulated HD Radio receiver: the start-up opens
// it, and the receiver's answers power it up and set its volume, each step
// from the loop; "hdsub" while the station sends no sub-channels asks the
// receiver nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HDRadioSystem, TheStartUpPowersTheReceiverUpThroughItsEvents) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "radiomode=8\r\nhdradioport=1\r\nhdsimulated=true\r\nhddebug=true\r\n";
  p.Prepare(options);
  p.dir.Write("radiosim.ini", "9410|55|1|D302|BRAVO|Bravo news|3\n");
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("HD---> oHD_HDRadioEventHWPoweredOn")) << p.dir.Read("debug.txt");
  EXPECT_THAT(p.LogStarting("HD---> "),
              ElementsAre("HD---> HDRadioPowerOn:", "HD---> HDRadioPowerOn: Set frmCOM.oHD",
                          "HD---> HDRadioPowerOn: frmCOM.oHD.Open", "HD---> oHD_HDRadioEventSysPortOpened: .PowerOn",
                          "HD---> oHD_HDRadioEventHWPoweredOn"));

  // No digital reception: the sub-channel word asks nothing.
  EXPECT_EQ(p.Send({"hdsub;2"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: hdsub;2"));
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_THAT(p.LogStarting("HD---> HD Radio Sub Chan"), IsEmpty());
  EXPECT_THAT(p.LogStarting("HD---> HDRadioPowerOff: frmCOM.oHD.Close"), ::testing::SizeIs(1))
      << "the shutdown closes the link";
}

}  // namespace
}  // namespace dw::test
