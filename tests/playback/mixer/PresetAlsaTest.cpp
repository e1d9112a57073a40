// Presets and volume commands through the dispatcher onto a mixer reached
// through alsa-lib: the test control plug-in keeps the card's controls in a
// file (Master, PCM, Line and CD at raw 0 to 31, tone controls 0 to 15), so
// what the commands leave on the device can be read back. No sound card is
// touched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AudioWordsFixture.h"
#include "support/AlsaTestDevice.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PresetAlsaTest : public AudioWordsTest {
 protected:
  void SetUp() override {
    AudioWordsTest::SetUp();
    app().shell.mixerdevice = "dwtest";
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
  }
  std::vector<long> Device(const std::string& control) const { return device->Values(control); }
  std::string Preset(const std::string& name) const { return dir.Read("MixerPresets/" + name); }

  // Declared after the fixture's state: the device goes after the mixer
  // that has it open.
  std::unique_ptr<AlsaTestDevice> device = std::make_unique<AlsaTestDevice>();
};

TEST_F(PresetAlsaTest, SaveStepDownAndLoadTheMixerBack) {
  player->SetVolume(180);
  Run("\"!preset;day\"");
  const std::vector<std::string> lines = text::SplitLines(Preset("day.pst"));
  ASSERT_EQ(lines.size(), 19u);  // 16 and the plug-in's three sources
  EXPECT_EQ(lines[0], "180");
  EXPECT_EQ(lines[13], "42281");  // the master, 20 of 31
  EXPECT_EQ(lines[17], "34952");  // treble, 8 of 15
  EXPECT_EQ(Preset("day.pst").find("\r\n"), lines[0].size());

  Run("\"vol-\"");
  EXPECT_THAT(Device("Master Playback Volume"), ElementsAre(19, 19));
  Run("\"preset;day;mixer\"");
  EXPECT_THAT(Device("Master Playback Volume"), ElementsAre(20, 20));
  EXPECT_THAT(Device("PCM Playback Volume"), ElementsAre(31, 31));
  EXPECT_THAT(Device("Tone Control - Treble"), ElementsAre(8));
  EXPECT_THAT(unmatched, ElementsAre("presetsaved", "presetloaded"));
}

TEST_F(PresetAlsaTest, ValuesBeyondTheRangeAreStoredAndTheDeviceGetsItsEnds) {
  Run("\"setbalance;150\"");
  EXPECT_EQ(app().mixer.Balance, 150);
  // The left channel at its minimum: the state is one the device holds.
  EXPECT_THAT(Device("Master Playback Volume"), ElementsAre(0, 20));

  Run("\"setbalance;50\"");
  Run("\"setvol;MASTER;200\"");
  EXPECT_THAT(Device("Master Playback Volume"), ElementsAre(31, 31));
  // Read back from the card: the master at its full scale.
  EXPECT_EQ(app().mixer.MixerLines[0].Volume, 65535);

  Run("\"setvolume;PCM;-5\"");
  EXPECT_THAT(Device("PCM Playback Volume"), ElementsAre(0, 0));
  Run("\"setvolume;line;70000\"");
  EXPECT_THAT(Device("Line Playback Volume"), ElementsAre(31, 31));
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

TEST_F(PresetAlsaTest, APresetFileOfWildNumbersLeavesTheDeviceWithinItsRange) {
  std::string file;
  for (int n = 0; n < 12; ++n) file += "1\r\n";
  file += "-7\r\n999999\r\n-40000\r\n2147483647\r\n-2147483648\r\n99999999999\r\n1e300\r\n";
  dir.Write("MixerPresets/wild.pst", file);
  Run("\"preset;wild\"");
  // Below 0 the balance takes the right channel below 0 too: the device
  // holds it at its minimum, and the sliders' read after the load takes the
  // balance back from the card.
  EXPECT_THAT(Device("Master Playback Volume"), ElementsAre(31, 0));
  EXPECT_EQ(app().mixer.Balance, 0);
  EXPECT_THAT(Device("PCM Playback Volume"), ElementsAre(0, 0));
  EXPECT_THAT(Device("Line Playback Volume"), ElementsAre(31, 31));
  EXPECT_THAT(Device("CD Playback Volume"), ElementsAre(0, 0));
  // Beyond 32 bits: those lines' steps fail and the controls keep their values.
  EXPECT_THAT(Device("Tone Control - Treble"), ElementsAre(8));
  EXPECT_THAT(Device("Tone Control - Bass"), ElementsAre(7));
}

}  // namespace
}  // namespace dw::test
