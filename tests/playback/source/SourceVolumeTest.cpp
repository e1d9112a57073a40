// The active source's volume, read and set on whatever carries it (the
// player, a mixer line, or a receiver that can only be unmuted), and the
// fade-in that the screen heartbeat steps while nothing is spoken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/source/SourceVolume.h"
#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "screen/HeartbeatFixture.h"
#include "shell/App.h"
#include "startup/StartupHooks.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SourceVolumeTest : public HeartbeatTest {
 protected:
  void SetUp() override {
    HeartbeatTest::SetUp();
    app().player.Player = player;
    player->SetVolume(77);
    card = FakeMixerBackend::WithSources(3, false);
    // The mixer gets the same card object that the test keeps, which is how writes to it can be
    // inspected.
    app().mixer.OpenBackend = [this](const std::string&, std::string*) { return card; };
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
    app().mixer.MixerLines[2].Volume = 30000;
    // Whatever the set-up itself wrote is dropped, so that only writes caused by a test count.
    card->writes.clear();
    app().player.Sources.XMMute = [this](bool mute) { mutes.push_back(mute ? "XMMute True" : "XMMute False"); };
    app().player.Sources.SRMute = [this](bool mute) { mutes.push_back(mute ? "SRMute True" : "SRMute False"); };
  }
  void TearDown() override {
    // The mixer is closed while the base fixture's state still exists.
    CloseMixer();
    HeartbeatTest::TearDown();
  }

  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>(0);
  std::shared_ptr<FakeMixerBackend> card;
  std::vector<std::string> mutes;
};

TEST_F(SourceVolumeTest, EachSourceIsReadAndSetOnWhatCarriesIt) {
  struct Case {
    const char* name;
    std::function<void()> route;
    int32_t read;          // GetActiveSourceVolume(false)
    int32_t playerAfter;   // the player's volume after setting 150
    int32_t line2After;    // line 2's stored volume after setting 150
    bool writesLine2;      // the setting reached the card
    std::vector<std::string> mutes;
  };
  // A read of -1 means that nothing with a readable volume carries the source, whereas a line
  // beyond the table reads 0. In the last row both radio and XM are on: the radio wins, so no
  // XMMute is expected.
  const Case cases[] = {
      {"the music", [] {}, 77, 150, 30000, false, {}},
      {"radio through the player",
       [] { app().radio.RadioIsActive = true, app().shell.uselineinplugin = true; }, 77, 150, 30000, false, {}},
      {"radio on line 2", [] { app().radio.RadioIsActive = true, app().shell.radioline = 2; }, 30000, 77, 150, true,
       {}},
      {"radio on no line", [] { app().radio.RadioIsActive = true; }, -1, 77, 30000, false, {}},
      {"radio on a line beyond the table", [] { app().radio.RadioIsActive = true, app().shell.radioline = 40; }, 0,
       77, 30000, false, {}},
      {"XM through the player", [] { app().radio.XMIsActive = true, app().shell.xmlineinplugin = true; }, 77, 150,
       30000, false, {}},
      {"XM on line 2", [] { app().radio.XMIsActive = true, app().shell.xmline = 2; }, 30000, 77, 150, true, {}},
      {"XM on nothing", [] { app().radio.XMIsActive = true; }, -1, 77, 30000, false, {"XMMute False"}},
      {"Sirius on line 2", [] { app().radio.SRIsActive = true, app().shell.srline = 2; }, 30000, 77, 150, true, {}},
      {"Sirius on nothing", [] { app().radio.SRIsActive = true; }, -1, 77, 30000, false, {"SRMute False"}},
      {"radio before XM", [] { app().radio.RadioIsActive = app().radio.XMIsActive = true; }, -1, 77, 30000, false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Routes only switch things on, so the radio flags, plugin flags and line numbers are all
    // reset here; otherwise one case would leak into the next.
    app().radio = RadioState{};
    app().shell.uselineinplugin = app().shell.xmlineinplugin = false;
    app().shell.radioline = app().shell.xmline = app().shell.srline = 0;
    player->SetVolume(77);
    app().mixer.MixerLines[2].Volume = 30000;
    card->writes.clear();
    mutes.clear();
    c.route();
    // Read before setting, because the 150 set next would replace the value expected here.
    EXPECT_EQ(GetActiveSourceVolume(false), c.read);
    SetActiveSourceVolume(150, false);
    EXPECT_EQ(player->GetVolume(), c.playerAfter);
    EXPECT_EQ(app().mixer.MixerLines[2].Volume, c.line2After);
    EXPECT_EQ(!card->writes.empty(), c.writesLine2);
    if (c.writesLine2) {
      EXPECT_EQ(card->writes.back().control, FakeMixerBackend::VolumeId(2));
    }
    EXPECT_EQ(mutes, c.mutes);
  }
}

TEST_F(SourceVolumeTest, AReceiverAlreadyAtTheFadeTargetIsNotUnmuted) {
  app().radio.XMIsActive = true;
  // XM has no carrier here, so setting 150 would normally unmute it, as the table above shows. A
  // pending fade target equal to the new volume prevents that.
  app().player.FadeTargetVolume = 150;
  SetActiveSourceVolume(150, false);
  EXPECT_THAT(mutes, IsEmpty());
}

TEST_F(SourceVolumeTest, TheSourceToResumeCountsOnlyWhenAsked) {
  app().startup.WasRadio = 3;
  app().shell.srline = 2;
  EXPECT_EQ(GetActiveSourceVolume(false), 77);    // the player
  EXPECT_EQ(GetActiveSourceVolume(true), 30000);  // Sirius, to be resumed
  SetActiveSourceVolume(9, true);
  EXPECT_EQ(app().mixer.MixerLines[2].Volume, 9);
  EXPECT_EQ(player->GetVolume(), 77);
}

TEST_F(SourceVolumeTest, AFailingReadGivesZero) {
  // Without a player the music has no carrier. The read gives 0, not the -1 of a source on no
  // line.
  app().player.Player.reset();
  EXPECT_EQ(GetActiveSourceVolume(false), 0);
  SetActiveSourceVolume(10, false);  // nothing to set: no failure escapes
}

TEST_F(SourceVolumeTest, TheStartUpHooksAreTheseVolumes) {
  StartupHooks hooks;
  bool includeResume = true;
  app().startup.WasRadio = 1;
  app().shell.radioline = 2;
  EXPECT_EQ(hooks.GetActiveSourceVolume(includeResume), 30000);
  hooks.SetActiveSourceVolume(0, includeResume);
  EXPECT_EQ(app().mixer.MixerLines[2].Volume, 0);
}

TEST_F(SourceVolumeTest, AFadeFromSilenceTakesFiftyStepsAndEndsAtItsTarget) {
  player->SetVolume(0);
  app().player.FadeTargetVolume = 200;
  std::vector<int32_t> volumes;
  // The limit of 60 only keeps a fade that never clears its target from looping forever; the
  // assert below demands exactly 50 steps.
  for (int i = 0; i < 60 && app().player.FadeTargetVolume != 0; ++i) {
    FadeInVolumeStep();
    volumes.push_back(player->GetVolume());
  }
  ASSERT_EQ(volumes.size(), 50u);
  // Each step adds a fiftieth of the target: 200 / 50 = 4, giving 4, 8 and so on up to 200.
  for (size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(volumes[i], 4 * static_cast<int32_t>(i + 1)) << i;
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
}

TEST_F(SourceVolumeTest, AVolumeRaisedByHandShortensTheFadeAndStepsRoundHalvesToEven) {
  player->SetVolume(0);
  app().player.FadeTargetVolume = 25;  // a step of 0.5
  FadeInVolumeStep();
  EXPECT_EQ(player->GetVolume(), 0);  // 0.5 goes to the even 0
  // The step starts from the volume the player has now, not from a count of steps taken, so a
  // volume raised by hand brings the end nearer.
  player->SetVolume(24);
  FadeInVolumeStep();
  EXPECT_EQ(player->GetVolume(), 24);  // 24.5 goes to the even 24
  // At the target already, the next step leaves 25 in place and clears the target, although 25.5
  // would round to 26.
  player->SetVolume(25);
  FadeInVolumeStep();
  EXPECT_EQ(player->GetVolume(), 25);
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
}

TEST_F(SourceVolumeTest, ASourceWithoutAReadableVolumeEndsTheFadeOnItsFirstStep) {
  app().radio.XMIsActive = true;  // on no line, not through the player
  app().player.FadeTargetVolume = 200;
  // The volume reads as -1, so there is nothing to step from; one step ends the fade at once.
  FadeInVolumeStep();
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
  EXPECT_THAT(mutes, IsEmpty());  // set to the target itself: nothing changes
  EXPECT_EQ(player->GetVolume(), 77);
}

TEST_F(SourceVolumeTest, TheHeartbeatStepsTheFadeWhileNothingIsSpoken) {
  InstallFadeIn();
  player->SetVolume(0);
  app().player.FadeTargetVolume = 200;
  bool speaking = true;
  app().shell.sapi5 = true;
  // Speech counts as finished when this returns true, so the speaking flag decides whether a tick
  // may step the fade.
  app().screen.Services.playback.SpeechWaitUntilDone = [&](int) { return !speaking; };
  Ticks(5);
  EXPECT_EQ(player->GetVolume(), 0);
  speaking = false;
  Ticks(3);
  // Three ticks at 4 each make 12, so the five ticks during speech were not made up for
  // afterwards.
  EXPECT_EQ(player->GetVolume(), 12);
  // The fade needs 47 more steps. The remaining 13 ticks find no target and must leave the volume
  // at 200.
  Ticks(60);
  EXPECT_EQ(player->GetVolume(), 200);
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
}

}  // namespace
}  // namespace dw::test
