/*
 * Checks the physical, page file and combined memory figures and the free percentage computed from
 * them. Most tests put a fake reader into the shared system state and then call the figure
 * functions, which take their numbers from it. One test leaves the real reader in place and
 * compares with the system's own answer, and the last two exercise the parsing and the fallback
 * beneath that reader.
 */
#include "shell/MemoryFigures.h"
#include "shell/SystemState.h"

#include <gtest/gtest.h>
#include <sys/sysinfo.h>

#include <memory>

#include "platform/system/SystemMemoryReader.h"
#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/FakeMemoryReader.h"

namespace dw {
namespace {

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

class MemoryFiguresTest : public test::AppTest {
 protected:
  // Passing no value stands for a reader that failed, which is different from one that answers
  // with zeros.
  void Answer(std::optional<platform::MemoryStatus> s) {
    systemState().memory = std::make_shared<test::FakeMemoryReader>(s);
  }
};

TEST_F(MemoryFiguresTest, FiguresAboveFourGigabytesAreExact) {
  // The fields are total and free physical memory, then total and free page file. All results are
  // whole numbers far below 2 to the power 53, so a double holds them exactly and equality is a
  // fair test.
  Answer(platform::MemoryStatus{6 * kGiB, 5 * kGiB, 2 * kGiB, kGiB / 2});
  EXPECT_EQ(TotalPhysMem(), 6442450944.0);
  EXPECT_EQ(AvailPhysMem(), 5368709120.0);
  EXPECT_EQ(TotalPageFile(), 2147483648.0);
  EXPECT_EQ(AvailPageFile(), 536870912.0);
  EXPECT_EQ(AvailMemTotal(), 5368709120.0 + 536870912.0);
  EXPECT_EQ(TotalMemTotal(), 8589934592.0);
  EXPECT_EQ(FreeMemPercent(), 69);  // 5.5 / 8 = 68.75 %
}

TEST_F(MemoryFiguresTest, FreeMemPercentIsAWholeNumberWithinRange) {
  struct Case { platform::MemoryStatus s; double want; };
  // The 0.5 % case must give 1, so halves go up here; rounding halves to even would give 0.
  const Case cases[] = {
      {{4 * kGiB, 4 * kGiB, 0, 0}, 100},
      {{4 * kGiB, 0, 0, 0}, 0},
      {{1000, 5, 0, 0}, 1},      // 0.5 % rounds up, as the pattern does
      {{1000, 4, 0, 0}, 0},
      {{0, 0, 0, 0}, 0},         // no total: no division
      {{100, 200, 0, 0}, 100},   // an inconsistent answer stays within range
  };
  for (const auto& c : cases) {
    Answer(c.s);
    EXPECT_EQ(FreeMemPercent(), c.want) << c.s.totalPhys << " " << c.s.availPhys;
  }
}

TEST_F(MemoryFiguresTest, AFailingReaderGivesZeroEverywhere) {
  Answer(std::nullopt);
  for (double v : {AvailPhysMem(), TotalPhysMem(), AvailPageFile(), TotalPageFile(), AvailMemTotal(),
                   TotalMemTotal(), FreeMemPercent()})
    EXPECT_EQ(v, 0);
}

TEST_F(MemoryFiguresTest, OnThisMachineTheTotalsAreSysinfos) {
  // The word struct is required because a function of the same name hides the type.
  struct sysinfo info {};
  ASSERT_EQ(::sysinfo(&info), 0);
  // The kernel gives its totals in multiples of this unit, so they become bytes only after
  // multiplying.
  const double unit = info.mem_unit;
  EXPECT_EQ(TotalPhysMem(), static_cast<double>(info.totalram) * unit);
  EXPECT_EQ(TotalPageFile(), static_cast<double>(info.totalswap) * unit);
  EXPECT_GT(AvailPhysMem(), 0);
  EXPECT_LE(AvailPhysMem(), TotalPhysMem());
  const double percent = FreeMemPercent();
  EXPECT_GT(percent, 0);
  EXPECT_LE(percent, 100);
}

TEST(ParseMemAvailable, ReadsTheLineAndRejectsBrokenOnes) {
  struct Case { const char* text; std::optional<uint64_t> want; };
  // The figure is in kB and returned in bytes. 18014398509481984 is 2 to the power 54; times 1024
  // it is 2 to the power 64, one more than 64 bits hold. A true zero stays a value, distinct from
  // no answer.
  const Case cases[] = {
      {"MemTotal:       16318412 kB\nMemFree:  1 kB\nMemAvailable:   12345678 kB\n", 12345678ull * 1024},
      {"MemAvailable: 0 kB\n", 0},
      {"MemTotal: 5 kB\n", std::nullopt},
      {"MemAvailable:  kB\n", std::nullopt},
      {"MemAvailable: 99999999999999999999999 kB\n", std::nullopt},
      {"MemAvailable: 18014398509481984 kB\n", std::nullopt},  // overflows as bytes
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ParseMemAvailable(c.text), c.want) << c.text;
}

TEST(SystemMemoryReader, WithoutMeminfoFallsBackToFreeMemory) {
  const auto s = platform::SystemMemoryReader("/nonexistent/meminfo").Read();
  ASSERT_TRUE(s);
  EXPECT_GT(s->availPhys, 0u);
  EXPECT_LE(s->availPhys, s->totalPhys);
}

}  // namespace
}  // namespace dw
