// The radio's presets as the program reaches them: rcache.ini read at the
// radio's start and written back, the rows of the radio screen's list, the
// preset words through the dispatcher, the station search stepped by the
// screen heartbeat on the simulated tuner, and single stations in ".fm"
// files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "command/ScreenWordsFixture.h"
#include "command/words/RadioPurposes.h"
#include "platform/loop/EventLoop.h"
#include "radio/PresetScan.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/Tuning.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "touchlist/TouchList.h"
#include "support/RadioScreenPresetList.h"

namespace dw::test {
namespace presets {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace fs = std::filesystem;

constexpr const char* kAlphaNews = " 8750 \r\n10110,Alpha,&H1234,10330,10550\r\n1010,News\r\n";
constexpr const char* kFivePresets =
    " 8810 \r\n8810,One,&H0000\r\n9050,Two,&H0000\r\n9470,Three,&H0000\r\n10110,Four,&H0000\r\n10550,Five,&H0000\r\n";

class PresetsTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    InstallRadio();
    app().shell.radiomode = 7;
    app().shell.radiodevice = "sim";
    app().shell.allowallfreqs = true;
    dir.Write("radiosim.ini", "8790|80|1\n8800|80|1\n8810|80|1\n10790|80|1\n");
    // The radio screen shows its presets in a play list, as the shipped one.
    GiveTheRadioScreenAPresetList(Hooks());
  }
  void TearDown() override {
    app().radio.Device.reset();
    ScreenWordsTest::TearDown();
  }

  // The radio screen shown and the radio started on it, as a user gets there.
  void ShowRadio(const std::string& cache) {
    if (!cache.empty()) dir.Write("rcache.ini", cache);
    Run("\"load;radio_player.skin\"");
    ASSERT_EQ(app().screen.CurScreen, "radio_player.skin");
    if (!radio().RadioIsActive) {
      bool taOnly = false;
      StartRadio(taOnly);
    }
    ASSERT_TRUE(radio().RadioIsActive);
  }
  ScreenHandle RadioScreen() { return app().screen.Screens.at(static_cast<size_t>(FindScreen("radio_player.skin"))); }
  TouchList& PL() { return *RadioScreen()->PL; }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const std::string& item : PL().Items())
      if (item.size() > 3) rows.push_back(item.substr(3));
    return rows;
  }
  // A command as a button of the radio screen gives it.
  void Do(const std::string& command) { Run("\"" + command + "\"", RadioScreen()); }
  RadioState& radio() { return app().radio; }
  std::vector<std::string>& Paths() { return app().player.PlaylistPaths; }
  std::vector<std::string>& Titles() { return app().player.PlaylistTitles; }
  std::string Cache() { return dir.Read("rcache.ini"); }
  fs::file_time_type CacheTime() { return fs::last_write_time(dir / "rcache.ini"); }
  // Lets the current screen's heartbeat run, a second at a time, until the
  // search has ended; answers the seconds it took (limit + 1: it did not).
  int SecondsUntilSearchEnds(int limit) {
    for (int s = 1; s <= limit; ++s) {
      platform.Loop().RunFor(std::chrono::seconds(1));
      if (!app().command.PresetSearch) return s;
    }
    return limit + 1;
  }
};

// ---- rcache.ini ----

TEST_F(PresetsTest, TheCacheFileLoadsAtTheStartShowsItsRowsAndIsWrittenBackTheSame) {
  ShowRadio(kAlphaNews);
  EXPECT_EQ(radio().RadioFreq, 8750);
  EXPECT_THAT(Paths(), ElementsAre("", "10110", "1010"));
  EXPECT_THAT(Titles(), ElementsAre("", "Alpha", "News"));
  EXPECT_THAT(radio().PresetPICodes, ElementsAre("", "&H1234", "&H0000"));
  EXPECT_THAT(radio().PresetExtras, ElementsAre("", ",10330,10550", ""));
  EXPECT_THAT(Rows(), ElementsAre("1. 101.1 - Alpha", "2. 1010 - News"));

  // A line of two fields is written with its PI code; a file we wrote reads
  // and writes back byte for byte.
  SavePresets("");
  const std::string written = " 8750 \r\n10110,Alpha,&H1234,10330,10550\r\n1010,News,&H0000\r\n";
  EXPECT_EQ(Cache(), written);
  LoadPresets(CachePath("rcache.ini"));
  SavePresets("");
  EXPECT_EQ(Cache(), written);

  // Any line end reads; the locale's decimal comma shows in the rows.
  dir.Write("lf.ini", " 9000 \n10110,Alpha,&H1234,10330,10550\r1010,News\n");
  LoadPresets(dir / "lf.ini");
  EXPECT_EQ(PresetFileText(), " 9000 \r\n10110,Alpha,&H1234,10330,10550\r\n1010,News,&H0000\r\n");
  app().shell.DecimalComma = true;
  FillPresetList(false, true);
  EXPECT_THAT(Rows(), ElementsAre("1. 101,1 - Alpha", "2. 1010 - News"));
}

TEST_F(PresetsTest, AFirstLineThatIsNoFrequencyKeepsTheFrequencyAndThePresets) {
  for (const char* first : {"abc", "99999", "", "0", "-5"}) {
    SCOPED_TRACE(first);
    ResetApp();
    SetUp();
    ClearLog();
    ShowRadio(std::string(first) + "\r\n10110,Alpha\r\n1010,News\r\n");
    const int16_t before = radio().RadioFreq;
    EXPECT_THAT(Titles(), ElementsAre("", "Alpha", "News"));
    EXPECT_THAT(LogStarting("WARNING! LoadPresets: line 1 of "), SizeIs(1));
    // The next stop writes the frequency it had and every preset.
    bool powerOff = true;
    StopRadio(powerOff);
    EXPECT_EQ(Cache(), " " + std::to_string(before) + " \r\n10110,Alpha,&H0000\r\n1010,News,&H0000\r\n");
  }
}

TEST_F(PresetsTest, BrokenCacheFilesLoadWithoutLossAndReadBackTheSame) {
  std::string fields = "9000,Many";
  for (int i = 0; i < 10'000; ++i) fields += "," + std::to_string(i);
  const std::string commas(5 << 20, ',');
  std::string bytes = " 9000 \r\n" + commas + "\r\n" + fields + "\r\nno comma here\r\n";
  bytes += std::string("9100,Nul\0Name,&H0001\r\n", 21);
  bytes += "9200,Caf\xE9 \xFF,&H0002\r\n";
  dir.Write("rcache.ini", bytes);
  ShowRadio("");
  ASSERT_EQ(PresetCount(), 4u) << "the line without \",\" is skipped";
  EXPECT_EQ(Paths()[1], "");
  EXPECT_EQ(radio().PresetExtras[1].size(), commas.size() - 2);
  EXPECT_EQ(Titles()[2], "Many");
  EXPECT_EQ(std::count(radio().PresetExtras[2].begin(), radio().PresetExtras[2].end(), ','), 9'999);
  EXPECT_EQ(Titles()[3], std::string("Nul\0Name", 8));
  // Not UTF-8: read as Windows-1252.
  EXPECT_EQ(Titles()[4], "Caf\xC3\xA9 \xC3\xBF");

  const std::vector<std::string> paths = Paths(), titles = Titles();
  const std::vector<std::string> pis = radio().PresetPICodes, extras = radio().PresetExtras;
  bool powerOff = true;
  StopRadio(powerOff);
  LoadPresets(CachePath("rcache.ini"));
  EXPECT_EQ(Paths(), paths);
  EXPECT_EQ(Titles(), titles);
  EXPECT_EQ(radio().PresetPICodes, pis);
  EXPECT_EQ(radio().PresetExtras, extras);
}

TEST_F(PresetsTest, ANameWithACommaIsKeptWholeWhereverItEnters) {
  ShowRadio(" 10110 \r\n");
  AddPresetTyped("Rock, Pop");
  EXPECT_EQ(Cache(), " 10110 \r\n10110,Rock  Pop,&H0000\r\n");
  PL().SetValue(0);
  // Renamed on the keyboard opened over the radio screen.
  Run("\"menu;osk.skin\"", RadioScreen());
  ASSERT_EQ(app().screen.CurScreen, "osk.skin");
  RenamePresetTyped("Jazz,Blues\r\nX");
  LoadPresets(CachePath("rcache.ini"));
  EXPECT_THAT(Titles(), ElementsAre("", "Jazz Blues  X"));
  EXPECT_THAT(radio().PresetPICodes, ElementsAre("", "&H0000"));
  EXPECT_THAT(radio().PresetExtras, ElementsAre("", ""));
}

// ---- The current preset and stepping ----

TEST_F(PresetsTest, TheLastPresetOnTheFrequencyIsCurrentAndPresetsStepWithoutWrapping) {
  ShowRadio(" 10110 \r\n8790,A\r\n10110,B\r\n10110,C\r\n");
  SelectCurrentPreset();
  EXPECT_EQ(radio().PresetIndex, 3);
  EXPECT_EQ(PL().Value(), 2);
  Do("presetup");
  EXPECT_EQ(radio().PresetIndex, 3);
  EXPECT_EQ(radio().RadioFreq, 10110);

  // In preset mode "next" wraps from the last preset to the first.
  Do("presetmode");
  ASSERT_TRUE(radio().PresetModeOn);
  Do("next");
  EXPECT_EQ(radio().PresetIndex, 1);
  EXPECT_EQ(radio().RadioFreq, 8790);
  Do("prev");
  EXPECT_EQ(radio().PresetIndex, 1);
  EXPECT_EQ(radio().RadioFreq, 8790);
  Do("presetdown");
  EXPECT_EQ(radio().RadioFreq, 8790);
  Do("presetup");
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_EQ(radio().PresetIndex, 3) << "tuning 10110 chose its last preset";

  // A station lost to another one on its frequency is no preset's.
  radio().AFLost = true;
  SelectCurrentPreset();
  EXPECT_EQ(radio().PresetIndex, 0);
}

TEST_F(PresetsTest, TheModeWordsInvertTheirFlags) {
  ShowRadio(" 10110 \r\n");
  const bool scan = app().startup.ScanOn;
  Do("scan");
  EXPECT_EQ(app().startup.ScanOn, !scan);
  Do("scan");
  EXPECT_EQ(app().startup.ScanOn, scan);
  Do("presetmode");
  EXPECT_TRUE(radio().PresetModeOn);
  Do("presetmode");
  EXPECT_FALSE(radio().PresetModeOn);
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(PresetsTest, MovingARowInMoveModeMovesItsPresetAndTheNextSaveWritesTheOrder) {
  ShowRadio(" 8810 \r\n8810,One,&H0001,9990\r\n9050,Two,&H0002\r\n10110,Three\r\n");
  const std::string before = Cache();
  RadioScreen()->CurrControl = &PL();
  PL().SetValue(1);
  app().command.ListMoveMode = true;
  Do("up");
  EXPECT_THAT(Paths(), ElementsAre("", "9050", "8810", "10110"));
  EXPECT_THAT(radio().PresetPICodes, ElementsAre("", "&H0002", "&H0001", "&H0000"));
  EXPECT_THAT(radio().PresetExtras, ElementsAre("", "", ",9990", ""));
  EXPECT_THAT(Rows(), ElementsAre("1. 90.5 - Two", "2. 88.1 - One", "3. 101.1 - Three"));
  // The tuned station is One, now the second preset.
  EXPECT_EQ(radio().PresetIndex, 2);
  EXPECT_EQ(Cache(), before) << "written at the next save";
  EXPECT_EQ(PL().Value(), 0) << "the selection moved with its row";
  PL().SetValue(1);
  Do("down");
  Do("down");
  EXPECT_THAT(Titles(), ElementsAre("", "Two", "Three", "One"));
  EXPECT_EQ(radio().PresetIndex, 3);
  EXPECT_EQ(PL().Value(), 2);
  bool powerOff = true;
  StopRadio(powerOff);
  EXPECT_EQ(Cache(), " 8810 \r\n9050,Two,&H0002\r\n10110,Three,&H0000\r\n8810,One,&H0001,9990\r\n");
}

// ---- Deleting and the local list ----

TEST_F(PresetsTest, DelPresetRemovesTheSelectedPresetAndSavesUnlessLocal) {
  ShowRadio(kFivePresets);
  PL().SetValue(2);
  Do("delpreset");
  EXPECT_THAT(Titles(), ElementsAre("", "One", "Two", "Four", "Five"));
  EXPECT_THAT(radio().PresetPICodes, SizeIs(5));
  EXPECT_THAT(radio().PresetExtras, SizeIs(5));
  EXPECT_THAT(Rows(), ElementsAre("1. 88.1 - One", "2. 90.5 - Two", "3. 101.1 - Four", "4. 105.5 - Five"));
  EXPECT_EQ(PL().Value(), 2) << "the selection ends where it was";
  EXPECT_EQ(Cache(), " 8810 \r\n8810,One,&H0000\r\n9050,Two,&H0000\r\n10110,Four,&H0000\r\n10550,Five,&H0000\r\n");

  // The last row removes the last preset.
  PL().SetValue(3);
  Do("delpreset");
  EXPECT_THAT(Titles(), ElementsAre("", "One", "Two", "Four"));

  // In local mode the file is not written.
  const std::string saved = Cache();
  radio().LocalMode = true;
  PL().SetValue(0);
  Do("delpreset");
  EXPECT_THAT(Titles(), ElementsAre("", "Two", "Four"));
  EXPECT_EQ(Cache(), saved);
}

TEST_F(PresetsTest, DelPresetWithoutASelectedPresetRemovesNothing) {
  ShowRadio(" 8810 \r\n");
  Do("delpreset");
  EXPECT_THAT(Paths(), ElementsAre(""));
  EXPECT_EQ(Cache(), " 8810 \r\n") << "nothing written";

  // Another source's play list is no preset list.
  ShowRadio(kFivePresets);
  radio().RadioIsActive = false;
  PL().SetValue(1);
  Paths() = {"", "/music/a.mp3", "/music/b.mp3"};
  Titles() = {"", "A", "B"};
  ClearLog();
  Do("delpreset");
  Do("searchpresets");
  EXPECT_THAT(Paths(), ElementsAre("", "/music/a.mp3", "/music/b.mp3"));
  EXPECT_FALSE(app().command.PresetSearch);
  EXPECT_EQ(Cache(), kFivePresets);
  EXPECT_THAT(LogStarting("WARNING! "), ElementsAre(HasSubstr("delpreset"), HasSubstr("searchpresets")));
}

TEST_F(PresetsTest, LocalKeepsATemporaryListThatASearchNeverSaves) {
  ShowRadio(kFivePresets);
  const fs::file_time_type time = CacheTime();
  Do("local");
  EXPECT_TRUE(radio().LocalMode);
  EXPECT_THAT(Paths(), ElementsAre(""));
  EXPECT_THAT(Rows(), IsEmpty());
  Do("searchpresets");
  EXPECT_LE(SecondsUntilSearchEnds(60), 60);
  EXPECT_THAT(Titles(), ElementsAre("", "Preset 1", "Preset 2"));
  EXPECT_EQ(Cache(), kFivePresets);
  EXPECT_EQ(CacheTime(), time);

  radio().RadioFreq = 9999;
  Do("local");
  EXPECT_FALSE(radio().LocalMode);
  EXPECT_EQ(radio().RadioFreq, 8810);
  EXPECT_THAT(Titles(), ElementsAre("", "One", "Two", "Three", "Four", "Five"));
  EXPECT_THAT(Rows(), SizeIs(5));
}

TEST_F(PresetsTest, LoadListGivesTheRadioALocalListAndItsFrequency) {
  ShowRadio(kFivePresets);
  dir.Write("trip.ini", " 9470 \r\n9470,Trip\r\n");
  Do("loadlist;" + (dir / "trip.ini"));
  EXPECT_TRUE(radio().LocalMode);
  EXPECT_EQ(radio().RadioFreq, 9470);
  EXPECT_THAT(Rows(), ElementsAre("1. 94.7 - Trip"));
  EXPECT_EQ(radio().PresetIndex, 1);
  bool powerOff = true;
  StopRadio(powerOff);
  EXPECT_EQ(Cache(), kFivePresets);
}

// ---- The station search ----

TEST_F(PresetsTest, TheSearchStepsOnTheHeartbeatStoresStationsAndEndsAtTheBandsTop) {
  app().shell.scansecs = 7;
  ShowRadio(kFivePresets);
  Do("searchpresets");
  EXPECT_TRUE(app().command.PresetSearch);
  EXPECT_THAT(Paths(), ElementsAre(""));
  EXPECT_EQ(radio().RadioFreq, 8750);
  EXPECT_EQ(app().shell.scansecs, 1);
  EXPECT_EQ(RadioScreen()->TimerUpdate->Tag, "7");
  EXPECT_EQ(radio().ScanCounter, 0);

  EXPECT_LE(SecondsUntilSearchEnds(60), 60);
  // 88.0 lies less than 200 kHz above 87.9; 107.9 is the band's top.
  EXPECT_THAT(Paths(), ElementsAre("", "8790", "8810"));
  EXPECT_THAT(Titles(), ElementsAre("", "Preset 1", "Preset 2"));
  EXPECT_THAT(radio().PresetPICodes, ElementsAre("", "&H0000", "&H0000"));
  EXPECT_THAT(Rows(), ElementsAre("1. 87.9 - Preset 1", "2. 88.1 - Preset 2"));
  EXPECT_EQ(radio().RadioFreq, 8790) << "preset 1 is tuned";
  EXPECT_EQ(radio().PresetIndex, 1);
  EXPECT_EQ(app().shell.scansecs, 7);
  EXPECT_EQ(radio().ScanCounter, -1);
  EXPECT_EQ(Cache(), " 8790 \r\n8790,Preset 1,&H0000\r\n8810,Preset 2,&H0000\r\n");
}

TEST_F(PresetsTest, OffTheRasterAStationIsStoredOnTheNextOddTenth) {
  app().shell.allowallfreqs = false;
  // No station at the top: the tuner's seek ends on 108.0, off the raster
  // and past the band, where a step onto the raster would wrap round.
  dir.Write("radiosim.ini", "8800|80|1\n9960|80|1\n");
  ShowRadio(kFivePresets);
  Do("searchpresets");
  EXPECT_LE(SecondsUntilSearchEnds(60), 60);
  EXPECT_THAT(Paths(), ElementsAre("", "8810", "9970"));
  EXPECT_EQ(radio().RadioFreq, 8810);
}

// A tuner whose seek past the band's top comes round to 87.7 MHz, as some do.
class WrappingTuner : public SimulatedRadioDevice {
 public:
  using SimulatedRadioDevice::SimulatedRadioDevice;
  int64_t Seek(bool up, int32_t threshold) override {
    const int64_t found = SimulatedRadioDevice::Seek(up, threshold);
    return found >= 108'000'000 ? 87'700'000 : found;
  }
};

TEST_F(PresetsTest, ASearchWhoseTunerWrapsRoundEndsWithWhatItFound) {
  // The RDS card's search and the USB radio's seek.
  for (int16_t mode : {2, 7}) {
    SCOPED_TRACE(mode);
    ResetApp();
    SetUp();
    app().shell.radiomode = mode;
    dir.Write("radiosim.ini", "8790|80|1\n9500|80|1\n");
    ShowRadio(kFivePresets);
    auto tuner = std::make_shared<WrappingTuner>(ConfigPath("radiosim.ini"), &platform.Loop());
    tuner->Open();
    radio().Device = tuner;
    Do("searchpresets");
    EXPECT_LE(SecondsUntilSearchEnds(60), 60);
    EXPECT_THAT(Paths(), ElementsAre("", "8790", "9500"));
    EXPECT_EQ(Cache(), " 8790 \r\n8790,Preset 1,&H0000\r\n9500,Preset 2,&H0000\r\n");
    EXPECT_EQ(radio().RadioFreq, 8790);
    EXPECT_EQ(tuner->Frequency(), 87'900'000) << "preset 1 is what plays";
  }
}

// A part of the band is no list: the stored presets and the frequency come
// back, and nothing is written.
TEST_F(PresetsTest, AnotherCommandEndsTheSearchAndGivesTheStoredPresetsBack) {
  dir.Write("radiosim.ini", "8790|80|1\n8810|80|1\n9500|80|1\n10000|80|1\n");
  app().shell.scansecs = 4;
  ShowRadio(kFivePresets);
  const fs::file_time_type time = CacheTime();
  Do("searchpresets");
  for (int s = 0; s < 60 && PresetCount() < 2; ++s) platform.Loop().RunFor(std::chrono::seconds(1));
  ASSERT_EQ(PresetCount(), 2u);
  Run("\"load;menu.skin\"", RadioScreen());
  EXPECT_FALSE(app().command.PresetSearch);
  EXPECT_EQ(radio().RadioFreq, 8810);
  EXPECT_EQ(radio().ScanCounter, -1);
  EXPECT_EQ(app().shell.scansecs, 4);
  EXPECT_THAT(Titles(), ElementsAre("", "One", "Two", "Three", "Four", "Five"));
  EXPECT_EQ(Cache(), kFivePresets);
  EXPECT_EQ(CacheTime(), time);
}

TEST_F(PresetsTest, ASearchOnATunerThatDoesNotMoveEndsAndGivesTheOldListBack) {
  app().shell.radiodevice = "/nonexistent/radio9";
  app().shell.scansecs = 5;
  ShowRadio(kFivePresets);
  const fs::file_time_type time = CacheTime();
  Do("searchpresets");
  ClearLog();
  const int seconds = SecondsUntilSearchEnds(60);
  EXPECT_LE(seconds, 12) << "ten steps, one a second";
  EXPECT_THAT(LogStarting("WARNING! Radio: the station search"), SizeIs(1));
  EXPECT_THAT(Titles(), ElementsAre("", "One", "Two", "Three", "Four", "Five"));
  EXPECT_EQ(radio().RadioFreq, 8810);
  EXPECT_EQ(radio().PresetIndex, 1);
  EXPECT_THAT(Rows(), SizeIs(5));
  EXPECT_EQ(app().shell.scansecs, 5);
  EXPECT_EQ(Cache(), kFivePresets);
  EXPECT_EQ(CacheTime(), time);

  // A command at once finds the search not yet moved from the band's start:
  // it goes on and ends the same. (Leaving the radio screen, which ends it,
  // is not run by this fixture's screen change.)
  Do("searchpresets");
  Run("\"load;menu.skin\"", RadioScreen());
  EXPECT_LE(SecondsUntilSearchEnds(60), 12);
  EXPECT_EQ(Cache(), kFivePresets);
  EXPECT_THAT(Titles(), SizeIs(6));
}

TEST_F(PresetsTest, StoppingTheRadioEndsASearchFirst) {
  ShowRadio(kFivePresets);
  // Nothing found and not moved yet: the old list is what the stop saves.
  Do("searchpresets");
  app().shutdown.Hooks.StopRadio(true);
  EXPECT_FALSE(app().command.PresetSearch);
  EXPECT_EQ(Cache(), kFivePresets);

  // Stations found: the search had not come to the band's end, so the
  // stored list stays.
  ShowRadio("");
  Do("searchpresets");
  for (int s = 0; s < 60 && PresetCount() < 1; ++s) platform.Loop().RunFor(std::chrono::seconds(1));
  ASSERT_EQ(PresetCount(), 1u);
  app().shutdown.Hooks.StopRadio(true);
  EXPECT_FALSE(app().command.PresetSearch);
  EXPECT_EQ(Cache(), kFivePresets);
}

TEST_F(PresetsTest, TheScanModeCountsFromTheIntervalOrStops) {
  app().shell.scansecs = 10;
  radio().PresetIndex = 4;
  EXPECT_TRUE(ToggleTrackScan());
  EXPECT_EQ(radio().ScanCounter, 9);
  EXPECT_EQ(radio().PresetIndex, 0);
  radio().PresetIndex = 2;
  EXPECT_FALSE(ToggleTrackScan());
  EXPECT_EQ(radio().ScanCounter, -1);
  EXPECT_EQ(radio().PresetIndex, 0);
}

// ---- Single stations ----

TEST_F(PresetsTest, FmPresetKeepsAndTunesAStationByName) {
  ShowRadio(" 10150 \r\n");
  RadioTune(10150, false);
  ASSERT_FALSE(fs::exists(dir / "FMPresets"));
  Do("!fmpreset;home");
  EXPECT_EQ(dir.Read("FMPresets/home.fm"), "10150\r\n");
  RadioTune(8790, false);
  Do("fmpreset;home");
  EXPECT_EQ(radio().RadioFreq, 10150);
  Do("fmpreset;missing");
  EXPECT_EQ(radio().RadioFreq, 10150);

  ClearLog();
  for (const char* bad : {"!fmpreset;../x", "!fmpreset;a/b", "!fmpreset;a\\b", "fmpreset;", "!fmpreset;"}) {
    SCOPED_TRACE(bad);
    Do(bad);
  }
  EXPECT_THAT(LogStarting("WARNING! fmpreset: "), SizeIs(5));
  EXPECT_FALSE(fs::exists(dir / "x.fm"));
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(dir / "FMPresets"), {}), SizeIs(1));
  EXPECT_EQ(radio().RadioFreq, 10150);
}

}  // namespace presets
}  // namespace dw::test
