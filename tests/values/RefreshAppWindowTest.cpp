// The refresh keeping an embedded program window over its rectangle of the
// screen, shown; the player window hidden; the voice control told whether
// the player plays; the speed volume stepped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "shell/AppWindows.h"
#include "support/WindowScene.h"
#include "values/ScreenRefreshFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Runs one screen refresh at a time and reads from a trace which services it called, with what
// arguments and in what order. The first tests cover the embedded program window: how its
// rectangle is scaled, when it is placed, when it is merely shown and when it is left alone. The
// registry test swaps the recording services for the real window registry over a fake X back end.
// The last group covers the player window, the voice control and the speed volume, and ends by
// pinning the order of the whole refresh.
class RefreshAppWindowTest : public ScreenRefreshTest {
 protected:
  void SetUp() override {
    ScreenRefreshTest::SetUp();
    // A design of 800 by 600 on an area of 1024 by 768 gives a factor of 1.28 both ways, which the
    // expected rectangles below rest on.
    Size(800, 600, 1024, 768);
    screen().AppName = "Viewer";
    auto& beat = app().screen.Heartbeat;
    // The recorded size has to equal the known screen size, or the refresh leaves the window
    // alone, as the work area test shows.
    beat.ScreenWidth = 1024;
    beat.ScreenHeight = 768;
    beat.KnownScreenSize = {1024, 768};
  }
  // The trace of the window step: what the embedding and showing got.
  std::vector<std::string> WindowTrace() const {
    std::vector<std::string> out;
    // Drops the polling and mixer entries that a refresh adds around the window step; the rest
    // keep their order.
    for (const std::string& t : trace)
      if (t.rfind("Poll", 0) != 0 && t != "ReadMixer") out.push_back(t);
    return out;
  }
};

struct AppWindowPlaceCase {
  const char* name;
  const char* appWindow;
  int32_t posX, posY;
  std::vector<std::string> calls;
};

class AppWindowPlaceTest : public RefreshAppWindowTest, public ::testing::WithParamInterface<AppWindowPlaceCase> {};

TEST_P(AppWindowPlaceTest, TheWindowIsPlacedOverItsScaledRectangleAndShown) {
  screen().AppWindow = GetParam().appWindow;
  screen().PosX = GetParam().posX;
  screen().PosY = GetParam().posY;
  Refresh();
  EXPECT_EQ(WindowTrace(), GetParam().calls);
}

// The four numbers after the first field are scaled by 1.28, so 100,50,400,300 becomes 128 64 512
// 384. PosX and PosY are added after that, unscaled: 128 + 10 = 138 and 64 - 20 = 44. In
// LeadingNumbers the blank inside "1 0x" is skipped too, giving 10 and so 13, and the empty last
// field counts as 0. In HugeOffset 2147483600 + 128 exceeds 32 bits, so nothing is placed. A
// rectangle that can't be used still lets the window be shown.
INSTANTIATE_TEST_SUITE_P(
    Table, AppWindowPlaceTest,
    ::testing::Values(
        AppWindowPlaceCase{"Scaled", "v,100,50,400,300", 0, 0,
                  {"EmbedAppWindow Viewer 128 64 512 384", "ShowAppWindow Viewer show"}},
        AppWindowPlaceCase{"Offset", "v,100,50,400,300", 10, -20,
                  {"EmbedAppWindow Viewer 138 44 512 384", "ShowAppWindow Viewer show"}},
        // Blanks are skipped, reading stops at the first character no number has.
        AppWindowPlaceCase{"LeadingNumbers", "v, 1 0x,25abc,3.5e1,", 0, 0,
                  {"EmbedAppWindow Viewer 13 32 45 0", "ShowAppWindow Viewer show"}},
        // 2.5 and 3.5 exactly: halves go to the even neighbour.
        AppWindowPlaceCase{"HalvesToEven", "v,1.953125,1.953125,2.734375,2.734375", 0, 0,
                  {"EmbedAppWindow Viewer 2 2 4 4", "ShowAppWindow Viewer show"}},
        AppWindowPlaceCase{"FourFieldsPlaceNothing", "v,100,50,400", 0, 0, {"ShowAppWindow Viewer show"}},
        AppWindowPlaceCase{"Garbage", "x,a,,1e99,-5", 0, 0, {"ShowAppWindow Viewer show"}},
        AppWindowPlaceCase{"HugeOffset", "v,100,50,400,300", 2147483600, 0, {"ShowAppWindow Viewer show"}}),
    [](const ::testing::TestParamInfo<AppWindowPlaceCase>& info) { return std::string(info.param.name); });

TEST_F(RefreshAppWindowTest, AWorkAreaOfAnotherSizeThanRecordedPlacesAndShowsNothing) {
  screen().AppWindow = "v,100,50,400,300";
  // Only the recorded width changes; the known size stays 1024 by 768, and the mismatch stops the
  // showing as well as the placing.
  app().screen.Heartbeat.ScreenWidth = 1280;
  Refresh();
  EXPECT_THAT(WindowTrace(), IsEmpty());
}

TEST_F(RefreshAppWindowTest, TheBrowserScreenShowsTheWindowWithoutPlacingIt) {
  screen().Tag = "wbrowser.skin";
  app().screen.CurScreen = "wbrowser.skin";
  screen().AppWindow = "v,100,50,400,300";
  Refresh();
  EXPECT_THAT(WindowTrace(), ElementsAre("ShowAppWindow Viewer show"));
}

TEST_F(RefreshAppWindowTest, NoNameOrNoRectangleMeansNoWindow) {
  // The first refresh has a name without a rectangle, the second a rectangle without a name. The
  // trace is not cleared in between, so one check covers both.
  screen().AppWindow = "";
  Refresh();
  screen().AppName = "";
  screen().AppWindow = "v,1,2,3,4";
  Refresh();
  EXPECT_THAT(WindowTrace(), IsEmpty());
}

TEST_F(RefreshAppWindowTest, AZeroDesignSizePlacesNothing) {
  // With a design size of zero there is no factor to scale by, so the placing is skipped while the
  // showing goes on.
  Size(0, 0, 1024, 768);
  screen().AppWindow = "v,100,50,400,300";
  Refresh();
  EXPECT_THAT(WindowTrace(), ElementsAre("ShowAppWindow Viewer show"));
}

TEST_F(RefreshAppWindowTest, TheMapProgramGetsItsWaveVolumeWrittenAgain) {
  screen().AppName = "ViaMichelin";
  screen().AppWindow = "v,0,0,8,6";
  // The wave line's number is what ApplySourceVolume gets, and it is called before the window is
  // embedded. The rectangle 8 by 6 scales to 10.24 by 7.68 and is rounded to 10 by 8.
  app().mixer.MixerWaveLine = 3;
  Refresh();
  EXPECT_THAT(WindowTrace(), ElementsAre("ApplySourceVolume 3", "EmbedAppWindow ViaMichelin 0 0 10 8",
                                         "ShowAppWindow ViaMichelin show"));
}

TEST_F(RefreshAppWindowTest, TheRouteProgramsWarningIsConfirmedWithEnter) {
  screen().AppName = "Routis";
  screen().AppWindow = "v,0,0,8,6";
  // The caption is read from this window, which must come to the foreground before Enter is sent
  // to it. The embedding follows in the same refresh.
  app().command.ExtAppWnd = 77;
  caption = "Warning";
  Refresh();
  EXPECT_THAT(WindowTrace(), ElementsAre("GetWindowCaption", "SetForeground 77", "SendKeysToApp 77 {ENTER}",
                                         "EmbedAppWindow Routis 0 0 10 8", "ShowAppWindow Routis show"));
  trace.clear();
  // The caption is compared with its case, so this one is not taken for the warning box and gets
  // no key.
  caption = "warning";
  Refresh();
  EXPECT_THAT(WindowTrace(), Not(Contains(StartsWith("SendKeysToApp"))));
}

// With the window registry's own services, the route program's warning box
// is an X window: its whole handle (back end in the top byte) reaches the
// registry, which brings it forward and types Enter into it.
class RefreshRegistryTest : public WindowScene<RefreshAppWindowTest> {};

TEST_F(RefreshRegistryTest, TheWarningBoxOfAnXProgramIsConfirmedThroughTheRegistry) {
  appwindows::InstallAppWindowServices();
  // Both windows belong to the same program and differ in their titles, so the title alone decides
  // which of them gets Enter.
  x->Add(1, "Warning", {"routis"});
  x->Add(2, "Routis map", {"routis"});
  screen().AppName = "Routis";
  screen().AppWindow = "v,0,0,8,6";
  app().command.ExtAppWnd = X(1);
  Refresh();
  EXPECT_THAT(x->calls, testing::IsSupersetOf({"Foreground 1", "Keys 1 {ENTER}"}));
  EXPECT_EQ(x->windows.at(1).typed, "{ENTER}");
  x->calls.clear();
  // Points the refresh at the map window; the calls were cleared first, so a key recorded now
  // could come from this refresh alone.
  app().command.ExtAppWnd = X(2);
  Refresh();
  EXPECT_THAT(x->calls, Not(Contains(StartsWith("Keys"))));
}

// ---- Player window, voice control, speed volume ----

class RefreshPlayerTest : public ScreenRefreshTest {
 protected:
  void SetUp() override {
    ScreenRefreshTest::SetUp();
    player = std::make_shared<HidingPlayer>();
    app().player.Player = player;
    app().values.Refresh.CurTrack = 1;
  }
  // Counts the calls to Hide, since a count tells hiding on each refresh from hiding once when the
  // setting changes.
  struct HidingPlayer : FakePlayer {
    HidingPlayer() : FakePlayer(0) {}
    int hides = 0;
    void Hide() override { ++hides; }
  };
  std::shared_ptr<HidingPlayer> player;
};

TEST_F(RefreshPlayerTest, HideplayerHidesThePlayerOnEveryRefresh) {
  Refresh();
  EXPECT_EQ(player->hides, 0);
  app().shell.hideplayer = true;
  Refresh();
  Refresh();
  EXPECT_EQ(player->hides, 2);
}

TEST_F(RefreshPlayerTest, TheVoiceControlHearsWhetherThePlayerPlays) {
  Refresh();
  EXPECT_THAT(trace, Not(Contains(StartsWith("ifPlaying"))));
  app().shell.usevoicecontrol = true;
  Refresh();
  player->Play();
  Refresh();
  player->Pause();
  Refresh();
  // The voice control is told at each refresh, and a paused player counts as not playing. The
  // refresh made before the setting was switched on left no entry.
  std::vector<std::string> heard;
  for (const std::string& t : trace)
    if (t.rfind("ifPlaying", 0) == 0) heard.push_back(t);
  EXPECT_THAT(heard, ElementsAre("ifPlaying False", "ifPlaying True", "ifPlaying False"));
}

struct RefreshSpeedCase {
  const char* name;
  const char* speedatt;  // nullptr: the variable is missing
  bool muted;
  bool stepped;
};

class RefreshSpeedVolumeTest : public RefreshPlayerTest, public ::testing::WithParamInterface<RefreshSpeedCase> {};

TEST_P(RefreshSpeedVolumeTest, TheSpeedVolumeStepsWhileSwitchedOnAndNotMuted) {
  // For the nullptr case the variable is left unset, which is a different case from an empty or
  // unreadable value.
  if (GetParam().speedatt) app().shell.Variables.Set("speedatt", GetParam().speedatt);
  app().mixer.SpeedMuted = GetParam().muted;
  Refresh();
  // Comparing the count, not mere presence, also catches a volume stepped twice in one refresh.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "UpdateSpeedVolume"), GetParam().stepped ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RefreshSpeedVolumeTest,
                         ::testing::Values(RefreshSpeedCase{"On", "True", false, true}, RefreshSpeedCase{"OnAsOne", "1", false, true},
                                           RefreshSpeedCase{"Off", "False", false, false},
                                           RefreshSpeedCase{"Muted", "True", true, false},
                                           RefreshSpeedCase{"Missing", nullptr, false, false},
                                           RefreshSpeedCase{"Garbage", "abc", false, false}),
                         [](const ::testing::TestParamInfo<RefreshSpeedCase>& info) { return std::string(info.param.name); });

TEST_F(RefreshPlayerTest, TheStepsRunInTheirOrder) {
  // Switches on as many steps as possible for a single refresh. This fixture does not set the 1.28
  // scaling, so the window keeps its 8 by 6.
  screen().AppName = "Viewer";
  screen().AppWindow = "v,0,0,8,6";
  app().shell.usevoicecontrol = true;
  app().shell.Variables.Set("speedatt", "True");
  app().shell.AutoGammaState = 2;
  app().shell.autogammamode = 0;
  app().shell.gpsgammamodeoffset = 0;
  app().shell.gammamode = 4;
  // With night as the current state the dimmer gets the night level, 30, as the trace shows.
  app().values.Refresh.DayNight = "night";
  app().shell.dimmernight = 30;
  app().radio.RadioIsActive = true;
  // The indicator and the label that depends on it each ask for "lit", which is why the state is
  // read twice in the trace.
  screen().AddInd("I,0,0,10,10,\"lit\"");
  Label("byind;lit;=a<<=b");
  Refresh();
  // The whole trace is compared, so a step that is added, dropped or moved fails here and the list
  // has to be changed along with the refresh.
  EXPECT_THAT(trace, ElementsAre("PollGPS", "PollSensors", "PollVoltageSensors", "EmbedAppWindow Viewer 0 0 8 6",
                                 "ShowAppWindow Viewer show", "ifPlaying False", "UpdateSpeedVolume",
                                 "UpdateDayNight 0.000000 0.000000 0", "SetDimmerLevel 30 false", "ReadMixer",
                                 "GetIndicatorState lit", "GetRadioArtPath 0", "GetIndicatorState lit"));
}

}  // namespace
}  // namespace dw::test
