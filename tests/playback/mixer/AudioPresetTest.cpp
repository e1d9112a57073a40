// Audio preset files: what a save writes, which parts each load mode
// applies, files from a card of another shape, files without player values,
// and lines that are no numbers.
#include "playback/mixer/AudioPreset.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/FakePlayer.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Write = FakeMixerBackend::Write;

// n lines of the given texts, each ending in CR LF.
std::string PresetFileText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

class AudioPresetTest : public test::MixerTest {
 protected:
  void SetUp() override {
    MixerTest::SetUp();
    app().player.Player = player;
  }
  // A card with `sources` stereo sources at 1000, 2000, ...; the master at
  // 60000 left and 48000 right (balance 40); with or without tone controls.
  std::shared_ptr<FakeMixerBackend> Card(int sources, bool tone) {
    auto card = FakeMixerBackend::WithSources(sources, tone);
    card->lines[0].volume = {60000, 48000};
    for (int k = 1; k <= sources; ++k) card->lines[static_cast<size_t>(k)].volume = {k * 1000, k * 1000};
    OpenAndRead(card);
    // Tests that compare writes should see only those of the load under test.
    card->writes.clear();
    return card;
  }
  // The player at volume 200, pre-amp 20, bands 10 to 19.
  void PlayerValues() {
    player->SetVolume(200);
    player->SetPreAmp(20);
    for (int b = 0; b < 10; ++b) player->SetEQ(b, 10 + b);
  }
  std::vector<int32_t> Bands() {
    std::vector<int32_t> bands;
    for (int b = 0; b < 10; ++b) bands.push_back(player->GetEQ(b));
    return bands;
  }
  std::vector<int32_t> Volumes() const {
    std::vector<int32_t> volumes;
    for (const MixerLine& line : app().mixer.MixerLines) volumes.push_back(line.Volume);
    return volumes;
  }
  std::string File() const { return dir / "night.pst"; }
  void Load(const std::string& text, PresetLoadMode mode) {
    dir.Write("night.pst", text);
    LoadAudioPreset(File(), mode);
  }

  // The fixture keeps its own reference, so a test can take the player away from the app and put
  // the same one back.
  std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
};

TEST_F(AudioPresetTest, SavingSixSourcesWritesTwentyTwoLinesWithCrLf) {
  Card(6, true);
  PlayerValues();
  // Twelve player lines, the balance, the master, six sources and two tone lines make 22. The
  // master's line is its louder channel, 60000; the right one lives on only in the balance, 50 x
  // 48000 / 60000 = 40.
  SaveAudioPreset(File());
  EXPECT_EQ(dir.Read("night.pst"),
            PresetFileText({"200", "20", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "40", "60000", "1000",
                        "2000", "3000", "4000", "5000", "6000", "32768", "32768"}));
}

TEST_F(AudioPresetTest, SavingWritesTheStoredTableWithoutReadingTheCard) {
  auto card = Card(1, false);
  const int reloads = card->reloads;
  app().mixer.MixerLines[1].Volume = 70000;  // stored beyond the card's range: kept as it is
  SaveAudioPreset(File());
  EXPECT_EQ(card->reloads, reloads);
  const auto lines = text::SplitLines(dir.Read("night.pst"));
  ASSERT_EQ(lines.size(), 17u);  // 16 + one source
  EXPECT_EQ(lines[14], "70000");
  EXPECT_EQ(lines[15], "0");  // the tone entries are written without tone controls too
}

// One row for a load mode: which parts of the file it may change. The sources flag covers treble
// and bass too.
struct PresetModeCase {
  const char* name;
  PresetLoadMode mode;
  bool playerVolumeAndPreamp;
  bool bands;
  bool balance;
  bool master;
  bool sources;
};

class AudioPresetModeTest : public AudioPresetTest, public ::testing::WithParamInterface<PresetModeCase> {};

TEST_P(AudioPresetModeTest, AppliesOnlyItsParts) {
  const PresetModeCase& c = GetParam();
  auto card = Card(2, true);
  PlayerValues();
  // Taken after the card was read and before the load, so a part the mode leaves out must still
  // show these values.
  const std::vector<int32_t> before = Volumes();
  // Eighteen lines for two sources with tone controls. Each value differs from the one already
  // set, so a step taken or passed over shows.
  Load(PresetFileText({"100", "5", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "70", "30000", "31000", "32000",
                   "33000", "34000"}),
       c.mode);

  EXPECT_EQ(player->GetVolume(), c.playerVolumeAndPreamp ? 100 : 200);
  EXPECT_EQ(player->GetPreAmp(), c.playerVolumeAndPreamp ? 5 : 20);
  EXPECT_EQ(Bands()[0], c.bands ? 1 : 10);
  EXPECT_EQ(Bands()[9], c.bands ? 1 : 19);
  EXPECT_EQ(app().mixer.Balance, c.balance ? 70 : 40);
  const std::vector<int32_t> after = Volumes();
  EXPECT_EQ(after[0], c.master ? 30000 : before[0]);
  EXPECT_EQ(after[1], c.sources ? 31000 : before[1]);
  EXPECT_EQ(after[2], c.sources ? 32000 : before[2]);
  EXPECT_EQ(after[3], c.sources ? 33000 : before[3]);  // treble
  EXPECT_EQ(after[4], c.sources ? 34000 : before[4]);  // bass

  // Each entry read is written to the card; the master after the balance,
  // which sets its channels apart (70: the left at 30000 x 30 / 50).
  std::vector<Write> expected;
  if (c.master) expected.push_back({FakeMixerBackend::VolumeId(0), {18000, 30000}});
  if (c.sources)
    expected.insert(expected.end(), {Write{FakeMixerBackend::VolumeId(1), {31000, 31000}},
                                     Write{FakeMixerBackend::VolumeId(2), {32000, 32000}},
                                     Write{FakeMixerBackend::kTrebleId, {33000, 33000}},
                                     Write{FakeMixerBackend::kBassId, {34000, 34000}}});
  // The whole list is compared, so order counts and an extra write fails too; for the Player and
  // Bands modes it has to be empty.
  EXPECT_EQ(card->writes, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Preset, AudioPresetModeTest,
    ::testing::Values(PresetModeCase{"Everything", PresetLoadMode::All, true, true, true, true, true},
                      PresetModeCase{"Mixer", PresetLoadMode::Mixer, false, false, true, true, true},
                      PresetModeCase{"Player", PresetLoadMode::Player, true, true, false, false, false},
                      PresetModeCase{"MixerNoMaster", PresetLoadMode::MixerNoMaster, false, false, false, false, true},
                      PresetModeCase{"Bands", PresetLoadMode::Bands, false, true, false, false, false}),
    [](const ::testing::TestParamInfo<PresetModeCase>& info) { return std::string(info.param.name); });

TEST(AudioPresetModes, TheModeWordIsComparedInAnyCase) {
  // A word that is none of the known ones, the empty one included, means everything. Blanks are
  // not trimmed, so " eq" falls there too.
  const std::pair<const char*, PresetLoadMode> cases[] = {
      {"", PresetLoadMode::All},          {"other", PresetLoadMode::All},
      {"MIXER", PresetLoadMode::Mixer},   {"winamp", PresetLoadMode::Player},
      {"Player", PresetLoadMode::Player}, {"mixerNoMaster", PresetLoadMode::MixerNoMaster},
      {"EQ", PresetLoadMode::Bands},      {" eq", PresetLoadMode::All},
  };
  for (const auto& [word, mode] : cases) EXPECT_EQ(PresetLoadModeFromWord(word), mode) << word;
}

TEST_F(AudioPresetTest, MixerNoMasterPassesOverTheMastersLineAndGivesSourceOneLineFifteen) {
  auto card = Card(6, true);
  std::vector<std::string> lines(13, "1");
  for (int n = 14; n <= 22; ++n) lines.push_back(std::to_string(n * 100));
  Load(PresetFileText(lines), PresetLoadMode::MixerNoMaster);
  EXPECT_EQ(app().mixer.Balance, 40);
  EXPECT_EQ(app().mixer.MixerLines[0].Volume, 60000);
  EXPECT_EQ(app().mixer.MixerLines[1].Volume, 1500);
  EXPECT_EQ(app().mixer.MixerLines[6].Volume, 2000);
  // Had the master been written, its write would stand first. The source gets 1500 on both
  // channels: the balance of 40 does not touch it.
  EXPECT_EQ(card->writes.front(), (Write{FakeMixerBackend::VolumeId(1), {1500, 1500}}));
}

TEST_F(AudioPresetTest, AFileOfThirteenLinesSetsThePlayerAndTheBalanceAndNoMixerLine) {
  auto card = Card(2, false);
  const std::vector<int32_t> before = Volumes();
  Load(PresetFileText({"99", "9", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "55"}), PresetLoadMode::All);
  EXPECT_EQ(player->GetVolume(), 99);
  EXPECT_EQ(player->GetPreAmp(), 9);
  EXPECT_THAT(Bands(), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(app().mixer.Balance, 55);
  EXPECT_EQ(Volumes(), before);
  // The new balance is only stored: it sets the channels apart when the master is written, and
  // this file has no master line.
  EXPECT_THAT(card->writes, IsEmpty());
}

TEST_F(AudioPresetTest, ToneLinesFromACardWithToneControlsAreIgnoredOnACardWithout) {
  auto card = Card(2, false);
  std::vector<std::string> lines(13, "1");
  for (const char* v : {"100", "200", "300", "400", "500"}) lines.push_back(v);
  Load(PresetFileText(lines), PresetLoadMode::Mixer);
  // 400 and 500 stand where treble and bass belong; without tone controls both entries stay 0 and
  // nothing is written for them.
  EXPECT_THAT(Volumes(), ElementsAre(100, 200, 300, 0, 0));
  EXPECT_EQ(card->writes.size(), 3u);
}

TEST_F(AudioPresetTest, WithoutAPlayerItsLinesStayEmptySoTheBalanceAndTheMixerKeepTheirLines) {
  auto card = Card(2, true);
  app().player.Player.reset();
  SaveAudioPreset(File());
  const std::string saved = dir.Read("night.pst");
  EXPECT_EQ(saved, PresetFileText({"", "", "", "", "", "", "", "", "", "", "", "", "40", "60000", "1000", "2000",
                               "32768", "32768"}));

  // Changed after the save, and brought back by loading it.
  app().player.Player = player;
  PlayerValues();
  app().mixer.Balance = 50;
  // 7 stands in no line of the file, so each volume found afterwards must have come from the load.
  for (MixerLine& line : app().mixer.MixerLines) line.Volume = 7;
  LoadAudioPreset(File(), PresetLoadMode::All);
  EXPECT_EQ(app().mixer.Balance, 40);
  EXPECT_THAT(Volumes(), ElementsAre(60000, 1000, 2000, 32768, 32768));
  // The empty lines change nothing of the player.
  EXPECT_EQ(player->GetVolume(), 200);
  EXPECT_EQ(player->GetPreAmp(), 20);
  EXPECT_EQ(Bands()[0], 10);
  (void)card;
}

TEST_F(AudioPresetTest, AFileWrittenWithAPlayerReadsAsBefore) {
  Card(1, false);
  Load(PresetFileText({"128", "31", "0", "63", "0", "63", "0", "63", "0", "63", "0", "63", "45", "20000", "21000", "0",
                   "0"}),
       PresetLoadMode::All);
  EXPECT_EQ(player->GetVolume(), 128);
  EXPECT_EQ(player->GetPreAmp(), 31);
  EXPECT_THAT(Bands(), ElementsAre(0, 63, 0, 63, 0, 63, 0, 63, 0, 63));
  EXPECT_EQ(app().mixer.Balance, 45);
  EXPECT_THAT(Volumes(), ElementsAre(20000, 21000, 0, 0));
}

// What the first line's text does to the player's volume (200 before).
TEST_F(AudioPresetTest, ALineIsANumberWithBlanksAroundOrItsStepIsSkipped) {
  Card(0, false);
  // A fraction is rounded with halves to the even number, so 12.5 gives 12 and 13.5 gives 14, and
  // -3 ends at 0. Text that is no number, 1e400, which no double can hold, and 99999999999, which
  // no 32-bit integer can, leave the 200 alone.
  const std::pair<const char*, int32_t> cases[] = {
      {"12", 12},   {"  12\t", 12},  {"12.5", 12}, {"13.5", 14},  {"-3", 0},           {"", 200},
      {"abc", 200}, {"12abc", 200}, {"1 2", 200}, {"1e400", 200}, {"99999999999", 200},
  };
  for (const auto& [line, volume] : cases) {
    SCOPED_TRACE(line);
    player->SetVolume(200);
    Load(std::string(line) + "\r\n7\r\n", PresetLoadMode::Player);
    EXPECT_EQ(player->GetVolume(), volume);
    EXPECT_EQ(player->GetPreAmp(), 7);  // the next line is still the next step's
  }
}

TEST_F(AudioPresetTest, ABadBalanceLineCostsOnlyItsOwnStep) {
  auto card = Card(1, false);
  std::vector<std::string> lines(12, "5");
  for (const char* v : {"abc", "10000", "11000", "0", "0"}) lines.push_back(v);
  Load(PresetFileText(lines), PresetLoadMode::All);
  // 40 is what the card gave at the start; abc changes nothing, and the master and source lines
  // after it are still taken from their own places.
  EXPECT_EQ(app().mixer.Balance, 40);
  EXPECT_THAT(Volumes(), ElementsAre(10000, 11000, 0, 0));

  // A balance beyond the 16-bit range is no balance either.
  lines[12] = "40000";
  Load(PresetFileText(lines), PresetLoadMode::All);
  EXPECT_EQ(app().mixer.Balance, 40);
  (void)card;
}

TEST_F(AudioPresetTest, AShortFileStopsWhereItEndsAndALongOneIsReadNoFurtherThanTheTable) {
  auto card = Card(1, false);
  PlayerValues();
  Load("1\n2\n3\n4\n5", PresetLoadMode::All);  // LF line ends, none after the last
  EXPECT_EQ(player->GetVolume(), 1);
  EXPECT_EQ(player->GetPreAmp(), 2);
  EXPECT_THAT(Bands(), ElementsAre(3, 4, 5, 13, 14, 15, 16, 17, 18, 19));
  EXPECT_THAT(card->writes, IsEmpty());

  // A card with one source and no tone controls has use for 15 lines: the first thirteen, the
  // master and the source.
  std::vector<std::string> lines(1000, "50");
  Load(PresetFileText(lines), PresetLoadMode::All);
  EXPECT_THAT(Volumes(), ElementsAre(50, 50, 0, 0));  // master and one source; no tone controls
  EXPECT_EQ(card->writes.size(), 2u);
}

TEST_F(AudioPresetTest, AByteOrderMarkAndWindowsTextAreReadAsText) {
  Card(0, false);
  // The literal is in two pieces because a hex escape takes every hex digit that follows: in one
  // piece, \xBF77 would be read as a single escape.
  Load("\xEF\xBB\xBF" "77\r\n", PresetLoadMode::Player);
  EXPECT_EQ(player->GetVolume(), 77);
}

TEST_F(AudioPresetTest, AMissingFileChangesNothingAndAFifoIsNotWaitedFor) {
  auto card = Card(1, false);
  PlayerValues();
  LoadAudioPreset(dir / "none.pst", PresetLoadMode::All);
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo((dir / "pipe.pst").c_str(), 0600), 0);
  LoadAudioPreset(dir / "pipe.pst", PresetLoadMode::All);
  EXPECT_EQ(player->GetVolume(), 200);
  EXPECT_THAT(card->writes, IsEmpty());
  std::vector<std::string> warnings;
  for (const std::string& line : LogTexts())
    if (line.starts_with("WARNING!")) warnings.push_back(line);
  EXPECT_THAT(warnings, ElementsAre(StartsWith("WARNING! preset: " + dir / "pipe.pst" + " is no preset file")));
}

TEST_F(AudioPresetTest, ANameDifferingInCaseIsTheSameFile) {
  Card(0, false);
  dir.Write("Night.PST", "33\r\n");
  // Linux file systems usually tell the two names apart, so opening the given name as it stands
  // would find nothing.
  LoadAudioPreset(dir / "night.pst", PresetLoadMode::Player);
  EXPECT_EQ(player->GetVolume(), 33);
}

TEST_F(AudioPresetTest, AFileThatCannotBeWrittenIsReported) {
  Card(0, false);
  SaveAudioPreset(dir / "no such folder/night.pst");
  std::vector<std::string> warnings;
  for (const std::string& line : LogTexts())
    if (line.starts_with("WARNING!")) warnings.push_back(line);
  EXPECT_THAT(warnings, ElementsAre(StartsWith("WARNING! preset: cannot write " + dir / "no such folder/night.pst")));
}

TEST_F(AudioPresetTest, WithoutAMixerOnlyThePlayerAndTheBalanceAreSavedAndLoaded) {
  PlayerValues();
  SaveAudioPreset(File());
  EXPECT_EQ(text::SplitLines(dir.Read("night.pst")).size(), 13u);
  Load(PresetFileText({"1", "2", "3", "3", "3", "3", "3", "3", "3", "3", "3", "3", "60", "1000"}), PresetLoadMode::All);
  EXPECT_EQ(player->GetVolume(), 1);
  EXPECT_EQ(app().mixer.Balance, 60);
  EXPECT_THAT(Volumes(), IsEmpty());
}

}  // namespace
}  // namespace dw
