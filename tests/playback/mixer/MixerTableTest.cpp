// The mixer table over a made-up device: its shape, the names and volumes
// strings, the balance rule, the first read's report and positions that are
// not there.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/FakePlayer.h"
#include "playback/mixer/BalanceRule.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using test::MixerTest;
using Fake = FakeMixerBackend;
using ::testing::ElementsAre;

// Checks the mixer table that ReadMixer builds from a device and the operations that work on its
// positions. Entry 0 is the master, the sources follow from 1, and a treble and a bass entry come
// last. Values travel from the fake's lines into the table on a read, and back through
// ApplySourceVolume or SetSourceVolume, where the fake notes each write. Balance is shared state
// that belongs to whichever line has the master's role, so a test that moves the role has to do so
// before the device is opened.
class MixerTableTest : public MixerTest {};

TEST_F(MixerTableTest, TwentySourcesAreCutToSixteenWithTheToneEntriesBehind) {
  auto fake = OpenAndRead(Fake::WithSources(20, true));
  const MixerState& s = app().mixer;
  EXPECT_EQ(s.MixerLineCount, 16);
  // The master, 16 sources and the two tone entries. MixerLineCount counts the sources alone, so
  // treble is at count + 1 and bass at count + 2.
  ASSERT_EQ(s.MixerLines.size(), 19u);
  EXPECT_EQ(s.MixerLines[16].Name, "Source 16");
  EXPECT_EQ(s.MixerLines[17].Name, "");
  EXPECT_EQ(s.MixerLines[17].VolumeControl, Fake::kTrebleId);
  EXPECT_EQ(s.MixerLines[18].VolumeControl, Fake::kBassId);
  // 0 means not found; it is also the master's position, so a caller can't tell the two apart by
  // the result.
  EXPECT_EQ(FindSource("Source 17"), 0);
  // The tone entries are offered: 19 names.
  EXPECT_EQ(std::count(s.MixerNames.begin(), s.MixerNames.end(), '\r'), 19);
}

// A line's volume is its louder channel: {100, 200} gives 200 and {7, 9} gives 9. The second read
// renews the entries and MixerVols but leaves MixerNames as first built, even after a line was
// renamed.
TEST_F(MixerTableTest, WithoutToneControlsNamesAndVolumesStopAtTheLastSourceAndNamesAreBuiltOnce) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[1].volume = {100, 200};
  OpenAndRead(fake);
  const MixerState& s = app().mixer;
  EXPECT_EQ(s.MixerNames, "Master\rSource 1\rSource 2\r");
  EXPECT_EQ(s.MixerVols, "0\r200\r0\r");

  fake->lines[1].name = "Renamed";
  fake->lines[2].volume = {7, 9};
  ReadMixer();
  EXPECT_EQ(s.MixerLines[1].Name, "Renamed");
  EXPECT_EQ(s.MixerNames, "Master\rSource 1\rSource 2\r");
  EXPECT_EQ(s.MixerVols, "0\r200\r9\r");
}

// Positions 2 and 3 differ only in case, and the lower one wins. With three sources the treble
// entry is at 4 and has an empty name, which is why an empty search ends there.
TEST_F(MixerTableTest, FindSourceIgnoresCaseAndAnEmptyNameFindsTheTrebleEntry) {
  auto fake = Fake::WithSources(3, true);
  fake->lines[2].name = "Wave";
  fake->lines[3].name = "wave";
  OpenAndRead(fake);
  EXPECT_EQ(FindSource("WAVE"), 2);
  EXPECT_EQ(FindSource(""), 4);
  EXPECT_EQ(FindSource("Master"), 0);  // the search starts at 1
  EXPECT_EQ(FindSource("CD"), 0);
}

TEST_F(MixerTableTest, TheFirstSourceOfEachKindIsRemembered) {
  auto fake = Fake::WithSources(6, false);
  const uint32_t kinds[] = {0, mixerkind::WaveOut, mixerkind::Analog, mixerkind::WaveOut, mixerkind::CompactDisc,
                            mixerkind::Auxiliary, mixerkind::LineIn};
  // Starts at 1 so that the master keeps its own component type.
  for (size_t i = 1; i < fake->lines.size(); ++i) fake->lines[i].componentType = kinds[i];
  OpenAndRead(fake);
  const MixerState& s = app().mixer;
  EXPECT_EQ(s.MixerWaveLine, 1);
  // An analog line counts as auxiliary too, so position 2 comes before the true auxiliary line at
  // 5.
  EXPECT_EQ(s.MixerAuxLine, 2);
  EXPECT_EQ(s.MixerCDLine, 4);
  EXPECT_EQ(s.MixerLineInLine, 6);
  EXPECT_EQ(s.MixerSynthLine, 0);
  // The touch handling's mute words see the same positions.
  EXPECT_EQ(app().screen.Touch.MixerWaveLine, 1);
  EXPECT_EQ(app().screen.Touch.MixerLineInLine, 6);
}

// One pair of channels and the volume and balance that stand for it, checked in both directions.
struct BalanceCase {
  const char* name;
  int32_t left, right;
  int32_t volume;
  int16_t balance;
};

class BalanceRuleTest : public ::testing::TestWithParam<BalanceCase> {};

// The volume is the louder channel, and the balance says how far the other one lies below it:
// under 50 the right is quieter, over 50 the left. For 20000 and 40000 the left is at half, so the
// balance is 100 - 50 / 2 = 75; writing back gives 40000 x 25 / 50 = 20000. Two silent channels
// have no ratio and count as centred.
TEST_P(BalanceRuleTest, ReadsAndWritesBackTheSameChannels) {
  const BalanceCase& c = GetParam();
  EXPECT_EQ(BalanceFromChannels(c.left, c.right), (VolumeAndBalance{c.volume, c.balance}));
  EXPECT_EQ(ChannelsFromBalance(c.volume, c.balance), (ChannelVolumes{c.left, c.right}));
}

INSTANTIATE_TEST_SUITE_P(Mixer, BalanceRuleTest,
                         ::testing::Values(BalanceCase{"RightQuieter", 65535, 32768, 65535, 25},
                                           BalanceCase{"LeftQuieter", 32768, 65535, 65535, 75},
                                           BalanceCase{"Centre", 40000, 40000, 40000, 50},
                                           BalanceCase{"LeftHalf", 20000, 40000, 40000, 75},
                                           BalanceCase{"Silent", 0, 0, 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerTableTest, TheMasterReadsAndWritesWithTheBalance) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[0].volume = {65535, 32768};
  OpenAndRead(fake);
  MixerState& s = app().mixer;
  EXPECT_EQ(s.MixerLines[0].Volume, 65535);
  EXPECT_EQ(s.Balance, 25);
  // Applied without a change, the entry must give the device back the channels that were read.
  ApplySourceVolume(0);
  s.Balance = 75;
  s.MixerLines[0].Volume = 40000;
  ApplySourceVolume(0);
  // A source is written flat, whatever the balance.
  s.MixerLines[1].Volume = 30000;
  ApplySourceVolume(1);
  EXPECT_THAT(fake->writes, ElementsAre(Fake::Write{Fake::VolumeId(0), {65535, 32768}},
                                        Fake::Write{Fake::VolumeId(0), {20000, 40000}},
                                        Fake::Write{Fake::VolumeId(1), {30000, 30000}}));
}

// With a single channel there is nothing to balance: the read leaves the balance at 50, and the
// write carries one value, still 30000 at balance 20.
TEST_F(MixerTableTest, AMonoMasterIgnoresTheBalance) {
  auto fake = Fake::WithSources(1, false);
  fake->lines[0].volume = {30000};
  OpenAndRead(fake);
  MixerState& s = app().mixer;
  EXPECT_EQ(s.MixerLines[0].Channels, 1);
  EXPECT_EQ(s.MixerLines[0].Volume, 30000);
  EXPECT_EQ(s.Balance, 50);
  s.Balance = 20;
  ApplySourceVolume(0);
  EXPECT_THAT(fake->writes, ElementsAre(Fake::Write{Fake::VolumeId(0), {30000}}));
}

TEST_F(MixerTableTest, AnotherLineInTheMastersRoleCarriesTheBalance) {
  // Set before the device is opened, because the first read already takes the balance from the
  // line in the master's role.
  app().shell.mastervolmap = 2;
  auto fake = Fake::WithSources(2, false);
  fake->lines[0].volume = {1000, 3000};
  fake->lines[2].volume = {65535, 32768};
  OpenAndRead(fake);
  MixerState& s = app().mixer;
  EXPECT_EQ(s.Balance, 25);
  EXPECT_EQ(s.MixerLines[2].Volume, 65535);
  // Entry 0 keeps its channels but no longer its volume.
  EXPECT_EQ(s.MixerLines[0].Volume, 0);
  EXPECT_EQ(s.MixerLines[0].Right, 3000);
  ApplySourceVolume(2);
  // Entry 0 is now written like a source: its volume of 0 goes to both channels, and the 1000 and
  // 3000 it was read with are not restored.
  ApplySourceVolume(0);
  EXPECT_THAT(fake->writes, ElementsAre(Fake::Write{Fake::VolumeId(2), {65535, 32768}},
                                        Fake::Write{Fake::VolumeId(0), {0, 0}}));
}

// A source's report line gives its component type in hexadecimal and, after the slash, its table
// position. The last two messages belong to Beep, which has neither a volume nor a mute control.
// The count stays at nine after the second read because MixerReported is then set.
TEST_F(MixerTableTest, TheFirstReadReportsWhatItFoundAndTheSecondNothing) {
  auto fake = std::make_shared<Fake>();
  fake->lines = {Fake::Line{"Master", mixerkind::Speakers}, Fake::Line{"PCM", mixerkind::WaveOut},
                 Fake::Line{"Line", mixerkind::LineIn}, Fake::Line{"Beep", 0, {0}, false, false}};
  OpenAndRead(fake);
  EXPECT_THAT(LogTexts(), ElementsAre("Master Vol: Master/4", "No Treble Support", "No Bass Support",
                                      "No Master ON/OFF", "Source: PCM=&H1008/1", "Source: Line=&H1002/2",
                                      "Source: Beep=&H0/3", "Can't Open Source", "No Mute for Source"));
  EXPECT_TRUE(app().mixer.MixerReported);
  ReadMixer();
  EXPECT_EQ(LogTexts().size(), 9u);
}

// The counterpart to the report above: with tone controls and an on/off switch present, only the
// missing volume and mute are named.
TEST_F(MixerTableTest, AMasterWithoutVolumeOrMuteIsReported) {
  auto fake = Fake::WithSources(0, true);
  fake->lines[0].hasVolume = false;
  fake->lines[0].hasMute = false;
  fake->onOff = 1;
  OpenAndRead(fake);
  EXPECT_THAT(LogTexts(), ElementsAre("Master Vol: Master/4", "No Master Volume", "No Master Mute"));
  EXPECT_EQ(app().mixer.MixerLines[0].OnOff, 1);
}

TEST_F(MixerTableTest, SettingAVolumeWritesItAndReadsTheTableAgain) {
  auto fake = OpenAndRead(Fake::WithSources(2, false));
  // Opening and reading have already used the counter, so only the difference counts: one set
  // leads to one new read.
  const int before = fake->reloads;
  SetSourceVolume(1, 70000);  // beyond the scale: the largest volume
  EXPECT_THAT(fake->writes, ElementsAre(Fake::Write{Fake::VolumeId(1), {65535, 65535}}));
  EXPECT_EQ(fake->reloads, before + 1);
  EXPECT_EQ(GetSourceVolume(1), 65535);

  SetSourceMute(2, true);
  EXPECT_EQ(fake->lines[2].mute, 1);
  EXPECT_EQ(GetSourceMute(2), true);
  SetSourceMute(2, false);
  EXPECT_EQ(fake->lines[2].mute, 0);
}

TEST_F(MixerTableTest, PositionsOutsideTheTableDoNothing) {
  auto fake = OpenAndRead(Fake::WithSources(2, true));
  // Two sources with tone entries fill positions 0 to 4, so 5 is the first one past the end.
  for (int32_t position : {-5, -1, 5, 99, 40000}) {
    SCOPED_TRACE(position);
    SetSourceVolume(position, 1000);
    ApplySourceVolume(position);
    SetSourceMute(position, true);
    EXPECT_EQ(GetSourceVolume(position), std::nullopt);
    EXPECT_EQ(GetSourceMute(position), std::nullopt);
    // Unlike the two getters, this one has no empty result and answers 0.
    EXPECT_EQ(ReadSourceVolume(position), 0);
  }
  EXPECT_TRUE(fake->writes.empty());
}

TEST_F(MixerTableTest, WithoutAnOpenDeviceEveryOperationIsHarmless) {
  app().mixer.OpenBackend = [](const std::string&, std::string*) { return std::shared_ptr<MixerBackend>(); };
  EXPECT_FALSE(MixerPresent());
  EXPECT_FALSE(OpenMixer());
  ReadMixer();
  SetSourceVolume(0, 100);
  SetSourceMute(0, true);
  // With a table an empty name finds the treble entry; with no table the search has nothing to
  // match and gives 0.
  EXPECT_EQ(FindSource(""), 0);
  EXPECT_EQ(ReadWaveVolume(), std::nullopt);
  EXPECT_TRUE(app().mixer.MixerLines.empty());
  EXPECT_EQ(app().mixer.MixerNames, "");
}

// A failed read must not clear or half fill the table: the five entries, the volume of 500 and the
// volumes string all survive.
TEST_F(MixerTableTest, ADeviceThatStopsAnsweringLeavesTheTableAsItWas) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[1].volume = {500, 500};
  OpenAndRead(fake);
  fake->failing = true;
  ReadMixer();
  EXPECT_EQ(app().mixer.MixerLines.size(), 5u);
  EXPECT_EQ(GetSourceVolume(1), 500);
  EXPECT_EQ(app().mixer.MixerVols, "0\r500\r0\r");
}

// The right channel, 0x5678, fills the upper half of the result. Once the line is no longer of the
// wave kind the answer is empty at once, with no ReadMixer between, so the device is asked each
// time.
TEST_F(MixerTableTest, TheWaveVolumeIsTheWaveLinesChannels) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[2].componentType = mixerkind::WaveOut;
  fake->lines[2].volume = {0x1234, 0x5678};
  Open(fake);
  EXPECT_EQ(ReadWaveVolume(), 0x56781234u);
  fake->lines[2].componentType = 0;
  EXPECT_EQ(ReadWaveVolume(), std::nullopt);
}

// Loudness follows the master only from the second read on, when MixerReported is already set.
// Full volume then takes the boost off again and brings band 0 back to 32.
TEST_F(MixerTableTest, OnceReportedAChangedMasterVolumeMovesTheLoudness) {
  auto player = std::make_shared<test::FakePlayer>();
  for (int b = 0; b < 10; ++b) player->SetEQ(b, 32);
  app().player.Player = player;
  app().startup.DynEQ.eqboost = true;
  auto fake = Fake::WithSources(1, false);
  fake->lines[0].volume = {22925, 22925};  // 35 percent: half the boost
  OpenAndRead(fake);
  // The first read reports; it does not follow the volume yet.
  EXPECT_EQ(player->GetEQ(0), 32);
  ReadMixer();
  EXPECT_EQ(app().mixer.LoudnessVolume, 22925);
  EXPECT_EQ(player->GetEQ(0), 22);  // 30 % of 64 units, halved: 9.6, to 10
  fake->lines[0].volume = {65535, 65535};
  ReadMixer();
  EXPECT_EQ(player->GetEQ(0), 32);
}

}  // namespace
}  // namespace dw
