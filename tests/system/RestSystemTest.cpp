// The real program at rest as a newcomer first starts it (scripts/start with
// the first dw.ini: the replayed GPS drive, the sensor boards, the simulated
// map, phone and tuner), headless, watched from outside by strace: its
// loop's thread polls once a wake-up, not twice, and no file is looked up
// at rest but the files the devices read at their period (the sensor
// boards' files) and the debug log. Skipped where strace is missing or may
// not trace the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FirstRunProgram.h"
#include "support/ProcStatus.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

constexpr const char* kRestStrace = "/usr/bin/strace";
constexpr auto kRestWatch = std::chrono::seconds(5);

// Voluntary context switches of the program's loop thread: one each time
// it sleeps and wakes.
long RestLoopWakeUps(pid_t pid) { return MainThreadStatusFigure(pid, "voluntary_ctxt_switches:"); }

class RestSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRestStrace)) GTEST_SKIP() << "no strace";
    ASSERT_TRUE(StartSettledFirstRun(p)) << p.LogText();
  }

  // strace attached to the program for kRestWatch with these options; its
  // output, or nullopt when it could not trace.
  std::optional<std::string> Trace(const std::vector<std::string>& options) {
    const std::string out = p.File("strace.txt");
    std::vector<std::string> args = {"/usr/bin/timeout", "-s", "INT", std::to_string(kRestWatch.count()), kRestStrace,
                                     "-o", out, "-p", std::to_string(p.Pid())};
    args.insert(args.end(), options.begin(), options.end());
    const pid_t pid = Spawn(args, {"PATH=/usr/bin:/bin"}, "", p.File("strace.err"));
    if (pid <= 0) return std::nullopt;
    WaitExit(pid, kRestWatch + std::chrono::seconds(20));
    const std::string text = p.dir.Read("strace.txt");
    if (text.empty() && p.dir.Read("strace.err").find("ptrace") != std::string::npos) return std::nullopt;
    return text;
  }

  ProgramLauncher p;
};

// The count of calls strace -c gives for a system call, 0 when not listed.
long StraceCallCount(const std::string& summary, const std::string& call) {
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() >= 5 && f.back() == call) return std::stol(f[3]);
  }
  return 0;
}

TEST_F(RestSystemTest, TheLoopPollsOnceAWakeUp) {
  // Wake-ups untraced (a traced call stops the thread, which counts as one).
  const long before = RestLoopWakeUps(p.Pid());
  std::this_thread::sleep_for(kRestWatch);
  const long wakeUps = RestLoopWakeUps(p.Pid()) - before;
  ASSERT_GT(before, 0);
  ASSERT_GT(wakeUps, 0) << "the loop never woke";
  // The loop's thread alone (no -f).
  const auto summary = Trace({"-c", "-e", "trace=poll,ppoll"});
  if (!summary) GTEST_SKIP() << "strace may not trace here";
  const long polls = StraceCallCount(*summary, "poll") + StraceCallCount(*summary, "ppoll");
  ASSERT_GT(polls, 0) << *summary;
  // Two polls a wake-up was the fault; the rest's rate varies a little.
  EXPECT_LE(polls, wakeUps * 13 / 10 + 2) << polls << " polls, " << wakeUps << " wake-ups over 5 s\n" << *summary;
}

TEST_F(RestSystemTest, NoFileIsLookedUpButWhatTheDevicesReadAtTheirPeriod) {
  const auto trace = Trace({"-f", "-y", "-qq", "-e", "trace=%file,getdents64", "-e", "signal=none"});
  if (!trace) GTEST_SKIP() << "strace may not trace here";
  const std::string sensors = p.ConfigFolder() + "/data/sensors/";
  std::string others;
  std::istringstream lines(*trace);
  for (std::string line; std::getline(lines, line);) {
    // A call another thread interrupted ends on a line of its own.
    if (line.find("resumed>") != std::string::npos) continue;
    // The sensor boards' files, read each second, and the debug log.
    if (line.find(sensors) != std::string::npos || line.find(p.DebugLogFile()) != std::string::npos) continue;
    others += line + "\n";
  }
  EXPECT_EQ(others, "") << "looked up at rest";
}

}  // namespace
}  // namespace dw::test
