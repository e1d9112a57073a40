// The start-up's step timer: silent unless asked; when asked, every step of
// the tracing thread in the order it began, nested ones indented, each with
// its start, duration and processor time, the largest named, printed once at
// the end point with the process's processor time and page faults.
#include "platform/system/StartupTrace.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <thread>
#include <vector>

namespace dw::platform {
namespace {

std::vector<std::string>& Printed() {
  static std::vector<std::string> lines;
  return lines;
}
void Capture(std::string_view line) { Printed().emplace_back(line); }

// Tracing is put back off whatever a test does.
class StartupTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { Printed().clear(); }
  void TearDown() override { StartupTrace::ResetForTest(false, nullptr); }
};

// The text after the three time columns of a step line.
std::string StepText(const std::string& line) { return line.size() > 31 ? line.substr(31) : ""; }
double Column(const std::string& line, int k) { return std::stod(line.substr(static_cast<std::size_t>(10 * k), 9)); }

// Keeps this thread's processor busy for ms milliseconds of its own time.
void Spin(double ms) {
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  };
  const double end = now() + ms;
  while (now() < end) {
  }
}

TEST_F(StartupTraceTest, OffItRecordsAndPrintsNothing) {
  StartupTrace::ResetForTest(false, Capture);
  { const StartupTrace::Span span("Settings"); }
  StartupTrace::Finish("first frame");
  EXPECT_FALSE(StartupTrace::On());
  EXPECT_TRUE(Printed().empty());
}

TEST_F(StartupTraceTest, PrintsStepsInTheOrderTheyBeganNestedOnesIndentedAndTheLargest) {
  StartupTrace::ResetForTest(true, Capture);
  {
    const StartupTrace::Span outer("Start-up");
    {
      const StartupTrace::Span a("Settings");
      Spin(2);
    }
    { const StartupTrace::Span tiny("Tiny"); }
    {
      const StartupTrace::Span b("Skin");
      StartupTrace::Mark("bus listens");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  { const StartupTrace::Span last("Power"); }
  StartupTrace::Finish("first frame");
  const std::vector<std::string>& out = Printed();
  ASSERT_EQ(out.size(), 10u) << ::testing::PrintToString(out);
  EXPECT_EQ(StepText(out[1]), "Start-up");
  EXPECT_EQ(StepText(out[2]), "  Settings");
  EXPECT_EQ(StepText(out[3]), "  Skin");
  EXPECT_NE(out[4].find("    * bus listens"), std::string::npos);
  EXPECT_EQ(StepText(out[5]), "Power");
  // Start and duration in milliseconds: the skin step slept 20 ms and began
  // after the settings step.
  const double skinStart = Column(out[3], 0), skinLength = Column(out[3], 1);
  EXPECT_GE(skinLength, 19.0);
  EXPECT_LE(Column(out[2], 0), skinStart);
  EXPECT_GE(Column(out[1], 1), skinLength);
  // Processor time apart from the wall's: the settings step worked 2 ms of
  // it, the skin step slept and used next to none; the outer step holds both.
  EXPECT_GE(Column(out[2], 2), 2.0);
  EXPECT_LT(Column(out[3], 2), 10.0);
  EXPECT_GE(Column(out[1], 2), Column(out[2], 2));
  // A nested step too short to matter is counted, not listed.
  EXPECT_EQ(out[6], "  (1 nested steps of less than 0.1 ms not listed)");
  // The largest of the outermost level with more than one step.
  EXPECT_EQ(out[7].rfind("  largest: Start-up ", 0), 0u) << out[7];
  EXPECT_NE(out[7].find(", Power "), std::string::npos) << out[7];
  EXPECT_NE(out[8].find("first frame"), std::string::npos);
  // The whole process's processor time at the end point: at least the
  // settings step's, and the page faults counted.
  EXPECT_EQ(out[9].rfind("  since exec: processor time ", 0), 0u) << out[9];
  EXPECT_NE(out[9].find("; page faults "), std::string::npos) << out[9];

  // Once finished it is off: nothing more is recorded or printed.
  EXPECT_FALSE(StartupTrace::On());
  { const StartupTrace::Span later("Later"); }
  StartupTrace::Finish("again");
  EXPECT_EQ(Printed().size(), 10u);
}

TEST_F(StartupTraceTest, StepsOfAnotherThreadAreNotRecorded) {
  StartupTrace::ResetForTest(true, Capture);
  std::thread([] { const StartupTrace::Span worker("Worker"); }).join();
  { const StartupTrace::Span own("Own"); }
  StartupTrace::Finish("first frame");
  ASSERT_EQ(Printed().size(), 5u) << ::testing::PrintToString(Printed());
  EXPECT_EQ(StepText(Printed()[1]), "Own");
}

}  // namespace
}  // namespace dw::platform
