// The real program: the instance test and a headless start on the shipped
// skin that dumps its frame and ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "startup/InstanceLock.h"
#include "support/TempDir.h"

extern char** environ;

namespace dw {
namespace {

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home.Write("Documents/Dashwright/Config/dw.ini",
               std::string("skinpath=") + DW_SOURCE_DIR + "/skins/default/\r\ndebugmode=true\r\n");
    home.Write("Documents/Dashwright/Config/mpv.conf", "ao=null\n");  // the player stays silent
    std::filesystem::create_directories(home / "Documents/Dashwright/Cache");
    std::filesystem::create_directories(home / "run");
  }

  // Runs the program to its end; answers its exit status. Its output goes
  // to out.txt and err.txt in the home folder.
  int RunProgram(const std::vector<std::string>& args, const std::string& display = "DW_DISPLAY=headless") {
    std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run", display,
                                    "DW_DUMP_FRAME=" + home / "frame.png", "PATH=/usr/bin:/bin"};
    std::vector<std::string> argv = {std::string(DW_BINARY_DIR) + "/dashwright"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    for (auto& s : env) e.push_back(s.data());
    a.push_back(nullptr);
    e.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (home / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (home / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, a[0], &files, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Holds the lock the way a running copy does.
  bool HoldLock(InstanceLock& lock) {
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    const bool held = lock.Acquire(InstanceLockPath()) && lock.Held();
    unsetenv("XDG_RUNTIME_DIR");
    return held;
  }

  test::TempDir home;
};

TEST_F(ProgramStartTest, ASecondCopyEndsAtOnceUnlessSlashTwo) {
  InstanceLock running;
  ASSERT_TRUE(HoldLock(running));
  EXPECT_EQ(RunProgram({}), 0);
  EXPECT_FALSE(std::filesystem::exists(home / "Documents/Dashwright/debug.txt"));
  EXPECT_FALSE(std::filesystem::exists(home / "frame.png"));

  EXPECT_EQ(RunProgram({"x", "/2", "/q"}), 0);
  EXPECT_TRUE(std::filesystem::exists(home / "frame.png"));
  EXPECT_NE(home.Read("Documents/Dashwright/debug.txt").find("Start -- Version: "), std::string::npos);
}

TEST_F(ProgramStartTest, AHeadlessRunSaysSoOnceOnStderr) {
  EXPECT_EQ(RunProgram({}), 0);
  const std::string err = home.Read("err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("headless"), std::string::npos) << err;
  EXPECT_NE(err.find("Ctrl+C"), std::string::npos) << err;
}

// Without a reachable display SDL cannot open a window: the reason goes to
// stderr and, through the platform log, to debug.txt; the run goes on
// headless.
TEST_F(ProgramStartTest, SdlWithoutADisplaySaysWhyAndRunsHeadless) {
  EXPECT_EQ(RunProgram({}, "DW_DISPLAY=sdl"), 0);
  const std::string err = home.Read("err.txt");
  EXPECT_NE(err.find("no SDL window ("), std::string::npos) << err;
  EXPECT_NE(err.find("headless"), std::string::npos) << err;
  const std::string log = home.Read("Documents/Dashwright/debug.txt");
  EXPECT_NE(log.find("Display: WARNING! no SDL window ("), std::string::npos) << log;
  EXPECT_NE(log.find("SdlDisplay: ERROR: no video: "), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(home / "frame.png"));
}

// scripts/run writes a first dw.ini where this answer says; it follows the
// documents folder the program itself uses.
TEST_F(ProgramStartTest, PrintSettingsFileNamesTheDwIniThisUserReads) {
  struct Case { const char* userDirs; std::string want; };
  const Case cases[] = {
      {nullptr, home / "Documents/Dashwright/Config/dw.ini"},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", home / "Dashwright/Config/dw.ini"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home / "Docs/Dashwright/Config/dw.ini"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(home / ".config/user-dirs.dirs");
    if (c.userDirs) home.Write(".config/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(RunProgram({"--print-settings-file"}), 0);
    EXPECT_EQ(home.Read("out.txt"), c.want + "\n");
    EXPECT_FALSE(std::filesystem::exists(home / "frame.png")) << "it started";
  }
}

}  // namespace
}  // namespace dw
