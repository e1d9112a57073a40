// The screen heartbeat on the fake clock, one tick per 100 ms: held buttons,
// the refresh gate, the queue and titles, timer seconds, the radio, the
// visualisation and navigation couplings, and which screens beat at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "screen/HeartbeatFixture.h"
#include "startup/StartupFiles.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Press = HeartbeatTestAccess;

// ---- Held buttons ----

struct RepeatCase {
  std::string pressed;       // the press command as a touch-down stores it
  std::vector<int> ticks;    // ticks (from 1) that run it with the repeat flag
  bool endsPress;            // the heartbeat ends the press itself
};

// Each case starts from a cleared log and a fresh press. The tick numbers are found by comparing
// the count of flagged runs before and after each single tick: "PRESET;2" goes from 0 to 1 on tick
// 3 and stays at 1, so ran is {3}.
TEST_F(HeartbeatTest, HeldCommandsRepeatFromTheThirdTickOrRunOnceOrNotAtAll) {
  // Starts at 3 because the first two ticks of a press run nothing, and ends at 12 because the
  // loop below stops there. A longer loop needs a longer list.
  const std::vector<int> every{3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const RepeatCase cases[] = {
      {"\"VOL+\"", every, false},
      {"\"UP\"", every, false},         // inside "PGUP, "
      {"\"DOWN\"", every, false},       // inside "PGDOWN, "
      {"\"NEXT\"", every, false},       // inside "AUDIONEXT, "
      {"\"ctrlright\"", every, false},  // a focus label's word, lower case
      {"\"VOLUME;UP\"", every, false},  // begins with "vol"
      {"\"PLAY\"", {}, false},
      {"\"MENU;AUDIO.SKIN\"", {}, false},
      {"\"PRESET;2\"", {3}, true},
      {"\"SELECT+\"", {3}, true},
      {"\"FMPRESET;1\"", {3}, true},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.pressed);
    ClearLog();
    // Press sets both tick counters to zero, so the count starts at tick 1 however far the case
    // before it got.
    Press::Press(Menu(), c.pressed);
    std::vector<int> ran;
    for (int tick = 1; tick <= 12; ++tick) {
      const int before = ExecCount(c.pressed, true);
      Ticks(1);
      if (ExecCount(c.pressed, true) > before) ran.push_back(tick);
    }
    EXPECT_EQ(ran, c.ticks);
    // A held command may only run with the repeat flag set; a run without it would be counted
    // here.
    EXPECT_EQ(ExecCount(c.pressed, false), 0);
    // Has to come before the Release below, which empties the pressed command itself and would
    // hide whether the heartbeat had ended the press.
    EXPECT_EQ(Press::PressedCommand(Menu()).empty(), c.endsPress);
    Press::Release(Menu());
  }
}

// The press carries no hold command, so the tenth tick, on which a hold would fire, passes without
// a run, as do the ten ticks after it.
TEST_F(HeartbeatTest, AHeldPlayStaysUnrunForTwoSeconds) {
  Press::Press(Menu(), "\"PLAY\"");
  Seconds(2);
  EXPECT_THAT(Execs(), IsEmpty());
  EXPECT_EQ(Press::PressedCommand(Menu()), "\"PLAY\"");
}

// Four held ticks give two runs, on ticks 3 and 4. The five ticks after the release must leave the
// count at 2.
TEST_F(HeartbeatTest, AReleaseStopsTheRepeats) {
  Press::Press(Menu(), "\"VOL-\"");
  Ticks(4);
  Press::Release(Menu());
  Ticks(5);
  EXPECT_EQ(ExecCount("\"VOL-\"", true), 2);
}

// The stored hold text is wrapped in @ signs; what runs is the text between them, after
// ONBTNHOLD|| and inside quotes. Firing also clears the pressed command, so twenty more ticks,
// enough for two further holds, add nothing. The last check shows that the short-press command
// "PLAY" did not run either.
TEST_F(HeartbeatTest, AHoldFiresOnTheTenthTickAndEndsThePress) {
  Press::Press(Menu(), "\"PLAY\"", "@MENU;X.SKIN@");
  Ticks(9);
  EXPECT_EQ(ExecCount("\"ONBTNHOLD||MENU;X.SKIN\"", false), 0);
  Ticks(1);
  EXPECT_EQ(ExecCount("\"ONBTNHOLD||MENU;X.SKIN\"", false), 1);
  EXPECT_EQ(Press::PressedCommand(Menu()), "");
  Ticks(20);
  EXPECT_EQ(ExecCount("\"ONBTNHOLD||MENU;X.SKIN\"", false), 1);
  EXPECT_THAT(Execs(), ElementsAre("\"ONBTNHOLD||MENU;X.SKIN\", False"));
}

// Release empties the hold command one tick before it is due, so neither the hold nor "PLAY"
// reaches Exec from the heartbeat.
TEST_F(HeartbeatTest, AHoldReleasedAfterTheNinthTickNeverFires) {
  Press::Press(Menu(), "\"PLAY\"", "@MENU;X.SKIN@");
  Ticks(9);
  Press::Release(Menu());
  Ticks(20);
  EXPECT_THAT(Execs(), IsEmpty());
}

// ---- The refresh gate ----

struct RefreshCase {
  const char* name;   // the case's name in the test list
  const char* value;  // nullptr: no entry
  std::vector<int> ticks;
};

// Test lists show a case by its name, not by its bytes (which change from run
// to run).
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

// Turns refreshes into tick numbers, so that a test can compare a whole refresh pattern with one
// list.
class RefreshGate : public HeartbeatTest {
 protected:
  // The ticks, from 1, on which the menu was refreshed.
  std::vector<int> RefreshTicks(int ticks) {
    std::vector<int> out;
    int tick = 0;
    // The hook holds references to the local out and tick. It reads tick while the loop below is
    // inside Ticks(1), so it records the number of the tick that is running.
    app().screen.Hooks.UpdateScreen = [&](SkinForm& s) {
      EXPECT_EQ(&s, &Menu());
      out.push_back(tick);
    };
    // Counts with the outer tick, not a new loop variable, because that is the one the hook reads.
    for (tick = 1; tick <= ticks; ++tick) Ticks(1);
    // Must be taken off before returning: the hook refers to locals that end with this function,
    // and a later tick would call it with dangling references.
    app().screen.Hooks.UpdateScreen = nullptr;
    return out;
  }
};

class RefreshPeriod : public RefreshGate, public ::testing::WithParamInterface<RefreshCase> {};

// The first tick always refreshes, and the period counts from there: 3 gives 1, 4, 7 and so on.
// Values outside 1 to 10 fall back to ten ticks and are not clamped or used as they are, so "0"
// does not refresh on each tick and "11" gives 1, 11, 21 rather than 1, 12, 23.
TEST_P(RefreshPeriod, ScreenrefreshGivesThePeriodInTenthsElseOneSecond) {
  // A null value removes the variable, which is a different case from a variable that is present
  // but holds no number.
  if (GetParam().value)
    app().shell.Variables.Set("screenrefresh", GetParam().value);
  else
    app().shell.Variables.Remove("screenrefresh");
  EXPECT_EQ(RefreshTicks(25), GetParam().ticks);
}

// The lambda at the end turns each case's name into the test's suffix. GoogleTest needs these to
// be unique and made of letters, digits or underscores, hence "NoNumber" and not "abc?" or a
// blank.
INSTANTIATE_TEST_SUITE_P(
    Values, RefreshPeriod,
    ::testing::Values(RefreshCase{"Zero", "0", {1, 11, 21}}, RefreshCase{"Eleven", "11", {1, 11, 21}},
                      RefreshCase{"NoNumber", "abc", {1, 11, 21}}, RefreshCase{"Missing", nullptr, {1, 11, 21}},
                      RefreshCase{"Ten", "10", {1, 11, 21}},
                      RefreshCase{"Three", "3", {1, 4, 7, 10, 13, 16, 19, 22, 25}},
                      RefreshCase{"One", "1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                               21, 22, 23, 24, 25}}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

// The clock starts half a second before midnight, so the day changes around the fifth tick,
// between the refreshes on 4 and 7. A period worked out from the time of day alone would jump
// there; the expected list keeps its step of 3.
TEST_F(RefreshGate, MidnightDoesNotBendThePeriod) {
  app().shell.Variables.Set("screenrefresh", "3");
  platform.Clock().SetLocal({2024, 3, 15, 23, 59, 59, 500});
  EXPECT_EQ(RefreshTicks(13), (std::vector<int>{1, 4, 7, 10, 13}));
}

// ---- Queue, titles and timer seconds ----

TEST_F(HeartbeatTest, AQueuedCommandRunsOnTheNextTick) {
  Words({"hello"});
  cs().CommandQueue.Add("\"hello\"");
  Ticks(1);
  EXPECT_THAT(seen, ElementsAre("hello"));
  EXPECT_TRUE(cs().CommandQueue.Empty());
  // Execs() cuts the prefix off the log line and leaves the command and its flag. With an empty
  // command only the flag part remains.
  EXPECT_EQ(Execs().front(), ", False");  // the empty command drains the queue
}

TEST_F(HeartbeatTest, TheStartUpsSkinStartRunsOnTheMainMenusFirstTick) {
  cs().CommandQueue.Add("\"ONSKINSTART\"");
  Ticks(1);
  // The single wildcard asks for exactly one such log line, whatever follows the command. Queue
  // runs are logged under "Que Exec: ", so Execs() does not list them.
  EXPECT_THAT(LogStarting("Que Exec: True, menu.skin, \"ONSKINSTART\""), ElementsAre(::testing::_));
  EXPECT_TRUE(cs().CommandQueue.Empty());
}

class TitleTest : public HeartbeatTest {
 protected:
  // The hook reads the title member when it is called, so a test changes the track by assigning to
  // title. Other labels come back empty.
  void SetUp() override {
    HeartbeatTest::SetUp();
    Hooks().LabelText = [this](const std::string& code, const std::string& format) {
      EXPECT_EQ(format, "");
      return code == "TRACKNAME" ? title : std::string();
    };
  }
  // One tick while another Exec is busy, so the queue stays as the tick left it.
  void BusyTick() {
    cs().Busy = true;
    // Called directly and not through the clock, so Busy covers exactly one tick and no other
    // timer runs meanwhile.
    Menu().TimerUpdate_Timer();
    cs().Busy = false;
  }
  // Copies the entries by index and leaves the queue as it is, so it can be read between ticks.
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }
  std::string title;
};

// The empty title of the first tick is not a new one. "a" is queued behind the waiting command
// once; the third tick sees the same title and adds nothing.
TEST_F(TitleTest, ANewTitleQueuesOneSongStartAtTheBack) {
  BusyTick();
  EXPECT_THAT(Queue(), IsEmpty());
  cs().CommandQueue.Add("\"waiting\"");
  title = "a";
  BusyTick();
  EXPECT_THAT(Queue(), ElementsAre("\"waiting\"", "\"ONSONGSTART\""));
  BusyTick();
  EXPECT_THAT(Queue(), ElementsAre("\"waiting\"", "\"ONSONGSTART\""));
  EXPECT_EQ(app().screen.Heartbeat.LastTrackName, "a");
}

// Because "a" is noted while the search runs, it is no longer new when the search ends and its
// song start is never made up for. Only the change to "b" queues one.
TEST_F(TitleTest, DuringAPresetSearchTheTitleIsNotedButNothingIsQueued) {
  cs().PresetSearch = true;
  title = "a";
  BusyTick();
  EXPECT_EQ(app().screen.Heartbeat.LastTrackName, "a");
  EXPECT_THAT(Queue(), IsEmpty());
  cs().PresetSearch = false;
  BusyTick();
  EXPECT_THAT(Queue(), IsEmpty());
  title = "b";
  BusyTick();
  EXPECT_THAT(Queue(), ElementsAre("\"ONSONGSTART\""));
}

TEST_F(HeartbeatTest, TheTimerLineSendsTimerEveryPeriodAndZeroNever) {
  Menu().TIMESet = 5;
  // With a step on the first tick and one each ten ticks after it, 160 ticks hold sixteen steps:
  // three full periods of five and one step over.
  Seconds(16);  // the first second's step comes on the first tick
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 3);
  EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty());

  ClearLog();
  Menu().TIMESet = 0;
  Seconds(30);
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 0);
}

// Three second steps hold one period of two, so each command runs once; a second TIMER would need
// a fourth step.
TEST_F(HeartbeatTest, TimerAndIdleEndWithoutTheInvalidCommandReport) {
  Menu().TIMESet = 2;
  Menu().IDLESet = 2;
  Seconds(3);
  EXPECT_EQ(ExecCount("\"TIMER\"", false), 1);
  EXPECT_EQ(ExecCount("\"IDLE\"", false), 1);
  EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty());
}

// ---- Which screens beat ----

class OtherScreens : public HeartbeatTest {
 protected:
  // The services and hooks write their names into one shared trace, so tests can check the order
  // of calls across them as well as their number. The radio starts powered, and the empty label
  // text means no new title.
  void SetUp() override {
    HeartbeatTest::SetUp();
    auto& services = app().screen.Services;
    app().radio.RadioPowered = true;
    services.radio.PollRDS = [this] { trace.push_back("PollRDS"); };
    services.radio.CheckTrafficAnnouncement = [this] { trace.push_back("CheckTrafficAnnouncement"); };
    services.shell.RememberForegroundApp = [this] { trace.push_back("RememberForegroundApp"); };
    app().screen.Hooks.UpdateScreen = [this](SkinForm&) { trace.push_back("UpdateScreen"); };
    Hooks().LabelText = [this](const std::string& code, const std::string&) {
      trace.push_back("LabelText " + code);
      return std::string();
    };
  }
  std::vector<std::string> trace;
};

TEST_F(OtherScreens, AScreenThatIsNotCurrentOnlyPollsTheRadio) {
  // Silences the current screen, so what the trace holds comes from the other screen alone.
  menu->TimerUpdate->SetEnabled(false);
  const ScreenHandle audio = AddScreen("audio.skin");
  Beat(audio);
  audio->IDLESet = 1;
  audio->TIMESet = 1;
  cs().CommandQueue.Add("\"waiting\"");
  Ticks(3);
  // Three ticks, three pairs, and the poll comes before the traffic check in each. No label or
  // refresh call appears between them.
  EXPECT_THAT(trace, ElementsAre("PollRDS", "CheckTrafficAnnouncement", "PollRDS", "CheckTrafficAnnouncement",
                                 "PollRDS", "CheckTrafficAnnouncement"));
  EXPECT_EQ(cs().CommandQueue.Count(), 1u);
  // With both periods set to 1, a counted second would have left its mark here; that the step
  // comes on the first tick makes three ticks enough.
  EXPECT_EQ(audio->IDLECount, 0);
  EXPECT_EQ(audio->TIMECount, 0);
}

TEST_F(OtherScreens, AScreenThatIsNotCurrentRestsWhileTheRadioIsOff) {
  const ScreenHandle audio = AddScreen("audio.skin");
  Beat(audio);
  app().radio.RadioPowered = false;
  Ticks(2);
  EXPECT_FALSE(audio->TimerUpdate->Enabled()) << "nothing to do: no ticks";
  EXPECT_TRUE(menu->TimerUpdate->Enabled()) << "the current screen beats on";
  // The radio on: the current screen polls it; shown again, the other
  // screen beats and polls too.
  app().radio.RadioPowered = true;
  trace.clear();
  Ticks(1);
  // One poll, from the menu. Power alone does not restart the other screen's timer, which the
  // heartbeat had switched off; Beat has to enable it again.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "PollRDS"), 1);
  Beat(audio);
  trace.clear();
  Ticks(1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "PollRDS"), 2);
  EXPECT_TRUE(audio->TimerUpdate->Enabled());
}

TEST_F(OtherScreens, NoRadioPollOnTheTVScreenUnpoweredOrHibernated) {
  auto& services = app().screen.Services;
  // Clears the trace before the tick, so afterwards it holds that one tick's calls. The
  // hibernation check below relies on this.
  const auto polls = [&] {
    trace.clear();
    Ticks(1);
    return std::count(trace.begin(), trace.end(), "PollRDS");
  };
  EXPECT_EQ(polls(), 1);
  app().radio.RadioPowered = false;
  EXPECT_EQ(polls(), 0);
  app().radio.RadioPowered = true;
  services.shell.Hibernated = true;
  EXPECT_EQ(polls(), 0);
  EXPECT_THAT(trace, IsEmpty());  // hibernated, the current screen does nothing else
  services.shell.Hibernated = false;
  // The tag and CurScreen change together so that the menu stays the current screen. Otherwise the
  // result would be that of a screen in the background, which does poll.
  menu->Tag = "tv.skin";
  app().screen.CurScreen = "tv.skin";
  EXPECT_EQ(polls(), 0);
}

TEST_F(OtherScreens, AHiddenCurrentScreenStopsAfterTheQueueAndTitle) {
  Menu().Window().Hide();
  Menu().IDLESet = 5;
  Seconds(2);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "UpdateScreen"), 0);
  // Two seconds are twenty ticks, and the title is read on each, though the window is hidden. The
  // refresh and the idle count come after the point where the tick stops.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "LabelText TRACKNAME"), 20);
  EXPECT_EQ(Menu().IDLECount, 0);
}

// ---- Radio ----

class RadioTest : public HeartbeatTest {
 protected:
  void SetUp() override {
    HeartbeatTest::SetUp();
    app().radio.RadioIsActive = true;
    radio().SelectCurrentPreset = [this] { trace.push_back("SelectCurrentPreset"); };
    radio().RadioFineUp = [this](bool flag) { trace.push_back(flag ? "FineUp True" : "FineUp False"); };
    radio().RadioFineDown = [this](bool flag) { trace.push_back(flag ? "FineDown True" : "FineDown False"); };
    app().screen.Services.refresh.SetLabelByTag = [this](const std::string& name, const std::string& text) {
      trace.push_back(name + "=" + text);
    };
  }
  RadioLink& radio() { return app().screen.Services.radio; }
  std::vector<std::string> trace;
};

TEST_F(RadioTest, TheUsbRadiosSignalIsScaledAndHeldWithinZeroToFifteen) {
  app().shell.radiomode = 7;
  // The levels fit (50 - signal) / 3, held within 0 to 15: 20 gives 10, 11 gives 13, and -10 gives
  // 20, which is cut to 15.
  const std::pair<int32_t, int32_t> cases[] = {{5, 15}, {20, 10}, {50, 0}, {-10, 15}, {11, 13}, {14, 12}};
  for (const auto& [signal, level] : cases) {
    SCOPED_TRACE(signal);
    // The init capture gives the lambda its own copy of this case's signal.
    radio().GetSignal = [value = signal] { return value; };
    radio().GetRdsStationName = [] { return std::string("STATION"); };
    radio().IsStereo = [] { return true; };
    Ticks(1);
    EXPECT_EQ(app().radio.RadioSignal, level);
    EXPECT_EQ(app().radio.RDSName, "STATION");
    EXPECT_TRUE(app().radio.RadioStereo);
  }
}

TEST_F(RadioTest, FMSettlesOnAnOddTenthOneFineStepASecond) {
  app().radio.RadioFreq = 8760;
  app().radio.SeekUpward = true;
  // Replaces the fixture's hook with one that also moves the frequency, as a tuner would. Without
  // the move the frequency would stay on an even tenth and be stepped again each second.
  radio().RadioFineUp = [this](bool flag) {
    trace.push_back(flag ? "FineUp True" : "FineUp False");
    app().radio.RadioFreq += 10;
  };
  Seconds(4);
  EXPECT_EQ(app().radio.RadioFreq, 8770);
  // 8760 stands for 87.60, an even tenth, so one step of 10 upward reaches 87.70 and the stepping
  // ends. The preset is selected once for the first frequency and again for the new one.
  EXPECT_THAT(trace, ElementsAre("SelectCurrentPreset", "FineUp False", "frequence=87.70", "SelectCurrentPreset"));
}

// The same starting frequency as the fine-step test, with time enough for several steps, but each
// of the two settings holds them back. The frequency never changes, so the preset is selected only
// once.
TEST_F(RadioTest, AllFrequenciesOrAPresetSearchStayWhereTheyAre) {
  app().radio.RadioFreq = 8760;
  app().shell.allowallfreqs = true;
  Seconds(3);
  app().shell.allowallfreqs = false;
  cs().PresetSearch = true;
  Seconds(3);
  EXPECT_THAT(trace, ElementsAre("SelectCurrentPreset"));
}

TEST_F(RadioTest, TheScanMovesOnEveryScansecsSeconds) {
  app().radio.ScanCounter = 0;
  app().shell.scansecs = 3;
  Seconds(7);  // the first second's step comes on the first tick
  // Seven second steps hold two full periods of three. The counter must be 0 or above for the scan
  // to run; -1 below turns it off.
  EXPECT_EQ(ExecCount("\"next\"", false), 2);
  app().radio.ScanCounter = -1;
  ClearLog();
  Seconds(10);
  EXPECT_EQ(ExecCount("\"next\"", false), 0);
}

TEST_F(RadioTest, AProgrammeTypeChangeOrAPendingSeekReachTheRadio) {
  radio().RefreshRadioDisplay = [this] { trace.push_back("RefreshRadioDisplay"); };
  radio().RadioScanStep = [this] { trace.push_back("RadioScanStep"); };
  app().radio.RDSPTY = true;
  app().radio.PTYSeekPending = true;
  Ticks(2);
  // Two ticks but one entry for each call: the second tick finds nothing left to pass on.
  EXPECT_THAT(trace, ElementsAre("RefreshRadioDisplay", "RadioScanStep"));
  EXPECT_FALSE(app().radio.PTYSeekPending);
}

// ---- Visualisation, TV and navigation ----

TEST_F(HeartbeatTest, TheRightEdgeBringsAScreenBackOverTheFullScreenVisualisation) {
  app().shell.visuname = "visu";
  Menu().AppName = "visuFULL";
  Ticks(1);  // the work area is read
  Menu().Window().Hide();
  // The edge begins past the width less 50: on a display 800 wide, x = 750 does nothing and 751
  // brings the screen back.
  platform.Input().NoteCursor(800 - 50, 10);
  Ticks(1);
  EXPECT_EQ(ExecCount("\"visu\"", false), 0);
  platform.Input().NoteCursor(800 - 49, 10);
  Ticks(1);
  EXPECT_EQ(ExecCount("\"visu\"", false), 1);
}

// The first change adds FULL to the name, hides the window and parks the cursor at 100, 100, well
// away from the right edge that would bring the screen back. The second change takes FULL off
// again and puts the window in front.
TEST_F(HeartbeatTest, AWorkAreaChangeMovesTheVisualisationBetweenEmbeddedAndFullScreen) {
  std::vector<platform::FormHandle> foreground;
  app().screen.Services.shell.SetForeground = [&](platform::FormHandle h) { foreground.push_back(h); };
  app().shell.visuname = "visu";
  Menu().AppName = "visu";
  platform.Desktop().SetSize(1024, 600);
  Ticks(1);
  EXPECT_EQ(Menu().AppName, "visuFULL");
  EXPECT_FALSE(Menu().Window().Visible());
  EXPECT_EQ(platform.Input().CursorX(), 100);
  EXPECT_EQ(platform.Input().CursorY(), 100);
  EXPECT_EQ(app().screen.Heartbeat.KnownScreenSize, (ScreenSize{1024, 600}));

  // The first change hid the window, so it is shown again by hand before the display goes back to
  // its old size.
  Menu().Window().Show();
  platform.Desktop().SetSize(800, 480);
  Ticks(1);
  EXPECT_EQ(Menu().AppName, "visu");
  // Only the change back to the embedded form sets the foreground; the change that hid the window
  // added no handle. The three ticks below, with the area unchanged, add none either.
  EXPECT_THAT(foreground, ElementsAre(Menu().hWnd()));
  Ticks(3);
  EXPECT_EQ(foreground.size(), 1u);
}

TEST_F(HeartbeatTest, WithoutAVisualisationAWorkAreaChangeKeepsTheScreenShown) {
  std::vector<platform::FormHandle> foreground;
  app().screen.Services.shell.SetForeground = [&](platform::FormHandle h) { foreground.push_back(h); };
  // Both names are empty and therefore equal. If equality alone marked the visualisation's screen,
  // any screen would be renamed to FULL and hidden when no visualisation is set up.
  ASSERT_EQ(app().shell.visuname, "");
  ASSERT_EQ(Menu().AppName, "");
  platform.Desktop().SetSize(1024, 600);
  Ticks(1);
  EXPECT_EQ(Menu().AppName, "");
  EXPECT_TRUE(Menu().Window().Visible());
  EXPECT_THAT(foreground, ElementsAre(Menu().hWnd()));
  EXPECT_EQ(app().screen.Heartbeat.KnownScreenSize, (ScreenSize{1024, 600}));
}

TEST_F(HeartbeatTest, TheTVScreenPlacesItsWindowOnEveryTick) {
  std::vector<uint64_t> moves;
  app().screen.Hooks.MoveAppWindow = [&](SkinForm&, uint64_t window, const platform::Rect&) {
    moves.push_back(window);
  };
  Menu().AppWindow = "A,10,20,300,200";
  Menu().OW = Menu().W = 800;
  Menu().OH = Menu().H = 480;
  Menu().TVhwnd = 7;
  Ticks(2);
  EXPECT_THAT(moves, IsEmpty());
  Menu().Tag = "tv.skin";
  app().screen.CurScreen = "tv.skin";
  Ticks(3);
  // One move per tick with nothing changed in between: the placing is repeated, not done once on a
  // change. Under the menu's own tag the same window and area gave no move.
  EXPECT_THAT(moves, ElementsAre(7u, 7u, 7u));
}

class NavigationTest : public HeartbeatTest {
 protected:
  // Sets up a guidance window and a wave volume equal to the start-up reference, so a test begins
  // with neither a guidance window found nor a voice prompt. The hooks read found and wave at call
  // time, so assigning to them takes effect on the next tick.
  void SetUp() override {
    HeartbeatTest::SetUp();
    app().shell.Variables.Set("igautosw", "True");
    nav().IGuidanceWnd = 42;
    app().screen.Services.shell.FindChildWindow = [this](int32_t w, const std::string& cls, const std::string& text) {
      EXPECT_EQ(w, 42);
      EXPECT_EQ(cls, "AfxWnd42s");
      EXPECT_EQ(text, "Guidance");
      return found;
    };
    app().screen.Services.shell.WaveOutVolume = [this] { return wave; };
    // Start-up reads the reference the voice measure compares with.
    app().startup.WaveVolume = WaveVolumeFromReading(40000);
    wave = 40000;
  }
  NavigationLink& nav() { return app().screen.Services.navigation; }
  bool found = false;
  uint32_t wave = 0;
};

TEST_F(NavigationTest, FoundGuidanceShowsTheNavigationScreenOnce) {
  found = true;
  Ticks(3);
  // The guidance window is found on three ticks running, but the flags set by the first find keep
  // the command from being sent again.
  EXPECT_EQ(ExecCount("-IGAUTOGPS-", false), 1);
  EXPECT_TRUE(nav().IGAutoGPSOn);
  EXPECT_TRUE(app().screen.Heartbeat.IGuidanceActive);
}

TEST_F(NavigationTest, AVoicePromptPausesThePlayerAndItsEndResumesIt) {
  app().shell.Variables.Set("PauseOnVoice", "true");
  app().shell.Variables.Set("gpsOnVoice", "false");
  // The upper 16 bits are filled on purpose: only the lower 16 may be compared. Taken whole, the
  // value would be far above 40000 and no prompt would be noticed.
  wave = 0xABCD0000u | 20000;  // the left channel is half the saved volume
  Ticks(2);
  EXPECT_EQ(ExecCount("-IGPAUSE-", false), 1);
  EXPECT_TRUE(app().screen.Heartbeat.IGuidanceActive);
  wave = 40000;
  Ticks(2);
  EXPECT_EQ(ExecCount("-IGRESUME-", false), 1);
  EXPECT_FALSE(app().screen.Heartbeat.IGuidanceActive);
  // With gpsOnVoice off, a prompt pauses the player but does not bring up the navigation screen.
  EXPECT_EQ(ExecCount("-IGAUTOGPS-", false), 0);
}

TEST_F(NavigationTest, TheNavigationScreenReturnsAfterTheSwitchTime) {
  app().shell.Variables.Set("lastscreenswitchtime", "4");
  menu->Tag = "gps.skin";
  app().screen.CurScreen = "gps.skin";
  nav().IGAutoGPSOn = true;
  // Both return checks run on a quiet tick: 0.2 a tick, past 4 after 21 ticks.
  Ticks(20);
  // Execs() and ExecCount() look only at menu.skin's lines by default, so the renamed screen's
  // calls are read with their own prefix. Twenty ticks make exactly 4.0, which is not yet past the
  // switch time.
  EXPECT_EQ(LogStarting("Enter Exec: False, gps.skin, -IGAUTOGPSEXIT-").size(), 0u);
  Ticks(2);
  // Two more ticks reach 4.4, past the limit on the first of them. The flag is cleared with the
  // exit, so the second tick sends no other.
  EXPECT_EQ(LogStarting("Enter Exec: False, gps.skin, -IGAUTOGPSEXIT-").size(), 1u);
  EXPECT_FALSE(nav().IGAutoGPSOn);
}

// Each half takes away one condition and keeps the other: first the switch is off with a window
// present, then the switch is on with no window.
TEST_F(NavigationTest, NothingWithoutTheSwitchOrTheWindow) {
  found = true;
  app().shell.Variables.Set("igautosw", "false");
  Ticks(2);
  nav().IGuidanceWnd = 0;
  app().shell.Variables.Set("igautosw", "true");
  Ticks(2);
  EXPECT_THAT(Execs(), IsEmpty());
  EXPECT_FALSE(app().screen.Heartbeat.IGuidanceActive);
}

// The first fix is looked up at once, the later ones at the interval.
TEST_F(HeartbeatTest, AValidFixLooksUpTheNearestZipAtOnceThenAtTheCaptureInterval) {
  auto& nav = app().screen.Services.navigation;
  int lookups = 0;
  nav.FindNearestZip = [&](double lat, double lon) {
    EXPECT_EQ(lat, 38.0);
    EXPECT_EQ(lon, -84.5);
    ++lookups;
  };
  app().navigation.gps.GPSLat = 38.0;
  app().navigation.gps.GPSLon = -84.5;
  app().navigation.gps.GPSValid = true;
  Ticks(30);
  EXPECT_EQ(lookups, 0);  // no interval set: not even the first fix
  app().navigation.gps.GPSValid = false;
  app().shell.localdatacaptureinterval = 1;
  Ticks(30);
  EXPECT_EQ(lookups, 0);  // no fix
  app().navigation.gps.GPSValid = true;
  Ticks(1);
  // The first lookup does not wait for the interval. The next one is still not due ten ticks later
  // but has come by the twelfth, so an interval of 1 lasts a little over a second here.
  EXPECT_EQ(lookups, 1);
  Ticks(10);
  EXPECT_EQ(lookups, 1);
  Ticks(2);
  EXPECT_EQ(lookups, 2);
  Ticks(12);
  EXPECT_EQ(lookups, 3);
  app().shell.localdatacaptureinterval = 0;
  Ticks(30);
  EXPECT_EQ(lookups, 3);
}

// While a fade target is set there is one step per tick. The sapi5 flag chooses how speech is
// detected: by SpeechWaitUntilDone when set, with a wait of only 1 ms so the tick is not held up,
// and by SpeechSpeaking when not. A tick during speech skips its step, and the fade goes on later
// from where it was.
TEST_F(HeartbeatTest, TheFadeInStepsOnlyWhileNothingIsSpoken) {
  auto& playback = app().screen.Services.playback;
  int steps = 0;
  playback.FadeInVolumeStep = [&] { ++steps; };
  Ticks(2);
  EXPECT_EQ(steps, 0);  // no fade pending
  app().player.FadeTargetVolume = 200;
  Ticks(2);
  EXPECT_EQ(steps, 2);  // no speech voice: nothing is spoken
  bool done = false;
  app().shell.sapi5 = true;
  playback.SpeechWaitUntilDone = [&](int ms) {
    EXPECT_EQ(ms, 1);
    return done;
  };
  Ticks(2);
  EXPECT_EQ(steps, 2);
  done = true;
  Ticks(1);
  EXPECT_EQ(steps, 3);
  app().shell.sapi5 = false;
  playback.SpeechSpeaking = [] { return true; };
  Ticks(2);
  EXPECT_EQ(steps, 3);
}

TEST_F(HeartbeatTest, Car2PCGetsTheTitleOnceAndTrackAndTimeEveryTick) {
  std::vector<std::string> sent;
  app().shell.usecar2pc = true;
  app().screen.Services.shell.SendCopyData = [&](const std::string& caption, const std::string& text) {
    EXPECT_EQ(caption, "DWCar2PC");
    sent.push_back(text);
  };
  std::string number = "7";
  // Captures number by reference, so the second tick sees "x" without the hook being set again.
  Hooks().LabelText = [&](const std::string& code, const std::string&) {
    if (code == "TRACKNAME") return std::string("Song");
    if (code == "TRACKNUMBER") return number;
    return std::string("1:02");
  };
  Ticks(1);
  number = "x";  // not a number: the last one stays
  Ticks(1);
  // Each message is a two-letter tag, a tab, the value and a carriage return. The second tick has
  // no TI because the title is unchanged, and its TR repeats 7 because "x" cannot be read as a
  // number.
  EXPECT_THAT(sent, ElementsAre("TI\tSong\r", "TR\t7\r", "TM\t1:02\r", "TR\t7\r", "TM\t1:02\r"));
}

}  // namespace
}  // namespace dw::test
