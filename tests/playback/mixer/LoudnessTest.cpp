// Loudness on the player's equaliser bands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/FakePlayer.h"
#include "playback/mixer/Loudness.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAreArray;

// Checks how far ApplyLoudness moves the ten equaliser bands of an in-memory player, where a lower
// band value means more boost. SetUp puts one shared player behind the app; a test then sets a
// flat curve, applies a master volume and reads the bands back. The bands carry over from one call
// to the next, so the order of band changes and ApplyLoudness calls is part of what is tested.
class LoudnessTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app().player.Player = player;
  }
  void SetBands(int32_t value) {
    for (int b = 0; b < 10; ++b) player->SetEQ(b, value);
  }
  std::vector<int32_t> Bands() {
    std::vector<int32_t> bands;
    for (int b = 0; b < 10; ++b) bands.push_back(player->GetEQ(b));
    return bands;
  }
  std::shared_ptr<test::FakePlayer> player = std::make_shared<test::FakePlayer>();
};

// The volume to apply and the ten bands expected from a flat 32; the name becomes part of the
// test's name.
struct FactorCase {
  const char* name;
  int32_t volume;
  std::vector<int32_t> bands;
};

class LoudnessFactorTest : public LoudnessTest, public ::testing::WithParamInterface<FactorCase> {};

// Boosts 30, 20, 10, 0, 0, 0, 0, 5, 10, 15 percent of 64 units, fading
// between 20 and 50 percent of the master volume.
TEST_P(LoudnessFactorTest, LowersEachBandByItsShareOfTheBoost) {
  SetBands(32);
  ApplyLoudness(GetParam().volume);
  EXPECT_THAT(Bands(), ElementsAreArray(GetParam().bands));
  // The same volume again changes nothing.
  ApplyLoudness(GetParam().volume);
  EXPECT_THAT(Bands(), ElementsAreArray(GetParam().bands));
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, LoudnessFactorTest,
    ::testing::Values(
        // 22925 is 35 percent: half the boost, 9.6 units on band 0.
        FactorCase{"HalfWay", 22925, {22, 26, 29, 32, 32, 32, 32, 30, 29, 27}},
        FactorCase{"AtTheLowThreshold", 13100, {13, 19, 26, 32, 32, 32, 32, 29, 26, 22}},
        FactorCase{"Silent", 0, {13, 19, 26, 32, 32, 32, 32, 29, 26, 22}},
        FactorCase{"AtTheHighThreshold", 32750, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
        FactorCase{"Removed", 65536, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

// At volume 0 band 0 would go to 2 - 19.2, so the player holds it at 0. The lost 17 units must not
// be added on the way back, and the second round shows that no error builds up.
TEST_F(LoudnessTest, TheUsersBandsComeBackAfterABoostThePlayerHadToClamp) {
  SetBands(2);
  for (int i = 0; i < 2; ++i) {
    ApplyLoudness(0);
    EXPECT_EQ(player->GetEQ(0), 0);
    ApplyLoudness(65536);
    EXPECT_THAT(Bands(), ElementsAreArray(std::vector<int32_t>(10, 2)));
  }
}

TEST_F(LoudnessTest, ABandTheUserSetsMeanwhileIsKept) {
  SetBands(32);
  ApplyLoudness(22925);
  EXPECT_EQ(player->GetEQ(2), 29);  // 3.2 units of boost
  player->SetEQ(2, 20);  // "setvol;FREQ3;20"
  ApplyLoudness(22925);
  EXPECT_EQ(player->GetEQ(2), 20);
  EXPECT_EQ(player->GetEQ(0), 22);
  // Set while boosted, so it counts as boosted when the boost ends.
  ApplyLoudness(65536);
  // 20 plus the 3.2 units of band 2's boost, rounded.
  EXPECT_EQ(player->GetEQ(2), 23);
  EXPECT_EQ(player->GetEQ(0), 32);
}

TEST_F(LoudnessTest, BoostsBeyondReasonOrNoPlayerChangeNothing) {
  SetBands(32);
  // The absurd entry drops out for band 0 alone: band 1 still gets its 12.8 units, 32 to 19.
  app().startup.DynEQ.EqBoostTable[0] = 1e300;
  ApplyLoudness(0);
  EXPECT_EQ(player->GetEQ(0), 32);
  EXPECT_EQ(player->GetEQ(1), 19);
  app().player.Player.reset();
  ApplyLoudness(0);
}

}  // namespace
}  // namespace dw
