// The start-up's step timer: silent unless asked; when asked, every step of
// the tracing thread in the order it began, nested ones indented, each with
// its start and duration, the largest named, printed once at the end point.
#include "platform/system/StartupTrace.h"

#include <gtest/gtest.h>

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

// The text after the two time columns of a step line.
std::string StepText(const std::string& line) { return line.size() > 21 ? line.substr(21) : ""; }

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
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
  ASSERT_EQ(out.size(), 9u) << ::testing::PrintToString(out);
  EXPECT_EQ(StepText(out[1]), "Start-up");
  EXPECT_EQ(StepText(out[2]), "  Settings");
  EXPECT_EQ(StepText(out[3]), "  Skin");
  EXPECT_NE(out[4].find("    * bus listens"), std::string::npos);
  EXPECT_EQ(StepText(out[5]), "Power");
  // Start and duration in milliseconds: the skin step slept 20 ms and began
  // after the settings step.
  const double skinStart = std::stod(out[3].substr(0, 9)), skinLength = std::stod(out[3].substr(10, 9));
  EXPECT_GE(skinLength, 19.0);
  EXPECT_LE(std::stod(out[2].substr(0, 9)), skinStart);
  EXPECT_GE(std::stod(out[1].substr(10, 9)), skinLength);
  // A nested step too short to matter is counted, not listed.
  EXPECT_EQ(out[6], "  (1 nested steps of less than 0.1 ms not listed)");
  // The largest of the outermost level with more than one step.
  EXPECT_EQ(out[7].rfind("  largest: Start-up ", 0), 0u) << out[7];
  EXPECT_NE(out[7].find(", Power "), std::string::npos) << out[7];
  EXPECT_NE(out[8].find("first frame"), std::string::npos);

  // Once finished it is off: nothing more is recorded or printed.
  EXPECT_FALSE(StartupTrace::On());
  { const StartupTrace::Span later("Later"); }
  StartupTrace::Finish("again");
  EXPECT_EQ(Printed().size(), 9u);
}

TEST_F(StartupTraceTest, StepsOfAnotherThreadAreNotRecorded) {
  StartupTrace::ResetForTest(true, Capture);
  std::thread([] { const StartupTrace::Span worker("Worker"); }).join();
  { const StartupTrace::Span own("Own"); }
  StartupTrace::Finish("first frame");
  ASSERT_EQ(Printed().size(), 4u) << ::testing::PrintToString(Printed());
  EXPECT_EQ(StepText(Printed()[1]), "Own");
}

}  // namespace
}  // namespace dw::platform
