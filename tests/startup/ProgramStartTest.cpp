// The real program: the instance test and a headless start on the shipped
// skin that dumps its frame and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "startup/InstanceLock.h"
#include "support/ProgramLauncher.h"

namespace dw {
namespace {

using test::ProgramLauncher;

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override { program.Prepare(Options({})); }

  // The shipped skin, settings in the home's documents folder, the frame
  // dumped to frame.png once the start-up is done.
  static ProgramLauncher::Options Options(std::vector<std::string> args) {
    ProgramLauncher::Options options;
    options.layout = ProgramLauncher::Layout::Home;
    options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
    options.busInput = false;
    options.args = std::move(args);
    return options;
  }
  // Runs the program to its end; answers its exit status.
  int RunProgram(std::vector<std::string> args, const std::string& display = "DW_DISPLAY=headless") {
    ProgramLauncher::Options options = Options(std::move(args));
    options.env = {display, "DW_DUMP_FRAME=" + Frame()};
    return program.Run(options);
  }
  std::string Frame() const { return program.File("frame.png"); }

  // Holds the lock the way a running copy does.
  bool HoldLock(InstanceLock& lock) {
    setenv("XDG_RUNTIME_DIR", program.File("run").c_str(), 1);
    const bool held = lock.Acquire(InstanceLockPath()) && lock.Held();
    unsetenv("XDG_RUNTIME_DIR");
    return held;
  }

  ProgramLauncher program;
};

TEST_F(ProgramStartTest, ASecondCopyEndsAtOnceUnlessSlashTwo) {
  InstanceLock running;
  ASSERT_TRUE(HoldLock(running));
  EXPECT_EQ(RunProgram({}), 0);
  EXPECT_FALSE(std::filesystem::exists(program.DebugLogFile()));
  EXPECT_FALSE(std::filesystem::exists(Frame()));

  EXPECT_EQ(RunProgram({"x", "/2", "/q"}), 0);
  EXPECT_TRUE(std::filesystem::exists(Frame()));
  EXPECT_NE(program.LogText().find("Start -- Version: "), std::string::npos);
}

TEST_F(ProgramStartTest, AHeadlessRunSaysSoOnceOnStderr) {
  EXPECT_EQ(RunProgram({}), 0);
  const std::string err = program.dir.Read("stderr.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("headless"), std::string::npos) << err;
  EXPECT_NE(err.find("Ctrl+C"), std::string::npos) << err;
}

// The player's library loads on a thread of its own once the first screen
// shows (a first start asks mpv's version at once, a later one logs the
// version kept from it) and the first screens' pictures decode on workers;
// the log keeps the start-up's order all the same: the player's line before
// the skin's, the skin's before the hand-over's.
TEST_F(ProgramStartTest, TheLogKeepsTheStartUpsOrder) {
  for (const char* run : {"first", "later"}) {
    SCOPED_TRACE(run);
    std::filesystem::remove(program.DebugLogFile());
    std::filesystem::remove(Frame());
    ASSERT_EQ(RunProgram({}), 0);
    const std::vector<std::string> log = program.Log();
    std::vector<size_t> at;
    for (const char* text : {"Start -- Version: ", "PLAYER: mpv Version: mpv ", "LoadSkin: ", "CheckResume: "}) {
      const auto line =
          std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
      ASSERT_NE(line, log.end()) << text << " missing from\n" << program.LogText();
      at.push_back(static_cast<size_t>(line - log.begin()));
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << program.LogText();
    EXPECT_TRUE(std::filesystem::exists(Frame()));
  }
}

// Without a reachable display SDL cannot open a window: the reason goes to
// stderr and, through the platform log, to debug.txt; the run goes on
// headless.
TEST_F(ProgramStartTest, SdlWithoutADisplaySaysWhyAndRunsHeadless) {
  EXPECT_EQ(RunProgram({}, "DW_DISPLAY=sdl"), 0);
  const std::string err = program.dir.Read("stderr.txt");
  EXPECT_NE(err.find("no SDL window ("), std::string::npos) << err;
  EXPECT_NE(err.find("headless"), std::string::npos) << err;
  const std::string log = program.LogText();
  EXPECT_NE(log.find("Display: WARNING! no SDL window ("), std::string::npos) << log;
  EXPECT_NE(log.find("SdlDisplay: ERROR: no video: "), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(Frame()));
}

// scripts/run writes a first dw.ini where this answer says; it follows the
// documents folder the program itself uses.
TEST_F(ProgramStartTest, PrintSettingsFileNamesTheDwIniThisUserReads) {
  const std::string home = program.Home();
  struct Case { const char* userDirs; std::string want; };
  const Case cases[] = {
      {nullptr, home + "/Documents/Dashwright/Config/dw.ini"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home + "/Dashwright/Config/dw.ini"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home + "/Docs/Dashwright/Config/dw.ini"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(home + "/.config/user-dirs.dirs");
    if (c.userDirs) program.dir.Write("home/.config/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(RunProgram({"--print-settings-file"}), 0);
    EXPECT_EQ(program.dir.Read("stdout.txt"), c.want + "\n");
    EXPECT_FALSE(std::filesystem::exists(Frame())) << "it started";
  }
}

}  // namespace
}  // namespace dw
