// Speech as the dispatcher and the heartbeat use it: announcements lower
// the active source and leave a target to return to, polite texts wait for
// silence, and the heartbeat brings the volume back once the voice is done
// (also when there is no voice, or the voice fails).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/source/SourceVolume.h"
#include "playback/speech/SpeechObject.h"
#include "playback/speech/SpeechService.h"
#include "playback/speech/TextSpeaker.h"
#include "screen/HeartbeatFixture.h"
#include "shell/App.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A voice that notes what it is asked to speak and speaks for as long as
// the test says; `broken` makes its answers fail.
class RecordingVoice : public SpeechObject, public TextSpeaker {
 public:
  // The engine always counts as ready, so a case that gets no speech is decided by the settings,
  // the sources or the voice's answers.
  bool Initialized() override { return true; }
  // Text and flags are kept as one string, so "Turn left" spoken with flag 1 is noted as "Turn
  // left|1" and a single comparison checks both.
  void Speak(const std::string& text, int32_t flags) override { spoken.push_back(text + "|" + std::to_string(flags)); }
  // Goes through Speaking and ignores the time limit, so `speaking` and `broken` steer both ways
  // of asking and no test really waits.
  bool WaitUntilDone(int32_t) override { return !Speaking(); }
  bool Speaking() override {
    // Checked before `speaking`, so a broken voice gives no answer even when it is also marked as
    // speaking.
    if (broken) throw std::runtime_error("the voice does not answer");
    return speaking;
  }
  std::vector<std::string> spoken;
  bool speaking = false;
  bool broken = false;
};

// Heartbeat tests with a fake player and a recording voice in place of the real ones. SpeakText
// lowers the volume and notes the target, and the ticks then carry the volume back to it.
class SpeechServiceTest : public HeartbeatTest {
 protected:
  // The base is set up first, then the player and voice are put into the app state. Both voice
  // settings start on, and volume 200 is the level the tests expect to return to.
  void SetUp() override {
    HeartbeatTest::SetUp();
    app().player.Player = player;
    app().startup.SpeechVoice = voice;
    InstallFadeIn();
    InstallSpeech();
    app().shell.voice = true;
    app().shell.sapi5 = true;
    player->SetVolume(200);
  }

 public:
  // Public because a case's lambda reaches `voice` through a SpeechServiceTest reference;
  // protected access would not compile there, since each TEST_F body belongs to a derived class.
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>(0);
  std::shared_ptr<RecordingVoice> voice = std::make_shared<RecordingVoice>();
};

TEST_F(SpeechServiceTest, AnnouncementsAndPoliteTextsFollowTheSettingsAndTheSources) {
  struct Case {
    const char* name;
    // Runs after the loop has reset the state, so a case names only what differs from volume 200,
    // mapvol 0, voice on and no active source.
    std::function<void(FakePlayer&)> setup;
    // Passed as SpeakText's second argument: true announces and may lower the music, false speaks
    // politely and leaves the volume alone.
    bool duck;
    bool spoken;
    int32_t volumeAfter;
    // The volume to return to; 0 means that no return is pending.
    int32_t targetAfter;
  };
  // A mapvol of 0 or more is a percentage of the current volume: 200 at 30 gives 60, and 5 at 50
  // gives 2.5, which rounds to 2. While a return is pending, neither volume nor target changes: 45
  // stays 45 and the target stays 150, otherwise the lowered 45 would become the level to return
  // to.
  const Case cases[] = {
      {"announcing with voice off", [](FakePlayer&) { app().shell.voice = false; }, true, false, 200, 0},
      {"announcing at mapvol 0 silences the music", [](FakePlayer&) {}, true, true, 0, 200},
      {"announcing at mapvol 30", [](FakePlayer&) { app().shell.mapvol = 30; }, true, true, 60, 200},
      {"announcing rounds halves to even",
       [](FakePlayer& p) { app().shell.mapvol = 50, p.SetVolume(5); }, true, true, 2, 5},
      {"announcing at mapvol -1 keeps the volume", [](FakePlayer&) { app().shell.mapvol = -1; }, true, true, 200, 0},
      {"a second announcement while the return is pending",
       [](FakePlayer& p) { app().player.FadeTargetVolume = 150, p.SetVolume(45); }, true, true, 45, 150},
      {"politely with voice off", [](FakePlayer&) { app().shell.voice = false; }, false, false, 200, 0},
      {"politely while the radio is the source", [](FakePlayer&) { app().radio.RadioIsActive = true; }, false, false,
       200, 0},
      {"politely while XM is the source", [](FakePlayer&) { app().radio.XMIsActive = true; }, false, false, 200, 0},
      {"politely while Sirius is the source", [](FakePlayer&) { app().radio.SRIsActive = true; }, false, false, 200,
       0},
      {"politely while the player plays", [](FakePlayer& p) { p.Play(); }, false, false, 200, 0},
      {"politely while a video plays",
       [](FakePlayer&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Status = "PLAY"; }, false, false,
       200, 0},
      {"politely while a video pauses",
       [](FakePlayer&) { app().touchlist.VideoIsActive = true, app().screen.frmMP.Status = "PAUSE"; }, false, true,
       200, 0},
      {"politely with the player paused", [](FakePlayer& p) { p.Play(), p.Pause(); }, false, true, 200, 0},
      {"politely with nothing playing", [](FakePlayer&) {}, false, true, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each case, so that neither the volume nor a playing or paused status
    // carries over to the next one.
    auto fresh = std::make_shared<FakePlayer>(0);
    fresh->SetVolume(200);
    app().player.Player = fresh;
    app().player.FadeTargetVolume = 0;
    app().shell.voice = true;
    app().shell.mapvol = 0;
    app().radio.RadioIsActive = app().radio.XMIsActive = app().radio.SRIsActive = false;
    app().touchlist.VideoIsActive = false;
    app().screen.frmMP.Status.clear();
    voice->spoken.clear();
    c.setup(*fresh);

    Hooks().SpeakText("Turn left", c.duck);

    // The flag is 1 because SetUp turned sapi5 on and no case changes it.
    EXPECT_EQ(voice->spoken, c.spoken ? std::vector<std::string>{"Turn left|1"} : std::vector<std::string>{});
    EXPECT_EQ(fresh->GetVolume(), c.volumeAfter);
    EXPECT_EQ(app().player.FadeTargetVolume, c.targetAfter);
  }
}

TEST_F(SpeechServiceTest, TheWordsReachTheVoiceTheOlderEngineWithoutFlags) {
  // With the voice setting off, "say" is dropped while "talk" still speaks, so only one text is
  // noted after the two commands.
  app().shell.voice = false;
  Run("\"say;Hello\"");
  Run("\"talk;Hello anyway\"");
  EXPECT_THAT(voice->spoken, ElementsAre("Hello anyway|1")) << "talk asks nothing of the settings";
  app().shell.voice = true;
  // With sapi5 off the same "say" passes flag 0 instead of 1.
  app().shell.sapi5 = false;
  Run("\"say;Hello\"");
  EXPECT_THAT(voice->spoken, ElementsAre("Hello anyway|1", "Hello|0"));
  EXPECT_EQ(player->GetVolume(), 0) << "say announces";
  EXPECT_EQ(app().player.FadeTargetVolume, 200);
}

TEST_F(SpeechServiceTest, TheVolumeComesBackOnlyOnceTheVoiceIsDone) {
  for (const bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "the newer engine's WaitUntilDone" : "the older engine's Speaking");
    app().shell.sapi5 = newer;
    player->SetVolume(200);
    // Set before the text is spoken, so the very first heartbeat already finds the voice busy.
    voice->speaking = true;
    Hooks().SpeakText("Exit ahead", true);
    ASSERT_EQ(player->GetVolume(), 0);
    Ticks(20);
    EXPECT_EQ(player->GetVolume(), 0) << "no step while the voice speaks";
    EXPECT_EQ(app().player.FadeTargetVolume, 200);
    voice->speaking = false;
    // One step is 200 / 50 = 4, so the volume goes from 0 to 4. The other 49 steps fit into the 60
    // ticks below, and the ticks left over show that it stops at 200 and clears the target.
    Ticks(1);
    EXPECT_EQ(player->GetVolume(), 4) << "a fiftieth of the target a tick";
    Ticks(60);
    EXPECT_EQ(player->GetVolume(), 200);
    EXPECT_EQ(app().player.FadeTargetVolume, 0);
  }
}

TEST_F(SpeechServiceTest, WithoutAVoiceOrWithAFailingOneTheVolumeStillComesBack) {
  struct Case {
    const char* name;
    std::function<void(SpeechServiceTest&)> breakVoice;
  };
  const Case cases[] = {
      {"no voice object", [](SpeechServiceTest&) { app().startup.SpeechVoice.reset(); }},
      {"a voice that throws", [](SpeechServiceTest& t) { t.voice->broken = true; }},
      {"an engine that cannot tell", [](SpeechServiceTest&) {
         // A SpeechObject that is not a TextSpeaker, so it can be asked neither whether it speaks
         // nor to wait.
         class Mute : public SpeechObject {
           bool Initialized() override { return true; }
         };
         app().startup.SpeechVoice = std::make_shared<Mute>();
       }},
  };
  for (const Case& c : cases) {
    for (const bool newer : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (newer ? ", newer engine" : ", older engine"));
      // Restored on each round because a case may have removed, replaced or broken the voice in
      // the round before.
      app().startup.SpeechVoice = voice;
      voice->broken = false;
      voice->speaking = true;
      app().shell.sapi5 = newer;
      player->SetVolume(200);
      Hooks().SpeakText("Exit ahead", true);
      ASSERT_EQ(player->GetVolume(), 0);
      // The voice breaks only after the music was lowered. `speaking` stays true, so the volume
      // returns because no answer can be had, not because the voice finished.
      c.breakVoice(*this);
      Ticks(60);
      EXPECT_EQ(player->GetVolume(), 200) << "music ducked to silence must not stay silent";
      EXPECT_EQ(app().player.FadeTargetVolume, 0);
    }
  }
}

TEST_F(SpeechServiceTest, ThePlayerThatCannotTellItsStatusCountsAsSilent) {
  // Without a player there is no status to ask for, and the polite text must still be spoken.
  app().player.Player.reset();
  Hooks().SpeakText("Welcome", false);
  EXPECT_THAT(voice->spoken, ElementsAre("Welcome|1"));
  app().startup.SpeechVoice.reset();
  Hooks().SpeakText("Welcome", false);  // nobody to speak: nothing breaks
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
