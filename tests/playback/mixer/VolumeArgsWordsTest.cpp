// The volume verbs through the dispatcher: "vol+;"/"vol-;" on every kind
// of target, "setvol", "setvolume", "setbalance" and "mute;", on a made-up
// card of two stereo sources without tone controls and a player in memory.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AudioWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Write = FakeMixerBackend::Write;

class VolumeArgsWordsTest : public AudioWordsTest {
 public:
  // What the table of cases below looks at.
  using AudioWordsTest::Bands;
  using AudioWordsTest::card;
  using AudioWordsTest::player;
  using AudioWordsTest::Volumes;

 protected:
  void SetUp() override {
    AudioWordsTest::SetUp();
    Fresh();
  }
  // A new player (volume 100, pre-amp 31, bands 31) and a card whose master
  // and sources stand at half (32768), the balance at the centre.
  void Fresh() {
    player = std::make_shared<CallsPlayer>();
    app().player.Player = player;
    player->FakePlayer::SetVolume(100);
    auto device = FakeMixerBackend::WithSources(2, false);
    for (auto& line : device->lines) line.volume = {32768, 32768};
    CloseMixer();
    OpenCard(device);
    app().shell.mastervolmap = 0;
    refreshed.clear();
    unmatched.clear();
  }
};

struct VolStepCase {
  const char* command;
  std::function<void(VolumeArgsWordsTest&)> before;
  std::function<void(VolumeArgsWordsTest&)> check;
};

// The volume at 55 percent: the fixed rule's step up from 50.
constexpr int32_t kVolFiftyFive = 36044;
constexpr int32_t kVolFortyFive = 29491;
constexpr int32_t kVolHalf = 32768;

TEST_F(VolumeArgsWordsTest, StepsEachKindOfTargetAndAlwaysRefreshesTheScreen) {
  using T = VolumeArgsWordsTest;
  auto none = [](T&) {};
  const VolStepCase cases[] = {
      {"vol+;PREAMP", [](T& t) { t.player->SetPreAmp(2); }, [](T& t) { EXPECT_EQ(t.player->GetPreAmp(), 0); }},
      {"vol-;preamp", [](T& t) { t.player->SetPreAmp(62); }, [](T& t) { EXPECT_EQ(t.player->GetPreAmp(), 63); }},
      {"vol-;PREAMP;10", [](T& t) { t.player->SetPreAmp(20); }, [](T& t) { EXPECT_EQ(t.player->GetPreAmp(), 30); }},
      {"vol+;PLAYER", none, [](T& t) { EXPECT_EQ(t.player->FakePlayer::GetVolume(), 113); }},
      {"vol-;player;100", [](T& t) { t.player->SetVolume(200); },
       [](T& t) { EXPECT_EQ(t.player->FakePlayer::GetVolume(), 100); }},
      {"vol-;player;40", [](T& t) { t.player->SetVolume(30); },
       [](T& t) { EXPECT_THAT(t.player->calls, ::testing::Contains("SetVolume 0")); }},
      {"vol+;WINAMP", [](T& t) { t.player->SetVolume(250); },
       [](T& t) { EXPECT_THAT(t.player->calls, ::testing::Contains("SetVolume 255")); }},
      {"vol+;PLAYER;2.5", none, [](T& t) { EXPECT_EQ(t.player->FakePlayer::GetVolume(), 102); }},  // 102.5, halves to even
      {"vol+;FREQ3", [](T& t) { t.player->SetEQ(2, 1); }, [](T& t) { EXPECT_EQ(t.Bands()[2], 0); }},
      {"vol-;freq10;5", [](T& t) { t.player->SetEQ(9, 10); }, [](T& t) { EXPECT_EQ(t.Bands()[9], 15); }},
      {"vol+;FREQ1", none, [](T& t) { EXPECT_EQ(t.Bands()[0], 28); }},
      {"vol+;FREQ11", none,
       [](T& t) {
         EXPECT_EQ(t.Bands(), std::vector<int32_t>(10, 31));
         EXPECT_THAT(t.player->calls, IsEmpty());
       }},
      {"vol+;FREQ0", none, [](T& t) { EXPECT_THAT(t.player->calls, IsEmpty()); }},
      {"vol+;BALANCE", [](T&) { app().mixer.Balance = 98; },
       [](T& t) {
         EXPECT_EQ(app().mixer.Balance, 100);
         EXPECT_THAT(t.card->writes, ElementsAre(Write{FakeMixerBackend::VolumeId(0), {0, kVolHalf}}));
       }},
      {"VOL-;balance", [](T&) { app().mixer.Balance = 3; }, [](T&) { EXPECT_EQ(app().mixer.Balance, 0); }},
      {"vol+;MASTER", none,
       [](T& t) { EXPECT_THAT(t.Volumes(), ElementsAre(kVolFiftyFive, kVolHalf, kVolHalf, 0, 0)); }},
      {"vol-;Master", [](T&) { app().shell.mastervolmap = -1; },
       [](T& t) {
         EXPECT_EQ(t.Volumes()[0], kVolFortyFive);
         EXPECT_EQ(t.Volumes()[1], kVolFortyFive);
         EXPECT_EQ(t.Volumes()[2], kVolFortyFive);
       }},
      {"vol+;source 2", none, [](T& t) { EXPECT_THAT(t.Volumes(), ElementsAre(kVolHalf, kVolHalf, kVolFiftyFive, 0, 0)); }},
      {"vol+;nosuch", none,
       [](T& t) {
         EXPECT_THAT(t.card->writes, IsEmpty());
         EXPECT_THAT(t.player->calls, IsEmpty());
       }},
      // An empty name is no line's name (the tone entries have none).
      {"vol+;", none,
       [](T& t) {
         EXPECT_THAT(t.Volumes(), ElementsAre(kVolHalf, kVolHalf, kVolHalf, 0, 0));
         EXPECT_THAT(t.player->calls, IsEmpty());
       }},
  };
  for (const VolStepCase& c : cases) {
    SCOPED_TRACE(c.command);
    Fresh();
    c.before(*this);
    player->calls.clear();
    card->writes.clear();
    Run(std::string("\"") + c.command + "\"");
    c.check(*this);
    EXPECT_THAT(refreshed, ElementsAre("menu.skin"));
    EXPECT_THAT(unmatched, IsEmpty());
  }
}

TEST_F(VolumeArgsWordsTest, WithoutAPlayerOrATargetTheScreenIsStillRefreshed) {
  app().player.Player.reset();
  for (const char* command : {"\"vol+;PLAYER\"", "\"vol-;FREQ2\"", "\"vol+;PREAMP;x\""}) Run(command);
  EXPECT_EQ(refreshed.size(), 3u);
}

struct VolSetCase {
  const char* command;
  std::vector<std::string> playerCalls;
  std::vector<Write> writes;
};

TEST_F(VolumeArgsWordsTest, SetVolSetsPlayerValuesAsGivenAndMixerLinesInPercent) {
  const int32_t master = FakeMixerBackend::VolumeId(0);
  const int32_t source1 = FakeMixerBackend::VolumeId(1);
  const VolSetCase cases[] = {
      {"setvol;FREQ3;10", {"SetEQ 2 10"}, {}},
      {"setvol;freq11;5", {"SetEQ 10 5"}, {}},  // asked; the player keeps to its ten bands
      {"setvol;FREQ;5", {"SetEQ -1 5"}, {}},
      {"setvol;PREAMP;70", {"SetPreAmp 70"}, {}},
      {"setvol;player;300", {"SetVolume 300"}, {}},
      {"setvol;WINAMP;-4", {"SetVolume -4"}, {}},
      // 50 x 655.35 = 32767.5: halves to even.
      {"setvol;MASTER;50", {}, {{master, {32768, 32768}}}},
      {"setvol;MASTER;200", {}, {{master, {131070, 131070}}}},
      {"setvol;Source 1;25", {}, {{source1, {16384, 16384}}}},
      {"setvol;nosuch;5", {}, {}},
      {"setvol;MASTER", {}, {}},
      {"setvol;MASTER;1e12", {}, {}},  // beyond 32 bits: nothing
  };
  for (const VolSetCase& c : cases) {
    SCOPED_TRACE(c.command);
    Fresh();
    player->calls.clear();
    const int reloads = card->reloads;
    Run(std::string("\"") + c.command + "\"");
    EXPECT_EQ(player->calls, c.playerCalls);
    EXPECT_EQ(card->writes, c.writes);
    // A mixer line set is read back from the card.
    EXPECT_EQ(card->reloads, reloads + (c.writes.empty() ? 0 : 1));
    EXPECT_THAT(unmatched, IsEmpty());
    EXPECT_THAT(refreshed, IsEmpty());
  }
}

TEST_F(VolumeArgsWordsTest, SetVolOnToneTargetsUsesTheEntriesBehindTheSources) {
  Run("\"setvol;treble;10\"");
  Run("\"setvol;BASS;20\"");
  // 10 x 655.35 = 6553.5 and 20 x 655.35 = 13107: stored in the tone entries
  // even though this card has no tone control to write them to.
  EXPECT_EQ(Volumes()[3], 6554);
  EXPECT_EQ(Volumes()[4], 13107);
  EXPECT_THAT(card->writes, IsEmpty());
}

TEST_F(VolumeArgsWordsTest, SetVolumeTakesTheMixerScaleAndStoresItUnbounded) {
  const VolSetCase cases[] = {
      {"setvolume;SOURCE 2;1234.5", {}, {{FakeMixerBackend::VolumeId(2), {1234, 1234}}}},
      {"setvolume;source 1;70000", {}, {{FakeMixerBackend::VolumeId(1), {70000, 70000}}}},
      {"setvolume;nosuch;5", {}, {}},
      {"setvolume;Master;5", {}, {}},  // the master is no source line
      {"setvolume;source 1", {}, {}},
  };
  for (const VolSetCase& c : cases) {
    SCOPED_TRACE(c.command);
    Fresh();
    Run(std::string("\"") + c.command + "\"");
    EXPECT_EQ(card->writes, c.writes);
  }
  Fresh();
  Run("\"setvolume;source 1;70000\"");
  EXPECT_EQ(Volumes()[1], 70000);  // the made-up card holds what it is given
}

TEST_F(VolumeArgsWordsTest, SetBalanceStoresTheWholeNumberAndWritesTheMaster) {
  const std::pair<const char*, int16_t> cases[] = {
      {"setbalance;150", 150}, {"setbalance;25.5", 26}, {"setbalance;24.5", 24},
      {"setbalance;abc", 0},   {"setbalance;-20", -20},
  };
  for (const auto& [command, balance] : cases) {
    SCOPED_TRACE(command);
    Fresh();
    Run(std::string("\"") + command + "\"");
    EXPECT_EQ(app().mixer.Balance, balance);
    EXPECT_EQ(card->writes.size(), 1u);
  }
  Fresh();
  Run("\"setbalance;150\"");
  // Beyond the right-hand end the left channel goes below 0; only the device
  // keeps to its range.
  EXPECT_THAT(card->writes, ElementsAre(Write{FakeMixerBackend::VolumeId(0), {-kVolHalf, kVolHalf}}));
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());

  Fresh();
  for (const char* command : {"\"setbalance;99999\"", "\"setbalance\""}) Run(command);
  EXPECT_EQ(app().mixer.Balance, 50);
  EXPECT_THAT(card->writes, IsEmpty());
}

TEST_F(VolumeArgsWordsTest, MuteTogglesANamedLineAndNothingForAnUnknownName) {
  Run("\"mute;SOURCE 1\"");
  EXPECT_EQ(card->lines[1].mute, 1);
  Run("\"mute;source 1\"");
  EXPECT_EQ(card->lines[1].mute, 0);
  card->writes.clear();
  for (const char* command : {"\"mute;nosuch\"", "\"mute;master\""}) Run(command);
  EXPECT_THAT(card->writes, IsEmpty());
  EXPECT_EQ(card->lines[0].mute, 0);
}

}  // namespace
}  // namespace dw::test
