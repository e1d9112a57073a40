// The real program asked to stop while another program's text holds it in
// a wait ("wait;30", "runw;" of a program that runs a minute): the wait
// ends, the shutdown runs whole with the reason of the request (2 when the
// session or the machine ends, 0 for Ctrl+C) and resume.ini is written. A
// program "runw;" started is left running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildState.h"
#include "support/FakeLogind.h"
#include "support/LogindProgram.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kReasonTwo = "Shutdown: close reason 2 (the session ends): the player saves its resume state";

// Far less than the waits below (30 s, 60 s): only a program whose wait
// ended passes; the margin is for a busy test machine.
constexpr auto kEndLimit = 10s;

struct StopCase {
  const char* name;
  const char* text;
  // SIGTERM, SIGHUP, SIGINT; 0: the login manager's shutdown notice.
  int signal;
  bool sessionEnds;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopDuringAText : public ::testing::TestWithParam<StopCase> {
 protected:
  // The program's children that run sleep for 60 s.
  std::vector<pid_t> Sleepers() const {
    std::vector<pid_t> out;
    for (pid_t child : ChildrenOf(program.Pid()))
      if (CommandLine(child).ends_with(std::string("sleep") + '\0' + "60" + '\0')) out.push_back(child);
    return out;
  }

  ProgramLauncher program;
  FakeLogind logind{program.File("logind")};
};

TEST_P(StopDuringAText, EndsAtOnceWithTheRequestsReasonAndWritesTheResumeState) {
  const StopCase& c = GetParam();
  if (c.signal == 0) ASSERT_TRUE(StartWithLogind(program, logind));
  else ASSERT_TRUE(program.Start());
  const std::string resume = program.CacheFolder() + "/resume.ini";
  std::filesystem::remove(resume);

  ASSERT_EQ(program.Send({c.text}), 0);
  ASSERT_TRUE(program.WaitForLog(std::string("Executing: ") + c.text)) << program.LogText();
  std::vector<pid_t> started;
  if (std::string(c.text).starts_with("runw;")) {
    WaitFor([&] { return !(started = Sleepers()).empty(); }, 10s);
    ASSERT_EQ(started.size(), 1u) << "the program to wait for did not start";
  }
  // The text is inside its wait now; a moment more changes nothing.
  std::this_thread::sleep_for(200ms);

  if (c.signal == 0) logind.Send("shutdown");
  else ASSERT_TRUE(program.Signal(c.signal));
  EXPECT_EQ(program.WaitForExit(kEndLimit), 0) << "the program did not end";

  EXPECT_EQ(program.LogStarting("Shutdown: (7)").size(), 1u);
  EXPECT_EQ(program.LogStarting(kReasonTwo).size(), c.sessionEnds ? 1u : 0u) << program.LogText();
  EXPECT_TRUE(std::filesystem::exists(resume)) << resume;
  EXPECT_TRUE(program.LogText().ends_with(": Shutdown\n\n"));

  // The program waited for runs on (as the manual says) and ends here.
  for (pid_t child : started) {
    EXPECT_EQ(::kill(child, 0), 0) << "the program started with runw; was ended";
    ::kill(child, SIGKILL);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopDuringAText,
    ::testing::Values(StopCase{"WaitThenTerminate", "wait;30", SIGTERM, true},
                      StopCase{"WaitThenInterrupt", "wait;30", SIGINT, false},
                      StopCase{"WaitThenTheLoginManagersShutdownNotice", "wait;30", 0, true},
                      StopCase{"RunAndWaitThenTerminate", "runw;/bin/sleep|60", SIGTERM, true},
                      StopCase{"RunAndWaitThenHangUp", "runw;/bin/sleep|60", SIGHUP, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
