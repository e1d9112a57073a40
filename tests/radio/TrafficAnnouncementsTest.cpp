// Traffic announcements as a driver meets them: music plays, the tuner
// listens in the background on the simulated RDS card, the station
// announces (scripted in radiosim.ini), the radio screen comes up after two
// seconds and the music goes on from where it was once the announcement is
// over. The screens change through the real source switching; the player is
// the in-memory one, the mixer a made-up card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/Resume.h"
#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "playback/source/ScreenChangeHooks.h"
#include "platform/loop/EventLoop.h"
#include "shell/SettingsReader.h"
#include "skin/ScreenList.h"
#include "support/RdsCardScreenTest.h"

namespace dw::test {
namespace traffic {

using ::testing::ElementsAre;

constexpr const char* kSong = "/music/song.mp3";

class TrafficAnnouncementsTest : public RdsCardScreenTest {
 protected:
  void SetUp() override {
    RdsCardScreenTest::SetUp();
    AddCollectionDefaults();
    std::filesystem::create_directories(dir / "MixerPresets");
    InstallScreenChange();
    InstallResume();
    player->AddItem(kSong);
    player->lengths[kSong] = 600'000;
    app().player.Player = player;
    card = FakeMixerBackend::WithSources(2, false);
    app().mixer.OpenBackend = [this](const std::string&, std::string*) { return card; };
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
  }
  void TearDown() override {
    CloseMixer();
    RdsCardScreenTest::TearDown();
  }

  // The radio shown once on 101.10 (a station with traffic programmes and
  // the announcements radiosim.ini scripts), "ta" on, then the music
  // screen: the tuner stays powered and muted behind the playing song.
  void ListenBehindTheMusic(const std::string& traffic) {
    dir.Write("radiosim.ini", "traffic=" + traffic + "\n10110|90|1|0D3A|ALPHA|Alpha|10|1|0||0\n");
    dir.Write("rcache.ini", " 10110 \r\n10110,Alpha,&HD3A\r\n");
    InitRadioTables();
    Run("\"load;radio_player.skin\"");
    ASSERT_TRUE(radio().RadioIsActive);
    Run("\"ta\"");
    ASSERT_TRUE(app().startup.RDSTA);
    // Back to the main menu, then the music: the way back from the
    // announcement's radio screen leads to the music player.
    Run("\"exit\"", CurrentScreenHandle());
    ASSERT_EQ(app().screen.CurScreen, "menu.skin");
    Run("\"load;audio_player.skin\"");
    ASSERT_EQ(app().screen.CurScreen, "audio_player.skin");
    ASSERT_FALSE(radio().RadioIsActive);
    ASSERT_TRUE(radio().RadioPowered) << "kept for the announcements";
    ASSERT_TRUE(Sim().Muted());
    int32_t first = 0;
    player->PlayItem(first);
    ASSERT_EQ(player->Status(), "PLAYING");
  }
  // Heartbeat time passes: 100 ms steps; answers the steps taken until
  // done() holds (-1 when it never did within limit).
  template <typename Done>
  int StepsUntil(Done done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      platform.Loop().RunFor(std::chrono::milliseconds(100));
      player->Advance(100);
      if (done()) return n;
    }
    return -1;
  }
  int Steps(int n) { return StepsUntil([] { return false; }, n); }
  bool OnAir() const { return app().radio.RDSTAOn; }
  bool Switched() const { return app().radio.RDSState.TASwitched; }
  std::vector<int32_t> SourceVolume() const { return card->lines[1].volume; }

  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
  std::shared_ptr<FakeMixerBackend> card;
};

TEST_F(TrafficAnnouncementsTest, AnAnnouncementInterruptsTheMusicAfterTwoSecondsAndTheMusicGoesOnAfter) {
  // The first 16 s of every minute from the tuner's opening: one is on the
  // air as the music starts.
  ListenBehindTheMusic("60,16");
  app().shell.resumemusic = 1;
  ASSERT_GT(StepsUntil([this] { return OnAir(); }, 30), 0);
  const int switchedAfter = StepsUntil([this] { return Switched(); }, 40);
  // The 21st tick switches (counted once however many screens tick).
  EXPECT_GE(switchedAfter, 19);
  EXPECT_LE(switchedAfter, 22);
  EXPECT_EQ(app().screen.CurScreen, "radio_player.skin");
  EXPECT_TRUE(radio().RadioIsActive);
  EXPECT_FALSE(Sim().Muted()) << "the announcement is heard";
  EXPECT_EQ(player->Status(), "STOPPED");
  const std::string resume = dir.Read("resume.ini");
  ASSERT_FALSE(resume.empty());
  EXPECT_EQ(resume.substr(0, 3), "0\r\n") << "the music's place was kept";
  EXPECT_TRUE(radio().RDSState.ResumeMusic);

  // The announcement ends with the 16th second: back to the music.
  ASSERT_GT(StepsUntil([this] { return !Switched(); }, 200), 0);
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_FALSE(radio().RadioIsActive);
  EXPECT_TRUE(radio().RadioPowered) << "listening on for the next one";
  EXPECT_TRUE(Sim().Muted());
  EXPECT_EQ(player->Status(), "PLAYING") << "the music resumed";
  EXPECT_GT(player->GetTrackPosition(), 1000) << "from where it was, not the start";
  EXPECT_EQ(app().shell.resumemusic, 1) << "the setting gets its value back";
  EXPECT_FALSE(radio().RDSState.ResumeMusic);
  EXPECT_EQ(app().startup.WasRadio, 0);
}

TEST_F(TrafficAnnouncementsTest, AShortAnnouncementDoesNotSwitch) {
  ListenBehindTheMusic("60,1.5");
  ASSERT_GT(StepsUntil([this] { return OnAir(); }, 30), 0);
  ASSERT_GT(StepsUntil([this] { return !OnAir(); }, 40), 0);
  Steps(30);
  EXPECT_FALSE(Switched());
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_EQ(player->Status(), "PLAYING");
  EXPECT_EQ(radio().RDSState.TADelay, 0);
}

TEST_F(TrafficAnnouncementsTest, ACallScreenHoldsTheSwitchUntilItIsGone) {
  ListenBehindTheMusic("120,30");
  Run("\"load;call_in.skin\"");
  ASSERT_EQ(app().screen.CurScreen, "call_in.skin");
  ASSERT_GT(StepsUntil([this] { return OnAir(); }, 30), 0);
  Steps(60);
  EXPECT_FALSE(Switched());
  EXPECT_EQ(app().screen.CurScreen, "call_in.skin");

  Run("\"load;audio_player.skin\"");
  const int after = StepsUntil([this] { return Switched(); }, 40);
  EXPECT_GT(after, 0);
  EXPECT_LE(after, 22) << "about two seconds after the call";
  EXPECT_EQ(app().screen.CurScreen, "radio_player.skin");
}

TEST_F(TrafficAnnouncementsTest, TheTrafficPresetsMixerPlaysTheAnnouncementAndTheMixerComesBack) {
  // The "TA" preset: the first source loud.
  card->lines[1].volume = {60000, 60000};
  ReadMixer();
  Run("\"!preset;TA\"");
  card->lines[1].volume = {5000, 5000};
  ReadMixer();
  const std::vector<int32_t> before = SourceVolume();
  ListenBehindTheMusic("60,6");
  ASSERT_EQ(radio().TAPreset, "TA");
  ASSERT_GT(StepsUntil([this] { return Switched(); }, 60), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "MixerPresets/TA_TMP.pst"));
  EXPECT_EQ(radio().TAPresetTmp, "TA_TMP");
  EXPECT_NE(SourceVolume(), before) << "the traffic preset's mixer";

  ASSERT_GT(StepsUntil([this] { return !Switched(); }, 100), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "MixerPresets/TA_TMP.pst"));
  EXPECT_EQ(radio().TAPresetTmp, "");
  EXPECT_EQ(SourceVolume(), before);
}

TEST_F(TrafficAnnouncementsTest, TaOffDuringTheAnnouncementGoesBackAtOnce) {
  ListenBehindTheMusic("60,30");
  ASSERT_GT(StepsUntil([this] { return Switched(); }, 60), 0);
  Run("\"ta\"", CurrentScreenHandle());
  Steps(2);
  EXPECT_FALSE(Switched());
  EXPECT_EQ(app().screen.CurScreen, "audio_player.skin");
  EXPECT_EQ(player->Status(), "PLAYING");
}

}  // namespace traffic
}  // namespace dw::test
