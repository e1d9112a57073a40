// Programme-type mode on the radio screen as a user drives it: "pty" turns
// the list into the type names, a seek goes on from station to station on
// the heartbeat until one announces the chosen type, the band ends, a
// command tunes, or a receiver whose seek wraps came round past the start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "radio/Radio.h"
#include "radio/RadioWords.h"
#include "radio/device/SimulatedRadioDevice.h"
#include "support/RdsCardScreenTest.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace ptymode {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Pop music, Sport, News and Pop music again, on the RDS card's band.
constexpr const char* kPtyStations =
    "8790|80|1|D301|ALPHA||10\n"
    "9470|80|1|D302|BRAVO||4\n"
    "10110|80|1|D303|CHARLIE||1\n"
    "10550|80|1|D304|DELTA||10\n";

class ProgrammeTypeModeTest : public RdsCardScreenTest {
 protected:
  void SetUp() override {
    RdsCardScreenTest::SetUp();
    dir.Write("radiosim.ini", kPtyStations);
  }

  // The radio screen shown on freq, the station's RDS read for two seconds.
  void ShowRadio(int16_t freq, const std::string& presets = "") {
    dir.Write("rcache.ini", " " + std::to_string(freq) + " \r\n" + presets);
    Run("\"load;radio_player.skin\"");
    ASSERT_EQ(app().screen.CurScreen, "radio_player.skin");
    if (!radio().RadioIsActive) {
      bool taOnly = false;
      StartRadio(taOnly);
    }
    ASSERT_TRUE(radio().RadioIsActive);
    Seconds(2);
  }
  void Seconds(int n) { platform.Loop().RunFor(std::chrono::seconds(n)); }
  void Tick() { platform.Loop().RunFor(std::chrono::milliseconds(150)); }
  ScreenHandle RadioScreen() { return app().screen.Screens.at(static_cast<size_t>(FindScreen("radio_player.skin"))); }
  TouchList& PL() { return *RadioScreen()->PL; }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int32_t n = 0; n <= PL().Max() && !PL().Items().empty(); ++n) rows.push_back(PL().GetItem(n));
    return rows;
  }
  void Choose(const std::string& type) {
    const std::vector<std::string> rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), type);
    ASSERT_NE(at, rows.end()) << type;
    PL().SetValue(static_cast<int32_t>(at - rows.begin()));
    ASSERT_EQ(PL().Text(), type);
  }
  void Do(const std::string& command) { Run("\"" + command + "\"", RadioScreen()); }
  int SeeksSoFar() {
    int n = 0;
    for (const std::string& call : Sim().Calls()) n += call.starts_with("Seek ");
    return n;
  }
};

TEST_F(ProgrammeTypeModeTest, PtyShowsTheTypeNamesWithTheTypeOnAirAndBackThePresets) {
  ShowRadio(8790, "8790,Alpha,&H0000\r\n10110,Charlie,&H0000\r\n");
  ASSERT_EQ(radio().RadioPTYText, "Pop music");
  Do("pty");
  EXPECT_TRUE(radio().RDSPTY);
  Tick();
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows.front(), "News");
  EXPECT_EQ(rows.back(), "Alarm");
  EXPECT_EQ(PL().Text(), "Pop music");

  // A tap on a row chooses a type and tunes nothing.
  Choose("News");
  Tick();
  EXPECT_EQ(radio().RadioFreq, 8790);

  Do("pty");
  Tick();
  EXPECT_FALSE(radio().RDSPTY);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_THAT(Rows().front(), ::testing::HasSubstr("Alpha"));
  EXPECT_EQ(PL().Value(), 0) << "the preset tuned is selected again";
}

TEST_F(ProgrammeTypeModeTest, TheNorthAmericanTableShowsItsTwentySixNames) {
  app().shell.userbds = true;
  InitRadioTables();
  ShowRadio(8790);
  Do("pty");
  Tick();
  EXPECT_EQ(Rows().size(), 26u);
  EXPECT_EQ(PL().Text(), "Country music") << "type 10 in the North American table";
}

TEST_F(ProgrammeTypeModeTest, ASeekGoesOnUntilTheChosenTypeThenAtTheBandsEnd) {
  ShowRadio(8790);
  Do("pty");
  Tick();
  Choose("News");
  Do("seekup");
  EXPECT_EQ(radio().RadioFreq, 9470);
  EXPECT_TRUE(radio().RadioMuted) << "muted while the search runs";
  Seconds(5);
  EXPECT_EQ(radio().RadioFreq, 10110) << "Sport passed, News found";
  EXPECT_EQ(radio().RadioPTYText, "News");
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_FALSE(Sim().Muted());
  const int seeks = SeeksSoFar();
  Seconds(3);
  EXPECT_EQ(SeeksSoFar(), seeks) << "the search is over";

  // No station sends the weather: the search ends on the band's top.
  Choose("Weather");
  Do("seekup");
  Seconds(5);
  EXPECT_EQ(radio().RadioFreq, 10790);
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(radio().SeekBusy);
  EXPECT_TRUE(radio().RDSPTY) << "the mode stays for the next search";
}

TEST_F(ProgrammeTypeModeTest, ATuneDuringTheWaitEndsTheSearch) {
  ShowRadio(8790);
  Do("pty");
  Tick();
  Choose("Weather");
  platform::Timer later(platform.Loop(), 300, true);
  later.SetOnTimer([&] {
    later.SetEnabled(false);
    Do("tuneup");
  });
  Do("seekup");
  ASSERT_EQ(radio().RadioFreq, 9470);
  const int seeks = SeeksSoFar();
  Seconds(4);
  EXPECT_EQ(radio().RadioFreq, 9570) << "1 MHz up from 94.7, and no further seek";
  EXPECT_EQ(SeeksSoFar(), seeks);
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(radio().SeekBusy);
}

TEST_F(ProgrammeTypeModeTest, AReceiverWhoseSeekWrapsEndsOnceItPassedTheStart) {
  // The HD receiver's seek: the next of three stations, round from the top
  // to the bottom; none of them sends News.
  std::vector<std::string> seen;
  const std::vector<int16_t> stations = {9010, 9830, 10330};
  RadioHooks& h = radio().Hooks;
  h.HDSeek = [&](bool up) {
    seen.push_back("Seek");
    int16_t next = stations.front();
    for (const int16_t s : stations)
      if (up && s > radio().RadioFreq) {
        next = s;
        break;
      }
    radio().RadioFreq = next;
  };
  h.HDTune = [&](const std::string&) {};
  h.HDMuteOn = [&] { seen.push_back("MuteOn"); };
  h.HDMuteOff = [&] { seen.push_back("MuteOff"); };
  app().shell.radiomode = 8;
  ShowRadio(9830);
  radio().RadioFreq = 9830;
  radio().RadioPTYText = "Pop music";  // the receiver's own report
  Do("pty");
  Tick();
  ASSERT_TRUE(radio().RDSPTY) << "the HD receiver keeps the mode";
  Choose("News");
  Do("radiomute");
  seen.clear();
  Do("seekup");
  Seconds(8);
  EXPECT_EQ(radio().RadioFreq, 9010) << "103.3, then round to 90.1, below the start";
  EXPECT_THAT(seen, ElementsAre("Seek", "Seek", "MuteOff"));
  EXPECT_FALSE(radio().RadioMuted);
  EXPECT_FALSE(radio().SeekBusy);
}

TEST_F(ProgrammeTypeModeTest, BackEndsWithoutRdsOrAnotherScreenLeaveTheModeAtTheNextTick) {
  app().shell.radiomode = 1;
  ShowRadio(8790);
  Do("pty");
  EXPECT_TRUE(radio().RDSPTY);
  Tick();
  EXPECT_FALSE(radio().RDSPTY);
  EXPECT_THAT(Rows(), Not(Contains("News")));

  app().shell.radiomode = 2;
  Do("load;menu.skin");
  ASSERT_EQ(app().screen.CurScreen, "menu.skin");
  radio().RadioIsActive = true;  // the radio plays on behind the menu
  Run("\"pty\"");
  Tick();
  EXPECT_FALSE(radio().RDSPTY) << "only the radio screen's list shows the types";
}

}  // namespace ptymode
}  // namespace dw::test
