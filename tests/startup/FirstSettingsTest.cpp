// The dw.ini scripts/run writes on a first run, read by the settings reader
// as the program reads it: the shipped skin, tags read and shown, the
// common kinds of music played, the offline weather sample and day and
// night on the dimmer, while the program's own defaults stay.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "playback/playlist/PlayerList.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/SettingsReader.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace dw::test {
namespace first_settings {
namespace {

class FirstSettingsTest : public AppTest {
 protected:
  // Runs scripts/first-settings for a home folder of its own; its output
  // becomes the program folder's dw.ini. false when the script failed.
  bool WriteFirstSettings(bool withMusicFolder, bool withVideoFolder = false) {
    if (withMusicFolder) dir.Write("home/Music/song.mp3", "x");
    if (withVideoFolder) dir.Write("home/Videos/film.mp4", "x");
    dir.Write("prog/dw.ini", "");
    const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", DW_SOURCE_DIR},
                            {"HOME=" + dir / "home", "PATH=/usr/bin:/bin"}, dir / "prog/dw.ini");
    return pid > 0 && WaitExit(pid, std::chrono::seconds(20)) == 0;
  }
  // The start-up's order: folders, their variables, defaults, collection
  // defaults, then dw.ini.
  void LoadLikeTheProgram() {
    InitFileManager(dir / "prog/", dir / "docs");
    SetFolderVariables();
    ApplyFolderDefaults();
    AddCollectionDefaults();
    LoadSettings();
  }

  TempDir dir;
};

TEST_F(FirstSettingsTest, ANewcomersMusicShowsItsTagsInEveryCommonFormat) {
  const ShellState defaults;
  ASSERT_TRUE(WriteFirstSettings(true));
  LoadLikeTheProgram();
  const ShellState& s = app().shell;
  EXPECT_EQ(s.skinpath, std::string(DW_SOURCE_DIR) + "/skins/default/");
  EXPECT_EQ(s.musicpath, dir / "home/Music/");
  EXPECT_EQ(s.useid3, 3);
  EXPECT_TRUE(s.showid3playlist);
  for (const char* song : {"a.flac", "b.opus", "c.M4A", "d.mp3", "e.wav", "f.ogg", "g.wma"})
    EXPECT_TRUE(PlayerList::IsAudioFileName(song, s.audiofiles)) << song << " in " << s.audiofiles;
  // Every kind the program plays by default is still in the list.
  for (std::string_view kind : text::SplitAt(defaults.audiofiles, ','))
    EXPECT_NE(("," + s.audiofiles + ",").find("," + std::string(kind) + ","), std::string::npos) << kind;
  // The program's own defaults are not the first file's.
  EXPECT_EQ(defaults.useid3, 0);
  EXPECT_FALSE(defaults.showid3playlist);
  EXPECT_FALSE(PlayerList::IsAudioFileName("a.flac", defaults.audiofiles));
  // The weather comes from the sample the skin ships, and its place list is there.
  EXPECT_EQ(s.weatherbase, "file://" + std::string(DW_SOURCE_DIR) + "/skins/default/weather-sample");
  EXPECT_TRUE(std::filesystem::exists(s.weatherbase.substr(7) + "/search/search"));
  EXPECT_TRUE(defaults.weatherbase.empty());
  // The Day / Night button dims the screen instead of starting an outside
  // gamma program that is not there.
  EXPECT_EQ(s.gammamode, 4);
  EXPECT_EQ(defaults.gammamode, 1);
}

// The navigation demo names its files relative to the config folder, into
// which scripts/run copies the project's data/: each one is there.
TEST_F(FirstSettingsTest, TheNavigationDemoNamesFilesOfTheProjectsDataFolder) {
  ASSERT_TRUE(WriteFirstSettings(false));
  LoadLikeTheProgram();
  const ShellState& s = app().shell;
  EXPECT_EQ(s.mapcontrol, "simulated");
  EXPECT_EQ(s.mappointmap, 2);
  const std::string data = std::string(DW_SOURCE_DIR) + "/";
  for (const char* key : {"comdevice1", "comdevice2", "comdevice3", "mapsimdata", "mapmonkeysim", "hwmonroot"}) {
    SCOPED_TRACE(key);
    std::string path = s.Variables.Get(key).value_or("");
    if (path.rfind("sim:", 0) == 0) path = path.substr(4);
    ASSERT_EQ(path.rfind("data/", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::exists(data + path)) << path;
  }
}

// The demo's files go beside dw.ini with the demo town's ZIP table; a table
// of the user's own, in any case of its name, is kept.
TEST_F(FirstSettingsTest, TheDemoDataAndTheZipTableGoBesideTheSettings) {
  auto copyData = [&] {
    const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", "--data-for",
                             dir / "prog/dw.ini", DW_SOURCE_DIR},
                            {"HOME=" + dir / "home", "PATH=/usr/bin:/bin"});
    return pid > 0 && WaitExit(pid, std::chrono::seconds(60)) == 0;
  };
  dir.Write("prog/dw.ini", "");
  ASSERT_TRUE(copyData());
  EXPECT_TRUE(std::filesystem::exists(dir / "prog/data/tracks/demo.nmea"));
  EXPECT_EQ(dir.Read("prog/zips.dat"), dir.Read(std::string(DW_SOURCE_DIR) + "/data/zips/zips.dat"));

  std::filesystem::remove(dir / "prog/zips.dat");
  dir.Write("prog/ZIPS.DAT", "mine\r\n");
  ASSERT_TRUE(copyData());
  EXPECT_FALSE(std::filesystem::exists(dir / "prog/zips.dat"));
  EXPECT_EQ(dir.Read("prog/ZIPS.DAT"), "mine\r\n");
}

TEST_F(FirstSettingsTest, WithoutAMusicFolderTheMusicPathIsLeftOut) {
  ASSERT_TRUE(WriteFirstSettings(false));
  EXPECT_EQ(dir.Read("prog/dw.ini").find("musicpath="), std::string::npos) << dir.Read("prog/dw.ini");
  // Every line ends in CR LF, as the settings files the program writes.
  const std::string ini = dir.Read("prog/dw.ini");
  for (size_t at = ini.find('\n'); at != std::string::npos; at = ini.find('\n', at + 1))
    EXPECT_EQ(ini[at - 1], '\r') << ini;
}

// A single tap tunes a satellite channel, as on the FM screen; the
// program's own defaults ask for two.
TEST_F(FirstSettingsTest, ASingleTapTunesASatelliteChannel) {
  const ShellState defaults;
  EXPECT_FALSE(defaults.singleclickxm);
  EXPECT_FALSE(defaults.singleclicksr);
  ASSERT_TRUE(WriteFirstSettings(false));
  LoadLikeTheProgram();
  EXPECT_TRUE(app().shell.singleclickxm);
  EXPECT_TRUE(app().shell.singleclicksr);
}

// Films play in the program's own video screen, from the user's video
// folder when there is one; without one the video path stays unset.
TEST_F(FirstSettingsTest, FilmsPlayBuiltInFromTheVideoFolderWhenThereIsOne) {
  const ShellState defaults;
  EXPECT_FALSE(defaults.builtinvideo);
  ASSERT_TRUE(WriteFirstSettings(false, false));
  EXPECT_NE(dir.Read("prog/dw.ini").find("builtinvideo=true\r\n"), std::string::npos) << dir.Read("prog/dw.ini");
  EXPECT_EQ(dir.Read("prog/dw.ini").find("videopath="), std::string::npos) << dir.Read("prog/dw.ini");

  ASSERT_TRUE(WriteFirstSettings(false, true));
  LoadLikeTheProgram();
  EXPECT_TRUE(app().shell.builtinvideo);
  EXPECT_EQ(app().shell.videopath, dir / "home/Videos/");
  // A film keeps its own shape; the program's own default still stretches it.
  EXPECT_TRUE(app().shell.nozoom);
  EXPECT_FALSE(defaults.nozoom);
  // Common films play; every kind the program plays by default still does.
  const ShellState& s = app().shell;
  for (std::string_view kind : {".MP4", ".MKV", ".WEBM"})
    EXPECT_NE(("," + s.videofiles + ",").find("," + std::string(kind) + ","), std::string::npos) << kind;
  for (std::string_view kind : text::SplitAt(defaults.videofiles, ','))
    EXPECT_NE(("," + s.videofiles + ",").find("," + std::string(kind) + ","), std::string::npos) << kind;
}

TEST_F(FirstSettingsTest, TheLoadedScreensAreBounded) {
  const ShellState defaults;
  ASSERT_TRUE(WriteFirstSettings(false));
  LoadLikeTheProgram();
  // A bound (the program's default keeps every screen ever shown), and one
  // the shipped skin's screens stay quick under: the menu and a few more.
  EXPECT_EQ(defaults.screenlimit, 0);
  EXPECT_GE(app().shell.screenlimit, 5);
  EXPECT_LE(app().shell.screenlimit, 12);
}

// A newcomer's first run: one spelling per title, the music back after a
// film, and an exit that asks first; the program's own defaults stay.
TEST_F(FirstSettingsTest, NamesStayAsWrittenMusicResumesAndTheExitAsksFirst) {
  const ShellState defaults;
  EXPECT_FALSE(defaults.noformat);
  EXPECT_EQ(defaults.resumemusic, 0);
  ASSERT_TRUE(WriteFirstSettings(false));
  LoadLikeTheProgram();
  EXPECT_TRUE(app().shell.noformat);
  EXPECT_EQ(app().shell.resumemusic, 2);
  EXPECT_EQ(app().shell.exitmode, "4");
  // The exit screen that exit mode 4 shows ships with the skin.
  EXPECT_TRUE(std::filesystem::exists(std::string(DW_SOURCE_DIR) + "/skins/default/exit_menu.skin"));
}

// Runs "first-settings --radio-for" on the program folder's dw.ini, with
// devDir standing for /dev; its standard output, or "failed".
std::string AddRadioLines(TempDir& dir, const std::string& devDir) {
  const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", "--radio-for",
                           dir / "prog/dw.ini"},
                          {"HOME=" + dir / "home", "PATH=/usr/bin:/bin", "DW_DEV_DIR=" + devDir}, dir / "said.txt");
  return pid > 0 && WaitExit(pid, std::chrono::seconds(20)) == 0 ? dir.Read("said.txt") : "failed";
}

TEST_F(FirstSettingsTest, TheRadioGetsTheTunerDeviceOrTheSimulatedOneWhenThereIsNone) {
  struct Case {
    const char* name;
    const char* iniBefore;
    bool tunerNode;        // a /dev/radio0 stands in the device folder
    const char* device;    // radiodevice read afterwards
    int16_t mode;          // radiomode read afterwards
    bool added;
  };
  const Case cases[] = {
      {"no tuner: the simulated one", "skinpath=/s/\r\n", false, "sim", 2, true},
      {"a tuner: the first of the system", "skinpath=/s/\r\n", true, "", 2, true},
      {"a last line without its end", "skinpath=/s/", false, "sim", 2, true},
      {"the user's own radio mode stays", "radiomode=7\r\n", false, "", 7, false},
      {"the user's own device stays", "RadioDevice=/dev/radio3\r\n", false, "/dev/radio3", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetApp();
    TempDir dir;
    dir.Write("prog/dw.ini", c.iniBefore);
    dir.Write("dev/video0", "");
    if (c.tunerNode) dir.Write("dev/radio0", "");
    const std::string said = AddRadioLines(dir, dir / "dev");
    EXPECT_EQ(said.find("radiomode=2 added") != std::string::npos, c.added) << said;
    EXPECT_EQ(said.find("radiodevice=sim") != std::string::npos, c.added && !c.tunerNode) << said;
    // A second run finds the lines and adds nothing.
    EXPECT_EQ(AddRadioLines(dir, dir / "dev"), "");
    InitFileManager(dir / "prog/", dir / "docs");
    SetFolderVariables();
    ApplyFolderDefaults();
    AddCollectionDefaults();
    LoadSettings();
    EXPECT_EQ(app().shell.radiodevice, c.device);
    EXPECT_EQ(app().shell.radiomode, c.mode);
    const std::string ini = dir.Read("prog/dw.ini");
    EXPECT_EQ(ini.rfind(c.iniBefore, 0), 0u) << "the old lines stay first: " << ini;
    for (size_t at = ini.find('\n'); at != std::string::npos; at = ini.find('\n', at + 1))
      EXPECT_EQ(ini[at - 1], '\r') << ini;
  }
}

// Runs "first-settings --phone-for" on the program folder's dw.ini with
// phone as the simulated phone's path; its standard output, or "failed".
std::string AddPhoneLine(TempDir& dir, const std::string& phone) {
  const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", "--phone-for",
                           dir / "prog/dw.ini", phone},
                          {"HOME=" + dir / "home", "PATH=/usr/bin:/bin"}, dir / "said.txt");
  return pid > 0 && WaitExit(pid, std::chrono::seconds(20)) == 0 ? dir.Read("said.txt") : "failed";
}

TEST_F(FirstSettingsTest, ThePhoneScreensGetTheSimulatedPhoneUnlessAPhoneProgramIsNamed) {
  struct Case {
    const char* name;
    const char* iniBefore;
    const char* phocopath;  // read afterwards; "*" the simulated phone
    bool added;
  };
  const Case cases[] = {
      {"none named: the simulated phone", "skinpath=/s/\r\n", "*", true},
      {"a last line without its end", "skinpath=/s/", "*", true},
      {"the user's own phone program stays", "PhocoPath=/opt/phone/phone.exe\r\n", "/opt/phone/phone.exe", false},
      {"no phone link on purpose stays", "phocopath=\r\n", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetApp();
    TempDir dir;
    dir.Write("prog/dw.ini", c.iniBefore);
    const std::string phone = dir / "build/dwphone";
    const std::string said = AddPhoneLine(dir, phone);
    EXPECT_EQ(said.find("phocopath=" + phone + " added") != std::string::npos, c.added) << said;
    EXPECT_EQ(AddPhoneLine(dir, phone), "") << "a second run adds nothing";
    InitFileManager(dir / "prog/", dir / "docs");
    SetFolderVariables();
    ApplyFolderDefaults();
    AddCollectionDefaults();
    LoadSettings();
    EXPECT_EQ(app().shell.phocopath, std::string(c.phocopath) == "*" ? phone : c.phocopath);
    const std::string ini = dir.Read("prog/dw.ini");
    EXPECT_EQ(ini.rfind(c.iniBefore, 0), 0u) << "the old lines stay first: " << ini;
    EXPECT_EQ(ini.find("# phocopath: the simulated phone") != std::string::npos, c.added) << ini;
    for (size_t at = ini.find('\n'); at != std::string::npos; at = ini.find('\n', at + 1))
      EXPECT_EQ(ini[at - 1], '\r') << ini;
  }
}

}  // namespace
}  // namespace first_settings
}  // namespace dw::test
