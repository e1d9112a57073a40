// "launch", "close" and "pluginactive" through the one-word stage: the
// launch item file, the program started without a shell in its own folder,
// a running program placed instead, the launcher's list of placed programs,
// and what "close" gives back on each kind of screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "command/HandlerStages.h"
#include "command/words/LaunchItemFile.h"
#include "platform/loop/ChildTable.h"
#include "platform/display/Cursor.h"
#include "platform/forms/PictureBox.h"
#include "shell/ProgramStarts.h"
#include "support/ChildState.h"
#include "support/WindowScene.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LaunchItemFile, KeysValuesAndLinesOutsideTheFormat) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // An empty optional means there was no path line at all, while an empty string means the line
    // was there without a value. "launch" treats the two differently.
    std::optional<std::string> path;
    std::string window;
  };
  // Stars are dropped wherever they stand in the window text, so T*o*ol becomes Tool. A value runs
  // only to the next equals sign: C:\A.exe|-opt=1 is read as C:\A.exe|-opt. When a key is
  // repeated, the last line counts.
  const Case cases[] = {
      {"BothKeys", {"path=/opt/a|-x", "windowsearchstring=*Tool*"}, "/opt/a|-x", "Tool"},
      {"KeysTrimmedAndInAnyCase", {"  PATH  =  /opt/a  ", "WindowSearchString=T*o*ol"}, "/opt/a", "Tool"},
      {"ASecondEqualsSignEndsTheValue", {"path=C:\\A.exe|-opt=1"}, "C:\\A.exe|-opt", ""},
      {"TheLaterLineWins", {"path=/a", "path=/b", "windowsearchstring=x", "windowsearchstring=y"}, "/b", "y"},
      {"LinesWithoutEqualsAndOtherKeysArePassedOver", {"", "path", "[section]", "icon=a.png", "path=/c"}, "/c", ""},
      {"AnEmptyPathIsStillAPathLine", {"path="}, "", ""},
      {"NoPathLine", {"windowsearchstring=Tool"}, std::nullopt, "Tool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchItem item = ReadLaunchItem(c.lines);
    EXPECT_EQ(item.path, c.path);
    EXPECT_EQ(item.windowSearch, c.window);
  }
}

TEST(LaunchItemFile, FoundWithoutRegardToCaseAndOnlyInsideItsEntry) {
  TempDir dir;
  dir.Write("L/navi/NAVI.Ini", "path=/x\r\n");
  dir.Write("L/Other/Other.ini", "path=/y\r\n");
  EXPECT_EQ(FindLaunchItemFile(dir / "L/", "Navi"), dir / "L/navi/NAVI.Ini");
  EXPECT_EQ(FindLaunchItemFile(dir / "L/", "other"), dir / "L/Other/Other.ini");
  // An entry has to name a folder directly under the root. "Navi/../Other" would lead to an
  // existing folder if it were simply joined to the path, so it must be refused like ".." and the
  // empty name.
  for (const char* entry : {"", "..", ".", "Navi/../Other", "Missing"})
    EXPECT_EQ(FindLaunchItemFile(dir / "L/", entry), std::nullopt) << entry;
  EXPECT_EQ(FindLaunchItemFile("", "Navi"), std::nullopt);
}

// The screen parts that "launch" and "close" call are replaced by recorders, so the tests can
// check which were called and in what order. Programs are still started for real, as child
// processes of the test.
class LauncherWordsTest : public WindowScene<ScreenWordsTest> {
 protected:
  void SetUp() override {
    WindowScene::SetUp();
    launcher = AddPlain("launch.skin");
    app().screen.CurScreen = "launch.skin";
    Hooks().CloseAppWindow = [this](const std::string& name) { Record("CloseAppWindow " + name); };
    Hooks().UnloadMapMonkeyLink = [this] { Record("UnloadMapMonkeyLink"); };
    Hooks().UnloadVideoBackground = [this] { Record("UnloadVideoBackground"); };
    Hooks().DetachIGuidance = [this] { Record("DetachIGuidance"); };
    Hooks().CommOpen = [this](int16_t port, const std::string& device, const std::string& settings) {
      Record("CommOpen " + std::to_string(port) + " " + device + " " + settings);
    };
    Hooks().CommSetLine = [this](int16_t port, int16_t line, bool on) {
      Record("CommSetLine " + std::to_string(port) + " " + std::to_string(line) + (on ? " on" : " off"));
    };
    app().screen.Hooks.UpdateScreen = [this](SkinForm& s) { Record("UpdateScreen " + s.Tag); };
  }
  void TearDown() override {
    // Started programs leave the child table only while the event loop runs, so the wait has to
    // pump it. This must come before the base class takes the scene down.
    WaitFor([] {
      app().runtime->Loop().DoEvents();
      return ProgramChildren().Count() == 0;
    });
    WindowScene::TearDown();
  }

  // The launcher lists dir's "L/" with the entry shown as `entry` selected.
  void Select(const std::string& entry) {
    TouchList& list = *launcher->DL;
    list.SetPath(dir / "L/");
    // The rows show the folder names re-cased.
    for (int32_t i = 0; i <= list.Max(); ++i)
      if (text::IEquals(list.GetDesc(i), entry)) list.SetValue(i);
    // Without this check a missing entry would leave another row selected and the test would
    // launch the wrong item. A failed ASSERT leaves only this helper, so the calling test still
    // runs on.
    ASSERT_TRUE(text::IEquals(list.GetDesc(list.Value()), entry));
  }
  // Skips the dispatcher, so a test sees the stage's own result. A "not executed" line or a change
  // of screen has to be tested through Run.
  StageResult Stage(std::string cmd, ScreenHandle screen) {
    bool repeat = false;
    return ExecSimpleCommand(cmd, screen, repeat);
  }
  std::vector<std::string> ShellLines() const { return LogStarting("Shell: "); }
  bool FrameShown(const ScreenHandle& s) const { return s->Pic(5)->Visible(); }

  ScreenHandle launcher;
};

TEST_F(LauncherWordsTest, ElsewhereLaunchLoadsTheLauncher) {
  std::string cmd = "Launch";
  bool repeat = false;
  // The word is rewritten in place into a load command, and None lets the later stages carry it
  // out. That is why the command is passed as a changeable string.
  EXPECT_EQ(ExecSimpleCommand(cmd, menu, repeat), StageResult::None);
  EXPECT_EQ(cmd, "load;launch.skin;applications");
  // SetUp already made the launcher the current screen, so it is set to another one first;
  // otherwise the check below would hold without any load.
  app().screen.CurScreen = "menu.skin";
  Run("\"launch\"", menu);
  EXPECT_EQ(app().screen.CurScreen, "launch.skin");
}

TEST_F(LauncherWordsTest, StartsTheSelectedProgramWithoutAShellInItsOwnFolder) {
  const std::string folder = dir / "L/Navi";
  // The script writes its arguments and its working folder to args.part and then renames the file.
  // The test waits for args.txt to exist, so it must not appear before it is complete.
  WriteScript(dir, "L/Navi/run.sh",
              "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.part\"; pwd >> \"$(dirname \"$0\")/args.part\"; "
              "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args.txt\"");
  // The bar separates the program from its arguments. The quotes keep "a b" together as one
  // argument, and the value ends at the second equals sign, so --opt=1 reaches the program as
  // --opt.
  dir.Write("L/Navi/navi.INI", "windowsearchstring=*Tool*\r\npath=" + folder + "/run.sh|-full \"a b\" --opt=1\r\n");
  Select("Navi");
  const std::string ourFolder = std::filesystem::current_path().string();
  launcher->AppName = "Before";
  ClearLog();
  Run("\"launch\"", launcher);

  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder + "/args.txt"); }));
  // One line for each argument, then the folder the program ran in, which is its own and not the
  // test's.
  EXPECT_EQ(dir.Read("L/Navi/args.txt"), "-full\na b\n--opt\n" + folder + "\n");
  // The working folder is set for the new program only; the test process must stay where it was,
  // because relative paths depend on it.
  EXPECT_EQ(std::filesystem::current_path().string(), ourFolder);
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"" + folder + "/run.sh\" -full \"a b\" --opt"));
  // The window text from the item file, without its stars, replaces the earlier name. "close"
  // later uses this name to find the program.
  EXPECT_EQ(launcher->AppName, "Tool");
  // No window yet: nothing placed, the list of placed programs unchanged.
  EXPECT_THAT(cs().LaunchedApps, IsEmpty());
  EXPECT_FALSE(FrameShown(launcher));
  EXPECT_THAT(CallsStarting("UpdateScreen"), ElementsAre("UpdateScreen launch.skin"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(LauncherWordsTest, AShellCommandInThePathReachesTheProgramAsArguments) {
  const std::string pwned = dir / "L/pwned";
  // A shell would run "touch" after the semicolon, or inside $( ), and create the file. Started
  // directly, /bin/echo receives these characters as plain text.
  dir.Write("L/Semi/Semi.ini", "path=/bin/echo|x;touch " + pwned + "\r\n");
  dir.Write("L/Sub/Sub.ini", "path=/bin/echo|$(touch " + pwned + ")\r\n");
  ClearLog();
  for (const char* entry : {"Semi", "Sub"}) {
    Select(entry);
    Run("\"launch\"", launcher);
  }
  EXPECT_THAT(ShellLines(), ElementsAre("Shell: \"/bin/echo\" x;touch " + pwned,
                                        "Shell: \"/bin/echo\" $(touch " + pwned + ")"));
  // The missing file proves something only once both programs have ended, so the check waits until
  // the child table is empty.
  ASSERT_TRUE(WaitFor([] {
    app().runtime->Loop().DoEvents();
    return ProgramChildren().Count() == 0;
  }));
  EXPECT_FALSE(std::filesystem::exists(pwned));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(LauncherWordsTest, ARunningProgramIsPlacedOnceAndNotStartedAgain) {
  // Starting the program would create this file, so its absence shows that the running window was
  // used instead. The window "My Tool Window" is found by the part "tool window" without regard to
  // case.
  const std::string mark = dir / "started";
  dir.Write("L/Tool/tool.ini", "path=/usr/bin/touch|" + mark + "\r\nwindowsearchstring=tool window\r\n");
  x->Add(1, "My Tool Window", {"tool"});
  x->workArea = platform::Rect{0, 0, 1024, 768};
  app().startup.MouseParkPos = {1024, 768};
  // The rectangle is given for an 800 x 600 screen that is shown at 1024 x 768, a factor of 1.28.
  // So 100, 50 becomes 128, 64 and 400 x 300 becomes 512 x 384; the move expected below asks for 2
  // more in each direction, 514 x 386.
  launcher->AppWindow = "a,100,50,400,300";
  launcher->OW = 800;
  launcher->OH = 600;
  launcher->W = 1024;
  launcher->H = 768;
  launcher->Window().Show();
  Select("Tool");
  ClearLog();
  // The second launch finds the program already in the list, which must hold it once and not
  // twice.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Stage("launch", launcher), StageResult::Done);
  }
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(mark));
  EXPECT_THAT(cs().LaunchedApps, ElementsAre("tool window"));
  EXPECT_TRUE(FrameShown(launcher));
  std::vector<std::string> moves;
  for (const std::string& call : x->calls)
    if (call.starts_with("Move 1 ")) moves.push_back(call);
  // Placed over the screen's program rectangle (scaled to the shown size).
  EXPECT_THAT(moves, Contains("Move 1 128 64 514 386"));
}

TEST_F(LauncherWordsTest, AnEntryWithoutItsFileIsDoneAndChangesNothing) {
  std::filesystem::create_directories(dir / "L/Empty");
  // The folder has a file with a usable path line, but not under the entry's own name, so it must
  // not be read.
  dir.Write("L/Empty/readme.txt", "path=/usr/bin/touch|x\r\n");
  Select("Empty");
  launcher->AppName = "Kept";
  ClearLog();
  // A missing item file counts as handled. That differs from a file that is there but starts
  // nothing, which ends as "not executed".
  EXPECT_EQ(Stage("launch", launcher), StageResult::Done);
  EXPECT_EQ(launcher->AppName, "Kept");
  EXPECT_THAT(ShellLines(), IsEmpty());
  EXPECT_THAT(CallsStarting("UpdateScreen"), IsEmpty());
}

TEST_F(LauncherWordsTest, NothingToStartOrAStartThatFailsIsNotExecuted) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> shell;
  };
  // Without a path line no start is tried and no "Shell:" line appears. An empty path, a missing
  // program and a folder are tried and logged first, and fail afterwards. All four end in the same
  // way for the user.
  for (const Case& c : {Case{"NoPathLine", "windowsearchstring=Nowhere\r\n", {}},
                        Case{"EmptyPath", "path=\r\n", {"Shell: \"\""}},
                        Case{"MissingProgram", "path=/nonexistent/prog|-x\r\n", {"Shell: \"/nonexistent/prog\" -x"}},
                        Case{"AFolder", "path=" + dir / "L" + "\r\n", {"Shell: \"" + dir / "L" + "\""}}}) {
    SCOPED_TRACE(c.name);
    dir.Write(std::string("L/") + c.name + "/" + c.name + ".ini", c.file);
    Select(c.name);
    ClearLog();
    Run("\"launch\"", launcher);
    EXPECT_EQ(ShellLines(), c.shell);
    EXPECT_THAT(LogStarting("Command not executed"), ElementsAre("Command not executed: launch"));
    // The refused word is also kept in a variable, where a skin can read it.
    EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), "launch");
    // A failed start must leave no entry behind, or a wait for the table to become empty would not
    // end by itself.
    EXPECT_EQ(ProgramChildren().Count(), 0u);
  }
}

TEST_F(LauncherWordsTest, CloseOnTheLauncherForgetsOnlyAProgramItPlaced) {
  app().values.CoverArtPath = "cover.jpg";
  launcher->Pic(5)->SetVisible(true);
  launcher->AppName = "Tool";
  // Only "Tool" was placed by the launcher and is the program being closed; "Other" must stay in
  // the list.
  cs().LaunchedApps = {"Other", "Tool"};
  EXPECT_EQ(Stage("close", launcher), StageResult::Done);
  EXPECT_THAT(CallsStarting("CloseAppWindow"), ElementsAre("CloseAppWindow Tool"));
  EXPECT_THAT(cs().LaunchedApps, ElementsAre("Other"));
  EXPECT_EQ(launcher->AppName, "");
  EXPECT_FALSE(FrameShown(launcher));
  // On the launcher, "close" ends the program and not the screen, hence Done and a window that is
  // still visible.
  EXPECT_TRUE(launcher->Window().Visible());

  calls.clear();
  // This name is not in the list. The program is still asked to close, but the name, the frame and
  // the list stay as they are.
  launcher->AppName = "Stranger";
  launcher->Pic(5)->SetVisible(true);
  EXPECT_EQ(Stage("CLOSE", launcher), StageResult::Done);
  EXPECT_THAT(CallsStarting("CloseAppWindow"), ElementsAre("CloseAppWindow Stranger"));
  EXPECT_EQ(launcher->AppName, "Stranger");
  EXPECT_TRUE(FrameShown(launcher));
  EXPECT_THAT(cs().LaunchedApps, ElementsAre("Other"));
}

TEST_F(LauncherWordsTest, CloseGivesBackWhatEachScreenBorrowed) {
  struct Case {
    const char* screen;
    std::string appName;
    int16_t gpsport;
    bool iguidanceShown;
    bool usedualmon;
    bool hidemouse;
    StageResult result;
    std::vector<std::string> calls;
  };
  // The expected reopening of port 3. It appears only for external_gps.skin: the television and
  // destinator cases also have gpsport 3 but must not touch the port, and with gpsport 0 there is
  // nothing to reopen.
  const std::string open3 = "CommOpen 3 \\\\.\\COM3 baud=4800 parity=N data=8 stop=1";
  // The recorded calls are compared in order. IGuidance is detached before its window is closed,
  // the video background goes before the DVD program, and the GPS port is opened only after the
  // navigation program was told to close. The external DVD screen unloads the background only with
  // usedualmon set.
  const Case cases[] = {
      {"destinator_gps.skin", "Map Monkey -", 3, false, false, false, StageResult::Done, {"UnloadMapMonkeyLink"}},
      {"external_gps.skin", "Nav", 0, false, false, false, StageResult::ExitPath, {"CloseAppWindow Nav"}},
      {"external_gps.skin",
       "Nav",
       3,
       false,
       false,
       false,
       StageResult::ExitPath,
       {"CloseAppWindow Nav", open3, "CommSetLine 3 2 on"}},
      {"external_gps.skin",
       "IGuidance",
       0,
       true,
       false,
       false,
       StageResult::ExitPath,
       {"DetachIGuidance", "CloseAppWindow IGuidance"}},
      {"windvd_player.skin",
       "",
       0,
       false,
       false,
       false,
       StageResult::ExitPath,
       {"UnloadVideoBackground", "CloseAppWindow WinDVD"}},
      {"powerdvd_player.skin",
       "PowerDVD",
       0,
       false,
       false,
       true,
       StageResult::ExitPath,
       {"UnloadVideoBackground", "CloseAppWindow PowerDVD"}},
      {"external_dvd.skin", "", 0, false, true, false, StageResult::ExitPath,
       {"UnloadVideoBackground", "CloseAppWindow WinDVD"}},
      {"external_dvd.skin", "", 0, false, false, false, StageResult::ExitPath, {"CloseAppWindow "}},
      {"tv.skin", "TV Program", 3, false, false, false, StageResult::ExitPath, {"CloseAppWindow TV Program"}},
  };
  app().shell.dvdname = "WinDVD";
  app().shell.ignative = true;
  // The pointer is visible while its show count is 0 or more. Each case first drives the count
  // below 0, so a visible pointer afterwards must come from "close".
  platform::Cursor& cursor = platform.Runtime().GetCursor();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.appName);
    ScreenHandle s = AddPlain(c.screen);
    s->AppName = c.appName;
    app().shell.gpsport = c.gpsport;
    app().shell.usedualmon = c.usedualmon;
    app().shell.hidemouse = c.hidemouse;
    app().screen.Services.navigation.IGuidanceShown = c.iguidanceShown;
    app().player.ExtDVDOn = true;
    while (cursor.ShowCount() >= 0) cursor.ShowCursor(false);
    // Cleared after the screen has been added, so only what "close" itself does is compared.
    calls.clear();

    EXPECT_EQ(Stage("close", s), c.result);
    EXPECT_EQ(calls, c.calls);
    // Whether a case leaves a DVD screen is read from its expected calls, so the table needs no
    // extra column. Only those cases reset ExtDVDOn and bring the pointer back, and the pointer
    // stays hidden if hidemouse is set, as in the PowerDVD case.
    const bool leavesDvd = std::find(c.calls.begin(), c.calls.end(), "UnloadVideoBackground") != c.calls.end();
    EXPECT_EQ(app().player.ExtDVDOn, !leavesDvd);
    EXPECT_EQ(cursor.ShowCount() >= 0, leavesDvd && !c.hidemouse);
    EXPECT_FALSE(app().screen.Services.navigation.IGuidanceShown);
  }
}

TEST_F(LauncherWordsTest, APortThatDoesNotOpenAgainStillGoesBack) {
  ScreenHandle s = AddPlain("external_gps.skin");
  app().shell.gpsport = 2;
  // The port is still busy, so opening it throws. The error must not escape from "close" or keep
  // the user on the screen: the result is ExitPath as usual.
  Hooks().CommOpen = [](int16_t, const std::string&, const std::string&) { throw std::runtime_error("busy"); };
  EXPECT_EQ(Stage("close", s), StageResult::ExitPath);
}

TEST_F(LauncherWordsTest, PluginActiveHidesTheMainWindowAndTheScreen) {
  platform::Form& main = AddForm("DashwrightWindow", "Dashwright");
  // The word reaches the main window through this stored handle, so it has to name the form made
  // above for the hiding to be seen.
  app().startup.MainWindow = main.Handle();
  launcher->Window().Show();
  EXPECT_EQ(Stage("PluginActive", launcher), StageResult::Done);
  EXPECT_FALSE(main.Visible());
  EXPECT_FALSE(launcher->Window().Visible());
}

}  // namespace
}  // namespace dw::test
