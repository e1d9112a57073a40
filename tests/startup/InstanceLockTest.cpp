#include "startup/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "startup/Startup.h"
#include "support/TempDir.h"

namespace dw {
namespace {

TEST(CommandLine, SwitchesStandAnywhereInAnyCase) {
  struct Case {
    const char* line;
    bool two, quiet;
  };
  for (const Case& c : {Case{"", false, false}, Case{"/2", true, false}, Case{"a /q b", false, true},
                        Case{"x/Q/2y", true, true}, Case{"2 q", false, false}}) {
    SetCommandLine(c.line);
    EXPECT_EQ(CommandLineHas("/2"), c.two) << c.line;
    EXPECT_EQ(CommandLineHas("/Q"), c.quiet) << c.line;
  }
  SetCommandLine("");
  char a0[] = "dashwright", a1[] = "/2", a2[] = "/Q";
  char* argv[] = {a0, a1, a2};
  EXPECT_EQ(JoinCommandLine(3, argv), "/2 /Q");
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1); }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    SetCommandLine("");
  }
  test::TempDir dir;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndSlashTwoPassesAnyway) {
  EXPECT_EQ(InstanceLockPath(), dir.Path() + "dashwright/dashwright.lock");
  InstanceLock first;
  ASSERT_TRUE(TakeInstanceLock(first));
  EXPECT_TRUE(first.Held());
  InstanceLock second;
  EXPECT_FALSE(TakeInstanceLock(second));
  SetCommandLine("dashwright /2");
  EXPECT_TRUE(TakeInstanceLock(second));
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(InstanceLockPath()));
}

TEST_F(InstanceLockTest, AKilledHolderLeavesAFileThatDoesNotBlock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    InstanceLock lock;
    const char ok = lock.Acquire(InstanceLockPath()) && lock.Held() ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock mine;
  EXPECT_FALSE(mine.Acquire(InstanceLockPath()));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(std::filesystem::exists(InstanceLockPath()));
  EXPECT_TRUE(mine.Acquire(InstanceLockPath()));
}

TEST_F(InstanceLockTest, TheRuntimeFolderIsPrivate) {
  const std::string folder = RuntimeFolder();
  ASSERT_EQ(folder, dir.Path() + "dashwright/");
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(RuntimeFolder(), "");  // open to others: not used
  InstanceLock lock;
  EXPECT_TRUE(lock.Acquire(InstanceLockPath()));  // no folder: the start goes on
}

}  // namespace
}  // namespace dw
