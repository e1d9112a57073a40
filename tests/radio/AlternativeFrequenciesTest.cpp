// Following a station to another of its frequencies on the simulated RDS
// card: the heartbeat's poll reads the decoder, learns the programme code
// and the alternatives into the preset, waits, and tries the candidates
// one by one when reception is poor or another station is heard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "radio/AlternativeFrequencies.h"
#include "radio/Tuning.h"
#include "skin/ScreenList.h"
#include "support/RdsCardScreenTest.h"

namespace dw::test {
namespace altfreq {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

TEST(PresetFields, ProgrammeCodesReadAsTheDecoderReportsThem) {
  struct Case {
    const char* text;
    std::optional<int16_t> value;
  };
  const Case cases[] = {
      {"&HD3A", 0x0D3A},
      {"&hd3a", 0x0D3A},
      {" &HD3A ", 0x0D3A},
      {"&H0000", 0},
      {"", 0},
      {"&HD301", static_cast<int16_t>(0xD301)},
      {"&HFFFF", -1},
      {"&H10000", std::nullopt},
      {"D3A", std::nullopt},
      {"&H", std::nullopt},
      {"&HXYZ", std::nullopt},
      {"3386", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PresetCodeValue(c.text), c.value) << c.text;
}

TEST(PresetFields, ExtrasGiveTheFrequenciesTheyHoldAndSkipTheRest) {
  struct Case {
    std::string extras;
    std::vector<int32_t> frequencies;
    size_t skipped;
  };
  const Case cases[] = {
      {",10330,10550", {10330, 10550}, 0},
      {"", {}, 0},
      {",abc,-5,999999,10450, 9990 ,0,10.5", {10450, 9990}, 5},
      {",,10330,", {10330}, 0},
      {",32767,32768", {32767}, 1},
  };
  for (const Case& c : cases) {
    size_t skipped = 99;
    EXPECT_EQ(ExtrasFrequencies(c.extras, skipped), c.frequencies) << c.extras;
    EXPECT_EQ(skipped, c.skipped) << c.extras;
  }

  // A hand-edited preset of 300: the first 255 count, the rest are told.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "," + std::to_string(8760 + 10 * (i % 200));
  size_t skipped = 0;
  const std::vector<int32_t> list = ExtrasFrequencies(many, skipped);
  ASSERT_EQ(list.size(), 255u);
  EXPECT_EQ(list.front(), 8760);
  EXPECT_EQ(list.back(), 8760 + 10 * (254 % 200));
  EXPECT_EQ(skipped, 45u);
}

// ---- The poll on the simulated RDS card ----

// Alpha at 101.10 with poor reception (60 % of its blocks bad) and good at
// 104.50; Bravo, another station, at 105.50.
constexpr const char* kAlphaStations =
    "10110|90|1|0D3A|ALPHA|Alpha one|10|1|0|10450|60\n"
    "10450|90|1|0D3A|ALPHA|Alpha one|10|1|0|10110|0\n"
    "10550|90|1|1234|BRAVO|Bravo|3|1|0||0\n";

class AlternativeFrequenciesTest : public RdsCardScreenTest {
 protected:

  // The radio screen shown on 87.50 with the presets, the station's RDS read
  // for a second, then every screen's heartbeat stopped: each Tick() below
  // is one heartbeat tick, counted.
  void ShowRadio(const std::string& stations, const std::string& presets) {
    dir.Write("radiosim.ini", stations);
    dir.Write("rcache.ini", " 8750 \r\n" + presets);
    Run("\"load;radio_player.skin\"");
    ASSERT_EQ(app().screen.CurScreen, "radio_player.skin");
    bool taOnly = false;
    StartRadio(taOnly);
    ASSERT_TRUE(radio().RadioIsActive);
    platform.Loop().RunFor(std::chrono::seconds(1));
    StopHeartbeats();
  }
  void StopHeartbeats() {
    for (const ScreenHandle& s : app().screen.Screens)
      if (s.Get() && s->TimerUpdate) s->TimerUpdate->SetEnabled(false);
  }
  // One tick: the RDS services as the heartbeat calls them, then the
  // tick's time passes (the tuner sends its groups meanwhile).
  void Tick() {
    // A command run on a screen starts its heartbeat again when it ends.
    StopHeartbeats();
    PollRDS();
    platform.Loop().RunFor(std::chrono::milliseconds(100));
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Ticks until a test of the candidates ran (SetFrequency calls seen), at
  // most limit; answers the ticks taken.
  int TicksUntilATest(int limit) {
    Sim().ClearCalls();
    for (int n = 1; n <= limit; ++n) {
      Tick();
      if (!Tunes().empty()) return n;
    }
    return -1;
  }
  void Tune(int16_t freq) {
    RadioTune(freq, true);
    Sim().ClearCalls();
  }
  // The frequencies the tuner was set to, in Hz / 10 kHz.
  std::vector<int64_t> Tunes() {
    std::vector<int64_t> out;
    for (const std::string& call : Sim().Calls())
      if (call.starts_with("SetFrequency ")) out.push_back(std::stoll(call.substr(13)) / 10'000);
    return out;
  }
};

TEST_F(AlternativeFrequenciesTest, WithAfOffNoTestEverStarts) {
  ShowRadio(kAlphaStations, "10110,Alpha,&HD3A,10450\r\n");
  ASSERT_FALSE(app().startup.RDSAF);
  Tune(10110);
  for (int n = 0; n < 100; ++n) {
    Tick();
    ASSERT_EQ(radio().AFWaitTicks, 0) << "tick " << n;
  }
  EXPECT_GT(radio().RDSErrorLevel, 50) << "poor reception all along";
  EXPECT_THAT(Tunes(), ElementsAre());
  EXPECT_EQ(radio().RadioFreq, 10110);
}

TEST_F(AlternativeFrequenciesTest, ThePresetsExtrasAreTriedInOrderThenTheOwnFrequency) {
  ShowRadio(kAlphaStations, "10110,Alpha,&HD3A,10330,10550\r\n");
  Run("\"af\"");
  ASSERT_TRUE(app().startup.RDSAF);
  Tune(10110);
  ASSERT_EQ(TicksUntilATest(60), 41);
  EXPECT_THAT(Tunes(), ElementsAre(10330, 10550, 10110)) << "105.50 carries another station";
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_EQ(radio().AFFailCount, 1);
  EXPECT_EQ(radio().AFWaitTicks, 600);
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(Sim().Muted()) << "muted only while the candidates were tried";
}

// The station's code in both halves of the range: codes from &H8000 on
// read negative in 16 bits and are followed all the same.
class FollowTest : public AlternativeFrequenciesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FollowTest, PoorReceptionMovesToTheAlternativeThatCarriesTheStation) {
  const std::string pi = GetParam();
  ShowRadio("10110|90|1|" + pi + "|ALPHA|Alpha|10|1|0|10450|60\n10450|90|1|" + pi + "|ALPHA|Alpha|10|1|0|10110|0\n",
            "10110,Alpha,&H" + pi + ",10450\r\n");
  Run("\"af\"");
  Tune(10110);
  ASSERT_EQ(radio().PresetIndex, 1);
  Ticks(40);
  EXPECT_EQ(radio().AFWaitTicks, 0);
  EXPECT_THAT(Tunes(), ElementsAre()) << "the first test waits 40 ticks";
  Tick();
  EXPECT_THAT(Tunes(), ElementsAre(10450));
  EXPECT_EQ(radio().RadioFreq, 10450);
  EXPECT_EQ(radio().PresetIndex, 1) << "still the station's preset";
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_FALSE(Sim().Muted());
  EXPECT_EQ(Sim().Frequency(), 104'500'000);

  // The next tick starts over on the new frequency, the station's code
  // now the decoder's; good reception there: no further test.
  Tick();
  EXPECT_EQ(radio().RDSState.ListFreq, 10450);
  EXPECT_EQ(radio().RadioPI, radio().RDSPI);
  Ticks(60);
  EXPECT_EQ(radio().RadioFreq, 10450);
  EXPECT_THAT(Tunes(), ElementsAre(10450));
}

INSTANTIATE_TEST_SUITE_P(Codes, FollowTest, ::testing::Values("0D3A", "D301"));

TEST_F(AlternativeFrequenciesTest, FailedRoundsWaitAMinuteTwiceThenFourMinutes) {
  // Nothing decodes on 101.10 (every block bad) and nobody is on 104.50.
  ShowRadio("10110|90|1|0D3A|ALPHA|Alpha|10|1|0||100\n", "10110,Alpha,&HD3A,10450\r\n");
  Run("\"af\"");
  Tune(10110);
  std::vector<int32_t> waits;
  int ticks = 41;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(TicksUntilATest(ticks), ticks) << "round " << round;
    EXPECT_THAT(Tunes(), ElementsAre(10450, 10110));
    waits.push_back(radio().AFWaitTicks);
    ticks = radio().AFWaitTicks + 1;
  }
  EXPECT_THAT(waits, ElementsAre(600, 600, 2400));
  EXPECT_EQ(radio().AFFailCount, 0);
  EXPECT_EQ(radio().PresetIndex, 1) << "no other station heard: the preset stays";
  EXPECT_FALSE(radio().AFLost);
}

TEST_F(AlternativeFrequenciesTest, AnotherStationOnThePresetsFrequencyLosesThePresetAfterThreeRounds) {
  // Good reception at 101.10, but of Bravo: Alpha is gone.
  ShowRadio("10110|90|1|1234|BRAVO|Bravo|3|1|0||0\n", "10110,Alpha,&HD3A,10450\r\n");
  Run("\"af\"");
  Tune(10110);
  int ticks = 41;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(radio().PresetIndex, 1) << "round " << round;
    ASSERT_EQ(TicksUntilATest(ticks), ticks) << "round " << round;
    ticks = radio().AFWaitTicks + 1;
  }
  EXPECT_TRUE(radio().AFLost);
  EXPECT_EQ(radio().PresetIndex, 0);
  EXPECT_EQ(radio().AFWaitTicks, 600);
  EXPECT_EQ(radio().RadioFreq, 10110);
  EXPECT_THAT(LogStarting("PollRDS: the station of 10110"), ::testing::SizeIs(1));

  // The next ticks take Bravo's code once it is decoded again; no preset
  // carries it.
  Ticks(10);
  EXPECT_EQ(radio().RadioPI, 0x1234);
  EXPECT_EQ(radio().PresetIndex, 0);
  EXPECT_EQ(radio().PresetPICodes[1], "&HD3A") << "the lost preset keeps its code";
}

TEST_F(AlternativeFrequenciesTest, ATuneDuringACandidateWaitIsKeptAndTheRoundGivenBack) {
  ShowRadio("10110|90|1|0D3A|ALPHA|Alpha|10|1|0||100\n", "10110,Alpha,&HD3A,10330,10450\r\n");
  Run("\"af\"");
  Tune(10110);
  Ticks(40);
  radio().AFFailCount = 1;
  // The heartbeats tick again, so the test's wait runs them: their polls
  // must leave the running test alone.
  for (const ScreenHandle& s : app().screen.Screens)
    if (s.Get() && s->TimerUpdate) s->TimerUpdate->SetEnabled(true);
  std::vector<std::string> during;
  platform::Timer later(platform.Loop(), 400, true);
  later.SetOnTimer([&] {
    later.SetEnabled(false);
    during.push_back(std::to_string(radio().SeekBusy) + " " + std::to_string(Tunes().size()));
    PollRDS();  // a tick that comes while the test waits
    during.push_back(std::to_string(radio().SeekBusy) + " " + std::to_string(Tunes().size()));
    Run("\"tuneup\"", CurrentScreenHandle());
  });
  PollRDS();
  EXPECT_THAT(during, ElementsAre("1 1", "1 1")) << "the nested poll stopped at once";
  EXPECT_EQ(radio().RadioFreq, 10210);
  EXPECT_THAT(Tunes(), ElementsAre(10330, 10210, 10210)) << "the tune, then the same again after the wait";
  EXPECT_EQ(Sim().Frequency(), 102'100'000);
  EXPECT_EQ(radio().AFFailCount, 0) << "one failure given back";
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(Sim().Muted());
}

TEST_F(AlternativeFrequenciesTest, TheDecodersCodeAndAlternativesAreLearnedAndSaved) {
  ShowRadio("10110|90|1|0D3A|ALPHA|Alpha|10|1|0|10450|0\n", "10110,Alpha,&H0000\r\n9990,Other,&H0000\r\n");
  Tune(10110);
  Ticks(20);
  EXPECT_EQ(radio().PresetPICodes[1], "&HD3A");
  EXPECT_EQ(radio().PresetExtras[1], ",10450");
  EXPECT_EQ(radio().PresetPICodes[2], "&H0000");
  EXPECT_EQ(radio().RDSState.Count, 1);
  EXPECT_THAT(radio().RDSState.Candidates, ElementsAre(10450, 10110));
  Ticks(5);
  EXPECT_EQ(radio().PresetExtras[1], ",10450") << "learned once";

  bool powerOff = false;
  StopRadio(powerOff);
  EXPECT_THAT(dir.Read("rcache.ini"), HasSubstr("10110,Alpha,&HD3A,10450\r\n"));
}

// A station without RDS never learns the code of the station tuned before
// it: the decoder's code belongs to the frequency it was read on.
TEST_F(AlternativeFrequenciesTest, AStationWithoutRdsLearnsNoCodeFromTheStationBefore) {
  ShowRadio("8790|80|1\n10110|90|1|0D3A|ALPHA|Alpha|10|1|0||0\n",
            "8790,Quiet,&H0000\r\n10110,Alpha,&H0000\r\n");
  Tune(10110);
  Ticks(20);
  ASSERT_EQ(radio().PresetPICodes[2], "&HD3A") << "the station with RDS learns its own code";
  Tune(8790);
  Ticks(20);
  EXPECT_EQ(radio().PresetIndex, 1);
  EXPECT_EQ(radio().PresetPICodes[1], "&H0000") << "no code heard on 87.90";
  EXPECT_EQ(radio().RadioPI, 0);
}

TEST_F(AlternativeFrequenciesTest, AStationHeardOnAnotherFrequencyFindsItsPresetByCode) {
  ShowRadio("10450|90|1|0D3A|ALPHA|Alpha|10|1|0||0\n", "9990,Other,&H1111\r\n10110,Alpha,&HD3A\r\n");
  Tune(10450);
  ASSERT_EQ(radio().PresetIndex, 0);
  Ticks(20);
  EXPECT_EQ(radio().PresetIndex, 2);
  EXPECT_EQ(radio().RadioPI, 0x0D3A);
}

TEST_F(AlternativeFrequenciesTest, AHandEditedPresetOfBadExtrasGivesBoundedCandidatesOwnLast) {
  std::string extras = ",abc,-5,999999";
  for (int i = 0; i < 300; ++i) extras += "," + std::to_string(8760 + 10 * (i % 200));
  ShowRadio("10110|90|1|0D3A|ALPHA|Alpha|10|1|0||0\n", "10110,Alpha,&HD3A" + extras + "\r\n");
  Tune(10110);
  Ticks(3);
  const RadioRDSState& s = radio().RDSState;
  EXPECT_EQ(s.Count, 255);
  ASSERT_EQ(s.Candidates.size(), 256u);
  EXPECT_EQ(s.Candidates.front(), 8760);
  EXPECT_EQ(s.Candidates.back(), 10110) << "the own frequency last";
  const std::vector<std::string> told = LogStarting("WARNING! PollRDS: preset 1's alternative frequencies");
  ASSERT_EQ(told.size(), 1u) << "told once, not every tick";
  EXPECT_THAT(told[0], HasSubstr("48 field(s)"));
}

TEST_F(AlternativeFrequenciesTest, AfAndTaInvertTheirSwitches) {
  ShowRadio(kAlphaStations, "");
  for (const char* word : {"af", "ta"}) {
    bool& flag = std::string(word) == "af" ? app().startup.RDSAF : app().startup.RDSTA;
    const bool before = flag;
    Run(std::string("\"") + word + "\"");
    EXPECT_NE(flag, before) << word;
    Run(std::string("\"") + word + "\"");
    EXPECT_EQ(flag, before) << word;
  }
  EXPECT_THAT(LogStarting("Command not executed"), ElementsAre());
}

}  // namespace altfreq
}  // namespace dw::test
