// Held buttons through real touches on a beating main menu: what the
// heartbeat runs while the finger stays, and what the release then runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/forms/TimerControl.h"
#include "screen/TouchFixture.h"
#include "shell/SettingsReader.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts a button on the main menu, touches it at (10, 10) and lets the heartbeat run in steps of
// 100 ms before the finger lifts. Down and Up deliver the touch, Ticks runs the loop in between,
// and the assertions read the logged commands and the press state. The log keeps growing until
// ClearLog, so a test clears it before it checks a second phase.
class HeldButton : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    AddCollectionDefaults();
    app().screen.Heartbeat.KnownScreenSize = {800, 480};
    menu->TimerUpdate->SetEnabled(true);
  }
  void Ticks(int n) { platform.Loop().RunFor(std::chrono::milliseconds(100) * n); }
  std::vector<std::string> HoldTexts() const {
    std::vector<std::string> out;
    for (const std::string& t : ExecTexts())
      if (t.find("ONBTNHOLD") != std::string::npos) out.push_back(t);
    return out;
  }
};

TEST_F(HeldButton, ARepeatingButtonRunsNothingOnReleaseAndAShortTapRunsItsPressText) {
  Button(0, 0, 100, 50, "\"VOL+\"");
  Down(10, 10);
  Ticks(5);
  Up(10, 10);
  // The first repeat comes on the third tick, so five ticks give three. The exact list also shows
  // that the release added nothing.
  EXPECT_THAT(ExecTexts(), ElementsAre("\"VOL+\", True", "\"VOL+\", True", "\"VOL+\", True"));
  ClearLog();
  Down(10, 10);
  Ticks(2);
  Up(10, 10);
  Ticks(2);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||VOL+\", False"));
  EXPECT_THAT(ExecTexts(), ::testing::Not(::testing::Contains("\"VOL+\", True")));
}

TEST_F(HeldButton, StopRepeatEndsARepeatAndTheHoldCountButKeepsTheHoldCommand) {
  Button(0, 0, 100, 50, "\"VOL+\"", "@menu;x.skin@");
  Down(10, 10);
  Ticks(4);
  ASSERT_THAT(ExecTexts(), ElementsAre("\"VOL+\", True", "\"VOL+\", True"));
  const int16_t holdTicks = Press().HoldTicks;
  menu->StopRepeat();
  EXPECT_FALSE(Press().TouchActive);
  EXPECT_EQ(Press().PressedCommand, "");
  EXPECT_EQ(Press().RepeatTicks, 0);
  EXPECT_EQ(Press().HoldCommand, "@MENU;X.SKIN@");
  ClearLog();
  // Four ticks have already passed, so ten more would cross the hold point at the tenth tick if
  // the count still ran.
  Ticks(10);
  EXPECT_THAT(ExecTexts(), IsEmpty());  // neither a repeat nor the hold
  EXPECT_EQ(Press().HoldTicks, holdTicks);
  Up(10, 10);
  EXPECT_THAT(PressTexts(), IsEmpty());
}

TEST_F(HeldButton, APlayButtonHeldTwoSecondsRunsOnceOnRelease) {
  Button(0, 0, 100, 50, "\"PLAY\"");
  Down(10, 10);
  Ticks(20);
  EXPECT_THAT(ExecTexts(), IsEmpty());
  Up(10, 10);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||PLAY\", False"));
}

TEST_F(HeldButton, AHoldOnAButtonAtTheOriginFiresOnceAndItsReleaseRunsNothing) {
  Button(0, 0, 100, 50, "\"PLAY\"", "@menu;x.skin@");
  Down(10, 10);
  Ticks(9);
  EXPECT_THAT(HoldTexts(), IsEmpty());
  // The hold fires on the tenth tick, one second in, and its text drops the at signs around the
  // command.
  Ticks(1);
  EXPECT_THAT(HoldTexts(), ElementsAre("\"ONBTNHOLD||MENU;X.SKIN\", False"));
  // With the pressed command cleared as the hold fires, the release has nothing left to run.
  EXPECT_EQ(Press().PressedCommand, "");
  Ticks(10);
  Up(10, 10);
  EXPECT_THAT(HoldTexts(), ElementsAre("\"ONBTNHOLD||MENU;X.SKIN\", False"));
  EXPECT_THAT(PressTexts(), IsEmpty());
}

TEST_F(HeldButton, AHoldReleasedAfterTheNinthTickRunsThePressTextOnce) {
  Button(0, 0, 100, 50, "\"PLAY\"", "@menu;x.skin@");
  Down(10, 10);
  Ticks(9);
  Up(10, 10);
  // These ticks would reach the hold point if lifting the finger did not end the count.
  Ticks(10);
  EXPECT_THAT(HoldTexts(), IsEmpty());
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||PLAY\", False"));
}

}  // namespace
}  // namespace dw::test
