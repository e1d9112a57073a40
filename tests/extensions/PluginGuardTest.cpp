// A plug-in that crashes or hangs: the crash is named in debug.txt and
// remembered in plugins-crashed, the next start keeps the plug-in out, and a
// call that does not return is logged (and ended only past a set limit).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include "command/CommandFixture.h"
#include "extensions/PluginGuard.h"
#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "support/PluginFolder.h"
#include "support/StuckFifo.h"
#include "values/LabelText.h"

namespace dw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The signal the forked child died of, 0 when it exited.
int SignalEndingChild(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

class PluginGuardTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The watchdog of an earlier test would not survive the fork.
    StopPluginGuard();
    folder = std::make_unique<test::PluginFolder>(dir / "Plugins", dir.Path() + "Dashwright/Plugins/");
    app().shell.Variables.Set("pluginspath", dir / "Plugins" + "/");
  }
  void TearDown() override {
    StopPluginGuard();
    CommandTest::TearDown();
  }
  std::string CrashFile() const { return CachePath("plugins-crashed"); }
  std::string CrashMarks() const { return dir.Read(CrashFile().substr(dir.Path().size())); }
  std::string LastLogLine() const {
    const std::vector<std::string> lines = text::SplitLines(dir.Read("debug.txt"));
    return lines.empty() ? "" : lines.back();
  }
  std::vector<std::string> Warnings() { return LogStarting("WARNING! Plugin Manager: "); }
  // A run that crashes: loads the plug-ins, then does what the test asks.
  int CrashingRun(const std::function<void()>& then = [] {}) {
    return SignalEndingChild([&] {
      LoadGlobalPlugins();
      then();
    });
  }

  std::unique_ptr<test::PluginFolder> folder;
};

TEST_F(PluginGuardTest, ACrashInACallIsNamedAndMarkedAndTheNextStartKeepsThePluginOutOfEveryCall) {
  const std::string file = folder->Install("crash.so");
  folder->Answers("crash", "crash boom=1\nreturnlabel fine=ok\n");

  const int signal = CrashingRun([] {
    GetLabelText("boom", "");
  });

  EXPECT_EQ(signal, SIGSEGV);
  EXPECT_EQ(LastLogLine(), "FATAL: plug-in crash crashed in returnlabel");
  EXPECT_EQ(CrashMarks(), file + "\tcrash\treturnlabel\n");

  // The next start: in the table, inactive, and never called.
  folder->ClearCalls("crash");
  ClearLog();
  LoadGlobalPlugins();
  ASSERT_EQ(ThePluginHost().Count(), 1);
  EXPECT_FALSE(ThePluginHost().IsActive(1));
  EXPECT_EQ(GetLabelText("fine", ""), "");
  EXPECT_THAT(folder->Calls("crash"), IsEmpty());
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Plugin Manager: crash crashed the program last time in returnlabel: "
                                      "disabled until pluginmgr;enable|crash"));

  // Switched on again: given its folder first, once, and the mark is gone.
  EXPECT_TRUE(SwitchOnCrashMarkedPlugin(1));
  EXPECT_FALSE(SwitchOnCrashMarkedPlugin(1));
  EXPECT_THAT(folder->Calls("crash"), ElementsAre("Initialize|" + folder->DataFolder("crash"), "Enabled|1"));
  EXPECT_TRUE(ThePluginHost().IsActive(1));
  EXPECT_EQ(GetLabelText("fine", ""), "ok");
  EXPECT_EQ(CrashMarks(), "");
}

TEST_F(PluginGuardTest, ACrashInInitializeMeansNoInitializeOnTheNextStart) {
  folder->Install("init.so");
  folder->Install("other.so");
  folder->Answers("init", "crash Initialize=1\n");

  EXPECT_EQ(CrashingRun(), SIGSEGV);
  EXPECT_EQ(LastLogLine(), "FATAL: plug-in init crashed in Initialize");

  folder->ClearCalls("init");
  LoadGlobalPlugins();  // would crash this test process if it called Initialize
  EXPECT_THAT(folder->Calls("init"), IsEmpty());
  ASSERT_EQ(ThePluginHost().Count(), 2);
  EXPECT_FALSE(ThePluginHost().IsActive(1));
  EXPECT_TRUE(ThePluginHost().IsActive(2));
}

TEST_F(PluginGuardTest, ALibraryThatCrashesWhileLoadingIsNotOpenedOnTheNextStart) {
  const std::string file = folder->Install("ctor.so");
  folder->Write("ctor.script", "crashload=1\n");
  folder->Install("fine.so");

  EXPECT_EQ(CrashingRun(), SIGSEGV);
  EXPECT_EQ(LastLogLine(), "FATAL: plug-in " + file + " crashed in load");
  EXPECT_EQ(CrashMarks(), file + "\t" + file + "\tload\n");

  ClearLog();
  LoadGlobalPlugins();  // would crash this test process if it opened the file
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Plugin Manager: " + file +
                                      " crashed the program last time while loading; remove its line from "
                                      "plugins-crashed to try it again"));
  ASSERT_EQ(ThePluginHost().Count(), 1);
  EXPECT_EQ(ThePluginHost().State(1)->Name, "fine");
}

TEST_F(PluginGuardTest, ACrashOutsideAPluginCallIsLeftAsItWas) {
  folder->Install("a.so");
  dir.Write(CrashFile().substr(dir.Path().size()), "");
  EXPECT_EQ(CrashingRun([] { ::raise(SIGSEGV); }), SIGSEGV);
  EXPECT_THAT(dir.Read("debug.txt"), Not(HasSubstr("FATAL: plug-in")));
  EXPECT_EQ(CrashMarks(), "");
}

TEST_F(PluginGuardTest, AHangingCallIsWarnedOfOnceAndLoggedWhenItReturns) {
  folder->Install("slow.so");
  app().shell.Variables.Set("pluginhangwarn", "1");
  LoadGlobalPlugins();
  StopPluginGuard();  // the test plays the watchdog, with its own clock
  const int slot = PluginGuardSlot(folder->Root() + "/slow.so");
  {
    GuardedPluginCall call(slot, PluginCallMember::processcommand);
    const int64_t start = PluginGuardNow();
    for (int64_t at : {0, 900, 1200, 2500, 3700}) CheckPluginCall(start + at * 1'000'000);
  }
  EXPECT_THAT(Warnings(), ElementsAre("WARNING! Plugin Manager: slow has not returned from processcommand for 1 s"));
  EXPECT_EQ(Log().back(), "Plugin Manager: slow returned from processcommand after 0 s");

  // A call that is not warned of is not logged when it returns.
  ClearLog();
  { GuardedPluginCall quick(slot, PluginCallMember::returnlabel); }
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(PluginGuardTest, ACallPastTheHangLimitTakesTheCrashPath) {
  const std::string file = folder->Install("stuck.so");
  app().shell.Variables.Set("pluginhanglimit", "2");
  const int signal = CrashingRun([&] {
    StopPluginGuard();
    GuardedPluginCall call(PluginGuardSlot(file), PluginCallMember::processcommand);
    const int64_t start = PluginGuardNow();
    CheckPluginCall(start + 1'900'000'000);
    CheckPluginCall(start + 2'000'000'000);
  });
  EXPECT_EQ(signal, SIGABRT);
  EXPECT_EQ(LastLogLine(), "FATAL: plug-in stuck crashed in processcommand");
  EXPECT_EQ(CrashMarks(), file + "\tstuck\tprocesscommand\n");
}

TEST_F(PluginGuardTest, HangSettingsOtherThanWholeSecondsAreTheDefault) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"", 5}, {"-3", 5}, {"abc", 5}, {"1.5", 5}, {"99999999999", 5}, {" 7 ", 7}, {"0", 0}, {"12", 12}};
  for (const Case& c : cases) EXPECT_EQ(PluginGuardSeconds(c.text, 5), c.expected) << '"' << c.text << '"';
}

TEST_F(PluginGuardTest, AMalformedCrashFileGetsOneWarningAndChangesNothingElse) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t warnings;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"no tabs", "just some words\n", 1},
      {"one tab", "a\tb\n", 1},
      {"10 MiB line", std::string(10 * 1024 * 1024, 'x') + "\tp\tload\n", 1},
      {"NUL byte", std::string("x.so\tp\0q\treturnlabel\n", 21), 1},
      {"no such plug-in", "/nowhere/z.so\tz\treturnlabel\n", 0},
      {"several bad lines", "one\ntwo\nthree\n", 1},
  };
  folder->Install("a.so");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(CrashFile().substr(dir.Path().size()), c.bytes);
    ClearLog();
    app().command.Plugins.reset();
    LoadGlobalPlugins();
    EXPECT_EQ(Warnings().size(), c.warnings);
    ASSERT_EQ(ThePluginHost().Count(), 1);
    EXPECT_TRUE(ThePluginHost().IsActive(1));
  }
}

TEST_F(PluginGuardTest, ForgettingACrashKeepsTheOtherLinesAndAnOverlongOneIsDropped) {
  const std::string path = CrashFile();
  dir.Write(path.substr(dir.Path().size()),
            "/p/a.so\ta\treturnlabel\n/p/b.so\tB\tInitialize\n" + std::string(5000, 'y') + "\n/p/c.so\t/p/c.so\tload\n");
  EXPECT_TRUE(ForgetPluginCrash(path, "b"));
  EXPECT_EQ(CrashMarks(), "/p/a.so\ta\treturnlabel\n/p/c.so\t/p/c.so\tload\n");
  const PluginCrashMarks marks = ReadPluginCrashMarks(path);
  EXPECT_THAT(marks.files, ElementsAre("/p/c.so"));
  EXPECT_EQ(marks.names.size(), 1u);
  EXPECT_EQ(marks.names.at("a"), "returnlabel");
}

// A FIFO put in the crash file's place holds neither the reading at
// start-up, nor the opening for the marks, nor forgetting a crash: each
// refuses it at once with a line saying so. (The child ends on an alarm
// should anything wait.)
TEST_F(PluginGuardTest, AFifoInPlaceOfTheCrashFileIsRefusedWithoutWaiting) {
  folder->Install("a.so");
  const test::StuckFifo fifo(CrashFile());
  EXPECT_EQ(SignalEndingChild([&] {
              ::alarm(20);
              LoadGlobalPlugins();
              ForgetPluginCrash(CrashFile(), "a");
            }),
            0);
  EXPECT_FALSE(fifo.ReaderWasStuck());
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("plugins-crashed is not an ordinary file"),
                                      HasSubstr("cannot open " + CrashFile() + ": it is not an ordinary file"),
                                      HasSubstr("plugins-crashed is not an ordinary file")));
}

}  // namespace
}  // namespace dw
