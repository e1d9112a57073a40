// The shutdown sequence on the headless platform: its stages in order with
// every neighbour recording, the exit modes against a recording power
// service, the speech wait on the fake clock, the volume it mutes and gives
// back, and a shutdown asked for from inside a command.
#include "shell/power/Shutdown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/power/RecordingPower.h"
#include "platform/loop/Timer.h"
#include "playback/FakePlayer.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// The player's volume calls, in order.
class VolumePlayer : public FakePlayer {
 public:
  // Notes the value first and then passes it on, so the fake still keeps a current volume that the
  // shutdown can read and give back.
  void SetVolume(int32_t volume) override {
    volumes.push_back(volume);
    FakePlayer::SetVolume(volume);
  }
  // Also receives the calls a test makes itself, so it is cleared once the starting volume is set.
  std::vector<int32_t> volumes;
};

// A voice that speaks for as long as the test says, through the speech
// services the heartbeat uses too.
struct Voice {
  // Replaces both speech questions with answers taken from this object. The lambdas hold its
  // address, so the Voice must live as long as the shutdown may call them.
  void Install() {
    PlaybackLink& speech = app().screen.Services.playback;
    // Answers true when the speech is over, the reverse of SpeechSpeaking. The time passed in is
    // ignored and the clock is not moved, so time spent waiting has to come from the shutdown's
    // own loop.
    speech.SpeechWaitUntilDone = [this](int) {
      ++asked;
      return !speaking;
    };
    speech.SpeechSpeaking = [this] {
      ++asked;
      return speaking;
    };
  }
  bool speaking = true;
  // Counts questions through either function, so one expectation serves both engines.
  int asked = 0;
};

// Runs the real Shutdown against recorders. The hooks set below add one string per call to a
// shared list, with arguments where they matter, and the tests compare that list with the log. The
// player and the power service are recording objects of their own, so their calls do not show up
// in the list.
class ShutdownTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Comes before the hooks are filled in below, so that what it installs cannot replace the
    // recorders.
    InstallShutdown();
    power = std::make_shared<platform::RecordingPower>();
    app().shutdown.Power = power;
    player = std::make_shared<VolumePlayer>();
    player->SetVolume(200);
    // Drops the 200 just set; what is recorded from here on comes from the shutdown.
    player->volumes.clear();
    app().player.Player = player;
    ShutdownHooks& h = hooks();
    h.Exec = [this](const std::string& command, ScreenHandle screen) {
      calls.push_back("Exec(" + command + ", " + screen->Tag + ")");
    };
    h.SetActiveSourceVolume = [this](int32_t v) { calls.push_back("SetActiveSourceVolume(" + std::to_string(v) + ")"); };
    // Records the state at the moment of the call, not just the arguments: whether the heartbeat
    // still runs and what speedatt holds, with "?" for an absent variable.
    h.BeforeScreenChange = [this](ScreenHandle screen, const std::string& target) {
      calls.push_back("BeforeScreenChange(" + screen->Tag + ", \"" + target + "\") heartbeat " +
                      (screen->TimerUpdate->Enabled() ? "on" : "off") + ", speedatt " +
                      app().shell.Variables.Get("speedatt").value_or("?"));
    };
    Record(h.SRInActive, "SRInActive");
    Record(h.SRPowerOFF, "SRPowerOFF");
    Record(h.XMInActive, "XMInActive");
    Record(h.XMPowerOFF, "XMPowerOFF");
    Record(h.HDRadioPowerOff, "HDRadioPowerOff");
    h.StopRadio = [this](bool off) { calls.push_back(std::string("StopRadio(") + (off ? "true" : "false") + ")"); };
    h.SaveResume = [this](bool keep, bool ask) {
      calls.push_back(std::string("SaveResume(") + (keep ? "true" : "false") + ", " + (ask ? "true" : "false") + ")");
    };
    Record(h.SaveTagCache, "SaveTagCache");
    // The argument is left out of the record, so a test cannot tell from the list which value was
    // passed.
    h.UnloadPlugins = [this](bool) { calls.push_back("plgmgr_UnloadPlugins"); };
    Record(h.UnloadDimmer, "UnloadDimmer");
    Record(h.UnloadMapScreen, "UnloadMapScreen");
    h.CloseAppWindow = [this](const std::string& name) { calls.push_back("CloseAppWindow(" + name + ")"); };
    // The heartbeat is read before the unload, because the screen's timer cannot be asked
    // afterwards. The real unload then runs, so that the screen list empties as it would in the
    // program.
    h.UnloadScreen = [this](ScreenHandle screen) {
      const bool beating = screen->TimerUpdate && screen->TimerUpdate->Enabled();
      calls.push_back("UnloadScreen(" + screen->Tag + ")" + (beating ? " heartbeat on" : ""));
      dw::UnloadScreen(screen);
    };
    Record(h.UnloadVideoForm, "UnloadVideoForm");
    Record(h.CloseBrowser, "CloseBrowser");
    Record(h.CloseComPorts, "CloseComPorts");
    h.ApplyLoudness = [this](int32_t v) { calls.push_back("ApplyLoudness(" + std::to_string(v) + ")"); };
    // Adds the current screen's name, to show whether it has been cleared by this stage.
    h.RestoreGamma = [this] { calls.push_back("RestoreGamma, CurScreen \"" + app().screen.CurScreen + "\""); };
    h.SetDisplayMode = [this](int32_t w, int32_t ht, int32_t b, int32_t r) {
      calls.push_back("SetDisplayMode(" + std::to_string(w) + ", " + std::to_string(ht) + ", " + std::to_string(b) +
                      ", " + std::to_string(r) + ")");
      // Reports the mode change as accepted.
      return true;
    };
    h.ShowAppWindow = [this](const std::string& spec, bool show) {
      calls.push_back("ShowAppWindow(" + spec + ", " + (show ? "show" : "hide") + ")");
    };
    Record(h.ClosePhoneLink, "ClosePhoneLink");
    h.CopyFiles = [this](const std::string& drive) { calls.push_back("CopyFiles(" + drive + ")"); };
    Record(h.LoadLoader, "LoadLoader");
    // Returns instead of ending the process, so the test can look at what the shutdown left
    // behind.
    h.EndProcess = [this](int status) { calls.push_back("EndProcess(" + std::to_string(status) + ")"); };
  }

  static ShutdownHooks& hooks() { return app().shutdown.Hooks; }
  // The hook is only assigned through the reference. The name is copied into the lambda, which
  // outlives this call and the caller's temporary string.
  void Record(std::function<void()>& hook, const std::string& name) {
    hook = [this, name] { calls.push_back(name); };
  }
  // The calls and the stage lines, merged in the order they happened.
  std::vector<std::string> StageLines() const { return LogStarting("Shutdown"); }
  // Whether the last call was the end of the process.
  bool Ended() const { return !calls.empty() && calls.back() == "EndProcess(0)"; }
  // Matches by prefix and keeps the order, so "SaveResume" finds the call whatever its arguments
  // were.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }

  std::shared_ptr<platform::RecordingPower> power;
  std::shared_ptr<VolumePlayer> player;
  std::vector<std::string> calls;
};

TEST_F(ShutdownTest, EveryStageRunsInOrderAndTheLogEndsWithAnEmptyLine) {
  ScreenHandle nav = AddScreen("b.skin");
  // With closeapps on, this name leads to the CloseAppWindow call just before the screen itself is
  // unloaded.
  nav->AppName = "navigator";
  // Added last and expected to be unloaded first; the order below runs from this screen back to
  // menu.skin.
  ScreenHandle map = AddScreen("mappoint_gps.skin");
  // Only the current screen's heartbeat runs; the shutdown stops it.
  for (ScreenHandle screen : {nav, map})
    if (screen->TimerUpdate) screen->TimerUpdate->SetEnabled(false);
  app().shell.closeapps = true;
  app().shell.closewinamponexit = false;
  app().shell.srport = 1;
  app().shell.xmport = 2;
  app().shell.hdradioport = 3;
  app().shell.hidedesktop = true;
  app().shell.hidemouse = true;
  // Split at the letter x into the four numbers of the expected SetDisplayMode(800, 600, 32, 60).
  app().shell.SavedDisplayMode = "800x600x32x60";
  app().player.FadeTargetVolume = 7;
  app().startup.DynEQ.eqboost = true;
  app().radio.RadioPowered = true;
  app().shell.Variables.Set("activesourceid", "5");
  // Set to True so that the False seen in BeforeScreenChange proves the shutdown switched it off
  // before that call.
  app().shell.Variables.Set("speedatt", "True");
  // Takes the show count below 0, so the check for 0 at the end shows that the shutdown raised it
  // again.
  platform.Runtime().GetCursor().ShowCursor(false);
  // Running at the start and still on in BeforeScreenChange. The UnloadScreen(menu.skin) entry has
  // no "heartbeat on", so the timer has to be stopped between the two.
  menu->TimerUpdate->SetEnabled(true);

  Shutdown(0);

  // The order is the point here. ONEXIT runs while its screen is still loaded, the resume data is
  // saved before plug-ins and screens go, the ports close after the last screen, and the end of
  // the process comes last.
  EXPECT_THAT(calls, ElementsAre("Exec(\"ONEXIT\", menu.skin)", "SetActiveSourceVolume(7)",
                                 "BeforeScreenChange(menu.skin, \"\") heartbeat on, speedatt False", "StopRadio(true)",
                                 "SRInActive", "SRPowerOFF", "XMInActive", "XMPowerOFF", "HDRadioPowerOff",
                                 "SaveResume(false, false)", "SaveTagCache", "plgmgr_UnloadPlugins", "UnloadDimmer",
                                 "UnloadMapScreen", "UnloadScreen(mappoint_gps.skin)", "CloseAppWindow(navigator)",
                                 "UnloadScreen(b.skin)", "UnloadScreen(menu.skin)", "UnloadVideoForm", "CloseBrowser",
                                 "CloseComPorts", "ApplyLoudness(65536)", "RestoreGamma, CurScreen \"\"",
                                 "SetDisplayMode(800, 600, 32, 60)", "ShowAppWindow(!Progman, show)", "ClosePhoneLink",
                                 "EndProcess(0)"));
  // Seven numbered lines and one plain line make the eight that other tests count to show that no
  // stage was skipped.
  EXPECT_THAT(StageLines(), ElementsAre("Shutdown: (1)", "Shutdown: (2)", "Shutdown: (3)", "Shutdown: (4)",
                                        "Shutdown: (5)", "Shutdown: (6)", "Shutdown: (7)", "Shutdown"));
  const std::string log = dir.Read("debug.txt");
  EXPECT_TRUE(log.ends_with(": Shutdown\n\n")) << log;
  EXPECT_FALSE(menu.Loaded());
  EXPECT_TRUE(app().screen.Screens.empty());
  EXPECT_EQ(app().player.Player, nullptr) << "released before the end";
  EXPECT_THAT(player->volumes, ElementsAre(0)) << "muted, not given back without closewinamponexit";
  // The pointer is back: normal arrow, show count 0.
  EXPECT_FALSE(platform.Runtime().GetCursor().ArrowInvisible());
  EXPECT_EQ(platform.Runtime().GetCursor().ShowCount(), 0);
  // No exit mode was set for a reboot or a power-off, so the power service must stay untouched.
  EXPECT_TRUE(power->Calls().empty());
}

// The remembered track stays while another source than the music was found
// active; the music, or no source found yet (music started on the main
// menu), writes the player's place.
TEST_F(ShutdownTest, ResumeKeepsTheTrackOnlyForAnotherSourceAndAsksThePlayerOnlyWhenTheSessionEnds) {
  struct Case {
    const char* source;
    int16_t reason;
    const char* expected;
  };
  // The first argument is true for the sources 2, 8 and 3, and false for 5, 0 and an empty id. The
  // second follows the reason alone: 2 gives true, 0 gives false. So source 3 with reason 2 gives
  // SaveResume(true, true).
  for (const Case& c : {Case{"5", 0, "SaveResume(false, false)"}, Case{"2", 0, "SaveResume(true, false)"},
                        Case{"8", 0, "SaveResume(true, false)"}, Case{"0", 0, "SaveResume(false, false)"},
                        Case{"5", 2, "SaveResume(false, true)"}, Case{"", 2, "SaveResume(false, true)"},
                        Case{"3", 2, "SaveResume(true, true)"}}) {
    SCOPED_TRACE(std::string(c.source) + ", reason " + std::to_string(c.reason));
    calls.clear();
    // The previous round leaves this set, and Shutdown would return at once without the reset.
    app().shutdown.Running = false;
    app().shell.Variables.Set("activesourceid", c.source);
    Shutdown(c.reason);
    EXPECT_THAT(Calls("SaveResume"), ElementsAre(c.expected));
  }
}

TEST_F(ShutdownTest, ExitModesRebootPowerOffOrEndAndARefusalStillEnds) {
  struct Case {
    const char* mode;
    const char* hormdrive;
    const char* refuse;
    std::vector<std::string> power;
    std::vector<std::string> tail;
  };
  // A drive in hormdrive is copied to for modes 2 and 3, but not for mode 0. Text without a number
  // behaves like 0, with no power call. In the last row the reboot is asked for once, refused, and
  // the process ends all the same.
  const std::vector<Case> cases = {
      {"2", "", "", {"Reboot"}, {"EndProcess(0)"}},
      {"3", "", "", {"PowerOff"}, {"EndProcess(0)"}},
      {"2", "D", "", {"Reboot"}, {"CopyFiles(D)", "EndProcess(0)"}},
      {"3", "D", "", {"PowerOff"}, {"CopyFiles(D)", "EndProcess(0)"}},
      {"0", "D", "", {}, {"EndProcess(0)"}},
      {"1", "", "", {}, {"EndProcess(0)"}},
      {"abc", "", "", {}, {"EndProcess(0)"}},
      {"", "", "", {}, {"EndProcess(0)"}},
      {"2", "", "Reboot", {"Reboot"}, {"EndProcess(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("exitmode \"") + c.mode + "\", hormdrive \"" + c.hormdrive + "\", refuse " + c.refuse);
    ClearLog();
    calls.clear();
    // A new recorder for each round, so neither earlier calls nor an earlier refusal carry over.
    power = std::make_shared<platform::RecordingPower>();
    if (*c.refuse) power->Refuse(c.refuse);
    app().shutdown.Power = power;
    app().shutdown.Running = false;
    app().shell.exitmode = c.mode;
    app().shell.hormdrive = c.hormdrive;
    Shutdown(0);
    EXPECT_EQ(power->Calls(), c.power);
    std::vector<std::string> tail = Calls("CopyFiles");
    // Whatever call came last is appended, so the comparison also proves that nothing follows
    // EndProcess.
    tail.push_back(calls.back());
    EXPECT_EQ(tail, c.tail);
    // The refusal must reach the log with the power service's own reason, and a round without one
    // must log no shutdown error.
    const auto errors = LogStarting("ERROR: Shutdown: ");
    if (*c.refuse) EXPECT_THAT(errors, ElementsAre("ERROR: Shutdown: Reboot was refused: refused by the test"));
    else EXPECT_THAT(errors, IsEmpty());
  }
}

TEST_F(ShutdownTest, ExitModeMinusOneRunsTheStartUpAgainAndMayShutDownOnceMore) {
  app().shell.exitmode = "-1";
  Shutdown(0);
  // The start-up takes the place of the end of the process, so EndProcess must not appear at all.
  EXPECT_EQ(calls.back(), "LoadLoader");
  EXPECT_TRUE(Calls("EndProcess").empty());
  EXPECT_NE(app().player.Player, nullptr) << "the start-up replaces the player itself";
  calls.clear();
  app().shell.exitmode = "0";
  // Running is not reset by hand here: the restart itself has to clear it, or this call would do
  // nothing.
  Shutdown(0);
  EXPECT_TRUE(Ended()) << "a shutdown after the restart runs again";
}

TEST_F(ShutdownTest, ExitModeMinusOneEndsWhenTheSessionEnds) {
  app().shell.exitmode = "-1";
  // Reason 2 outranks exit mode -1, so the program ends instead of starting again.
  Shutdown(2);
  EXPECT_TRUE(Calls("LoadLoader").empty());
  EXPECT_TRUE(Ended());
}

TEST_F(ShutdownTest, ExitModesTakeTheLeadingNumber) {
  // Leading blanks are skipped and reading stops at the first character that is no digit: " 3"
  // gives 3 and "2abc" gives 2. Without a leading number the result is 0.
  for (const auto& [text, mode] : std::vector<std::pair<std::string, int32_t>>{
           {"2", 2}, {"3", 3}, {"-1", -1}, {"0", 0}, {"abc", 0}, {"", 0}, {"2abc", 2}, {" 3", 3}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ExitModeNumber(text), mode);
  }
}

TEST_F(ShutdownTest, ASecondCallReturnsAtOnceAndOnExitBoundToQuitLogsTheFirstStageOnce) {
  // Sends the event to the real dispatcher instead of the recorder, so the row added below can
  // call Shutdown again from inside the first call.
  hooks().Exec = [](const std::string& command, ScreenHandle screen) { dw::Exec(command, screen); };
  cs().ExecTable.push_back({"onexit", "quit", ""});
  Shutdown(0);
  EXPECT_THAT(LogStarting("Shutdown: (1)"), ElementsAre("Shutdown: (1)"));
  EXPECT_EQ(Calls("EndProcess").size(), 1u);
  // The flag stays set after a normal end, so a later call is ignored as well as a nested one.
  Shutdown(0);
  EXPECT_EQ(Calls("EndProcess").size(), 1u);
}

TEST_F(ShutdownTest, InsideAnotherProgramsTextItOnlyMarksTheHandOff) {
  app().com.Tag = "SDK";
  Shutdown(0);
  // The tag is the whole effect of the call. Nothing is recorded or logged, and Running stays
  // false, so a later call is not blocked by this one.
  EXPECT_EQ(app().com.Tag, "BYE");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(StageLines().empty());
  EXPECT_FALSE(app().shutdown.Running);
}

TEST_F(ShutdownTest, AThrowingNeighbourCostsOnlyItsStep) {
  // Two steps fail at different stages. The step after each of them is checked below, so an
  // exception must be caught around the single step and not around the whole sequence.
  hooks().SaveResume = [](bool, bool) { throw std::runtime_error("disk full"); };
  hooks().UnloadScreen = [](ScreenHandle) { throw std::runtime_error("gone"); };
  Shutdown(0);
  EXPECT_THAT(Calls("SaveTagCache"), ElementsAre("SaveTagCache"));
  EXPECT_THAT(Calls("UnloadVideoForm"), ElementsAre("UnloadVideoForm"));
  // All stage lines are still there, although the unload hook throws whenever it is called.
  EXPECT_EQ(StageLines().size(), 8u);
  EXPECT_TRUE(Ended());
}

// A screen a skin switch kept for a program in its window is out of the
// screen list; the shutdown frees it too.
TEST_F(ShutdownTest, ScreensKeptForAProgramAreFreedToo) {
  ScreenHandle kept = NewScreen();
  kept->Tag = "navi.skin";
  // Put into this list alone, so freeing the screens in the ordinary list would not reach it.
  app().skin.KeptScreens.push_back(kept);
  Shutdown(0);
  // The test's own handle outlives the screen, and Loaded is how a holder finds out that it is
  // gone.
  EXPECT_FALSE(kept.Loaded());
  EXPECT_TRUE(app().skin.KeptScreens.empty());
  EXPECT_TRUE(Ended());
}

TEST_F(ShutdownTest, AFailedStartUpRunsEveryStageWithoutTheScreenSteps) {
  // Only the name is cleared. The steps that need a current screen are left out, while the stage
  // lines and the end stay the same.
  app().screen.CurScreen.clear();
  Shutdown(0);
  EXPECT_TRUE(Calls("Exec").empty()) << "no ONEXIT without a current screen";
  EXPECT_TRUE(Calls("BeforeScreenChange").empty());
  EXPECT_EQ(StageLines().size(), 8u);
  EXPECT_TRUE(Ended());
}

TEST_F(ShutdownTest, AVoiceThatNeverEndsHoldsTheEndFiveSecondsWithoutRunningTimers) {
  for (bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "newer engine" : "older engine");
    calls.clear();
    app().shutdown.Running = false;
    // Chooses which of the two speech questions the shutdown asks; both rounds must take equally
    // long.
    app().shell.sapi5 = newer;
    Voice voice;
    voice.Install();
    int fired = 0;
    // Would be due at the first 100 ms step. It stays silent because the wait moves the clock
    // without running the event loop, so no timer code can run in a half-closed program.
    platform::Timer timer(platform.Loop(), 100);
    timer.SetOnTimer([&] { ++fired; });
    const auto start = platform.Clock().Now();
    Shutdown(0);
    EXPECT_EQ(platform.Clock().Now() - start, 5s);
    // One question every 100 ms: 50 of them make up the 5 seconds, after which the shutdown goes
    // on although the voice still speaks.
    EXPECT_EQ(voice.asked, 50);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(Ended());
  }
}

TEST_F(ShutdownTest, SpeechThatEndsOrNoVoiceAtAllDoesNotWait) {
  Voice voice;
  voice.speaking = false;
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "a voice that is done" : "no voice");
    app().shutdown.Running = false;
    // Takes out the functions of the round before. In the second round they stay empty, so the
    // shutdown has to test them before calling.
    app().screen.Services.playback = PlaybackLink{};
    if (installed) voice.Install();
    const auto start = platform.Clock().Now();
    Shutdown(0);
    // The first answer already says the voice is done, so not even one step of waiting is allowed.
    EXPECT_EQ(platform.Clock().Now() - start, 0s);
  }
}

TEST_F(ShutdownTest, ThePlayerIsMutedUnlessExitMuteIsFalseAndGetsItsVolumeBackWhenClosed) {
  struct Case {
    const char* exitmute;  // nullptr: the key is absent
    bool closePlayer;
    std::vector<int32_t> volumes;
  };
  // Muting writes 0 and closing the player writes back the 200 it had. An absent key mutes, so
  // closing gives {0, 200}. FALSE leaves out the mute but not the write-back, which gives {200}.
  // Other text such as "no" counts as muting.
  for (const Case& c : {Case{nullptr, false, {0}}, Case{nullptr, true, {0, 200}}, Case{"FALSE", false, {}},
                        Case{"FALSE", true, {200}}, Case{"no", false, {0}}}) {
    SCOPED_TRACE(std::string(c.exitmute ? c.exitmute : "(absent)") + (c.closePlayer ? ", closewinamponexit" : ""));
    app().shutdown.Running = false;
    // Shutdown lets go of the player, so each round needs a new one. The test keeps its own
    // pointer to read the volumes afterwards.
    player = std::make_shared<VolumePlayer>();
    player->SetVolume(200);
    player->volumes.clear();
    app().player.Player = player;
    // The variable would last into the next round, so a round without the key has to remove it.
    if (c.exitmute) app().shell.Variables.Set("exitmute", c.exitmute);
    else app().shell.Variables.Remove("exitmute");
    app().shell.closewinamponexit = c.closePlayer;
    Shutdown(0);
    EXPECT_EQ(player->volumes, c.volumes);
  }
}

TEST_F(ShutdownTest, AQuitInsideACommandRaisesOnExitAndDropsTheRestOfTheChain) {
  // Records the event and then lets the real dispatcher run it, so that its log lines can be
  // compared with the stage lines.
  hooks().Exec = [this](const std::string& command, ScreenHandle screen) {
    calls.push_back("Exec(" + command + ")");
    dw::Exec(command, screen);
  };
  Run("\"quit||load;second.skin\"");
  EXPECT_THAT(Calls("Exec"), ElementsAre("Exec(\"ONEXIT\")"));
  // The event ran through the dispatcher before the first stage's line.
  const std::vector<std::string> log = Log();
  // Without an ONEXIT line this is log.end(), which cannot lie before the stage line, so the
  // comparison below fails in that case too.
  const auto onExit = std::find_if(log.begin(), log.end(), [](const std::string& l) {
    return l.starts_with("Enter Exec: ") && l.find("ONEXIT") != std::string::npos;
  });
  const auto stage1 = std::find(log.begin(), log.end(), "Shutdown: (1)");
  EXPECT_LT(onExit, stage1);
  EXPECT_THAT(Calls("EndProcess"), ElementsAre("EndProcess(0)"));
  // The second half of the chain must not start, since its screens are gone by then.
  EXPECT_TRUE(LogStarting("Executing: load;second.skin").empty());
  // The dispatcher must be free again, even though the chain was dropped part-way.
  EXPECT_FALSE(cs().Busy);
}

}  // namespace
}  // namespace dw::test
