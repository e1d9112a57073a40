// The link's running ticks on the main window's phone timer: the call
// announced, its ring tone on the sound player (mpv's null output), the
// master volume climbing back through "setvol;" on a made-up mixer card, and
// the watchdog.
#include "phone/PhoneLinkRunning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "phone/PhoneLink.h"
#include "phone/PhonePlayback.h"
#include "platform/loop/Timer.h"
#include "playback/SoundPlayer.h"
#include "playback/mixer/AudioWordsFixture.h"
#include "startup/MainWindow.h"
#include "support/AudioFiles.h"
#include "support/RealTimePump.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PhoneLinkRunningTest : public AudioWordsTest {
 protected:
  void SetUp() override {
    AudioWordsTest::SetUp();
    dir.Write("mpv.conf", "ao=null\n");
    app().shell.ringtone = dir.Write("ring.wav", WavBytes(200));
    auto device = FakeMixerBackend::WithSources(1, false);
    device->lines[0].volume = {13107, 13107};  // 20 %
    OpenCard(device);
    // The link running, as after a connect: the timer at one second.
    app().com.PhoneTimeOut = std::make_unique<platform::Timer>(platform.Loop(), 1000, true);
    app().com.PhoneTimeOut->SetOnTimer(PhoneTimeOutTick);
    app().phone.PhoneLinkState = 3;
    app().phone.CallCaptions = {"", "Incoming call", "Dialing", "Connected"};
    PhoneLinkHooks& hooks = app().phone.Link.Hooks;
    hooks.ShowCallScreen = [this](const std::string& which) { Note("screen " + which); };
    hooks.AddCallLogEntry = [this](const std::string& name, const std::string& number, const std::string& kind) {
      Note("log " + name + " " + number + " " + kind);
    };
    hooks.CloseCallScreens = [this] { Note("lost"); };
  }
  void TearDown() override {
    app().com.PhoneTimeOut.reset();
    AudioWordsTest::TearDown();
  }

  void Note(const std::string& what) { events.push_back(std::to_string(tick) + " " + what); }
  int TonesStarted() const { return app().player.Sounds ? app().player.Sounds->Started() : 0; }

  // Runs the loop through n ticks of the phone timer, noting after each the
  // tones started and the master volume written (in percent).
  void Ticks(int n, const std::function<void(int tick)>& before = nullptr) {
    for (int i = 0; i < n; ++i) {
      ++tick;
      if (before) before(tick);
      const int tones = TonesStarted();
      card->writes.clear();
      platform.Loop().RunFor(std::chrono::milliseconds(app().com.PhoneTimeOut->Interval()));
      if (TonesStarted() > tones) Note("tone");
      for (const FakeMixerBackend::Write& w : card->writes)
        if (w.control == FakeMixerBackend::VolumeId(0))
          Note("vol " + std::to_string(std::lround(w.values.at(0) / 655.35)));
    }
  }

  // Lets the loop drain the sound player's events until done, at most 10 s
  // of real time: mpv works on its own thread.
  bool PumpUntil(const std::function<bool()>& done) {
    return PumpInRealTime(platform.Loop(), done, std::chrono::seconds(10));
  }

  int tick = 0;
  std::vector<std::string> events;
};

struct RunningCase {
  const char* name;
  std::function<void()> setUp;
  int ticks;
  // Something done before the tick of that number (0: nothing).
  int actAt;
  std::function<void()> act;
  std::vector<std::string> events;  // "tick what"
  bool statusCleared;
  friend void PrintTo(const RunningCase& c, std::ostream* os) { *os << c.name; }
};

void AnnounceIncomingCall() {
  PhoneState& phone = app().phone;
  phone.CallState = 1;
  phone.RingTicks = 0;
  phone.CallName = "Anna";
  phone.CallNumber = "5551234";
}

void StartVolumeRampTo(int16_t target) {
  app().phone.VolumeRampActive = true;
  app().phone.VolumeRampTarget = target;
}

class RunningWorkTest : public PhoneLinkRunningTest, public ::testing::WithParamInterface<RunningCase> {};

TEST_P(RunningWorkTest, EachTickDoesItsWorkInItsTurn) {
  const RunningCase& c = GetParam();
  PhoneState& phone = app().phone;
  phone.PhoneLinkUp = true;
  phone.PhoneSignal = 80;
  phone.PhoneOperator = "Net";
  c.setUp();
  Ticks(c.ticks, [&](int at) {
    if (at == c.actAt) c.act();
  });
  EXPECT_THAT(events, ElementsAreArray(c.events));
  EXPECT_EQ(phone.PhoneLinkState, 3) << "the link runs on";
  EXPECT_EQ(app().com.PhoneTimeOut->Interval(), 1000);
  EXPECT_EQ(!phone.PhoneLinkUp && phone.PhoneSignal == 0 && phone.PhoneOperator.empty(), c.statusCleared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunningWorkTest,
    ::testing::Values(
        // The call screen on the second tick, the tone on the third and
        // every third after it.
        RunningCase{"IncomingCall", AnnounceIncomingCall, 10, 0, nullptr,
                    {"2 screen callin", "2 log Anna 5551234 in", "3 tone", "6 tone", "9 tone"}, false},
        RunningCase{"SilencedCallRingsNoMore", AnnounceIncomingCall, 12, 5, [] { app().phone.RingSilenced = true; },
                    {"2 screen callin", "2 log Anna 5551234 in", "3 tone"}, false},
        // 20 % + 10 points a tick; the last step is the target itself.
        RunningCase{"RampFrom20To60", [] { StartVolumeRampTo(60); }, 6, 0, nullptr,
                    {"1 vol 30", "2 vol 40", "3 vol 50", "4 vol 60"}, false},
        RunningCase{"RampToWhatIsNearIsSetAtOnce", [] { StartVolumeRampTo(25); }, 3, 0, nullptr, {"1 vol 25"}, false},
        RunningCase{"RampToZeroIsSetAtOnce", [] { StartVolumeRampTo(0); }, 3, 0, nullptr, {"1 vol 0"}, false},
        // Thirty ticks without a sign of life, not twenty-nine.
        RunningCase{"WatchdogAtThirty", [] {}, 30, 0, nullptr, {"30 lost"}, true},
        RunningCase{"WatchdogNotAtTwentyNine", [] {}, 29, 0, nullptr, {}, false},
        RunningCase{"SignsOfLifeKeepTheWatchdogAway", [] {}, 40, 20, [] { app().phone.PhoneSilentTicks = 0; },
                    {}, false},
        RunningCase{"MotophoneIsNeverLost", [] { app().shell.motophone = true; }, 70, 0, nullptr, {}, false}),
    [](const ::testing::TestParamInfo<RunningCase>& info) { return std::string(info.param.name); });

TEST_F(PhoneLinkRunningTest, TheWatchdogEndsTheRingingCallAndItsTone) {
  app().shell.ringtone = dir.Write("long.wav", WavBytes(60000));
  AnnounceIncomingCall();
  app().phone.PhoneLinkUp = true;
  app().phone.HSPConnected = true;
  Ticks(3);
  ASSERT_EQ(TonesStarted(), 1);
  // mpv opens the tone on its own thread: waited for in real time.
  ASSERT_TRUE(PumpUntil([] { return app().player.Sounds->Loaded() == 1; }));
  // Silenced: the minute-long tone is the last one started, and only the
  // watchdog's stop ends it.
  app().phone.RingSilenced = true;
  Ticks(26);
  platform.Loop().DoEvents();
  EXPECT_EQ(app().player.Sounds->Ended(), 0);
  EXPECT_EQ(app().phone.CallState, 2);
  Ticks(1);
  const PhoneState& phone = app().phone;
  EXPECT_THAT(events, ElementsAre("2 screen callin", "2 log Anna 5551234 in", "3 tone", "30 lost"));
  EXPECT_EQ(phone.CallState, 0);
  EXPECT_EQ(phone.CallStateText, "");
  EXPECT_FALSE(phone.HSPConnected);
  EXPECT_EQ(phone.PhoneSilentTicks, 0);
  EXPECT_TRUE(PumpUntil([] { return app().player.Sounds->Ended() == 1; }));
  EXPECT_EQ(TonesStarted(), 1);
}

// A tone named by no file plays nothing and writes nothing: the ring asks
// for it every third tick.
TEST_F(PhoneLinkRunningTest, ARingToneNamingNoFilePlaysNothingAndLogsNothing) {
  for (const std::string& ringtone : {dir / "gone.wav", std::string("C:\\RINGS\\NONE.WAV"), std::string()}) {
    SCOPED_TRACE("ringtone \"" + ringtone + "\"");
    app().shell.ringtone = ringtone;
    AnnounceIncomingCall();
    ClearLog();
    Ticks(30);
    EXPECT_FALSE(app().player.Sounds) << "no sound player was even made";
    EXPECT_THAT(Log(), IsEmpty());
  }
}

// What a call finds playing, to pause it and let it go on after the call.
void PlayOneSong() {
  app().player.Player->AddItem("song.mp3");
  app().player.Player->Play();
}

struct PlayingCase {
  const char* name;
  std::function<void()> set;
  bool playing;
  friend void PrintTo(const PlayingCase& c, std::ostream* os) { *os << c.name; }
};

class IsPlayerPlayingTest : public PhoneLinkRunningTest, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(IsPlayerPlayingTest, AnySourcePlayingCounts) {
  const PlayingCase& c = GetParam();
  c.set();
  EXPECT_EQ(IsPlayerPlaying(), c.playing);
  EXPECT_EQ(app().phone.PlayerWasPlaying, c.playing) << "kept for the end of the call";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsPlayerPlayingTest,
    ::testing::Values(PlayingCase{"Nothing", [] {}, false},
                      PlayingCase{"Radio", [] { app().radio.RadioIsActive = true; }, true},
                      PlayingCase{"Video", [] { app().touchlist.VideoIsActive = true; }, true},
                      PlayingCase{"XM", [] { app().radio.XMIsActive = true; }, true},
                      PlayingCase{"Sirius", [] { app().radio.SRIsActive = true; }, true},
                      PlayingCase{"Player", [] { PlayOneSong(); }, true},
                      PlayingCase{"PlayerPaused",
                                  [] {
                                    PlayOneSong();
                                    app().player.Player->Pause();
                                  },
                                  false},
                      PlayingCase{"NoPlayer", [] { app().player.Player.reset(); }, false},
                      PlayingCase{"FoundPlayingBefore", [] { app().phone.PlayerWasPlaying = true; }, true}),
    [](const ::testing::TestParamInfo<PlayingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
