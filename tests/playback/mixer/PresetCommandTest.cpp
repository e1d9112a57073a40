// The command "preset" through the dispatcher: the file in the presets
// folder, saving with the repeat flag and loading in a mode, the loudness
// taken off and put back around it, the sliders redrawn after a load, the
// words "presetsaved" and "presetloaded" run afterwards, and names that
// would leave the folder.
#include "playback/mixer/PresetCommand.h"

#include <filesystem>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AudioWordsFixture.h"
#include "playback/mixer/Loudness.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class PresetCommandTest : public test::AudioWordsTest {
 protected:
  void SetUp() override {
    AudioWordsTest::SetUp();
    auto device = FakeMixerBackend::WithSources(1, false);
    device->lines[0].volume = {0, 0};  // the master at 0: the loudness boost at its largest
    device->lines[1].volume = {1000, 1000};
    OpenCard(device);
    // The sliders' read of the mixer marks each redraw of the sliders.
    app().values.Sliders.ReadMixer = [this] { ++sliderUpdates; };
  }
  std::string Preset(const std::string& name) const { return dir.Read("MixerPresets/" + name); }
  void UserBands(int32_t level) {
    for (int b = 0; b < 10; ++b) player->FakePlayer::SetEQ(b, level);
  }
  std::vector<std::string> Warnings() const { return LogStarting("WARNING!"); }
  // Every file below the test's folder.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
      if (entry.is_regular_file() && entry.path().filename() != "debug.txt") files.insert(entry.path().string());
    return files;
  }

  int sliderUpdates = 0;
};

TEST_F(PresetCommandTest, SavingWritesTheFileInThePresetsFolderAndRunsPresetSaved) {
  player->SetVolume(200);
  app().command.ExecTable = {{"presetsaved", "sawsaved", ""}};
  Words({"sawsaved"});
  Run("\"!preset;night\"");
  EXPECT_EQ(text::SplitLines(Preset("night.pst")).size(), 17u);
  EXPECT_THAT(text::SplitLines(Preset("night.pst")), ::testing::Contains("200"));
  EXPECT_THAT(seen, ElementsAre("sawsaved"));
  EXPECT_EQ(sliderUpdates, 0);
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: preset;night", "Executing: sawsaved"));
}

TEST_F(PresetCommandTest, LoadingAppliesTheFileRedrawsTheSlidersAndRunsPresetLoaded) {
  dir.Write("MixerPresets/night.pst", "99\r\n");
  Run("\"preset;night\"");
  EXPECT_EQ(player->FakePlayer::GetVolume(), 99);
  EXPECT_EQ(sliderUpdates, 1);
  // Nothing of the program takes the word: it ends where unknown words end.
  EXPECT_THAT(unmatched, ElementsAre("presetloaded"));
}

TEST_F(PresetCommandTest, AMissingFileStillRedrawsAndRunsPresetLoaded) {
  Run("\"preset;nothing\"");
  EXPECT_EQ(sliderUpdates, 1);
  EXPECT_THAT(unmatched, ElementsAre("presetloaded"));
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(PresetCommandTest, TheNameLosesItsBlanksAndTheModeWordItsCase) {
  Run("\"!preset; night \"");
  EXPECT_FALSE(Preset("night.pst").empty());
  dir.Write("MixerPresets/night.pst", "99\r\n5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n20\r\n0\r\n0\r\n");
  player->SetVolume(7);
  Run("\"preset;night;EQ\"");
  EXPECT_EQ(player->FakePlayer::GetVolume(), 7);
  EXPECT_THAT(Bands(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  EXPECT_EQ(app().mixer.Balance, 50);
}

TEST_F(PresetCommandTest, AFolderWithoutItsSeparatorIsStillTheFolder) {
  app().shell.Variables.Set("presetspath", dir / "MixerPresets");
  Run("\"!preset;day\"");
  EXPECT_FALSE(Preset("day.pst").empty());
  // A folder written with "\" is a folder too.
  app().shell.Variables.Set("presetspath", dir / "MixerPresets\\");
  Run("\"!preset;dusk\"");
  EXPECT_FALSE(Preset("dusk.pst").empty());
}

TEST_F(PresetCommandTest, NamesThatLeaveTheFolderReadAndWriteNothing) {
  dir.Write("x.pst", "99\r\n");
  dir.Write("MixerPresets/a/b.pst", "98\r\n");
  player->SetVolume(5);
  const std::set<std::string> before = Files();
  for (const char* command : {"!preset;../x", "!preset;a/b", "!preset;a\\b", "!preset;", "!preset;   ",
                              "!preset;..", "preset;../x", "preset;a/b"}) {
    SCOPED_TRACE(command);
    ClearLog();
    unmatched.clear();
    Run(std::string("\"") + command + "\"");
    EXPECT_THAT(Warnings(), ElementsAre(StartsWith("WARNING! preset: ")));
    EXPECT_THAT(unmatched, ElementsAre(command[0] == '!' ? "presetsaved" : "presetloaded"));
  }
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(player->FakePlayer::GetVolume(), 5);
}

TEST_F(PresetCommandTest, WithTheBoostOnTheUsersBandsAreSavedAndTheBoostComesBackAfter) {
  app().startup.DynEQ.eqboost = true;
  UserBands(31);
  ApplyLoudness(0);
  const std::vector<int32_t> boosted = Bands();
  ASSERT_NE(boosted[0], 31);
  player->calls.clear();

  Run("\"!preset;night\"");
  const auto lines = text::SplitLines(Preset("night.pst"));
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 12), std::vector<std::string>(10, "31"));
  EXPECT_EQ(Bands(), boosted);
  // Ten bands off, the save's reads, ten bands on again.
  std::vector<std::string> expected(10, "SetEQ");
  expected.push_back("GetVolume");
  expected.insert(expected.end(), 10, "SetEQ");
  EXPECT_EQ(player->Names(), expected);
}

TEST_F(PresetCommandTest, LoadingTakesTheBoostOffAndPutsItBackExceptForTheMixerMode) {
  app().startup.DynEQ.eqboost = true;
  UserBands(31);
  ApplyLoudness(0);
  const std::vector<int32_t> boosted = Bands();
  dir.Write("MixerPresets/night.pst", "99\r\n");

  player->calls.clear();
  Run("\"preset;night;mixer\"");
  EXPECT_THAT(player->Names(), IsEmpty());
  EXPECT_EQ(Bands(), boosted);

  Run("\"preset;night\"");
  std::vector<std::string> expected(10, "SetEQ");
  expected.push_back("SetVolume");
  expected.insert(expected.end(), 10, "SetEQ");
  EXPECT_EQ(player->Names(), expected);
  EXPECT_EQ(Bands(), boosted);

  // A missing file changes nothing but the boost going off and on.
  player->calls.clear();
  Run("\"preset;nothing;player\"");
  EXPECT_EQ(player->Names(), std::vector<std::string>(20, "SetEQ"));
  EXPECT_EQ(Bands(), boosted);
}

TEST_F(PresetCommandTest, WithTheBoostOffOnlyThePresetTouchesTheBands) {
  UserBands(20);
  Run("\"!preset;night\"");
  Run("\"preset;night\"");
  std::vector<std::string> expected = {"GetVolume", "SetVolume", "SetPreAmp"};
  expected.insert(expected.end(), 10, "SetEQ");
  EXPECT_EQ(player->Names(), expected);
  EXPECT_EQ(Bands(), std::vector<int32_t>(10, 20));
}

}  // namespace
}  // namespace dw
