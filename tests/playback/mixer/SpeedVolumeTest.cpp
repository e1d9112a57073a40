// Speed-dependent volume, the master's mute toggle with speed muting, and
// the "master" slider's step, on a made-up mixer device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/SpeedMute.h"
#include "playback/mixer/SpeedVolume.h"
#include "support/MixerFixture.h"

namespace dw {
namespace {

using Fake = FakeMixerBackend;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the rules that derive the master volume from the GPS speed, together with the mute toggle
// and the slider step that interact with them, on a made-up mixer. A test opens the fake at a
// known master volume, overrides settings as text variables, sets the speed in knots and calls
// UpdateSpeedVolume. The result is read from the table, from the fake's writes and from the log.
// BaseVol and the variable speedattdelay carry over from one refresh to the next, so the number of
// calls matters in the tests of the gain rule.
class SpeedVolumeTest : public test::MixerTest {
 protected:
  std::shared_ptr<Fake> StartAt(int32_t master) {
    auto fake = Fake::WithSources(2, false);
    fake->lines[0].volume = {master, master};
    return OpenAndRead(fake);
  }
  void Set(const char* key, const std::string& value) { app().shell.Variables.Set(key, value); }
  void SetSpeedKnots(double knots) { app().navigation.gps.GPSSpeed = knots; }
  int32_t Master() const { return app().mixer.MixerLines[0].Volume; }
  // The log lines after the first read's report.
  std::vector<std::string> LogAfterReport() const {
    // Cuts off as many lines as MarkReport counted; without that call nothing is cut and the first
    // read's report is included.
    auto texts = LogTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<long>(reportLines_));
    return texts;
  }
  // Has to come after StartAt, whose first read writes the report.
  void MarkReport() { reportLines_ = LogTexts().size(); }

 private:
  size_t reportLines_ = 0;
};

// One refresh: the rule's mode, settings that replace the defaults, the speed in knots, the master
// volume before it, the base volume of the gain rule and the volume expected after it.
struct RuleCase {
  const char* name;
  const char* mode;
  std::vector<std::pair<const char*, const char*>> settings;
  double knots;
  int32_t old;
  int32_t baseVol;
  int32_t expected;
};

class SpeedRuleTest : public SpeedVolumeTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(SpeedRuleTest, GivesTheMasterVolume) {
  const RuleCase& c = GetParam();
  auto fake = StartAt(c.old);
  Set("speedattmode", c.mode);
  // The gain rule would otherwise spend this refresh counting down its delay.
  Set("speedattdelay", "0");
  // Applied last, so that a case can override the settings above as well.
  for (const auto& [key, value] : c.settings) Set(key, value);
  app().startup.BaseVol = c.baseVol;
  SetSpeedKnots(c.knots);
  UpdateSpeedVolume();
  EXPECT_EQ(Master(), c.expected);
  // A refresh writes to the device even when the volume comes out unchanged, as in
  // GainNeverRaisesBelowWalkingPace.
  EXPECT_THAT(fake->writes, ElementsAre(Fake::Write{Fake::VolumeId(0), {c.expected, c.expected}}));
}

// The step limit is in percent of full scale around the old volume: 5 percent is 3276.75, so from
// 40000 the master gets no further than 43277 or 36723. From an old volume of 0 the limit does not
// apply, and 46723 + 3277 = 50000 is reached at once. Equal speeds leave the line rule no slope
// and give its lower volume, 50 percent. Mode words are case-sensitive, so "Line" is unknown and
// aims at silence.
INSTANTIATE_TEST_SUITE_P(
    Mixer, SpeedRuleTest,
    ::testing::Values(
        // 50 + 50 / 70 x 35 percent, 655 to the percent.
        RuleCase{"LineAt35Kmh", "line", {}, 35 / 1.852, 30000, 0, 75 * 655},
        RuleCase{"LineInMph", "line", {{"isunits", "False"}}, 70 / 1.150779, 30000, 0, 100 * 655},
        RuleCase{"LineWithEqualSpeeds", "line", {{"speedattspeedb", "0"}}, 30, 30000, 0, 50 * 655},
        // 100 - 30 x 2^-2 = 92.5, halves to even.
        RuleCase{"CurveAtSpeed2", "curve", {}, 2 / 1.852, 30000, 0, 60260},
        RuleCase{"CurveAtRest", "curve", {}, 0, 30000, 0, 70 * 655},
        // 30000 + 5 x 655.35 at 50 mph.
        RuleCase{"GainAt50Mph", "gain", {}, 43.44, 30000, 30000, 33277},
        RuleCase{"GainNeverRaisesBelowWalkingPace", "gain", {}, 0.5, 30000, 40000, 30000},
        RuleCase{"GainMayLowerAtRest", "gain", {}, 0, 30000, 20000, 20000},
        RuleCase{"StepLimit", "gain", {{"speedattmaxstep", "5"}}, 43.44, 40000, 46723, 43277},
        RuleCase{"StepLimitDown", "gain", {{"speedattmaxstep", "5"}}, 0, 40000, 100, 36723},
        RuleCase{"NoLimitFromSilence", "gain", {{"speedattmaxstep", "5"}}, 43.44, 0, 46723, 50000},
        RuleCase{"Below300IsSilence", "gain", {}, 0, 65535, 299, 0},
        RuleCase{"AboveFullIsFull", "gain", {}, 43.44, 65000, 65000, 65535},
        RuleCase{"UnknownModeGoesToSilence", "Line", {}, 30, 40000, 0, 0},
        RuleCase{"UnknownModeWithinTheStepLimit", "fast", {{"speedattmaxstep", "10"}}, 30, 40000, 0, 33446}),
    [](const auto& info) { return std::string(info.param.name); });

// 10 knots are 18.52 km/h: 50 + 50 / 70 x 18.52 is 63.2 percent, taken as 63 x 655 = 41265. The
// base volume is logged as it stands, though the line rule takes nothing from it.
TEST_F(SpeedVolumeTest, EachRefreshWritesOneExactLogLine) {
  StartAt(30000);
  MarkReport();
  SetSpeedKnots(35 / 1.852);
  UpdateSpeedVolume();
  app().startup.BaseVol = -12;
  SetSpeedKnots(10);
  UpdateSpeedVolume();
  EXPECT_THAT(LogAfterReport(),
              ElementsAre("SpeedVol Mode=line OldVol=30000 NewVol=49125 Speed=35 BaseVol=0",
                          "SpeedVol Mode=line OldVol=49125 NewVol=41265 Speed=18.52 BaseVol=-12"));
}

// The warning comes once, but the log line for each refresh still follows, and the volume goes to
// 0 on the first.
TEST_F(SpeedVolumeTest, AnUnknownModeIsWarnedOfOnce) {
  StartAt(40000);
  MarkReport();
  Set("speedattmode", "Line");
  UpdateSpeedVolume();
  UpdateSpeedVolume();
  EXPECT_THAT(LogAfterReport(), ElementsAre("WARNING! SpeedVol: unknown speedattmode Line",
                                            "SpeedVol Mode=Line OldVol=40000 NewVol=0 Speed=0 BaseVol=0",
                                            "SpeedVol Mode=Line OldVol=0 NewVol=0 Speed=0 BaseVol=0"));
}

// The delay starts at 3 and drops by one with each refresh. While it runs nothing is written or
// logged, and even the refresh that brings it to 0 still waits; the fourth is the first to apply
// the gain.
TEST_F(SpeedVolumeTest, GainWaitsTheDelayAfterTheUsersChange) {
  auto fake = StartAt(30000);
  MarkReport();
  Set("speedattmode", "gain");
  app().startup.BaseVol = 30000;
  SetSpeedKnots(43.44);
  std::vector<std::string> delays;
  for (int i = 0; i < 3; ++i) {
    UpdateSpeedVolume();
    delays.push_back(*app().shell.Variables.Get("speedattdelay"));
  }
  EXPECT_THAT(delays, ElementsAre("2", "1", "0"));
  EXPECT_THAT(fake->writes, IsEmpty());
  EXPECT_THAT(LogAfterReport(), IsEmpty());
  UpdateSpeedVolume();
  EXPECT_EQ(Master(), 33277);
}

// Negative, fractional and non-numeric delays all become 0 after a single refresh, so the
// countdown can't run on for ever.
TEST_F(SpeedVolumeTest, ADelayThatIsNoCountStillEnds) {
  auto fake = StartAt(30000);
  Set("speedattmode", "gain");
  for (const char* delay : {"-4", "0.5", "abc"}) {
    SCOPED_TRACE(delay);
    Set("speedattdelay", delay);
    UpdateSpeedVolume();
    EXPECT_EQ(app().shell.Variables.Get("speedattdelay"), "0");
  }
}

TEST_F(SpeedVolumeTest, ASettingThatIsNoNumberWritesNothing) {
  auto fake = StartAt(30000);
  MarkReport();
  SetSpeedKnots(20);
  Set("speedattvola", "abc");
  UpdateSpeedVolume();
  // The second refresh meets the same bad value and must not warn again.
  UpdateSpeedVolume();
  Set("speedattmode", "curve");
  Set("speedattvolzero", "");
  UpdateSpeedVolume();
  Set("speedattmode", "gain");
  // A waiting gain refresh logs nothing, so the delay is cleared to let the rule reach its bad
  // setting.
  Set("speedattdelay", "0");
  // Written like a number but too large for a double, so it is refused like text.
  Set("speedattgainat50mph", "1e999");
  UpdateSpeedVolume();
  EXPECT_THAT(fake->writes, IsEmpty());
  EXPECT_EQ(Master(), 30000);
  EXPECT_THAT(LogAfterReport(), ElementsAre("WARNING! SpeedVol: speedattvola is no number: abc",
                                            "WARNING! SpeedVol: speedattvolzero is no number: ",
                                            "WARNING! SpeedVol: speedattgainat50mph is no number: 1e999"));
}

TEST_F(SpeedVolumeTest, WithoutAMixerNothingIsWrittenOrBroken) {
  // The mixer is open here, but the master's role points past the table's end, so there is no line
  // to read or write.
  app().shell.mastervolmap = 99;
  auto fake = StartAt(30000);
  UpdateSpeedVolume();
  EXPECT_THAT(fake->writes, IsEmpty());
}

class SpeedMuteTest : public SpeedVolumeTest {
 protected:
  // Both settings have to be on for the master to get its third state.
  void SetUp() override {
    SpeedVolumeTest::SetUp();
    Set("speedatt", "True");
    Set("speedattmute", "True");
  }
};

// Starting muted, the first press unmutes and suspends the speed volume, the second only ends the
// suspension, and the third mutes. The fourth gives the first state again, which shows that the
// cycle closes.
TEST_F(SpeedMuteTest, TheMasterRunsThroughThreeStates) {
  auto fake = Fake::WithSources(1, false);
  fake->lines[0].mute = 1;
  OpenAndRead(fake);
  struct State {
    int32_t mute;
    bool speedMuted;
    bool operator==(const State&) const = default;
  };
  std::vector<State> states;
  for (int i = 0; i < 4; ++i) {
    ApplySpeedMute(0);
    states.push_back({fake->lines[0].mute, app().mixer.SpeedMuted});
  }
  // Unmuted and suspended; running again; muted; unmuted and suspended.
  EXPECT_THAT(states, ElementsAre(State{0, true}, State{0, false}, State{1, false}, State{0, true}));
}

// Neither "maybe" nor a missing setting counts as on or off, and the toggle is then dropped for
// the master and for -1, which stands for all lines.
TEST_F(SpeedMuteTest, SwitchesThatSayNeitherStopTheWholeToggle) {
  auto fake = OpenAndRead(Fake::WithSources(1, false));
  Set("speedatt", "maybe");
  ApplySpeedMute(0);
  ApplySpeedMute(-1);
  app().shell.Variables.Remove("speedattmute");
  Set("speedatt", "True");
  ApplySpeedMute(0);
  EXPECT_THAT(fake->writes, IsEmpty());
  // A line that is not the master toggles all the same.
  ApplySpeedMute(1);
  EXPECT_EQ(fake->lines[1].mute, 1);
}

// -1 flips each line on its own instead of setting them all alike: 0, 1, 0 becomes 1, 0, 1.
// Positions -5 and 99 add no write.
TEST_F(SpeedMuteTest, WithoutSpeedMutingEveryLineSimplyToggles) {
  Set("speedatt", "False");
  auto fake = Fake::WithSources(2, true);
  fake->lines[1].mute = 1;
  OpenAndRead(fake);
  ApplySpeedMute(-1);
  EXPECT_EQ(fake->lines[0].mute, 1);
  EXPECT_EQ(fake->lines[1].mute, 0);
  EXPECT_EQ(fake->lines[2].mute, 1);
  EXPECT_FALSE(app().mixer.SpeedMuted);
  for (int32_t position : {-5, 99}) ApplySpeedMute(position);
  EXPECT_EQ(fake->writes.size(), 3u);  // the tone entries have no mute
}

// A step lands on a multiple of five percent: 23 goes up to 30, not 28, and then down to 25. The
// base volume is set to the new volume less the gain at the present speed, so that the gain rule,
// adding it back, arrives at the volume the user chose. The delay is put back to 3 to hold that
// rule off for a while.
TEST_F(SpeedVolumeTest, TheMasterSliderStepsAndRestartsTheGainRuleFromThere) {
  auto fake = StartAt(15073);  // 23 percent
  Set("speedattdelay", "0");
  SetSpeedKnots(43.44);
  MasterSliderStep(false);
  EXPECT_EQ(Master(), 19660);  // 30 percent
  EXPECT_EQ(app().shell.Variables.Get("speedattdelay"), "3");
  // 19660 - 5 x 655.35 at 50 mph.
  EXPECT_EQ(app().startup.BaseVol, 16383);
  MasterSliderStep(true);
  EXPECT_EQ(Master(), 16384);  // 25 percent
  EXPECT_EQ(app().startup.BaseVol, 13107);
}

}  // namespace
}  // namespace dw
