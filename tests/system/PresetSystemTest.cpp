// The real program on the test mixer device (the test control plug-in,
// reached through alsa-lib with a configuration of the test's own): a preset
// saved, the master stepped down, the preset's mixer part loaded back, and a
// balance beyond its range, each seen in the device's controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/Text.h"
#include "support/AlsaTestDevice.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

TEST(PresetSystem, SavesStepsDownAndLoadsTheMixerBack) {
  AlsaTestDevice device;
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "mixerdevice=dwtest\r\n";
  options.env = {std::string("ALSA_CONFIG_PATH=") + std::getenv("ALSA_CONFIG_PATH")};
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"!preset;day"}), 0);
  ASSERT_TRUE(p.WaitForLog("Command not executed: presetsaved")) << p.LogText();
  const auto lines = text::SplitLines(p.dir.Read("MixerPresets/day.pst"));
  EXPECT_EQ(lines.size(), 19u);  // 16 and the device's three sources

  // Each command runs to its end before the next one: a variable set after
  // it tells that it has run.
  auto run = [&](const std::string& command, const std::string& mark) {
    EXPECT_EQ(p.Send({command}), 0);
    EXPECT_EQ(p.Send({"setvar;mark;" + mark}), 0);
    ASSERT_TRUE(p.WaitForLog("Executing: setvar;mark;" + mark)) << p.LogText();
  };
  run("vol-", "1");
  EXPECT_THAT(device.Values("Master Playback Volume"), ElementsAre(19, 19));
  run("preset;day;mixer", "2");
  EXPECT_THAT(device.Values("Master Playback Volume"), ElementsAre(20, 20));
  run("setbalance;150", "3");
  EXPECT_THAT(device.Values("Master Playback Volume"), ElementsAre(0, 20));
  EXPECT_THAT(p.LogStarting("WARNING!"), ::testing::IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
