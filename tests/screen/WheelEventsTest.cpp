// The jog wheel on a beating main menu: turning it through the screen's own
// pointer handling moves the current list, and its zones run the commands
// of the wheel line, held zones with the repeat flag on every tick.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "draw/TouchWheel.h"
#include "platform/forms/Form.h"
#include "screen/HeartbeatFixture.h"
#include "shell/Numbers.h"
#include "support/WheelLines.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WheelEventsTest : public HeartbeatTest {
 protected:
  void SetUp() override {
    HeartbeatTest::SetUp();
    PlaceMenu();
    SkinForm& s = Menu();
    wheel = &s.LoadWheel();
    wheel->SetBounds(100, 100, 300, 300);
    s.ShowTW = true;
    wheel->Setup();
    // The centre runs "next", held "held"; zone 0 has nothing.
    wheel->Tag = WheelLine({{4, "next"}, {13, "held"}});
    ClearLog();
  }

  // Screen pixels of a point of the ring, 120 pixels from the wheel's
  // centre, at degrees clockwise from the right-hand axis.
  static std::pair<float, float> Ring(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {static_cast<float>(250 + 120 * std::cos(a)), static_cast<float>(250 + 120 * std::sin(a))};
  }
  void QuarterTurn() {
    auto [x, y] = Ring(-87.5);
    Menu().Form_MouseDown(1, 0, x, y);
    for (double d = -87.5; d <= -2.5; d += 5) {
      auto [mx, my] = Ring(d);
      Menu().Form_MouseMove(1, 0, mx, my);
    }
    Menu().Form_MouseUp(1, 0, Ring(-2.5).first, Ring(-2.5).second);
  }
  static void Fill(TouchList& list, int n) {
    list.Clear();
    for (int i = 0; i < n; ++i) list.AddItem("row " + std::to_string(i));
  }
  int IdleEnds() const { return ExecCount("\"IDLEEND\"", false); }

  TouchWheel* wheel = nullptr;
};

TEST_F(WheelEventsTest, TurningTheWheelSetsItsRangeFromTheCurrentListAndMovesTheSelection) {
  TouchList& list = *Menu().PL;
  Fill(list, 50);
  Menu().CurrControl = &list;
  wheel->SetValue(20);
  QuarterTurn();
  EXPECT_EQ(wheel->Max(), 49);
  EXPECT_GT(wheel->Value(), 25);
  EXPECT_EQ(list.Value(), num::ToInt32(wheel->Value()).value());

  // Near the end of the list the wheel stops at its last row.
  wheel->SetValue(48);
  QuarterTurn();
  EXPECT_EQ(wheel->Value(), 49);
  EXPECT_EQ(list.Value(), 49);
}

TEST_F(WheelEventsTest, WithoutACurrentListTurningChangesNothingElse) {
  Menu().CurrControl = nullptr;
  QuarterTurn();
  EXPECT_EQ(wheel->Max(), 10000);
  EXPECT_GT(wheel->Value(), 0);
}

TEST_F(WheelEventsTest, TheWheelsOwnEventsDoNotEndAnIdlePhaseButATouchElsewhereDoes) {
  Menu().IDLESet = 5;
  Menu().IDLECount = 6;
  Menu().WheelChange();
  Menu().WheelClick(4);
  EXPECT_EQ(IdleEnds(), 0);
  EXPECT_EQ(ExecCount("\"next\"", false), 1);
  Menu().Form_MouseDown(1, 0, 700, 50);
  EXPECT_EQ(IdleEnds(), 1);

  // Before the idle point they count as input: the idle count starts over.
  Menu().IDLECount = 3;
  Menu().WheelChange();
  EXPECT_EQ(Menu().IDLECount, 0);
}

TEST_F(WheelEventsTest, ReleasingTheCentreRunsItsCommandOnceAndHoldingItRepeatsTheHoldCommand) {
  Menu().Form_MouseDown(1, 0, 250, 250);
  Menu().Form_MouseUp(1, 0, 252, 248);
  EXPECT_THAT(Execs(), ElementsAre("\"next\", False"));

  ClearLog();
  Menu().Form_MouseDown(1, 0, 250, 250);
  Ticks(2);
  EXPECT_EQ(ExecCount("\"held\"", true), 0);
  Ticks(3);
  EXPECT_EQ(ExecCount("\"held\"", true), 3);
  Menu().Form_MouseUp(1, 0, 250, 250);
  Ticks(2);
  EXPECT_THAT(Execs(), ElementsAre("\"held\", True", "\"held\", True", "\"held\", True"));
}

TEST_F(WheelEventsTest, EmptyFieldsShortLinesAndUnknownZonesRunNothing) {
  Menu().WheelClick(0);  // a field of two double quotes
  for (int index : {18, 100, -1}) Menu().WheelClick(index);
  wheel->Tag += ",\"extra\",\"more\"";  // index 18 would find a field now
  Menu().WheelClick(18);
  wheel->Tag = "W,100,100,300,300,\"again\"";
  Menu().WheelClick(4);
  Menu().WheelClick(0);
  EXPECT_EQ(ExecCount("\"again\"", false), 1);
  wheel->Tag = "";
  Menu().WheelClick(4);
  EXPECT_THAT(Execs(), ElementsAre("\"again\", False"));
}

}  // namespace
}  // namespace dw::test
