// The player's equaliser words through the dispatcher, and the screens'
// equaliser indicators, which toggle through the same bodies.
#include "playback/EqualizerWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/mixer/AudioWordsFixture.h"
#include "screen/TouchFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EqualizerWordsTest : public AudioWordsTest {};

// The two switches are independent: turning the automatic equaliser on leaves the equaliser itself
// off.
TEST_F(EqualizerWordsTest, TheSwitchWordsNegateThePlayersSwitches) {
  Run("\"toggleeq\"");
  EXPECT_TRUE(player->EQEnabled());
  Run("\"WinampEQ\"");
  EXPECT_FALSE(player->EQEnabled());
  Run("\"autoeq\"");
  EXPECT_TRUE(player->AutoEQ());
  EXPECT_FALSE(player->EQEnabled());
  Run("\"autoeq\"");
  EXPECT_FALSE(player->AutoEQ());
  // These words end without a refresh.
  EXPECT_THAT(refreshed, IsEmpty());
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(EqualizerWordsTest, SaveEqKeepsTheEqualizerForThePlayingFileOnly) {
  app().player.PlaylistPaths = {"/music/a.mp3", "/music/b.mp3"};
  // A new player starts with an empty call record and reports position 1, so the path comes from
  // PlaylistPaths[1], the second entry.
  player = std::make_shared<CallsPlayer>(1);  // entry 1 playing
  app().player.Player = player;
  Run("\"saveeq\"");
  // The default is saved under an empty path, which is why the expected call ends in a space.
  Run("\"savedefaulteq\"");
  EXPECT_THAT(player->calls, ElementsAre("SaveEQ /music/b.mp3", "SaveEQ "));

  // A position the play list copy does not have saves nothing.
  player = std::make_shared<CallsPlayer>(2);
  app().player.Player = player;
  Run("\"saveeq\"");
  EXPECT_THAT(player->calls, IsEmpty());
}

TEST_F(EqualizerWordsTest, WithoutAPlayerTheWordsDoNothing) {
  app().player.Player.reset();
  // The words must still be recognised without a player; they end quietly instead of landing in
  // unmatched.
  for (const char* word : {"\"toggleeq\"", "\"autoeq\"", "\"saveeq\"", "\"savedefaulteq\""}) Run(word);
  EXPECT_THAT(unmatched, IsEmpty());
  // Called directly as well, because the indicators reach these bodies without going through the
  // dispatcher.
  ToggleEQEnabled();
  ToggleAutoEQ();
}

class EqualizerIndicatorTest : public TouchTest {
 protected:
  // The player is put in place after the base SetUp, so it is the one the touches act on.
  void SetUp() override {
    TouchTest::SetUp();
    app().player.Player = player;
  }
  std::shared_ptr<CallsPlayer> player = std::make_shared<CallsPlayer>();
};

TEST_F(EqualizerIndicatorTest, TouchingTheIndicatorsTogglesThroughTheWordsBodies) {
  // Needed before the touches: it connects the indicators to the equaliser bodies.
  InstallEqualizerServices();
  // The two areas cover x from 0 to 50 and from 100 to 150, so a touch at 10 hits the first and
  // one at 110 the second.
  screen().AddInd("I,0,0,50,50,\"toggleeq\"");
  screen().AddInd("I,100,0,50,50,\"autoeq\"");
  // A touch is a press and a release at the same place.
  Down(10, 10);
  Up(10, 10);
  EXPECT_TRUE(player->EQEnabled());
  EXPECT_FALSE(player->AutoEQ());
  Down(110, 10);
  Up(110, 10);
  EXPECT_TRUE(player->AutoEQ());
  Down(10, 10);
  Up(10, 10);
  EXPECT_FALSE(player->EQEnabled());
}

}  // namespace
}  // namespace dw::test
