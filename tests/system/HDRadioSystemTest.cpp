// The real program on the simulated HD Radio receiver: the start-up opens
// it, and the receiver's answers power it up and set its volume, each step
// from the loop; "hdsub" while the station sends no sub-channels asks the
// receiver nothing. Without a receiver "radio" shows the check's error
// screen and is no invalid command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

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

TEST(HDRadioSystem, RadioWithoutTheReceiverShowsTheErrorScreenAndIsNoInvalidCommand) {
  ProgramLauncher p;
  PrepareShippedSkin(p, {.tones = false});
  // The receiver's port switched off.
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "radiomode=8\r\nhdradioport=0\r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  ASSERT_EQ(p.Send({"radio"}), 0);
  // The check's screen waits for a touch.
  auto frame = p.FrameWhen([](const platform::Surface& f) { return ShownShippedScreen(f) != "menu"; });
  ASSERT_TRUE(frame);
  EXPECT_NE(ShownShippedScreen(*frame), "radio");
  ASSERT_EQ(p.Send({"--pace", "50", "--input", "down 400 240", "--input", "up 400 240"}), 0);
  ASSERT_TRUE(p.WaitForLog("radio: no usable receiver; not opened")) << p.LogText();
  // Whatever the word queued has run once this mark runs.
  ASSERT_EQ(p.Send({"setvar;hdprobe;1"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: setvar;hdprobe;1")) << p.LogText();
  EXPECT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.LogText().find("ONCOMMANDINVALID"), std::string::npos) << p.LogText();
  EXPECT_THAT(p.LogStarting("Executing: load;radio_player.skin"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
