// The mixer reached the way the rest of the program reaches it: the
// start-up's hooks, the touch handling's services and the heartbeat's
// wave-out volume.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/SpeedMute.h"
#include "values/GetSliderValue.h"
#include "startup/StartupHooks.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using Fake = FakeMixerBackend;

// Drives a made-up mixer device through the function objects that the start-up, the touch
// handling, the heartbeat and the sliders call, instead of through the mixer's own functions.
// Opening the mixer fills in the screens' services, and reading it fills the table and the
// remembered line positions. Some services use that table while the wave volume comes from the
// device itself, so several tests change the fake after the read to tell the two apart.
class MixerHooksTest : public test::MixerTest {};

TEST_F(MixerHooksTest, TheStartUpOpensReadsAndFindsTheWaveVolume) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[2].componentType = mixerkind::WaveOut;
  fake->lines[2].volume = {1000, 2000};
  app().mixer.OpenBackend = [fake](const std::string&, std::string*) { return fake; };
  StartupHooks hooks;
  // Asked for before OpenMixer, so the hook can't rely on an open mixer. The right channel is in
  // the upper 16 bits and the left in the lower.
  EXPECT_EQ(hooks.ReadWaveVolume(), (2000u << 16) | 1000u);
  ASSERT_TRUE(hooks.MixerPresent());
  hooks.OpenMixer();
  hooks.ReadMixer();
  EXPECT_EQ(app().mixer.MixerLineCount, 2);
  EXPECT_TRUE(app().mixer.MixerReported);
}

// The opener hands back a null pointer. The services then stay empty, so a caller has to test them
// before calling.
TEST_F(MixerHooksTest, WithoutADeviceTheStartUpFindsNoMixerAndTheScreensGetNoServices) {
  app().mixer.OpenBackend = [](const std::string&, std::string*) { return std::shared_ptr<MixerBackend>(); };
  StartupHooks hooks;
  EXPECT_EQ(hooks.ReadWaveVolume(), std::nullopt);
  EXPECT_FALSE(hooks.MixerPresent());
  hooks.OpenMixer();
  EXPECT_FALSE(app().screen.Touch.ApplySpeedMute);
  EXPECT_FALSE(app().screen.Touch.FindSource);
  EXPECT_FALSE(app().screen.Services.shell.WaveOutVolume);
}

TEST_F(MixerHooksTest, AnOpenMixerServesTheScreens) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[1].name = "Synth";
  fake->lines[1].componentType = mixerkind::Synthesizer;
  OpenAndRead(fake);
  TouchServices& touch = app().screen.Touch;
  ASSERT_TRUE(touch.FindSource && touch.ApplySpeedMute);
  EXPECT_EQ(touch.FindSource("synth"), 1);
  EXPECT_EQ(touch.MixerSynthLine, 1);
  touch.ApplySpeedMute(1);
  EXPECT_EQ(fake->lines[1].mute, 1);
  // No wave line: the heartbeat's step that wanted its volume fails.
  auto& wave = app().screen.Services.shell.WaveOutVolume;
  ASSERT_TRUE(wave);
  EXPECT_THROW(wave(), std::runtime_error);
  // There is no ReadMixer after this change, yet the next call succeeds: the line is looked up on
  // the device at each call.
  fake->lines[2].componentType = mixerkind::WaveOut;
  fake->lines[2].volume = {7, 7};
  EXPECT_EQ(wave(), (7u << 16) | 7u);
}

TEST_F(MixerHooksTest, AnOpenMixerServesTheSliders) {
  auto fake = Fake::WithSources(2, false);
  fake->lines[0].volume = {32768, 32768};
  OpenAndRead(fake);
  EXPECT_EQ(GetSliderValue("master", false), 32768);
  // Equal channels mean balance 50, which the slider shows as the middle of its scale.
  EXPECT_EQ(GetSliderValue("balance", false), 32768);
  ASSERT_TRUE(app().values.Sliders.MasterSliderStep);
  app().values.Sliders.MasterSliderStep(false);
  ReadMixer();
  EXPECT_GT(GetSliderValue("master", false), 32768) << "a step up raised the master line";
}

// After closing, setting and reading reach no device, but the four entries (master, one source,
// two tone entries) stay readable.
TEST_F(MixerHooksTest, ClosingLetsTheDeviceGoAndKeepsTheTable) {
  auto fake = OpenAndRead(Fake::WithSources(1, false));
  CloseMixer();
  EXPECT_EQ(fake.use_count(), 2);  // this test's and the opener's copy
  SetSourceVolume(1, 500);
  ReadMixer();
  EXPECT_TRUE(fake->writes.empty());
  EXPECT_EQ(app().mixer.MixerLines.size(), 4u);
}

}  // namespace
}  // namespace dw
