// The FM/AM radio brought up and down: the tuner device, the outside
// programs, the traffic background state, the player's line input and the
// card reset, reached the ways the program reaches them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "playback/source/LineInHandOver.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "support/AnsweringPeer.h"
#include "support/WatchedPlayer.h"
#include "support/WindowScene.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace radiosource {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Starts and stops the radio through StartRadio and StopRadio and checks what that leaves behind:
// the flags in app().radio and app().startup, the calls a simulated tuner recorded, and the state
// of the player, helper program or windows around it. The back end is picked by shell.radiomode,
// which has to be set before the start it is meant for. The tuner object outlives a stop, so its
// call list keeps growing over several starts; tests that start more than once compare the whole
// list, count entries or clear it first.
class RadioSourceTest : public WindowScene<ScreenWordsTest> {
 protected:
  // The program's folder (dw.ini, the debug log, the config and cache
  // files, the helper programs) is the dispatcher fixture's; the window
  // scene's own folder holds only the bus.
  TempDir& dir = ScreenWordsTest::dir;

  // The base fixture goes first, since the settings and files written here build on it. The
  // player's path is set to the same folder, which is why the line input test finds winamp.m3u
  // there.
  void SetUp() override {
    WindowScene<ScreenWordsTest>::SetUp();
    app().shell.radiodevice = "sim";
    dir.Write("radiosim.ini", "8790|80|1|D301|ALPHA\n10110|90|1|D303|CHARLIE\n");
    app().shell.winamppath = dir.Path();
  }
  void TearDown() override {
    // The tuner is destroyed while the base fixture is still up, before its teardown runs.
    app().radio.Device.reset();
    WindowScene<ScreenWordsTest>::TearDown();
  }
  // The simulated tuner's calls; none while no device was made.
  std::vector<std::string> TunerCalls() {
    // The cast gives null both when no device exists and when the device is of another kind, so
    // either case reads as an empty call list.
    auto* sim = dynamic_cast<SimulatedRadioDevice*>(app().radio.Device.get());
    return sim ? sim->Calls() : std::vector<std::string>{};
  }
  void Start(bool taOnly) { StartRadio(taOnly); }
  // StopRadio may change its argument, and the changed value is what comes back: Stop(false)
  // returns true where leaving the radio also switched it off.
  bool Stop(bool powerOff) {
    StopRadio(powerOff);
    return powerOff;
  }
  // The test and the application share the player, so its recorded calls can still be read here
  // after the radio code has used it.
  std::shared_ptr<WatchedPlayer> Player() {
    auto p = std::make_shared<WatchedPlayer>();
    app().player.Player = p;
    return p;
  }
  RadioState& radio() { return app().radio; }
  // What a helper program wrote of its starts to hqct/started, once it
  // reads wanted (or as it stands after 5 s).
  std::string Started(const std::string& wanted) {
    // The helper is a process of its own, so this waits in real time: 100 tries of 50 ms make the
    // 5 s. The last text read is returned even when it differs, so a failed comparison shows what
    // was really written.
    std::string text = dir.Read("hqct/started");
    for (int i = 0; i < 100 && text != wanted; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      text = dir.Read("hqct/started");
    }
    return text;
  }
};

TEST_F(RadioSourceTest, ShowingTheRadioScreenOpensTheTunerOnTheRememberedFrequency) {
  app().shell.radiomode = 2;
  dir.Write("rcache.ini", " 10110 \r\n");
  // The radio screen shows its presets in a play list, as the shipped one
  // does; showing that list starts the radio.
  auto load = Hooks().LoadSkin;
  // The fixture's loader still runs first, and its failure is passed on. Only a skin that loaded
  // gets the list added, with ShowPL set so that the list counts as shown.
  Hooks().LoadSkin = [load](const std::string& folder, const std::string& file, SkinForm& s, bool silent) {
    if (!load(folder, file, s, silent)) return false;
    s.Window().SetBounds(0, 0, 320, 240);
    s.PL = &s.Window().Add<TouchList>("PL", 0);
    s.PL->SetBounds(0, 0, 200, 100);
    s.ShowPL = true;
    return true;
  };
  Run("\"load;radio_player.skin\"");
  ASSERT_EQ(app().screen.CurScreen, "radio_player.skin");
  // Frequencies are kept in units of 10 kHz while the tuner is told hertz: 10110 becomes
  // 101100000. The blanks and line end around the number in rcache.ini do not disturb the reading.
  EXPECT_THAT(TunerCalls(), ElementsAre("Open", "SetFrequency 101100000"));
  EXPECT_TRUE(radio().RadioIsActive);
  EXPECT_TRUE(radio().RadioPowered);
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_TRUE(Heartbeat(app().screen.Screens.back())) << "the heartbeat runs again";

  // Shown again while active, only the list is refreshed.
  std::vector<std::pair<bool, bool>> fills;
  // Replacing the hook after the first start means only the second start's refresh is recorded.
  // The tuner's call count staying at 2 shows that nothing was opened or tuned again.
  radio().Hooks.FillPresetList = [&](bool toEnd, bool keep) { fills.emplace_back(toEnd, keep); };
  Start(false);
  EXPECT_THAT(fills, ElementsAre(std::pair(false, true)));
  EXPECT_EQ(TunerCalls().size(), 2u);
  EXPECT_EQ(radio().RadioFreq, 10110);
}

TEST_F(RadioSourceTest, OnlyTheRdsCardListensForTrafficInTheBackground) {
  for (int16_t mode : {0, 1, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(mode);
    app().shell.radiomode = mode;
    // Set again on each pass, because the start before it cleared the flag and a stale false would
    // prove nothing.
    app().startup.RDSTA = true;
    Start(true);
    EXPECT_FALSE(app().startup.RDSTA);
    EXPECT_FALSE(radio().RadioPowered);
    EXPECT_EQ(radio().Device, nullptr) << "nothing was made or opened";
  }
  app().shell.radiomode = 2;
  app().startup.RDSTA = true;
  Start(true);
  EXPECT_TRUE(app().startup.RDSTA);
  EXPECT_TRUE(radio().RadioPowered);
  EXPECT_TRUE(radio().RadioMuted);
  EXPECT_FALSE(radio().RadioIsActive);
  // With no rcache.ini written, the start falls on 8750, hence 87500000 Hz. The mute comes last,
  // as a background tuner must not be heard.
  EXPECT_THAT(TunerCalls(), ElementsAre("Open", "SetFrequency 87500000", "SetMute 1"));

  // Taken up as the source from the background: no second start, unmuted.
  Start(false);
  EXPECT_TRUE(radio().RadioIsActive);
  EXPECT_FALSE(radio().RadioMuted);
  const std::vector<std::string> calls = TunerCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Open"), 1);
  // Stops the test here on an empty list, because back() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "SetMute 0");
}

// One way of leaving the radio and the state expected afterwards. closed means that the tuner's
// last call was Close, and powerOffAfter is the value StopRadio leaves in an argument that went in
// as false.
struct StopCase {
  const char* label;
  int16_t mode;
  bool active;  // the radio is the source, else a background tuner
  bool powered, muted, rdsta, closed, powerOffAfter;
  int16_t wasRadio;
};

TEST_F(RadioSourceTest, LeavingTheRadioKeepsOnlyTheRdsCardListeningForTraffic) {
  const StopCase cases[] = {
      {"RDS card, active", 2, true, true, true, true, false, false, 1},
      {"RDS card, background", 2, false, true, true, true, false, false, 0},
      {"USB radio", 7, true, false, false, false, true, true, 1},
      {"radio card", 1, true, false, false, false, true, true, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case begins from a fresh application state, so the runtime, the file manager and the
    // settings have to be put in place again before the start.
    ResetApp();
    app().runtime = &platform.Runtime();
    InitFileManager(dir.Path(), dir.Path());
    app().shell.radiodevice = "sim";
    app().shell.radiomode = c.mode;
    app().startup.RDSTA = true;
    Start(!c.active);
    // Entry 0 is an empty placeholder and stations begin at index 1. Leaving the radio drops the
    // station 8790 but keeps the placeholder.
    app().player.PlaylistPaths = {"", "8790"};
    const bool powerOff = Stop(false);
    EXPECT_EQ(radio().RadioPowered, c.powered);
    EXPECT_EQ(radio().RadioMuted, c.muted);
    EXPECT_EQ(app().startup.RDSTA, c.rdsta);
    const std::vector<std::string> calls = TunerCalls();
    EXPECT_EQ(!calls.empty() && calls.back() == "Close", c.closed);
    EXPECT_EQ(powerOff, c.powerOffAfter);
    EXPECT_EQ(app().startup.WasRadio, c.wasRadio);
    EXPECT_FALSE(radio().RadioIsActive);
    EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(""));
  }
}

TEST_F(RadioSourceTest, RadiatorStationsBecomeThePresetsOfAnEmptyList) {
  app().shell.radiomode = 0;
  // The folder and file are written below in another letter case than this path, so the stations
  // are found only if the lookup ignores case.
  app().shell.radiatorpath = dir.Path() + "radiator/";
  dir.Write("Radiator/RADIATOR.INI",
            "[Frequency]\r\n1=101.10\r\n2=87.9\r\n24=105.5\r\n0=99.0\r\n25=x\r\n3=abc\r\n5=99999\r\n"
            "[Station Name]\r\n1=Alpha, the hits\r\n2=Bravo\r\n24=Omega\r\n3=Charlie\r\n0=\r\n25=x\r\n");
  Start(false);
  // Keys 1, 2 and 24 give presets: 101.10 becomes 10110, 87.9 becomes 8790 and 105.5 becomes
  // 10550. Keys 0 and 25 add nothing, and neither do keys 3 and 5, whose frequencies cannot be
  // used.
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("", "10110", "8790", "10550"));
  // The comma in "Alpha, the hits" turns into a blank, which together with the one after it leaves
  // two.
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("", "Alpha  the hits", "Bravo", "Omega"));
  EXPECT_THAT(radio().PresetPICodes, ElementsAre("", "&H0000", "&H0000", "&H0000"));
  EXPECT_THAT(radio().PresetExtras, ElementsAre("", "", "", ""));
  // The array counts from 0 and the file's keys from 1, so key 3 is at index 2. Its name is kept
  // although it has no usable frequency and so makes no preset.
  EXPECT_EQ(radio().RadiatorStations[2].Name, "Charlie");
  EXPECT_EQ(radio().RadiatorStations[2].Frequency, 0) << "\"3=abc\" is no frequency";
  EXPECT_EQ(radio().RadiatorStations[4].Frequency, 0) << "99999 MHz does not fit";
  EXPECT_EQ(radio().RadioWindow, 0u) << "no Radiator window showed";
}

TEST_F(RadioSourceTest, AHelperProgramStartsOnceWithNoShellAndItsWindowIsWaitedForFiveSeconds) {
  app().shell.radiomode = 4;
  // The helper records how it was started; "HQCT\DWHQCT.EXE" finds it
  // without regard to case.
  const std::string helper = dir.Write("hqct/dwhqct.exe", "#!/bin/sh\necho \"$# $1\" >> \"$(dirname \"$0\")/started\"\n");
  ::chmod(helper.c_str(), 0755);
  Bus();
  auto peer = std::make_unique<AnsweringPeer>(WindowScene<ScreenWordsTest>::dir / "bus", "DWHQCT");
  // The peer's window has to be on the bus before the start, or the radio would wait for it; its
  // handle is then the one RadioWindow must hold.
  Pump([&] { return !Bus().Windows().empty(); });
  ASSERT_FALSE(Bus().Windows().empty());
  const platform::WindowHandle window = platform::MakeWindowHandle(platform::WindowKind::Bus, Bus().Windows().back());
  const auto before = platform.Clock().Now();
  Start(false);
  EXPECT_EQ(radio().RadioWindow, window);
  EXPECT_LT(platform.Clock().Now() - before, std::chrono::seconds(1));
  // The script writes its argument count, a blank and its first argument, so a start without
  // arguments leaves "0 " and a line end. It appends, so a second start would show as a second
  // line.
  EXPECT_EQ(Started("0 \n"), "0 \n") << "started once, without arguments";
  // It is tuned first, then told the 200 kHz raster of the band.
  EXPECT_THAT(peer->Texts(), ElementsAre("tune;8750", "step;20"));

  // Without the window the start gives up after five seconds.
  bool off = true;
  StopRadio(off);
  peer.reset();
  // Waits until the bus has dropped the window, as the next start could otherwise still find the
  // old one and return early.
  Pump([&] { return Bus().Windows().empty(); });
  const auto second = platform.Clock().Now();
  Start(false);
  EXPECT_EQ(radio().RadioWindow, 0u);
  EXPECT_GE(platform.Clock().Now() - second, std::chrono::seconds(5));
  EXPECT_LT(platform.Clock().Now() - second, std::chrono::seconds(6));
  EXPECT_EQ(Started("0 \n0 \n"), "0 \n0 \n") << "started again";
}

TEST_F(RadioSourceTest, TheOutsideProgramsWindowIsHidden) {
  // The handle is stored before window 7 is added; the window only has to exist by the time it is
  // hidden.
  radio().RadioWindow = X(7);
  x->Add(7, "WinTV Radio", {"TRadio"});
  HideRadioWindow();
  EXPECT_FALSE(x->Get(7)->visible);
}

TEST_F(RadioSourceTest, TheHDReceiverNarrowsTheBandAndLogsWithItsSwitch) {
  app().shell.radiomode = 8;
  app().shell.hddebug = true;
  Start(false);
  EXPECT_EQ(radio().FMMinFreq, 8790);
  EXPECT_EQ(radio().FMMaxFreq, 10790);
  EXPECT_TRUE(radio().HDRadioActive);
  EXPECT_THAT(Log(), Contains("HD---> startradio: HDRadioActive = True"));
  Stop(true);
  EXPECT_FALSE(radio().HDRadioActive);
  EXPECT_THAT(Log(), Contains("HD---> stopradio: HDRadioActive = false"));

  // A receiver that is open and powered is unmuted, and muted again.
  std::vector<std::string> hd;
  // The first start and stop ran without these hooks. With the receiver reported open and powered,
  // the order matters: it is tuned before it is unmuted, and the stop mutes it again.
  radio().Hooks.HDOpenAndPowered = [] { return true; };
  radio().Hooks.HDPowered = [] { return true; };
  radio().Hooks.HDMuteOff = [&] { hd.push_back("MuteOff"); };
  radio().Hooks.HDMuteOn = [&] { hd.push_back("MuteOn"); };
  radio().Hooks.RadioTune = [&](int32_t f, bool force) { hd.push_back("Tune " + std::to_string(f) + (force ? " force" : "")); };
  Start(false);
  Stop(true);
  EXPECT_THAT(hd, ElementsAre("Tune 8750 force", "MuteOff", "MuteOn"));

  // The earlier starts left "HD--->" lines in the log, so it is emptied before checking that none
  // appear with the switch off.
  ClearLog();
  app().shell.hddebug = false;
  Start(false);
  EXPECT_THAT(LogStarting("HD--->"), IsEmpty());
}

TEST_F(RadioSourceTest, TheLineInputTakesThePlayerAndGivesTheUsersListBackUnchanged) {
  app().shell.radiomode = 2;
  app().shell.uselineinplugin = true;
  auto player = Player();
  player->AddItem(dir.Write("a.mp3", "x"));
  player->AddItem(dir.Write("b.mp3", "x"));
  dir.Write("resume.ini", "1\r\n");
  // Drops the AddItem calls of the setup, so that the list below holds just what the start did.
  player->calls.clear();
  Start(false);
  EXPECT_THAT(player->calls, ElementsAre("SavePlaylist", "StopTrack", "ClearPlaylist",
                                         "AddItem line://title=Radio,srate=44100,bps=16,nch=2", "Play"));
  // Read before the file is overwritten below. The stop must then bring this text back from the
  // separate copy at LineInSavedListPath(), which is gone afterwards.
  const std::string list = dir.Read("winamp.m3u");
  ASSERT_NE(list.find("a.mp3"), std::string::npos);
  // Meanwhile the player writes its list file with the line input in it.
  dir.Write("winamp.m3u", "#EXTM3U\r\nline://title=Radio\r\n");

  player->calls.clear();
  Stop(false);
  EXPECT_EQ(dir.Read("winamp.m3u"), list);
  EXPECT_FALSE(std::filesystem::exists(LineInSavedListPath()));
  EXPECT_THAT(player->calls, ElementsAre("StopTrack", "ClearPlaylist", "AddItem " + dir.Path() + "winamp.m3u",
                                         "SetPlaylistPos 1"));
  // The one AddItem of the list file brings both tracks back, so the length is 2 again and the
  // line input is no longer among them.
  EXPECT_EQ(player->GetPlaylistLength(), 2);
}

TEST_F(RadioSourceTest, TheCardResetClosesThePlayerAroundTheDeviceResetOnlyWhenAskedFor) {
  auto player = Player();
  bool hide = false;
  // The player has to be running, or there would be nothing to close around the reset.
  player->start(hide);
  std::vector<std::string> order;
  player->seen = [&](const std::string& call) { order.push_back(call); };
  app().shell.radiomode = 2;
  Start(false);
  EXPECT_THAT(TunerCalls(), Not(Contains("Reset")));

  // Back end 1 without "resetradio": no reset either.
  Stop(true);
  app().shell.radiomode = 1;
  Start(false);
  EXPECT_THAT(TunerCalls(), Not(Contains("Reset")));
  EXPECT_THAT(TunerCalls(), Contains("SetFrequency 87500000"));
  EXPECT_THAT(order, IsEmpty()) << "the player was left alone";

  Stop(true);
  app().shell.radiomode = 7;
  app().shell.resetradio = "USB\\VID_04B4";
  auto* sim = dynamic_cast<SimulatedRadioDevice*>(radio().Device.get());
  ASSERT_NE(sim, nullptr);
  // Empties the count used below; the same tuner object is still in use from the earlier starts.
  sim->ClearCalls();
  // Each player call is noted with the number of tuner calls made by then. "Shutdown 0" therefore
  // comes before the Reset, and "start 1" after the Reset but before the Open.
  player->seen = [&](const std::string& call) { order.push_back(call + " " + std::to_string(sim->Calls().size())); };
  Start(false);
  EXPECT_THAT(order, ElementsAre("Shutdown 0", "start 1"));
  EXPECT_THAT(sim->Calls(), ElementsAre("Reset", "Open"));
  EXPECT_THAT(LogStarting("Player DID NOT"), IsEmpty());

  // A player that does not close is told; the reset runs anyway.
  Stop(true);
  sim->ClearCalls();
  // The player now stays up when told to shut down, which leads to the log line instead of holding
  // up the reset.
  player->keepsRunning = true;
  Start(false);
  EXPECT_THAT(LogStarting("Player DID NOT"), ElementsAre("Player DID NOT close for Radio Card Reset!"));
  EXPECT_THAT(sim->Calls(), ElementsAre("Reset", "Open"));
}

TEST_F(RadioSourceTest, RadioResetStartsAnActiveRadioAgain) {
  app().shell.radiomode = 7;
  Run("\"radioreset\"");
  EXPECT_EQ(radio().Device, nullptr) << "not active: nothing";
  Start(false);
  Run("\"radioreset\"");
  // The first Open is the plain start; the reset adds the Close and the second Open. The command
  // sent before the start left no trace, as no device existed then.
  EXPECT_THAT(TunerCalls(), ElementsAre("Open", "Close", "Open"));
  EXPECT_TRUE(radio().RadioIsActive);
}

TEST_F(RadioSourceTest, ADeviceThatIsNotThereMakesEveryCallHarmless) {
  app().shell.radiodevice = "/nonexistent";
  for (int16_t mode : {1, 2, 7}) {
    SCOPED_TRACE(mode);
    app().shell.radiomode = mode;
    Start(false);
    // The flags follow the request and not the hardware: the radio counts as powered and active
    // although no tuner could be opened.
    EXPECT_TRUE(radio().RadioPowered);
    EXPECT_TRUE(radio().RadioIsActive);
    Run("\"radioreset\"");
    radio().Hooks.RadioToggleMute();
    EXPECT_TRUE(radio().RadioMuted) << "the flag inverts";
    // The second toggle puts the mute flag back before the stop.
    radio().Hooks.RadioToggleMute();
    Stop(true);
    EXPECT_FALSE(radio().RadioPowered);
  }
  // Three back ends, each started and reset, still log the missing device a single time.
  EXPECT_EQ(LogStarting("Radio: no radio tuner device at /nonexistent").size(), 1u);
}

}  // namespace radiosource
}  // namespace dw::test
