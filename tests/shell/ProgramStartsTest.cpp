// The one program start: how a program field becomes a file, an argument
// vector and a working folder; the state the child starts in; waiting for
// it; and reaping that leaves no zombie and never takes another's child.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/loop/ChildTable.h"
#include "platform/loop/Timer.h"
#include "shell/App.h"
#include "shell/ProgramLine.h"
#include "shell/ProgramStarts.h"
#include "support/AppFixture.h"
#include "support/ChildState.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs each test from inside a scratch folder, so that relative program paths resolve there and
// the program search finds nothing installed on the machine.
class ProgramLineTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    std::filesystem::current_path(before);
    AppTest::TearDown();
  }
  // Writes a script that ends at once and returns its full path, which the tests compare with the
  // file found.
  std::string Program(const std::string& name) { return test::WriteScript(dir, name, "exit 0"); }

  // Must stay declared before the PATH override, whose initial value is built from it; members are
  // initialised in the order of their declaration.
  test::TempDir dir;
  // PATH leads only to the scratch folder's bin.
  test::ScopedEnv path{"PATH", (dir / "bin").c_str()};
  std::filesystem::path before;
};

struct ArgumentCase {
  const char* name;
  const char* field;
  std::vector<std::string> argv;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ArgumentTable : public ProgramLineTest, public ::testing::WithParamInterface<ArgumentCase> {};

// "prog" is on no PATH folder: it stays a bare name.
TEST_P(ArgumentTable, SplitsAtBlanksWithQuotesAndExpandsNothing) {
  EXPECT_EQ(ReadProgramLine(GetParam().field).argv, GetParam().argv);
}

// No shell is involved, so $(x), * and backquotes reach the program as plain characters. Quotes
// only group and are removed: a"b c"d is the one argument ab cd, and an empty pair still counts as
// an argument.
INSTANTIATE_TEST_SUITE_P(
    Fields, ArgumentTable,
    ::testing::Values(ArgumentCase{"QuotesGroup", "prog|\"a b\" c", {"prog", "a b", "c"}},
                      ArgumentCase{"ShellSyntaxStaysLiteral", "prog|$(x) * ~ `id` a;b", {"prog", "$(x)", "*", "~", "`id`", "a;b"}},
                      ArgumentCase{"NothingAfterTheBar", "prog|", {"prog"}},
                      ArgumentCase{"AnOpenQuoteRunsToTheEnd", "prog|\"a b", {"prog", "a b"}},
                      ArgumentCase{"ManyBlanksAreOne", "prog|  -f   x ", {"prog", "-f", "x"}},
                      ArgumentCase{"EmptyQuotesAreAnArgument", "prog|\"\" x", {"prog", "", "x"}},
                      ArgumentCase{"QuotesJoinWithText", "prog|a\"b c\"d", {"prog", "ab cd"}},
                      ArgumentCase{"OnlyTheFirstBarSplits", "prog|a|b", {"prog", "a|b"}}),
    [](const ::testing::TestParamInfo<ArgumentCase>& i) { return std::string(i.param.name); });

TEST_F(ProgramLineTest, DriveLettersAndCaseLeadToTheFileOnDisk) {
  const std::string tool = Program("t/tools/App");
  const std::string t = dir / "t";
  app().shell.drivemap = "C=" + t;
  // The letter C leads to the folder t, then Tools and app are matched to tools and App. The first
  // argument is the path as spelled on disk, and the working folder is the one holding the
  // program.
  const ProgramLine line = ReadProgramLine("C:\\Tools\\app|-f x.ini");
  EXPECT_EQ(line.file, tool);
  EXPECT_THAT(line.argv, ElementsAre(tool, "-f", "x.ini"));
  EXPECT_EQ(line.folder, t + "/tools/");
}

TEST_F(ProgramLineTest, ARelativePathIsMadeAbsolute) {
  const std::string tool = Program("bin/tool");
  const ProgramLine line = ReadProgramLine("bin/tool|x");
  EXPECT_EQ(line.file, tool);
  EXPECT_EQ(line.folder, dir / "bin/");
}

TEST_F(ProgramLineTest, ABareNameIsLookedForOnPathAndKeepsOurFolder) {
  const std::string tool = Program("bin/tool");
  const ProgramLine line = ReadProgramLine("tool");
  EXPECT_EQ(line.file, tool);
  // An empty folder means the child stays in our current one; only a program given with a path
  // gets its own. A name found nowhere is kept as written.
  EXPECT_EQ(line.folder, "");
  EXPECT_EQ(ReadProgramLine("nosuch").file, "nosuch");
}

TEST_F(ProgramLineTest, AProgramWithoutABarMayHoldBlanks) {
  const std::string spaced = Program("my tools/run me");
  // The whole text is taken as one path, so the blanks do not split it, and its case is still
  // matched against the disk.
  const ProgramLine line = ProgramFile(dir / "My Tools/Run Me");
  EXPECT_THAT(line.argv, ElementsAre(spaced));
}

TEST(QuotedCommandLine, QuotesTheProgramAndKeepsTheArgumentsAsWritten) {
  // Nothing is mapped or expanded here; only the program part gains quotes. A bar with nothing
  // behind it still leaves the separating blank, while no bar leaves none.
  EXPECT_EQ(QuotedCommandLine("C:\\Tools\\app.exe|-f x.ini"), "\"C:\\Tools\\app.exe\" -f x.ini");
  EXPECT_EQ(QuotedCommandLine("/usr/bin/touch|\"/t/a b\" /t/$(id)"), "\"/usr/bin/touch\" \"/t/a b\" /t/$(id)");
  EXPECT_EQ(QuotedCommandLine("/bin/prog"), "\"/bin/prog\"");
  EXPECT_EQ(QuotedCommandLine("prog|"), "\"prog\" ");
}

class ProgramStarts : public test::AppTest {
 protected:
  // A killed child stays a zombie until it is reaped, and reaping happens while the loop runs.
  // Pumping until the table is empty keeps children of one test from being counted in the next.
  void TearDown() override {
    for (pid_t pid : started) ::kill(pid, SIGKILL);
    PumpUntil([] { return ProgramChildren().Count() == 0; });
    AppTest::TearDown();
  }
  // Lets the loop reap what has ended.
  void Pump() { platform.Loop().DoEvents(); }
  // The loop has to turn inside the condition: merely waiting would never let an ended child leave
  // the table.
  bool PumpUntil(const std::function<bool()>& done) {
    return test::WaitFor([&] {
      Pump();
      return done();
    });
  }

  test::TempDir dir;
  std::vector<pid_t> started;
};

TEST_F(ProgramStarts, TheChildStartsCleanInItsOwnFolder) {
  // As the front end does: stop signals blocked, a descriptor without
  // close-on-exec open.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  const int stray = ::open("/dev/null", O_RDONLY);
  std::filesystem::create_directories(dir / "bin");
  // Giving the program a folder of its own makes the child's working folder distinguishable from
  // ours.
  std::filesystem::copy_file("/bin/sleep", dir / "bin/sleep");
  const std::string ours = std::filesystem::current_path();

  const pid_t pid = Shell(dir / "bin/sleep" + "|30");
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::close(stray);
  ASSERT_GT(pid, 0);
  started.push_back(pid);
  // Right after the fork the child is still a copy of this process. Its state means something only
  // once its command line shows that the new program has taken over.
  ASSERT_TRUE(test::WaitFor([&] { return test::CommandLine(pid).starts_with(dir / "bin/sleep"); }));
  ASSERT_TRUE(test::WaitUntilAsleep(pid));

  // The mask has one bit per signal, so all zeros means none is blocked. Had the child inherited
  // our mask, the SIGTERM sent below would stay pending and the sleep would run on.
  EXPECT_EQ(test::ProcStatus(pid, "SigBlk"), "0000000000000000");
  for (int fd : test::OpenDescriptors(pid)) EXPECT_LE(fd, 2);
  EXPECT_EQ(test::WorkingFolder(pid), std::filesystem::canonical(dir / "bin").string());
  EXPECT_EQ(std::filesystem::current_path(), ours);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(PumpUntil([&] { return !ProgramChildren().Running(pid); }));
}

TEST_F(ProgramStarts, OnlyProgramsStart) {
  dir.Write("folder/x", "");
  dir.Write("notes.txt", "text");
  test::WriteScript(dir, "doc.sh", "exit 0");
  ::chmod((dir / "doc.sh").c_str(), 0644);
  // In turn: nothing there, a folder, a text file, a script without the right to execute, and an
  // empty field. Each must give -1 together with a reason, and none may leave an entry in the
  // child table.
  for (std::string field : {dir / "missing", dir / "folder", dir / "notes.txt", dir / "doc.sh", std::string()}) {
    std::string why;
    EXPECT_EQ(Shell(field, &why), -1) << field;
    EXPECT_FALSE(why.empty()) << field;
  }
  EXPECT_EQ(ProgramChildren().Count(), 0u);
}

TEST_F(ProgramStarts, EndedChildrenAreReapedAndNoZombieStays) {
  // With this many short runs several children may end close together, so one pass of the loop
  // must be able to collect more than one.
  for (int i = 0; i < 50; ++i) ASSERT_GT(Shell("/bin/true"), 0);
  EXPECT_TRUE(PumpUntil([] { return ProgramChildren().Count() == 0; }));
  // The table being empty only shows our own bookkeeping; this asks the system whether any ended
  // child is still uncollected.
  EXPECT_TRUE(test::WaitFor([] { return test::ZombieChildren().empty(); }, std::chrono::seconds(2)));
}

TEST_F(ProgramStarts, AnotherPartsChildIsNeverReaped) {
  // A library's own child, ended before ours are started and reaped.
  const pid_t theirs = ::fork();
  // Leaving with _exit skips the exit handlers and buffered output copied from the test program,
  // which would otherwise run a second time in the child.
  if (theirs == 0) ::_exit(7);
  ASSERT_GT(theirs, 0);
  // The foreign child must already be a zombie before ours are reaped, or a reaper that takes any
  // child could miss it by luck.
  ASSERT_TRUE(test::WaitFor([&] { return !test::ZombieChildren().empty(); }));
  for (int i = 0; i < 5; ++i) ASSERT_GT(Shell("/bin/true"), 0);
  EXPECT_TRUE(PumpUntil([] { return ProgramChildren().Count() == 0; }));
  ProgramChildren().Reap();

  int status = 0;
  // The status can be fetched only once. If the reaping had waited for any child instead of its
  // own, this call would fail and the exit code 7 would be lost.
  ASSERT_EQ(::waitpid(theirs, &status, WNOHANG), theirs);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(ProgramStarts, ShellAndWaitReturnsAfterTheEndWhileTimersRun) {
  // The script runs for about 300 ms against a timer of 100 ms, so a tick proves that the loop
  // kept turning during the wait. It writes its working folder to the file named by its argument.
  test::WriteScript(dir, "slow", "sleep 0.3\npwd > \"$1\"");
  int ticks = 0;
  platform::Timer timer(platform.Loop(), 100);
  timer.SetOnTimer([&] { ++ticks; });
  EXPECT_TRUE(ShellAndWait(dir / "slow" + "|" + dir / "out.txt"));
  EXPECT_EQ(dir.Read("out.txt"), std::filesystem::canonical(dir.Path()).string() + "\n");
  EXPECT_GT(ticks, 0);
  // The child is already reaped when the call returns, without another turn of the loop.
  EXPECT_EQ(ProgramChildren().Count(), 0u);
  EXPECT_FALSE(ShellAndWait(dir / "missing"));
}

}  // namespace
}  // namespace dw
