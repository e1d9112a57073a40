// Volume steps by the step table of voltable.ini or by the fixed rules.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/VolumeStep.h"
#include "startup/StartupFiles.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using Fake = FakeMixerBackend;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Gives the mixer value nearest to a percentage on the 0 to 65535 scale. Halves go to the even
// number under the default rounding mode: 50 x 655.35 = 32767.5 becomes 32768.
int32_t Percent(double p) { return static_cast<int32_t>(std::nearbyint(p * 655.35)); }

struct StepCase {
  const char* name;
  const char* table;  // voltable.ini; "" for none
  double from;        // percent
  bool down;
  double to;          // percent
};

class VolumeStepTest : public test::MixerTest, public ::testing::WithParamInterface<StepCase> {
 protected:
  std::shared_ptr<Fake> StartAt(double percent, const char* table) {
    if (*table) dir.Write("voltable.ini", table);
    LoadVolumeTable();
    auto fake = Fake::WithSources(1, false);
    fake->lines[1].volume = {Percent(percent), Percent(percent)};
    return OpenAndRead(fake);
  }
};

TEST_P(VolumeStepTest, StepsOneLine) {
  const StepCase& c = GetParam();
  auto fake = StartAt(c.from, c.table);
  VolumeStep(1, c.down);
  EXPECT_EQ(*GetSourceVolume(1), Percent(c.to));
}

// Each row gives an upper limit in percent and the step for volumes below it: 5 falls under the
// row for 10 and moves by 1, while 23 falls under the row for 30 and moves by 2.
constexpr const char* kTable = "10=1\n30=2\n101=5\n";

// The fixed rules move by 1 at 8 percent and by 5 at 23, where up ends at 30 and down at 20, both
// one step from 25. Steps past either end are held there: 98 goes to 100, and 0.5 down goes to 0.
INSTANTIATE_TEST_SUITE_P(Mixer, VolumeStepTest,
                         ::testing::Values(
                             // 23 is off the 2-grid: it snaps down to 22 first.
                             StepCase{"TableUp", kTable, 23, false, 24}, StepCase{"TableDown", kTable, 23, true, 20},
                             StepCase{"TableFine", kTable, 5, false, 6}, StepCase{"TableTop", kTable, 100, false, 100},
                             StepCase{"TableBottom", kTable, 0.5, true, 0},
                             StepCase{"FixedUp", "", 23, false, 30}, StepCase{"FixedDown", "", 23, true, 20},
                             StepCase{"FixedFine", "", 8, false, 9}, StepCase{"FixedTop", "", 98, false, 100},
                             StepCase{"OneRowIsNoTable", "50=10\n", 23, false, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A suite of its own because googletest does not let TEST_F and TEST_P share one. It borrows
// StartAt but has no parameter, so GetParam must not be called in its tests.
class VolumeStepRulesTest : public VolumeStepTest {};

TEST_F(VolumeStepRulesTest, ATableWithoutARowAboveFullStopsAtFullAndSaysSoOnce) {
  auto fake = StartAt(100, "10=1\n100=5\n");
  // Taken before the step, so the warning counted here comes from the setup and not from
  // VolumeStep.
  const auto texts = LogTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "WARNING! voltable.ini: no row above 100"), 1);
  VolumeStep(1, true);
  EXPECT_THAT(fake->writes, IsEmpty());
  EXPECT_EQ(*GetSourceVolume(1), 65535);
}

TEST_F(VolumeStepRulesTest, AMutedLineIsUnmutedFirst) {
  auto fake = StartAt(50, "");
  // Set on the card after StartAt has read it, so the step cannot rely on that earlier reading.
  fake->lines[1].mute = 1;
  VolumeStep(1, false);
  EXPECT_EQ(fake->lines[1].mute, 0);
  EXPECT_EQ(*GetSourceVolume(1), Percent(55));
}

TEST_F(VolumeStepRulesTest, EveryLineStepsAndTheWaveVolumeIsReadAfter) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[0].volume = {Percent(50), Percent(50)};
  fake->lines[1].volume = {Percent(20), Percent(20)};
  fake->lines[2].componentType = mixerkind::WaveOut;
  fake->lines[2].volume = {Percent(8), Percent(8)};
  OpenAndRead(fake);
  // Position -1 stands for every line. Each steps by its own volume: 50 and 20 percent move by 5,
  // 8 percent by 1.
  VolumeStep(-1, false);
  EXPECT_EQ(*GetSourceVolume(0), Percent(55));
  EXPECT_EQ(*GetSourceVolume(1), Percent(25));
  EXPECT_EQ(*GetSourceVolume(2), Percent(9));
  EXPECT_EQ(app().startup.WaveVolume, Percent(9));
}

// A card of 32 steps rounds a 1 % step back to where it was: the buttons
// still move it, up from silence and down to it.
TEST_F(VolumeStepRulesTest, ACoarseMixerStillMovesEachWayFromEitherEnd) {
  auto fake = Fake::WithSources(1, false);
  // One percent is about 655, less than half the distance of roughly 2000 between two of the
  // card's steps, so rounding alone would bring the line back to 0.
  fake->volumeSteps = 32;
  OpenAndRead(fake);
  VolumeStep(1, false);
  const int32_t up = *GetSourceVolume(1);
  EXPECT_GT(up, 0);
  EXPECT_LT(up, Percent(10));
  VolumeStep(1, true);
  EXPECT_EQ(*GetSourceVolume(1), 0);
  fake->lines[1].volume = {65535, 65535};
  OpenAndRead(fake);
  VolumeStep(1, true);
  EXPECT_LT(*GetSourceVolume(1), 65535);
}

TEST_F(VolumeStepRulesTest, PositionsOutsideTheTableWriteNothing) {
  auto fake = StartAt(50, "");
  // One source gives four entries, 0 to 3, counting the master and the two tone entries, so 4 is
  // the first position past the end. Of the negative positions only -1 has a meaning, and -5 is
  // ignored.
  for (int32_t position : {-5, 4, 99, 40000}) VolumeStep(position, false);
  EXPECT_THAT(fake->writes, IsEmpty());
  // A position that does not exist must not be reported as a gap in the step table.
  EXPECT_THAT(LogTexts(), Not(Contains("WARNING! voltable.ini: no row above 100")));
}

}  // namespace
}  // namespace dw
