// The real program, headless, answering an outside program's request for
// the "cpu" label from the machine's own /proc/stat: a load in percent at
// once, and above zero while a busy child of the test runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"
#include "support/Processes.h"

namespace dw::test {
namespace cpu_load_system {

using namespace std::chrono_literals;

// The load the program answers, -1 for an answer of another form.
int AskedLoad(ProgramLauncher& program) {
  std::string out;
  // The answer comes at once; the wait allows for a machine that is busy.
  if (program.Send({"--as", "P", "--wait", "3", "request;P;cpu"}, &out) != 0) return -1;
  // "cpu||" and one to three digits, "%" and the line end.
  const std::string head = "cpu||";
  if (!out.starts_with(head) || !out.ends_with("%\n")) return -1;
  const std::string digits = out.substr(head.size(), out.size() - head.size() - 2);
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(digits);
}

// A child that keeps a processor busy, ended by its pid when the test is
// done with it, whatever happens.
class BusyChild {
 public:
  BusyChild() : pid_(Spawn({"/usr/bin/yes"}, {})) {}
  ~BusyChild() { End(); }
  bool Started() const { return pid_ > 0; }
  // Ends it; true once it has ended and is reaped.
  bool End() {
    if (pid_ <= 0) return true;
    ::kill(pid_, SIGTERM);
    bool ended = false;
    WaitExit(pid_, 5s, &ended);
    pid_ = -1;
    return ended;
  }

 private:
  pid_t pid_;
};

TEST(CpuLoadSystem, TheCpuLabelAnswersTheMachinesLoad) {
  ProgramLauncher program;
  ASSERT_TRUE(program.Start()) << program.LogText();
  // The first request already gets a measurement.
  int load = AskedLoad(program);
  EXPECT_GE(load, 0);
  EXPECT_LE(load, 100);

  // While a child keeps a processor busy, the next measurements see it.
  BusyChild busy;
  ASSERT_TRUE(busy.Started());
  EXPECT_TRUE(WaitFor([&] { return (load = AskedLoad(program)) > 0; }, 5s)) << load;
  EXPECT_LE(load, 100);
  EXPECT_TRUE(busy.End());

  EXPECT_EQ(program.Send({"quit"}), 0);
  EXPECT_EQ(program.WaitForExit(20s), 0);
}

}  // namespace cpu_load_system
}  // namespace dw::test
