// The real program: the instance test and a headless start on the shipped
// skin that dumps its frame and ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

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

  // Runs the program to its end; answers its exit status.
  int RunProgram(const std::vector<std::string>& args) {
    std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run",
                                    "DW_DISPLAY=headless", "DW_DUMP_FRAME=" + home / "frame.png",
                                    "PATH=/usr/bin:/bin"};
    std::vector<std::string> argv = {std::string(DW_BINARY_DIR) + "/dashwright"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    for (auto& s : env) e.push_back(s.data());
    a.push_back(nullptr);
    e.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), e.data()) != 0) return -1;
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

}  // namespace
}  // namespace dw
