// Equaliser levels as filter gains, and the per-file equaliser table.
#include <gtest/gtest.h>

#include "playback/AutoEqTable.h"
#include "playback/Equalizer.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// The 64 levels spread 24 dB evenly, from +12 at 0 down to -12 at 63. Level 31 gives 12 - 31 * 24
// / 63, about 0.19 dB, just above the middle. Levels outside the range are clamped first.
TEST(Equalizer, LevelsBecomeGainsLowerIsLouder) {
  struct Case {
    int64_t level;
    int32_t clamped;
    double db;
  };
  const Case cases[] = {{0, 0, 12.0}, {63, 63, -12.0}, {31, 31, 0.5 * 24 / 63}, {-5, 0, 12.0}, {700, 63, -12.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Equalizer::Clamp(c.level), c.clamped);
    EXPECT_DOUBLE_EQ(Equalizer::GainDb(Equalizer::Clamp(c.level)), c.db);
  }
}

TEST(Equalizer, TheFilterChainHasAVolumeStepThenTenPeakingBands) {
  Equalizer eq;
  eq.preamp = 0;
  eq.bands[0] = 63;
  eq.bands[9] = 10;
  const std::string chain = eq.FilterChain();
  // A result of 0 from rfind with position 0 means that the chain starts with this text.
  EXPECT_EQ(chain.rfind("lavfi=[volume=12.00dB,equalizer=f=60:t=o:w=1:g=-12.00,", 0), 0u) << chain;
  // Level 10 gives 12 - 10 * 24 / 63 = 8.19 dB; the closing bracket shows that this band is the
  // last.
  EXPECT_NE(chain.find("equalizer=f=16000:t=o:w=1:g=8.19]"), std::string::npos) << chain;
}

TEST(AutoEqTable, SavedLinesComeBackAndBrokenLinesAreSkipped) {
  test::TempDir dir;
  Equalizer a;
  a.preamp = 10;
  a.bands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 63};
  Equalizer fallback;
  fallback.preamp = 40;
  AutoEqTable table;
  ASSERT_TRUE(table.Set("/music/a, b.mp3", a));
  ASSERT_TRUE(table.Set("", fallback));
  // The table keeps one entry per line, so a path with a line break is refused.
  EXPECT_FALSE(table.Set("/x\n/y.mp3", a));
  ASSERT_TRUE(table.Save(dir / "autoeq.ini"));

  // A line that does not end in eleven numbers is skipped.
  const std::string text = dir.Read("autoeq.ini") + "/broken.mp3,1,2\r\n/words.mp3,a,b,c,d,e,f,g,h,i,j,k\r\n";
  dir.Write("autoeq.ini", text);
  AutoEqTable read;
  read.Load(dir / "autoeq.ini");
  // The eleven numbers, preamp and ten bands, are taken from the end of the line, so a comma in
  // the path does no harm.
  EXPECT_EQ(read.For("/music/a, b.mp3"), a);
  // The entry saved under the empty path answers for files without their own.
  EXPECT_EQ(read.For("/other.mp3"), fallback);
  EXPECT_EQ(read.For("/broken.mp3"), fallback);
  EXPECT_EQ(read.Text(), table.Text());

  AutoEqTable none;
  none.Load(dir / "missing.ini");
  EXPECT_FALSE(none.For("/music/a, b.mp3").has_value());
}

}  // namespace
}  // namespace dw
