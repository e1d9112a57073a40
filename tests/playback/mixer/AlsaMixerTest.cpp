// The mixer table on the ALSA back end, through alsa-lib and the test
// control plug-in: no sound card is touched.
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AlsaMixerBackend.h"
#include "playback/mixer/VolumeStep.h"
#include "support/AlsaTestDevice.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the mixer functions against AlsaTestDevice, whose controls are set and read back as text,
// one control a line: name, type, minimum, maximum, then one raw value for each channel, parted by
// tabs. OpenAndRead fills app().mixer from it, and the tests compare the two sides.
class AlsaMixerTest : public test::MixerTest {
 protected:
  void SetUp() override {
    MixerTest::SetUp();
    app().shell.mixerdevice = "dwtest";
  }
  // Declared after the fixture's state: the device goes after the mixer
  // that has it open.
  std::unique_ptr<test::AlsaTestDevice> device = std::make_unique<test::AlsaTestDevice>();

  // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on with whatever the
  // table holds.
  void OpenAndRead() {
    ASSERT_TRUE(MixerPresent());
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const MixerLine& line : app().mixer.MixerLines) names.push_back(line.Name);
    return names;
  }
  // The mixer is closed here because the device member is destroyed only after TearDown has run.
  void TearDown() override {
    CloseMixer();
    MixerTest::TearDown();
  }
};

TEST_F(AlsaMixerTest, TheTableIsTheMasterTheSourcesAndTheToneControls) {
  OpenAndRead();
  const MixerState& s = app().mixer;
  // The count covers the sources alone. The table has six entries: the master at 0, the sources at
  // 1 to 3, then treble at 4 and bass at 5, both without a name.
  EXPECT_EQ(s.MixerLineCount, 3);
  EXPECT_THAT(Names(), ElementsAre("Master", "PCM", "Line", "CD", "", ""));
  EXPECT_TRUE(s.ToneControls);
  // (raw - min) x 65535 / (max - min), halves to even.
  EXPECT_EQ(s.MixerLines[0].Volume, 42281);  // 20 of 31
  EXPECT_EQ(s.MixerLines[1].Volume, 65535);
  // 65535 / 15 is exactly 4369, so 8 steps give 34952 and 7 give 30583 with no rounding.
  EXPECT_EQ(s.MixerLines[4].Volume, 34952);  // treble 8 of 15
  EXPECT_EQ(s.MixerLines[5].Volume, 30583);  // bass 7 of 15
  EXPECT_EQ(s.MixerLines[0].Channels, 2);
  // Mute is the switch turned round: a playback switch of 0 reads as mute 1.
  EXPECT_EQ(s.MixerLines[2].Mute, 1);  // its switch is off
  EXPECT_EQ(s.MixerLines[1].Mute, 0);
  EXPECT_EQ(s.MixerLines[0].OnOffControl, 0);
  EXPECT_EQ(s.MixerWaveLine, 1);
  EXPECT_EQ(s.MixerLineInLine, 2);
  EXPECT_EQ(s.MixerCDLine, 3);
  EXPECT_THAT(LogTexts(), ElementsAre("Master Vol: Master/4", "No Master ON/OFF", "Source: PCM=&H1008/1",
                                      "Source: Line=&H1002/2", "Source: CD=&H1005/3"));
}

TEST_F(AlsaMixerTest, AWrittenVolumeReachesTheDeviceAndReadsBackWithinOneStep) {
  OpenAndRead();
  // 32768 x 31 / 65535 is 15.5002, which rounds to raw 16. Raw 16 reads back as 33825, 1057 away
  // from the value written and so inside the step of 2114.
  SetSourceVolume(0, 32768);
  EXPECT_THAT(device->Values("Master Playback Volume"), ElementsAre(16, 16));
  // One raw step is 65535 / 31.
  EXPECT_NEAR(*GetSourceVolume(0), 32768, 65535.0 / 31);
  SetSourceVolume(4, 65535);
  EXPECT_THAT(device->Values("Tone Control - Treble"), ElementsAre(15));
  // A volume above 65535 ends at the top of the raw range instead of running past it.
  SetSourceVolume(3, 70000);
  EXPECT_THAT(device->Values("CD Playback Volume"), ElementsAre(31, 31));
}

TEST_F(AlsaMixerTest, TheBalanceSetsTheTwoChannelsApart) {
  OpenAndRead();
  // Below 50 the right channel is the quieter one: 65535 x 25 / 50 is half volume, raw 16 after
  // rounding. The balance is then taken anew from the raw values, 50 x 16 / 31 = 25.8, which gives
  // 26.
  app().mixer.Balance = 25;
  SetSourceVolume(0, 65535);
  EXPECT_THAT(device->Values("Master Playback Volume"), ElementsAre(31, 16));
  EXPECT_EQ(app().mixer.Balance, 26);  // 16 of 31 is a little over half
}

TEST_F(AlsaMixerTest, MuteFlipsThePlaybackSwitch) {
  OpenAndRead();
  SetSourceMute(1, true);
  EXPECT_THAT(device->Values("PCM Playback Switch"), ElementsAre(0, 0));
  SetSourceMute(2, false);
  EXPECT_THAT(device->Values("Line Playback Switch"), ElementsAre(1, 1));
  ReadMixer();
  EXPECT_EQ(GetSourceMute(1), true);
  EXPECT_EQ(GetSourceMute(2), false);
}

TEST_F(AlsaMixerTest, AnotherProgramsChangeShowsAtTheNextRead) {
  OpenAndRead();
  std::string controls = test::AlsaTestDevice::StandardControls();
  const std::string before = "PCM Playback Volume\tint\t0\t31\t31\t31";
  // Only the left channel drops to 0. The line's volume is that of its louder channel, so it stays
  // at 65535 while Left shows the change.
  controls.replace(controls.find(before), before.size(), "PCM Playback Volume\tint\t0\t31\t0\t31");
  device->SetControls(controls);
  ReadMixer();
  EXPECT_EQ(app().mixer.MixerLines[1].Left, 0);
  EXPECT_EQ(app().mixer.MixerLines[1].Volume, 65535);
  EXPECT_EQ(app().mixer.MixerVols, "42281\r65535\r21140\r0\r34952\r30583\r");
}

TEST_F(AlsaMixerTest, AnEmptyRawRangeIsNeitherReadNorWritten) {
  // PCM runs from 5 to 5, so the scaling would divide by max - min = 0. The line reads as 0, and
  // the write leaves the device's text as it was.
  device->SetControls("Master Playback Volume\tint\t0\t31\t20\t20\n"
                      "PCM Playback Volume\tint\t5\t5\t5\t5\n");
  OpenAndRead();
  EXPECT_EQ(app().mixer.MixerLines[1].Volume, 0);
  SetSourceVolume(1, 30000);
  EXPECT_EQ(device->Controls(), "Master Playback Volume\tint\t0\t31\t20\t20\n"
                                "PCM Playback Volume\tint\t5\t5\t5\t5\n");
}

// The lines of the log that come from the mixer or from alsa-lib.
std::vector<std::string> MixerLines(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts)
    if (text.starts_with("Mixer: ") || text.find("ALSA") != std::string::npos) lines.push_back(text);
  return lines;
}

TEST_F(AlsaMixerTest, AMissingDeviceIsNoMixerSaidInOneLineNotOnStderr) {
  for (const char* name : {"nosuchdevice", "hw:99", ""}) {
    SCOPED_TRACE(name);
    app().shell.mixerdevice = name;
    app().shell.soundcard = 99;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MixerPresent());
    EXPECT_FALSE(OpenMixer());
    ReadMixer();
    SetSourceVolume(0, 1000);
    SetSourceMute(0, true);
    EXPECT_EQ(ReadWaveVolume(), std::nullopt);
    // The volume keys: nothing to step.
    for (bool down : {false, true, false}) VolumeStep(app().shell.mastervolmap, down);
    // alsa-lib prints its errors to stderr unless a handler is set, so an empty capture shows that
    // they were caught.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  // Every open failed, ALSA spoke at each: one line for the run, naming the
  // first device and what alsa-lib said about it.
  const std::vector<std::string> lines = MixerLines(LogTexts());
  ASSERT_EQ(lines.size(), 1u) << dir.Read("debug.txt");
  EXPECT_THAT(lines[0], ::testing::StartsWith("Mixer: no mixer, the volume cannot change: "));
  EXPECT_THAT(lines[0], HasSubstr("\"nosuchdevice\" does not open: ALSA "));
}

TEST_F(AlsaMixerTest, AlsaLibMessagesOutsideAMixerOpenAreDropped) {
  // The player's audio output opens sound devices through alsa-lib on a
  // thread of its own; what alsa-lib says there is not the mixer's.
  app().shell.mixerdevice = "nosuchdevice";
  // Marks the missing mixer as already reported, so the failed open below adds no line of its own
  // and the log must stay free of mixer lines to the end.
  app().mixer.NoMixerReported = true;
  EXPECT_FALSE(MixerPresent());  // alsa-lib's messages are routed from here on
  ::testing::internal::CaptureStderr();
  std::thread([] {
    snd_pcm_t* pcm = nullptr;
    EXPECT_LT(snd_pcm_open(&pcm, "nosuchpcm", SND_PCM_STREAM_PLAYBACK, 0), 0);
  }).join();
  snd_pcm_t* pcm = nullptr;
  EXPECT_LT(snd_pcm_open(&pcm, "nosuchpcm", SND_PCM_STREAM_PLAYBACK, 0), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_THAT(MixerLines(LogTexts()), ::testing::IsEmpty()) << dir.Read("debug.txt");
}

TEST_F(AlsaMixerTest, TheWaveVolumeIsThePcmLinesLeftAndRightChannels) {
  device->SetControls("Master Playback Volume\tint\t0\t31\t20\t20\n"
                      "PCM Playback Volume\tint\t0\t31\t31\t0\n");
  // The left channel is the low 16 bits and the right the high 16: left 31 of 31 gives FFFF, right
  // 0 gives 0000.
  EXPECT_EQ(ReadWaveVolume(), 0x0000FFFFu);  // the device opened for the one read
  OpenAndRead();
  EXPECT_EQ(ReadWaveVolume(), 0x0000FFFFu);
}

TEST_F(AlsaMixerTest, AMonoElementIsOneChannel) {
  device->SetControls("Master Playback Volume\tint\t0\t100\t50\n"
                      "Synth Playback Volume\tint\t0\t100\t100\n");
  OpenAndRead();
  EXPECT_EQ(app().mixer.MixerLines[0].Channels, 1);
  // With a single channel there is nothing to compare, and the balance stands in the middle.
  EXPECT_EQ(app().mixer.Balance, 50);
  EXPECT_EQ(app().mixer.MixerSynthLine, 1);
  EXPECT_FALSE(app().mixer.ToneControls);
  SetSourceVolume(0, 65535);
  EXPECT_THAT(device->Values("Master Playback Volume"), ElementsAre(100));
}

TEST(AlsaElementKinds, FirstWordOfTheNameGivesTheKind) {
  // Kind 0 is for a first word outside the known ones: Line Boost is a line input, Front Line is
  // not. Case does not matter, as pcm shows.
  const std::pair<const char*, uint32_t> cases[] = {
      {"PCM", mixerkind::WaveOut},      {"Wave", mixerkind::WaveOut},    {"Line", mixerkind::LineIn},
      {"Line Boost", mixerkind::LineIn}, {"CD", mixerkind::CompactDisc}, {"Synth", mixerkind::Synthesizer},
      {"MIDI", mixerkind::Synthesizer}, {"Aux", mixerkind::Auxiliary},   {"Analog", mixerkind::Analog},
      {"Video", mixerkind::Analog},     {"Front Line", 0},               {"Headphone", 0},
      {"", 0},                          {"pcm", mixerkind::WaveOut},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(ComponentTypeOfElement(name), kind) << name;
}

}  // namespace
}  // namespace dw
