/*
 * Checks gamma changes against a fake display device. SaveGamma remembers the ramp the device
 * shows, SetGamma works out a new ramp from the remembered one and writes it, and RestoreGamma
 * writes the remembered one back, so a save has to come first. GammaRampFor holds the arithmetic
 * and is tested without a device. A ramp has 256 entries each for red, green and blue, in that
 * order.
 */
#include "shell/Gamma.h"
#include "shell/SystemState.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/App.h"
#include "support/AppFixture.h"
#include "support/FakeGammaDevice.h"

namespace dw {
namespace {

using platform::GammaRamp;
using test::FakeGammaDevice;

class GammaTest : public test::AppTest {
 protected:
  // The fixture and systemState() share one device, so a test can read in device->ramp what the
  // gamma functions wrote.
  void Install(GammaRamp ramp) {
    device = std::make_shared<FakeGammaDevice>(ramp);
    systemState().gamma = device;
  }
  // Channel c (0 red, 1 green, 2 blue), entry i.
  uint16_t At(int c, int i) const { return device->ramp[static_cast<size_t>(c * 256 + i)]; }
  std::shared_ptr<FakeGammaDevice> device;
  const GammaRamp identity = FakeGammaDevice::Identity();
};

TEST_F(GammaTest, SetGammaStartsFromTheSavedRampEveryTime) {
  Install(identity);
  SaveGamma();
  struct Case { int16_t r, g, b; };
  // Arguments are halved and halves round to even, so 1 and -1 become 0 and leave the saved ramp
  // as it was.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{-1, 1, -1}}) {
    SetGamma(-200, 50, 90);  // something else first: calls do not add up
    SetGamma(c.r, c.g, c.b);
    EXPECT_EQ(device->ramp, identity) << c.r << "," << c.g << "," << c.b;
  }
  SetGamma(-200, -200, -200);
  for (uint16_t v : device->ramp) ASSERT_EQ(v, 0);
  // Follows a fully black ramp, so green and blue match identity again only if the saved ramp is
  // the starting point.
  SetGamma(200, 0, 0);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(At(0, i), 65535) << i;
    ASSERT_EQ(At(1, i), identity[static_cast<size_t>(i)]) << i;
    ASSERT_EQ(At(2, i), identity[static_cast<size_t>(i)]) << i;
  }
}

TEST(GammaRampFor, PercentagesAndEntriesRoundHalvesToEven) {
  struct Case { int16_t arg; uint16_t v, want; };
  // The argument is halved to a percentage p. Above 0, the distance to 65535 shrinks to 100 - p
  // percent; below 0, the entry itself shrinks to 100 + p percent. For 27 on 100, p is 14 and
  // 65535 - 56274.1 = 9260.9, which rounds to 9261.
  const Case cases[] = {
      {27, 100, 9261},      // p 14: 65535 - 86 x 65435 / 100 = 9260.9
      {27, 65435, 65449},   // 65535 - 86 x 100 / 100
      {25, 100, 7952},      // p 12 (12.5 to even): 65535 - 88 x 65435 / 100 = 7952.2
      {-27, 65435, 56274},  // p -14: 86 x 65435 / 100 = 56274.1
      {-3, 65435, 64126},   // p -2 (-1.5 to even): 98 x 65435 / 100 = 64126.3
      {-2, 65435, 64781},   // p -1: 64780.65
      {-1, 65435, 65435},   // p 0 (-0.5 to even)
      {100, 1, 32768},      // p 50: exactly 32768
      {-100, 1, 0},         // p -50: 0.5 to even
      {-100, 3, 2},         // 1.5 to even
      {200, 0, 65535},
      {-200, 65535, 0},
      {201, 0, 65535},      // p 100 (100.5 to even)
      {202, 0, 65535},      // p 101 would pass 65535: clamped
      {-202, 65535, 0},     // p -101 would go below 0: clamped
      {500, 1000, 65535},
      {-500, 1000, 0},
      {32767, 0, 65535},
      {-32768, 65535, 0},
  };
  for (const auto& c : cases) {
    GammaRamp saved{};
    saved.fill(c.v);
    const GammaRamp red = GammaRampFor(saved, c.arg, 0, 0);
    EXPECT_EQ(red[0], c.want) << c.arg << " on " << c.v;
    // 255 is the last red entry, 256 the first green and 767 the last blue, so a channel boundary
    // off by one would show.
    EXPECT_EQ(red[255], c.want) << c.arg << " on " << c.v;
    EXPECT_EQ(red[256], c.v) << "green untouched";
    const GammaRamp blue = GammaRampFor(saved, 0, 0, c.arg);
    EXPECT_EQ(blue[767], c.want) << c.arg << " on " << c.v;
  }
}

TEST_F(GammaTest, ArgumentsFarOutOfRangeGiveEntriesWithinRange) {
  Install(identity);
  SaveGamma();
  SetGamma(500, -500, 0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(At(0, i), 65535);
    EXPECT_EQ(At(1, i), 0);
    EXPECT_EQ(At(2, i), identity[static_cast<size_t>(i)]);
  }
}

TEST_F(GammaTest, RestoreGammaWritesTheSavedRampBack) {
  Install(identity);
  SaveGamma();
  SetGamma(-100, -100, -100);
  EXPECT_NE(device->ramp, identity);
  RestoreGamma();
  EXPECT_EQ(device->ramp, identity);
}

TEST_F(GammaTest, AnAllZeroOrUnreadableRampCountsAsNoGamma) {
  for (bool failing : {false, true}) {
    GammaRamp zeros{};
    Install(zeros);
    device->failing = failing;
    SaveGamma();
    // Changed only after the save, so a ramp of zeros wrongly kept as saved would now blank the
    // display and be noticed.
    device->ramp = identity;  // the display as it really is
    SetGamma(-200, -200, -200);
    RestoreGamma();
    EXPECT_EQ(device->ramp, identity) << failing;
    EXPECT_EQ(device->writes, 0) << failing;
  }
}

TEST_F(GammaTest, WithoutADeviceNothingHappens) {
  systemState().gamma = nullptr;
  SaveGamma();
  SetGamma(-200, 0, 0);
  RestoreGamma();
  // Stays false, so later calls have no ramp to start from or to write back.
  EXPECT_FALSE(systemState().GammaSaved);
}

}  // namespace
}  // namespace dw
