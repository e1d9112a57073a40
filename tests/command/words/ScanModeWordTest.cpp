// "scanmode" through the dispatcher with the radio's own scan switch and
// the main menu's heartbeat on the fake clock: the counter, the preset, the
// player's repeat, and when the heartbeat steps on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "playback/FakePlayer.h"
#include "radio/RadioWords.h"
#include "screen/HeartbeatFixture.h"

namespace dw::test {
namespace scan_mode_word {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A player that notes every repeat it is told.
class RepeatNotingPlayer : public FakePlayer {
 public:
  void Repeat(bool on) override {
    FakePlayer::Repeat(on);
    told.push_back(on);
  }
  std::vector<bool> told;
};

class ScanModeWordTest : public HeartbeatTest {
 protected:
  void SetUp() override {
    HeartbeatTest::SetUp();
    InstallPresets();
    app().shell.scansecs = 10;
    app().shell.audiorepeat = false;
    player = std::make_shared<RepeatNotingPlayer>();
    app().player.Player = player;
    // The heartbeat's own once-a-second work has begun.
    Seconds(2);
    ClearLog();
  }
  int Nexts() const { return ExecCount("\"next\"", false); }
  std::shared_ptr<RepeatNotingPlayer> player;
};

TEST_F(ScanModeWordTest, OnRepeatsTheListAndStepsAfterASecondOffGivesTheSettingBack) {
  app().radio.PresetIndex = 3;
  Run("\"scanmode\"");
  EXPECT_EQ(app().radio.ScanCounter, 9);
  EXPECT_EQ(app().radio.PresetIndex, 0);
  EXPECT_THAT(player->told, ElementsAre(true));

  // The first step comes within the next second, the second ten seconds on.
  int ticks = 0;
  while (Nexts() == 0 && ticks < 30) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, 10);
  Seconds(9);
  EXPECT_EQ(Nexts(), 1);
  Seconds(2);
  EXPECT_EQ(Nexts(), 2);

  app().radio.PresetIndex = 2;
  Run("\"scanmode\"");
  EXPECT_EQ(app().radio.ScanCounter, -1);
  EXPECT_EQ(app().radio.PresetIndex, 0);
  EXPECT_THAT(player->told, ElementsAre(true, false));
  Seconds(12);
  EXPECT_EQ(Nexts(), 2);
}

TEST_F(ScanModeWordTest, OffGivesBackARepeatTheUserChose) {
  app().shell.audiorepeat = true;
  Run("\"scanmode\"");
  Run("\"scanmode\"");
  EXPECT_THAT(player->told, ElementsAre(true, true));
  EXPECT_EQ(app().radio.ScanCounter, -1);
}

TEST_F(ScanModeWordTest, WithoutAPlayerTheScanStillSwitches) {
  app().player.Player.reset();
  Run("\"scanmode\"");
  EXPECT_EQ(app().radio.ScanCounter, 9);
  Run("\"scanmode\"");
  EXPECT_EQ(app().radio.ScanCounter, -1);
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// A player that cannot be reached: the scan is on all the same.
class UnreachablePlayer : public FakePlayer {
 public:
  void Repeat(bool) override { throw std::runtime_error("player gone"); }
};

TEST_F(ScanModeWordTest, APlayerThatFailsLeavesTheScanOn) {
  app().player.Player = std::make_shared<UnreachablePlayer>();
  Run("\"scanmode\"");
  EXPECT_EQ(app().radio.ScanCounter, 9);
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace scan_mode_word
}  // namespace dw::test
