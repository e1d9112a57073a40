/*
 * Checks how the start-up keeps a second copy from running: the search for switches in the command
 * line, and the lock file in a private runtime folder. TakeInstanceLock combines a lock attempt
 * with the "/2" switch and answers Start, AnotherCopyRuns or Refused. The fixture points
 * XDG_RUNTIME_DIR and TMPDIR into a temporary folder, so both candidate folders for the lock lie
 * there and a running copy's lock is not touched. The command line set by SetCommandLine outlives
 * a test, so the fixture empties it again afterwards.
 */
#include "startup/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "shell/App.h"
#include "startup/Startup.h"
#include "support/TempDir.h"

namespace dw {
namespace {

TEST(CommandLine, SwitchesStandAnywhereInAnyCase) {
  struct Case {
    const char* line;
    bool two, quiet;
  };
  // A switch counts wherever its characters stand, even inside a word: "x/Q/2y" holds both. The
  // slash is part of it, so "2 q" holds neither, and "/q" answers to "/Q".
  for (const Case& c : {Case{"", false, false}, Case{"/2", true, false}, Case{"a /q b", false, true},
                        Case{"x/Q/2y", true, true}, Case{"2 q", false, false}}) {
    SetCommandLine(c.line);
    EXPECT_EQ(CommandLineHas("/2"), c.two) << c.line;
    EXPECT_EQ(CommandLineHas("/Q"), c.quiet) << c.line;
  }
  SetCommandLine("");
  char a0[] = "dashwright", a1[] = "/2", a2[] = "/Q";
  char* argv[] = {a0, a1, a2};
  // The program's name in argv[0] is left out and the rest is joined with one space.
  EXPECT_EQ(JoinCommandLine(3, argv), "/2 /Q");
}

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    // TMPDIR has to exist before the second candidate, a folder below it, can be made.
    std::filesystem::create_directory(dir / "tmp");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    SetCommandLine("");
  }
  test::TempDir dir;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndSlashTwoPassesAnyway) {
  EXPECT_EQ(InstanceLockPath(), dir.Path() + "dashwright/dashwright.lock");
  InstanceLock first;
  ASSERT_EQ(TakeInstanceLock(first), InstanceCheck::Start);
  EXPECT_TRUE(first.Held());
  InstanceLock second;
  // Both locks belong to this one process, so the lock has to conflict between two objects and not
  // merely between two processes.
  EXPECT_EQ(TakeInstanceLock(second), InstanceCheck::AnotherCopyRuns);
  SetCommandLine("dashwright /2");
  EXPECT_EQ(TakeInstanceLock(second), InstanceCheck::Start);
  // With "/2" the start is allowed although no lock was obtained; Start alone does not mean that
  // the lock is held.
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(InstanceLockPath()));
}

// The child takes the lock and reports through the pipe, so the parent's first attempt cannot come
// too early. Then the child is killed without a chance to clean up.
TEST_F(InstanceLockTest, AKilledHolderLeavesAFileThatDoesNotBlock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    InstanceLock lock;
    const char ok = lock.Acquire(InstanceLockPath()) && lock.Held() ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    pause();
    // _exit keeps the child from running the rest of the test program and its clean-up, which
    // would remove the folder the parent still uses.
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock mine;
  EXPECT_FALSE(mine.Acquire(InstanceLockPath()));
  kill(child, SIGKILL);
  // SIGKILL takes effect in its own time; only after the child has been reaped is it certain that
  // its hold on the file has ended.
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
  // Exactly 0700 is expected: full access for the owner, none for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A folder that others may open is passed over for the next one; when none
// is left there is no lock to take, which is not the same as a free lock.
TEST_F(InstanceLockTest, AFolderOpenToOthersIsNeverUsed) {
  // The two candidates in the order they are tried: below XDG_RUNTIME_DIR, then below TMPDIR with
  // the user's number in the name.
  const std::string first = dir / "dashwright", second = dir / ("tmp/dashwright-" + std::to_string(getuid()));
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string folder;
  } cases[] = {
      {"first open to others", [&] { std::filesystem::create_directory(first), chmod(first.c_str(), 0755); },
       second + "/"},
      {"first a file", [&] { std::ofstream(first) << "x"; }, second + "/"},
      {"first a link to a private folder",
       [&] {
         // The link's target is itself private with 0700, so it is the link alone that rules the
         // first candidate out.
         std::filesystem::create_directory(dir / "elsewhere"), chmod((dir / "elsewhere").c_str(), 0700);
         std::filesystem::create_directory_symlink(dir / "elsewhere", first);
       },
       second + "/"},
      {"both open to others",
       [&] {
         std::filesystem::create_directory(first), chmod(first.c_str(), 0755);
         std::filesystem::create_directory(second), chmod(second.c_str(), 0777);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the folders of the one before. remove_all on a link takes away the
    // link and not its target, hence "elsewhere" is listed too.
    for (const std::string& path : {first, second, dir / "elsewhere"}) std::filesystem::remove_all(path);
    c.arrange();
    EXPECT_EQ(RuntimeFolder(), c.folder);
    InstanceLock lock;
    std::string why;
    EXPECT_EQ(lock.TryAcquire(InstanceLockPath(), &why),
              c.folder.empty() ? InstanceLock::Result::Unusable : InstanceLock::Result::Taken);
    // The reason is filled in exactly when no folder could be used; a lock that was taken leaves
    // it empty.
    EXPECT_EQ(why.empty(), !c.folder.empty()) << why;
    if (!c.folder.empty()) {
      EXPECT_TRUE(std::filesystem::exists(c.folder + "dashwright.lock"));
    }
  }
}

TEST_F(InstanceLockTest, NoUsableFolderRefusesTheStartUnlessSlashTwo) {
  const std::string first = dir / "dashwright", second = dir / ("tmp/dashwright-" + std::to_string(getuid()));
  // Mode 0755 on both candidates leaves no folder for the lock, as in the last case of the test
  // above.
  for (const std::string& f : {first, second}) std::filesystem::create_directory(f), chmod(f.c_str(), 0755);
  // The refusal reads the settings for the log: a home of the test's own.
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", (dir / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
  // The ini turns debugmode on in this home; the error line is looked for in debug.txt one level
  // above Config.
  dir.Write("home/Documents/Dashwright/Config/dw.ini", "debugmode=true\r\n");
  InstanceLock lock;
  testing::internal::CaptureStderr();
  EXPECT_EQ(TakeInstanceLock(lock), InstanceCheck::Refused);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Not starting: no instance lock could be taken"), std::string::npos) << err;
  // The message has to name both folders that were passed over, not just the last one tried.
  EXPECT_NE(err.find(first), std::string::npos) << err;
  EXPECT_NE(err.find(second), std::string::npos) << err;
  EXPECT_FALSE(lock.Held());
  const std::string log = dir.Read("home/Documents/Dashwright/debug.txt");
  EXPECT_NE(log.find("ERROR: Not starting: no instance lock could be taken"), std::string::npos) << log;
  setenv("HOME", oldHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  ResetApp();
  SetCommandLine("dashwright /2");
  // The folders are as unusable as before, so it is the switch alone that turns Refused into
  // Start.
  EXPECT_EQ(TakeInstanceLock(lock), InstanceCheck::Start);
}

}  // namespace
}  // namespace dw
