// The processor load from pairs of /proc/stat texts in a scratch file on
// the fake clock: the busy share and its rounding, what counts as idle and
// what is not counted, one measurement a second, equal readings, counters
// that went back, and files that cannot be read; then the "cpu" label and
// slider through the start-up's meter.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "command/CommandFixture.h"
#include "navigation/sensors/CpuMeter.h"
#include "support/TempDir.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"

namespace dw::test {
namespace cpu_meter {

using namespace std::chrono_literals;

// The aggregate line with its ten fields and the lines a kernel writes
// around it.
std::string Stat(uint64_t user, uint64_t idle, uint64_t iowait = 0, uint64_t system = 0, uint64_t guest = 0,
                 uint64_t guestNice = 0) {
  return "cpu  " + std::to_string(user) + " 0 " + std::to_string(system) + " " + std::to_string(idle) + " " +
         std::to_string(iowait) + " 0 0 0 " + std::to_string(guest) + " " + std::to_string(guestNice) +
         "\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 12345 0 0\nctxt 999\nbtime 1700000000\n";
}

class CpuMeterTest : public CommandTest {
 protected:
  void WriteStat(const std::string& text) { dir.Write("stat", text); }
  std::unique_ptr<ProcStatCpuMeter> Meter() {
    return std::make_unique<ProcStatCpuMeter>(platform.Clock(), dir / "stat");
  }
  // The load between two texts: the meter initialised on the first, queried
  // a second later on the second.
  int32_t LoadBetween(const std::string& before, const std::string& after) {
    WriteStat(before);
    auto meter = Meter();
    meter->Initialize();
    platform.Clock().Advance(1s);
    WriteStat(after);
    return meter->Query();
  }

  TempDir dir;
};

TEST_F(CpuMeterTest, TheBusyShareOfTheAggregateLine) {
  const struct {
    const char* name;
    std::string before, after;
    int32_t load;
  } cases[] = {
      {"idle 150 of 200", Stat(0, 0), Stat(50, 150), 25},
      {"from a running system", Stat(81234, 902211, 311, 4000), Stat(81284, 902361, 311, 4000), 25},
      {"waiting for the disk is idle", Stat(0, 0), Stat(50, 100, 50), 25},
      {"guest time is in user already", Stat(0, 0), Stat(50, 150, 0, 0, 40, 10), 25},
      {"share 0.9995 gives 0", Stat(0, 0), Stat(5, 9995), 0},
      {"share 0.9949 gives 1", Stat(0, 0), Stat(51, 9949), 1},
      // 0.99505 rounds to 0.9950 (to even), not 0.9951: 1, not 0.
      {"the share halves to even at four places", Stat(0, 0), Stat(990, 199010), 1},
      {"all busy", Stat(0, 0), Stat(300, 0), 100},
      {"all idle", Stat(0, 0), Stat(0, 300), 0},
      {"an old kernel's four fields", "cpu 0 0 0 0\n", "cpu 50 0 0 150\n", 25},
      {"the per-processor lines first", "cpu0 9 9 9 9\n" + Stat(0, 0), "cpu0 99 9 9 9\n" + Stat(50, 150), 25},
      {"the kernel's line is kept whole", "cpu  0 0 0 0 0 0 0 0 0 0", "cpu  50 0 0 150 0 0 0 0 0 0", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadBetween(c.before, c.after), c.load);
  }
}

TEST_F(CpuMeterTest, ATextWithoutAReadableLineAnswersMinusOne) {
  const std::string bad[] = {
      "",
      "cpu 1 2 3\n",                      // a short line
      "cpu0 1 2 3 4 5 6 7 8 9 10\n",      // no aggregate line
      "cpux 1 2 3 4\n",
      "cpu abc def ghi jkl\n",
      "cpu 18446744073709551615 18446744073709551615 0 0\n",  // sums past 64 bits
      "cpu 99999999999999999999999 0 0 0\n",
      std::string(5000, 'x') + "\ncpu 1 2 3 4\n",  // not at the start
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(LoadBetween(Stat(0, 0), text), -1);
  }
}

TEST_F(CpuMeterTest, OneMeasurementASecondAndTheStoredResultInBetween) {
  WriteStat(Stat(0, 0));
  auto meter = Meter();
  meter->Initialize();
  platform.Clock().Advance(1s);
  WriteStat(Stat(50, 150));
  EXPECT_EQ(meter->Query(), 25);
  const uint64_t reads = meter->Reads();
  // Another label 0.3 s later: the same answer, no reading.
  WriteStat(Stat(250, 150));
  platform.Clock().Advance(300ms);
  EXPECT_EQ(meter->Query(), 25);
  EXPECT_EQ(meter->Reads(), reads);
  // A second after the measurement: measured again since it.
  platform.Clock().Advance(700ms);
  EXPECT_EQ(meter->Query(), 100);
  EXPECT_EQ(meter->Reads(), reads + 1);
  // No time passed in the counters: the stored result.
  platform.Clock().Advance(1s);
  EXPECT_EQ(meter->Query(), 100);
  EXPECT_EQ(meter->Reads(), reads + 2);
  // Counters that went back (another boot): the stored result, and the
  // next measurement counts from the new counters.
  WriteStat(Stat(10, 10));
  platform.Clock().Advance(1s);
  EXPECT_EQ(meter->Query(), 100);
  WriteStat(Stat(10, 110));
  platform.Clock().Advance(1s);
  EXPECT_EQ(meter->Query(), 0);
}

TEST_F(CpuMeterTest, AFailedReadingAnswersMinusOneForThatCallOnly) {
  auto meter = Meter();
  meter->Initialize();  // no file: measures since zero counters
  platform.Clock().Advance(1s);
  EXPECT_EQ(meter->Query(), -1);
  // Within the second of that attempt the stored result stands.
  platform.Clock().Advance(500ms);
  EXPECT_EQ(meter->Query(), 0);
  platform.Clock().Advance(500ms);
  WriteStat(Stat(50, 150));
  EXPECT_EQ(meter->Query(), 25);
}

TEST_F(CpuMeterTest, TheCpuLabelAndSliderAskTheStartupsMeter) {
  InstallLabelServices();
  // No meter: nothing to show.
  EXPECT_EQ(GetLabelText("cpu", ""), "");
  EXPECT_EQ(GetSliderValue("cpu", false), 0);

  std::shared_ptr<ProcStatCpuMeter> meter = Meter();
  app().startup.CPUMeter = meter;
  meter->Initialize();
  platform.Clock().Advance(1s);
  EXPECT_EQ(GetLabelText("cpu", ""), "");  // the file is missing

  WriteStat(Stat(50, 150));
  platform.Clock().Advance(1s);
  EXPECT_EQ(GetLabelText("cpu", ""), "25%");
  const uint64_t reads = meter->Reads();
  EXPECT_EQ(GetSliderValue("cpu", false), 16384);  // 25% of 65536
  EXPECT_EQ(meter->Reads(), reads);  // the slider took the label's measurement
}

}  // namespace cpu_meter
}  // namespace dw::test
