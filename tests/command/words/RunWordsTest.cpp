// The run words, "wait" and "setpath" through the dispatcher, as a button
// runs them: real programs (small scripts) started from the issuing screen,
// windows of a fake X server, the heartbeat on the fake clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "draw/Flash.h"
#include "platform/loop/ChildTable.h"
#include "platform/forms/Form.h"
#include "platform/loop/Timer.h"
#include "screen/SkinForm.h"
#include "shell/ProgramStarts.h"
#include "support/ChildState.h"
#include "support/MoviePlayers.h"
#include "support/WindowScene.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts scripts through the dispatcher and judges each word by the files they write, the log and
// the calls the fake X server noted. Two files under progs steer the slow script: it polls for
// "go", then writes its working folder to the path it was given. A test thus decides when the
// program ends: directly after a word that returns at once, or from a timer on the loop while a
// word is still waiting. The fixtures derived from this one add a tick counter for "wait" and a
// browser list for "setpath".
class RunWords : public test::WindowScene<test::CommandTest> {
 protected:
  void SetUp() override {
    WindowScene::SetUp();
    before = std::filesystem::current_path();
    progs.Write("folder/x", "");
    // Writes its working folder to $1 once the test lets it go (Let): what
    // the word does before the program ends never races it.
    slow = test::WriteScript(progs, "bin/slow",
                             "while [ ! -e '" + progs / "go" + "' ]; do sleep 0.02; done\npwd > \"$1\"");
    menu->Window().Show();
    Hooks().SpeakText = [this](const std::string& text, bool duck) {
      spoken.push_back(text + (duck ? " duck" : ""));
    };
  }
  void TearDown() override {
    Let();  // a slow program a failed test left waiting ends too
    // Pumps the loop while waiting for the table of started programs to empty, so that none runs
    // on into the base fixture's tear-down.
    test::WaitFor([] {
      app().runtime->Loop().DoEvents();
      return ProgramChildren().Count() == 0;
    });
    WindowScene::TearDown();
  }
  void Command(const std::string& text, ScreenHandle screen = {}) { Run("\"" + text + "\"", screen); }
  std::vector<std::string> ShellLines() const { return LogStarting("Shell: "); }
  std::string Out() const { return progs / "out.txt"; }
  bool Written() const { return std::filesystem::exists(Out()); }
  // The slow program may write and end.
  void Let() { progs.Write("go", ""); }
  // The next slow program waits again.
  void Hold() {
    // Both files have to go: a leftover "go" would let the next program finish at once, and a
    // leftover out.txt would make Written true before that program wrote anything.
    std::filesystem::remove(progs / "go");
    std::filesystem::remove(Out());
  }

  test::TempDir progs;
  std::string slow;
  std::filesystem::path before;
  std::vector<std::string> spoken;
};

TEST_F(RunWords, TheProgramsFieldsReachItLiterallyAndTheLogShowsTheLine) {
  const std::string d = progs.Path();
  // Three arguments follow the bar. The quotes keep "a b" together, while $(id) and * must arrive
  // as plain characters, which a shell would have expanded.
  Command("run;/usr/bin/touch|\"" + d + "a b\" " + d + "$(id) " + d + "*");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"/usr/bin/touch\" \"" + d + "a b\" " + d + "$(id) " + d + "*"));
  // touch handles its arguments in order, so once the last file exists the two before it do too
  // and need no wait of their own.
  EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(d + "*"); }));
  EXPECT_TRUE(std::filesystem::exists(d + "a b"));
  EXPECT_TRUE(std::filesystem::exists(d + "$(id)"));
  EXPECT_FALSE(std::filesystem::exists(d + "a"));
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

TEST_F(RunWords, RunReturnsAtOnceRunWAfterTheEndInTheProgramsFolder) {
  Command("run;" + slow + "|" + Out());
  EXPECT_FALSE(Written());
  Let();
  // The shell creates out.txt before pwd fills it, so existence alone could still mean an empty
  // file.
  ASSERT_TRUE(test::WaitFor([&] { return Written() && !progs.Read("out.txt").empty(); }));
  Hold();

  // The program goes on only once the loop has run during the wait.
  int ticks = 0;
  platform::Timer timer(platform.Loop(), 100);
  timer.SetOnTimer([&] {
    ++ticks;
    Let();
  });
  Command("runw;" + slow + "|" + Out());
  ASSERT_TRUE(Written());
  EXPECT_GT(ticks, 0);
  // The script sees its own folder, bin, as the working folder. The canonical form resolves links
  // in the temporary path before comparing.
  EXPECT_EQ(progs.Read("out.txt"), std::filesystem::canonical(progs / "bin").string() + "\n");
  // The folder change must reach the started program without moving this process.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(RunWords, RunQWWaitsOnlyWithoutAWindowName) {
  // No window has this name, so the program is started, yet giving a name already turns the
  // waiting off.
  Command("runqw;" + slow + "|" + Out() + ";No Such Window");
  EXPECT_FALSE(Written());
  Let();
  ASSERT_TRUE(test::WaitFor([&] { return Written(); }));
  Hold();
  platform::Timer let(platform.Loop(), 100);
  let.SetOnTimer([&] { Let(); });
  Command("runqw;" + slow + "|" + Out());
  EXPECT_TRUE(Written());
  EXPECT_EQ(ShellLines().size(), 2u);
}

TEST_F(RunWords, ABangHidesTheScreenWhileTheProgramRuns) {
  std::vector<std::string> seen;
  platform::Timer timer(platform.Loop(), 100);
  timer.SetOnTimer([&] {
    seen.push_back(std::string(menu->Window().Visible() ? "shown" : "hidden") +
                   (menu->Window().Enabled() ? " enabled" : " disabled"));
    Let();  // once the screen was seen while the program runs
  });
  Command("runw;!" + slow + "|" + Out());
  EXPECT_TRUE(Written());
  ASSERT_FALSE(seen.empty());
  // The first entry is taken before Let is first called, so the program was certainly still
  // running then.
  EXPECT_EQ(seen.front(), "hidden disabled");
  EXPECT_TRUE(menu->Window().Visible());
  EXPECT_TRUE(menu->Window().Enabled());
  // The bang is an instruction to the word and is not part of the logged program path.
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + slow + "\" " + Out()));
}

TEST_F(RunWords, AProgramThatCannotStartIsLoggedWithTheReason) {
  // With every execute bit removed below, the start fails even for root.
  const std::string text = test::WriteScript(progs, "notes.sh", "exit 0");
  ::chmod(text.c_str(), 0644);
  struct Case {
    std::string program;
    std::string reason;
  };
  const std::string bare = "no-such-program-r04";
  for (const Case& c : {Case{progs / "missing", "No such file or directory"},
                        Case{progs / "folder", "not a program file"}, Case{text, "not executable"},
                        Case{bare, "No such file or directory"}}) {
    ClearLog();
    Command("runw;!" + c.program);
    // The reason follows its own "Shell: " line, and nothing else fails.
    std::vector<std::string> lines;
    for (const std::string& line : Log())
      if (line.find("Shell: ") != std::string::npos || line.starts_with("ERROR")) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre("Shell: \"" + c.program + "\"", "ERROR: Shell: " + c.program + ": " + c.reason));
    // The bang asked for a hidden screen, so a failed start must leave it visible and enabled
    // again.
    EXPECT_TRUE(menu->Window().Visible()) << c.program;
    EXPECT_TRUE(menu->Window().Enabled()) << c.program;
  }
}

TEST_F(RunWords, AWindowThatIsThereIsEmbeddedAndNothingStarts) {
  x->workArea = platform::Rect{0, 0, 800, 480};
  app().startup.MouseParkPos = {800, 480};
  menu->AppWindow = "A,10,20,100,50";
  menu->OW = menu->W = 800;
  menu->OH = menu->H = 480;
  x->Add(1, "Tool Window", {"tool"});
  // The program does not exist, so an attempt to start it would show in the log. The window is
  // found although its title differs in case, and the last field is the text to speak.
  Command("run;" + progs / "missing" + ";tool window;Starting tools");
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_EQ(menu->AppName, "tool window");
  EXPECT_THAT(spoken, ElementsAre("Starting tools"));
  EXPECT_THAT(x->calls, ::testing::Contains(::testing::StartsWith("Move 1 ")));
  EXPECT_THAT(x->calls, ::testing::Contains("Show 1"));

  x->calls.clear();
  // Unlike "run", "runq" does not show the window it finds, but it starts nothing either.
  Command("runq;" + progs / "missing" + ";Tool Window");
  EXPECT_THAT(x->calls, ::testing::Not(::testing::Contains("Show 1")));
  EXPECT_THAT(ShellLines(), IsEmpty());
}

TEST_F(RunWords, AWindowNotYetThereStartsTheProgramAndNamesIt) {
  Command("run;/bin/true;Later Window");
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"/bin/true\""));
  EXPECT_EQ(menu->AppName, "Later Window");
  EXPECT_TRUE(x->calls.empty());
}

// Measures a command on the loop's own clock and counts heartbeats through the foreground-window
// hook, so even a day-long wait can be checked exactly.
class WaitWord : public RunWords {
 protected:
  void SetUp() override {
    RunWords::SetUp();
    // The current screen's heartbeat asks for the foreground window once a tick.
    app().screen.Services.shell.RememberForegroundApp = [this] { ++ticks; };
    // The work area is the one recorded at start: the heartbeat does not
    // show the screen anew.
    HeartbeatState& beat = app().screen.Heartbeat;
    appwindows::WorkAreaEdges(beat.KnownScreenSize.width, beat.KnownScreenSize.height);
  }
  // Fake seconds the command took.
  double Seconds(const std::string& command, ScreenHandle screen = {}) {
    const auto start = platform.Loop().Now();
    Command(command, screen);
    return std::chrono::duration<double>(platform.Loop().Now() - start).count();
  }
  int ticks = 0;
};

TEST_F(WaitWord, WaitsWithTheHeartbeatRunning) {
  const double s = Seconds("wait;0.3");
  EXPECT_GE(s, 0.3);
  EXPECT_LT(s, 0.4);
  // Three ticks in 0.3 seconds: the heartbeat keeps its tenth-of-a-second pace during the wait.
  EXPECT_EQ(ticks, 3);
}

TEST_F(WaitWord, NoNumberZeroOrLessReturnsAtOnce) {
  for (const char* command : {"wait;abc", "wait;0", "wait;-2", "wait;", "wait"}) {
    EXPECT_EQ(Seconds(command), 0.0) << command;
  }
  // No heartbeat ran, so these forms return without entering a wait.
  EXPECT_EQ(ticks, 0);
}

TEST_F(WaitWord, AHugeWaitEndsAfterADay) {
  const double s = Seconds("wait;1e9");
  // The request of 1e9 seconds is cut to 24 * 60 * 60 = 86400; the upper bound leaves a little
  // room for the last ticks.
  EXPECT_GE(s, 86400.0);
  EXPECT_LT(s, 86400.2);
}

TEST_F(WaitWord, EndsWhenTheIssuingScreenIsUnloaded) {
  ScreenHandle other = AddScreen("other.skin");
  platform::Timer unload(platform.Loop(), 1000);
  unload.SetOnTimer([&] {
    // The timer repeats, so it is switched off before the unload to keep it from firing again.
    unload.SetEnabled(false);
    UnloadScreen(other);
  });
  const double s = Seconds("wait;5", other);
  // The unload comes at one second, and the wait must notice it soon after instead of using up its
  // five.
  EXPECT_LT(s, 1.3);
  EXPECT_FALSE(other.Loaded());
}

class SetPathWord : public RunWords {
 protected:
  void SetUp() override {
    RunWords::SetUp();
    progs.Write("Music/Rock/a.mp3", "");
    progs.Write("Music/Rock/b.mp3", "");
    menu->ShowDL = true;
    menu->NewMovie();
  }
};

TEST_F(SetPathWord, ShowsTheFolderAndHandsItsRowsToTheMovie) {
  Command("setpath;" + progs / "music/rock");
  // The path was typed in lower case; the list reports the spelling on disk, with a closing slash.
  EXPECT_EQ(menu->DL->path(), progs / "Music/Rock/");
  EXPECT_EQ(test::MovieVar(*menu->SF[1], "CUSTOMDL"), menu->DL->GetList());
  EXPECT_FALSE(test::MovieVar(*menu->SF[1], "CUSTOMDL").empty());
  // Handing the rows over also clears the change mark.
  EXPECT_FALSE(menu->DL->ListChanged);
}

TEST_F(SetPathWord, AMissingFolderOrNoBrowserListChangesNothing) {
  Command("setpath;" + progs / "Music");
  const std::string shown = menu->DL->path();
  Command("setpath;" + progs / "missing");
  // A file is refused just like a missing folder.
  Command("setpath;" + progs / "Music/Rock/a.mp3");
  EXPECT_EQ(menu->DL->path(), shown);
  menu->ShowDL = false;
  // This folder exists, so only the switched-off list can keep the path from changing.
  Command("setpath;" + progs / "Music/Rock");
  EXPECT_EQ(menu->DL->path(), shown);
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

}  // namespace
}  // namespace dw
