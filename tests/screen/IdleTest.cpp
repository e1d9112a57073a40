// The idle phase on the fake clock: its start at the idle line's second
// ("IDLE"), the fading of the visualisation window while idle, and its end
// on input ("IDLEEND").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/forms/Form.h"
#include "screen/HeartbeatFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lets seconds pass on a shown menu and follows its idle count through the idle point, the fading
// steps and the input that ends the phase. Below IDLESet, input resets the count; exactly at it,
// input changes nothing; past it, only certain reasons passed to HandleIdle end the phase. The
// fixture replaces the opacity call with a recorder, so a test can compare the window's opacity
// with the count and with the IDLE and IDLEEND commands in the log.
class IdleTest : public HeartbeatTest {
 protected:
  void SetUp() override {
    HeartbeatTest::SetUp();
    // The number 99 stands for no real window; it only has to reach the hook below unchanged.
    app().screen.Services.shell.VisuWnd = 99;
    app().screen.Services.shell.SetWindowOpacity = [this](int32_t window, int32_t percent, bool clickThrough) {
      EXPECT_EQ(window, 99);
      EXPECT_TRUE(clickThrough);
      opacity.push_back(percent);
    };
  }
  ScreenSaverValues& Saver() { return app().screen.ScreenSaver; }
  HeartbeatState& Shared() { return app().screen.Heartbeat; }
  int Idles() const { return ExecCount("\"IDLE\"", false); }
  int IdleEnds() const { return ExecCount("\"IDLEEND\"", false); }

  std::vector<int32_t> opacity;
};

TEST_F(IdleTest, TheIdlePhaseStartsAtTheIdleLineAndFadesTheVisualisationIn) {
  Menu().IDLESet = 30;
  Saver().fadeonidle = true;
  Seconds(29);
  EXPECT_EQ(Menu().IDLECount, 29);
  EXPECT_EQ(Idles(), 0);
  Seconds(1);
  EXPECT_EQ(Idles(), 1);
  EXPECT_EQ(app().screen.ScreenSaver.IdleOpacity, 40);
  EXPECT_TRUE(app().screen.IdleFaded);
  // Reaching the idle point sets the starting opacity of 40 but leaves the window alone; the first
  // call comes with the first fading step.
  EXPECT_THAT(opacity, IsEmpty());
  Seconds(10);
  // Each step adds 10, and the window gets a third of the result, rounded down: 50 gives 16, then
  // 60 gives 20 and 70 gives 23.
  EXPECT_THAT(opacity, ElementsAre(16));
  Seconds(20);
  EXPECT_THAT(opacity, ElementsAre(16, 20, 23));
  EXPECT_EQ(app().screen.ScreenSaver.IdleOpacity, 70);
  Seconds(15);  // the fading is over; the count stays at its end
  EXPECT_THAT(opacity, ElementsAre(16, 20, 23));
  EXPECT_EQ(Menu().IDLECount, 60);
  EXPECT_EQ(Idles(), 1);

  Menu().HandleIdle("Form_MouseMove");
  EXPECT_EQ(IdleEnds(), 1);
  EXPECT_EQ(Menu().IDLECount, 0);
  EXPECT_FALSE(app().screen.IdleFaded);
}

TEST_F(IdleTest, WithoutFadingTheCountStaysJustPastTheIdlePoint) {
  Menu().IDLESet = 30;
  Seconds(45);
  // With no fading to time, the count stops one past IDLESet, which is enough for input to end the
  // phase.
  EXPECT_EQ(Menu().IDLECount, 31);
  EXPECT_EQ(Idles(), 1);
  EXPECT_THAT(opacity, IsEmpty());
}

TEST_F(IdleTest, WithoutAnIdleLineTheCountStaysAtOne) {
  Seconds(20);
  EXPECT_EQ(Menu().IDLECount, 1);
  EXPECT_EQ(Idles(), 0);
}

TEST_F(IdleTest, OnlyTheFifteenReasonsEndAnIdlePhase) {
  const std::string ending[] = {
      "Form_MouseDown", "Form_MouseUp", "Form_MouseMove", "DL_MouseDown", "PL_MouseDown",
      "CL_MouseDown",   "DL_Scrolled",  "PL_Scrolled",    "CL_Scrolled",  "PL_Flick",
      "DL_Flick",       "CL_Flick",     "PB_Flick",       "Form_KeyPress", "SetSlider"};
  // Near misses of the ending reasons: a key down is not a key press, and the lower-case spelling
  // shows that the comparison is case-sensitive.
  const std::string other[] = {"Form_DblClick", "TW_Change", "PB_MouseDown", "Form_KeyDown",
                               "DL_Click",      "CtrlUp",    "form_mousedown", ""};
  Menu().IDLESet = 5;
  Seconds(6);
  ASSERT_EQ(Menu().IDLECount, 6);
  for (const std::string& reason : other) {
    SCOPED_TRACE(reason);
    Menu().HandleIdle(reason);
    EXPECT_EQ(Menu().IDLECount, 6);
    EXPECT_TRUE(app().screen.IdleFaded);
  }
  EXPECT_EQ(IdleEnds(), 0);
  for (const std::string& reason : ending) {
    SCOPED_TRACE(reason);
    // An ending reason clears both the count and the flag, so each pass puts them back to a
    // running idle phase.
    Menu().IDLECount = 6;
    app().screen.IdleFaded = true;
    const int before = IdleEnds();
    Menu().HandleIdle(reason);
    EXPECT_EQ(Menu().IDLECount, 0);
    EXPECT_FALSE(app().screen.IdleFaded);
    EXPECT_EQ(IdleEnds(), before + 1);
  }
}

TEST_F(IdleTest, InputBeforeTheIdlePointResetsTheCountAndAtItChangesNothing) {
  Menu().IDLESet = 5;
  Seconds(3);
  Menu().HandleIdle("Form_DblClick");  // any input counts before the idle point
  EXPECT_EQ(Menu().IDLECount, 0);
  Seconds(5);
  ASSERT_EQ(Menu().IDLECount, 5);
  EXPECT_EQ(Idles(), 1);
  // The count equals IDLESet here, and even an ending reason works only once the count is past it.
  Menu().HandleIdle("Form_MouseDown");
  Menu().HandleIdle("Form_KeyPress");
  EXPECT_EQ(Menu().IDLECount, 5);
  EXPECT_TRUE(app().screen.IdleFaded);
  EXPECT_EQ(IdleEnds(), 0);
}

TEST_F(IdleTest, AHiddenCurrentScreenStopsCounting) {
  Menu().IDLESet = 5;
  Menu().TIMESet = 3;
  Seconds(2);
  Menu().Window().Hide();
  Seconds(10);
  EXPECT_EQ(Menu().IDLECount, 2);
  EXPECT_EQ(Menu().TIMECount, 2);
  Menu().Window().Show();
  // The ten hidden seconds are not made up: counting goes on from 2, so three more seconds reach
  // 5.
  Seconds(3);
  EXPECT_EQ(Menu().IDLECount, 5);
  EXPECT_EQ(Idles(), 1);
}

TEST_F(IdleTest, AnOpacityOutsideAByteSendsNoIdleAndIsReportedOnce) {
  app().shell.Variables.Set("opacityvisu", "300");
  Menu().IDLESet = 5;
  Seconds(5);
  EXPECT_EQ(Menu().IDLECount, 5);
  Seconds(5);
  EXPECT_EQ(Menu().IDLECount, 6);  // the count goes on
  EXPECT_FALSE(app().screen.IdleFaded);
  Menu().HandleIdle("Form_MouseDown");
  EXPECT_EQ(Menu().IDLECount, 0);
  // Counting restarts from 0 and crosses 5 again, yet the log must still hold a single warning.
  Seconds(20);  // the idle point comes again
  EXPECT_EQ(Idles(), 0);
  EXPECT_THAT(LogStarting("WARNING! "),
              ElementsAre("WARNING! SetIdle: \"opacityvisu\" is \"300\", not an opacity from 0 to 255; no IDLE is sent"));
}

TEST_F(IdleTest, AnIdlePointAtTheEndOfTheFadingHoldsJustPastIt) {
  Menu().IDLESet = 60;
  Saver().secondstofade = 60;
  Saver().fadeonidle = true;
  Seconds(75);
  EXPECT_EQ(Idles(), 1);
  // Fading would end at 60, the idle point itself, so no step takes place and the count holds at
  // 60 + 1.
  EXPECT_EQ(Menu().IDLECount, 61);
  EXPECT_THAT(opacity, IsEmpty());
  Menu().HandleIdle("Form_MouseDown");
  EXPECT_EQ(IdleEnds(), 1);
  EXPECT_EQ(Menu().IDLECount, 0);
}

TEST_F(IdleTest, FadingStepsKeepTheOpacityWithinAByteAndAZeroIntervalStepsEverySecond) {
  Menu().IDLESet = 2;
  Saver().fadeonidle = true;
  Saver().fadeinterval = 0;
  Saver().secondstofade = 5;
  Saver().maxopacity = 1000;  // (1000 - 40) / 6 = 160 a step
  Seconds(8);
  EXPECT_EQ(app().screen.ScreenSaver.IdleOpacity, 200);  // 360 would not fit: it stays
  // The steps fall on counts 3, 4 and 5. The first raises 40 to 200, the others leave it there,
  // and a third of 200 is 66 each time.
  EXPECT_THAT(opacity, ElementsAre(66, 66, 66));
}

TEST_F(IdleTest, WithoutFadingStepsTheOpacityStaysButTheWindowIsStillSet) {
  Menu().IDLESet = 2;
  Saver().fadeonidle = true;
  Saver().fadeinterval = 1;
  Saver().FadeSteps = 0;
  Saver().secondstofade = 4;
  Seconds(6);
  EXPECT_EQ(app().screen.ScreenSaver.IdleOpacity, 40);
  // Counts 3 and 4 still make a step each, and both send 40 / 3 = 13.
  EXPECT_THAT(opacity, ElementsAre(13, 13));
}

}  // namespace
}  // namespace dw::test
