// The real program, headless, starting other programs for the run words,
// "load;" and "plugin;": what the programs get, the state they start in,
// the windows placed and told, and no child left unreaped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Each test gets its own program on the runwords skin and at most one announced window, whose
// standard output in window.txt is the only record of what the program told it. Announce comes
// before Do, since Do sends its marker to caption_.
class RunWordsSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLauncher::Options options;
    options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/runwords";
    ASSERT_TRUE(p.Start(options));
  }
  void TearDown() override {
    // The guard matters: window stays -1 until Announce starts a process, and kill with -1 would
    // signal every process this user may signal.
    if (window > 0) {
      ::kill(window, SIGKILL);
      WaitExit(window, 5s);
    }
  }
  // A window another program announces: it prints what reaches it.
  void Announce(const std::string& caption) {
    window = Spawn({std::string(DW_BINARY_DIR) + "/dwsend", "--as", caption, "--wait", "30"}, p.Environment(),
                   p.File("window.txt"));
    ASSERT_GT(window, 0);
    // A ping sent before the program knows the window may reach nobody, so it is repeated until
    // one is printed. Several may arrive, some of them late, which is why AllLines drops them.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end && !Printed("ping")) {
      p.Send({"sendmsg;" + caption + ";ping"});
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(Printed("ping"));
    caption_ = caption;
  }
  // Every line the window printed but the markers.
  std::vector<std::string> AllLines() const {
    std::ifstream in(p.File("window.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      if (l != "ping" && !l.starts_with("done ")) lines.push_back(l);
    return lines;
  }
  bool Printed(const std::string& line) const {
    std::ifstream in(p.File("window.txt"));
    for (std::string l; std::getline(in, l);)
      if (l == line) return true;
    return false;
  }
  // Sends the command, then a marker text, waits for the marker, and
  // answers what the window printed meanwhile.
  std::vector<std::string> Do(const std::string& command) {
    // Markers and pings are not counted, so the count stays a valid index afterwards: with 3 lines
    // before and one more printed by the command, the answer is the fourth line alone.
    const std::size_t before = AllLines().size();
    EXPECT_EQ(p.Send({command}), 0) << command;
    // The number tells this round's marker from earlier ones; Printed compares whole lines, so
    // "done 1" is not found in "done 10".
    const std::string marker = "done " + std::to_string(++rounds_);
    EXPECT_EQ(p.Send({"sendmsg;" + caption_ + ";" + marker}), 0);
    EXPECT_TRUE(WaitFor([&] { return Printed(marker); }, 20s)) << command;
    std::vector<std::string> lines = AllLines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(before, lines.size())), lines.end()};
  }

  ProgramLauncher p;
  pid_t window = -1;
  std::string caption_;
  int rounds_ = 0;
};

TEST_F(RunWordsSystem, NoShellSeesTheProgramLine) {
  const std::string d = p.Folder();
  ASSERT_EQ(p.Send({"run;/usr/bin/touch|\"" + d + "a b\" " + d + "$(id)"}), 0);
  EXPECT_TRUE(p.WaitForLog("Shell: \"/usr/bin/touch\" \"" + d + "a b\" " + d + "$(id)"));
  // touch creates its files in the order given, so once the second exists the first needs no wait.
  // The literal name shows that $(id) was not substituted.
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(d + "$(id)"); }));
  EXPECT_TRUE(std::filesystem::exists(d + "a b"));
  // A file "a" would mean the quoted argument had been split at its blank.
  EXPECT_FALSE(std::filesystem::exists(d + "a"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(RunWordsSystem, TheChildStartsWithNothingBlockedAndOnlyItsStandardDescriptors) {
  ASSERT_EQ(p.Send({"run;/bin/sleep|30"}), 0);
  pid_t child = 0;
  ASSERT_TRUE(WaitFor([&] {
    // /proc ends each argument with a NUL: 10 + 1 + 2 + 1 = 14 bytes. The literal is in two pieces
    // because "\030" would be read as one octal escape.
    for (pid_t c : ChildrenOf(p.Pid()))
      if (CommandLine(c) == std::string("/bin/sleep\0" "30\0", 14)) child = c;
    return child > 0;
  }));
  // A signal mask survives exec, so whatever the program blocks would stay blocked in the child
  // unless cleared.
  EXPECT_EQ(ProcStatus(child, "SigBlk"), "0000000000000000");
  // While starting, the child briefly opens its shared libraries; asleep, it holds only what it
  // inherited.
  ASSERT_TRUE(WaitUntilAsleep(child));
  for (int fd : OpenDescriptors(child)) EXPECT_LE(fd, 2);
  // A zombie keeps its /proc entry, so the entry's disappearance proves the reaping.
  ASSERT_EQ(::kill(child, SIGTERM), 0);
  // Ended, and reaped by the program.
  EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(child)); }));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(RunWordsSystem, ManyStartsLeaveNoZombie) {
  std::string chain = "run;/bin/true";
  for (int i = 1; i < 50; ++i) chain += "||run;/bin/true";
  ASSERT_EQ(p.Send({chain}), 0);
  // All 50 starts must be logged first, or the zombie check could pass before the children exist.
  ASSERT_TRUE(WaitFor([&] { return p.LogStarting("Shell: \"/bin/true\"").size() == 50; }));
  EXPECT_TRUE(WaitFor([&] { return ChildrenOf(p.Pid(), "Z").empty(); }, 20s));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(RunWordsSystem, AnOpenWindowIsPlacedOverTheScreenInsteadOfStarting) {
  Announce("Tool Window");
  const std::vector<std::string> run = Do("run;/bin/true;Tool Window");
  EXPECT_THAT(run, Contains(StartsWith("@move ")));
  EXPECT_THAT(run, Contains("@show"));
  // (The screen's refresh shows its program's window too, so "runq;" is
  // not told apart here by "@show".)
  Do("runq;/bin/true;Tool Window");
  EXPECT_THAT(p.LogStarting("Shell: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(RunWordsSystem, APluginIsToldToShowAndToHideAndEndsItsTurn) {
  Announce("PlugWin");
  // ElementsAre takes the window's whole output for the command, so a repeated or additional
  // message fails too.
  EXPECT_THAT(Do("plugin;PlugWin;/bin/true"), ElementsAre("SHOWPLUGIN"));
  EXPECT_THAT(Do("load;second.skin"), ElementsAre("HIDEPLUGIN"));

  EXPECT_THAT(Do("plugin;PlugWin;/bin/true"), ElementsAre("SHOWPLUGIN"));
  // The caption's case counts: "plugwin" ends nothing, and the plugin is still there for the next
  // line to hide.
  EXPECT_THAT(Do("endplugin;plugwin"), IsEmpty());
  EXPECT_THAT(Do("endplugin;PlugWin"), ElementsAre("HIDEPLUGIN"));
  EXPECT_THAT(p.LogStarting("Shell: "), IsEmpty());
  EXPECT_TRUE(p.LogStarting("Command not executed").empty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
