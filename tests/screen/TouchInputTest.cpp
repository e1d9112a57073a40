// Touch-down and release on a screen: hit tests, pressed pictures, the press
// text handed to the dispatcher, keyboard keys, gestures, the forced release,
// double taps, labels, indicators and the jog wheel.
#include <gmock/gmock.h>

#include "command/PluginTable.h"
#include "draw/TouchWheel.h"
#include "draw/GestureOverlay.h"
#include "platform/forms/Label.h"
#include "screen/TouchFixture.h"
#include "values/GetIndicatorState.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Stands in for the jog wheel and writes down each mouse event it gets. The overrides don't call
// the base class, so the wheel's own handling stays out of the test. Coordinates are logged as
// received and cut to whole numbers.
struct RecordingWheel : TouchWheel {
  using TouchWheel::TouchWheel;
  std::vector<std::string> calls;
  void MouseDown(int, int, float x, float y) override { calls.push_back("down " + Point(x, y)); }
  void MouseMove(int, int, float x, float y) override { calls.push_back("move " + Point(x, y)); }
  void MouseUp(int, int, float x, float y) override { calls.push_back("up " + Point(x, y)); }
  static std::string Point(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

// Reports itself both visible and valid, which is what makes a release count as an accepted
// gesture in the gesture test below.
struct ShownGesture : GestureOverlay {
  bool Visible() const override { return true; }
  bool Valid() const override { return true; }
};

// The buttons meet at x = 200, so the point (200, 120) lies in both and button 1 must win. The
// point (300, 150) is the bottom right corner of button 2 and still hits; half a pixel further
// right or down misses.
TEST_F(TouchTest, SharedEdgeGoesToTheLowerIndexAndRightAndBottomEdgesAreInside) {
  Button(100, 100, 100, 50, "\"ONE\"");
  Button(200, 100, 100, 50, "\"TWO\"");
  struct Case {
    float x, y;
    int16_t focus;
  } cases[] = {{200, 120, 1}, {300, 150, 2}, {300.5f, 150, 0}, {250, 150.5f, 0}, {99.9f, 120, 0}};
  for (const auto& c : cases) {
    Down(c.x, c.y);
    EXPECT_EQ(Press().PressedCommand.empty(), c.focus == 0) << c.x << "," << c.y;
    if (c.focus) {
      EXPECT_EQ(Press().FocusIndex, c.focus) << c.x << "," << c.y;
    }
    // Clears the press before the next case; otherwise the empty-text check of a miss could see
    // the text of an earlier hit.
    screen().ForcedRelease();
  }
}

TEST_F(TouchTest, PressPaintsTheDownLayerInTheButtonOnlyAndReleaseInsideRunsThePressTextOnce) {
  Button(100, 100, 100, 50, "\"load;Audio.skin\"");
  // Adding the button may leave damage behind. Dropping it here makes the rectangle checked below
  // the damage of the press alone.
  ForgetDamage();
  Down(150, 120);
  EXPECT_EQ(Pixel(150, 120), kDownRgb);
  EXPECT_EQ(Pixel(99, 120), kBlankRgb);
  EXPECT_EQ(Damaged(), (platform::Rect{100, 100, 100, 50}));
  // The held text is in upper case, while the text run at release keeps the case written in the
  // skin line.
  EXPECT_EQ(Press().PressedCommand, "\"LOAD;AUDIO.SKIN\"");
  EXPECT_TRUE(Press().TouchActive);
  EXPECT_THAT(ExecTexts(), IsEmpty());

  // The release point differs from the touch point on purpose: it only has to lie in the same
  // button.
  Up(160, 130);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||load;Audio.skin\", False"));
  EXPECT_FALSE(Press().TouchActive);
  EXPECT_EQ(Press().PressedCommand, "");
}

// The key's character runs behind the press event; the log shows it masked.
TEST_F(TouchTest, KeyboardKeySendsItsCharacterByShiftState) {
  // 115 and 83 are the character codes of s and S. Shift state 0 picks the first and 1 the second.
  screen().AddBtn("K,100,100,50,50,1,115,83,\"s\"");
  for (auto [shift, expected] : {std::pair{0, "s"}, std::pair{1, "S"}}) {
    ClearLog();
    // The list keeps growing between rounds, so without this the second round would still hold the
    // s of the first.
    unmatched.clear();
    app().command.ShiftState = shift;
    Down(120, 120);
    Up(120, 120);
    EXPECT_THAT(unmatched, ElementsAre(expected)) << "shift " << shift;
    EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||*\", False")) << "shift " << shift;
    // The masked event alone would not prove that the character stays out of the log, so every
    // line is searched for it in the place where the press text would show it.
    for (const std::string& line : Log()) EXPECT_THAT(line, Not(HasSubstr("||" + std::string(expected) + "\""))) << line;
  }
}

// The commands differ only in case, and the release still treats them as one. The text that runs
// is spelled as on the touched button.
TEST_F(TouchTest, TwoButtonsWithOneCommandBothRepaintAndOneTextRuns) {
  Button(100, 100, 100, 50, "\"SAME\"");
  Button(400, 100, 100, 50, "\"same\"");
  Down(150, 120);
  EXPECT_EQ(Pixel(450, 120), kOffRgb);  // only the touched one looks pressed
  // The second looks pressed too (drawn by hand): the release paints both back.
  screen().Window().Picture().Fill(0xFF00FF00);
  Up(150, 120);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_EQ(Pixel(450, 120), kOffRgb);
  // This point lies between the buttons, which end at 200 and start at 400. It keeps the fill
  // colour, so the release repaints the buttons and not the strip between them.
  EXPECT_EQ(Pixel(300, 120), 0x00FF00u);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||SAME\", False"));
}

TEST_F(TouchTest, ReleaseOutsideTheButtonRunsNothingButRepaints) {
  Button(100, 100, 100, 50, "\"GO\"");
  Down(150, 120);
  Up(500, 400);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

TEST_F(TouchTest, AmpersandSecondTextRunsAtTouchDownAndAtSignStartsAHold) {
  // Such texts are written without double quotes; the "&" text goes to the
  // dispatcher whole.
  Button(100, 100, 100, 50, "\"GO\"", "&now&");
  // The hold text is kept in upper case from touch-down on, and the release empties it.
  Button(300, 100, 100, 50, "\"GO2\"", "@later");
  Down(150, 120);
  EXPECT_THAT(ExecTexts(), ElementsAre("&now&, False"));
  Up(150, 120);
  Down(350, 120);
  EXPECT_EQ(Press().HoldCommand, "@LATER");
  Up(350, 120);
  EXPECT_EQ(Press().HoldCommand, "");
}

TEST_F(TouchTest, RightButtonPressAndReleaseDoNothing) {
  Button(100, 100, 100, 50, "\"GO\"");
  Down(150, 120, platform::kRightButton);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_FALSE(Press().TouchActive);
  // A left press is now held. The right release must leave it as it is, with its text kept, its
  // pressed picture showing and nothing run.
  Down(150, 120);
  Up(150, 120, platform::kRightButton);
  EXPECT_EQ(Press().PressedCommand, "\"GO\"");
  EXPECT_EQ(Pixel(150, 120), kDownRgb);
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

TEST_F(TouchTest, TouchOnAScreenNotCurrentPressesNothingAndItsReleaseRunsNothing) {
  Button(100, 100, 100, 50, "\"GO\"");
  // The button still lies under the touch point; only the name of the current screen no longer
  // matches this one.
  app().screen.CurScreen = "audio_player.skin";
  Down(150, 120);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_FALSE(Press().TouchActive);
  Up(150, 120);
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

// The second case puts the button in the screen's corner, where its left and top are both 0. The
// "@hold" text gives the press a hold command, so finding it empty afterwards means that the
// release cleared it.
TEST_F(TouchTest, ForcedReleaseRepaintsAndRunsNothingWhereverTheButtonLies) {
  struct Case {
    int x, y;
  } cases[] = {{400, 200}, {0, 0}};
  for (const auto& c : cases) {
    Button(c.x, c.y, 100, 50, "\"GO\"", "@hold");
    // Buttons count from 1, so the count right after adding one is its index: 1 in the first
    // round, 2 in the second, as the first button stays on the screen.
    const int index = std::stoi(screen().GetButtonCount());
    Down(float(c.x + 10), float(c.y + 10));
    ASSERT_EQ(Press().FocusIndex, index);
    ASSERT_EQ(Pixel(c.x + 10, c.y + 10), kDownRgb);
    ClearLog();
    screen().ForcedRelease();
    EXPECT_EQ(Pixel(c.x + 10, c.y + 10), kOffRgb) << c.x;
    EXPECT_THAT(ExecTexts(), IsEmpty()) << c.x;
    const auto p = Press();
    EXPECT_EQ(p.PressedCommand, "");
    EXPECT_EQ(p.HoldCommand, "");
    EXPECT_FALSE(p.TouchActive);
    EXPECT_EQ(p.RepeatTicks, 0);
  }
}

TEST_F(TouchTest, AcceptedGestureDropsThePressTextButStillRepaints) {
  Button(100, 100, 100, 50, "\"GO\"");
  app().draw.GestureWindow = std::make_unique<ShownGesture>();
  Down(150, 120);
  Up(150, 120);
  EXPECT_EQ(Pixel(150, 120), kOffRgb);
  EXPECT_THAT(PressTexts(), IsEmpty());

  // The same overlay still reports an accepted stroke, but with gestures switched off the release
  // no longer asks for it and the press text runs.
  app().shell.usegestures = false;
  Down(150, 120);
  Up(150, 120);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||GO\", False"));

  // The window that is not built yet never holds a stroke.
  ClearLog();
  app().shell.usegestures = true;
  app().draw.GestureWindow = std::make_unique<GestureOverlay>();
  Down(150, 120);
  Up(150, 120);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||GO\", False"));
}

TEST_F(TouchTest, HideMouseMovesTheCursorJustBelowTheScreen) {
  Button(100, 100, 100, 50, "\"GO\"");
  // With the screen 20 down and 480 high, the cursor must end at y = 20 + 480 + 1 = 501, and at x
  // = 0.
  screen().PosY = 20;
  app().shell.hidemouse = true;
  Down(150, 120);
  Up(150, 120);
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 20 + 480 + 1);
}

// The wheel spans 500 to 700 across and 200 to 400 down, and its events carry coordinates counted
// from its own corner: (700, 300) arrives as 200,100. A touch at y = 400 does not reach it at all.
TEST_F(TouchTest, WheelBottomEdgeIsOutsideRightEdgeInsideAndAPressedButtonKeepsTheReleaseFromIt) {
  auto* wheel = &screen().Window().Add<RecordingWheel>("TW");
  wheel->SetBounds(500, 200, 200, 200);
  screen().TW = wheel;
  screen().ShowTW = true;
  Button(450, 150, 100, 100, "\"GO\"");

  Down(600, 400);  // bottom edge
  Up(600, 400);
  Down(700, 300);  // right edge
  Up(700, 300);
  EXPECT_THAT(wheel->calls, ElementsAre("down 200,100", "up 200,100"));

  wheel->calls.clear();
  // Button and wheel overlap from 500 to 550 across and 200 to 250 down. A press there goes to
  // both, but the release goes to the button alone, so the wheel sees a down without an up.
  Down(520, 220);  // inside the button and the wheel
  EXPECT_EQ(Press().PressedCommand, "\"GO\"");
  Up(520, 220);
  EXPECT_THAT(wheel->calls, ElementsAre("down 20,20"));
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||GO\", False"));
  // The test set this pointer by hand, so it takes it back before the fixture is torn down.
  screen().TW = nullptr;
}

TEST_F(TouchTest, DoubleTapRunsTheBareCommandOnlyInsideTheFocusedButton) {
  Button(100, 100, 100, 50, "\"go\"");
  platform.Input().PointerDown(150, 120);
  platform.Input().PointerUp(150, 120);
  platform.Input().PointerDown(150, 120);  // the second press arrives as a double tap
  platform.Input().PointerUp(150, 120);
  // The first tap gives the press event. The double tap adds no second press event; the bare
  // command runs instead, twice in all.
  EXPECT_THAT(ExecTexts(), ElementsAre("\"ONBTNPRESS||go\", False", "\"go\", False", "\"go\", False"));
  EXPECT_EQ(app().screen.CursorPos, (CursorPoint{150, 120}));

  ClearLog();
  // Form_DblClick takes no position and goes by the last noted cursor. The button still has the
  // focus, but the cursor is now outside it, so nothing runs.
  platform.Input().NoteCursor(300, 300);
  screen().Form_DblClick();
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

// Label rows: the sensor unit, the two track times, swapped alternatives,
// focus words and exec codes.
class LabelTouchTest : public TouchTest {
 protected:
  // Adds a label row at (100, 300), 200 by 50, so a touch at (150, 320) hits it, and returns the
  // control of the newest row. The first label gets row 1, the index that GetTip(1) reads in the
  // tests.
  LabelControl& Label(const std::string& code, const std::string& mode = "\"\"") {
    std::string line = "L,100,300,200,50,255,255,255,12,\"Arial\"," + code + "," + mode;
    screen().Addlbl(line);
    const int n = int(screen().LabelTable().size()) - 1;
    LabelControl& c = screen().MakeLabelControl(n);
    // The touch code reads the Tag, which is set here without the quotes: "temp3" in quotes has 7
    // characters, and the 5 from the second on remain. The length check keeps size() - 2 from
    // wrapping round on a shorter code.
    c.Tag = code.size() >= 2 ? code.substr(1, code.size() - 2) : code;
    return c;
  }
};

// One touch swaps the parts around ">>" in the Tag and in the mode text alike. The quotes stay at
// the outer ends of the mode and don't travel with the parts.
TEST_F(LabelTouchTest, SwapTagsSwapAndSwapBackAndModeKeepsItsQuotes) {
  LabelControl& c = Label("\"artist>>title\"", "\"%a>>%t\"");
  Down(150, 320);
  EXPECT_EQ(c.Tag, "title>>artist");
  EXPECT_EQ(screen().GetTip(1), "\"%t>>%a\"");
  Up(150, 320);
  Down(150, 320);
  EXPECT_EQ(c.Tag, "artist>>title");
  EXPECT_EQ(screen().GetTip(1), "\"%a>>%t\"");
}

// The new Tag is in lower case whatever the skin line used, and the second touch must still
// recognise it to turn back.
TEST_F(LabelTouchTest, TrackTimesTakeTurns) {
  LabelControl& c = Label("\"RemainingTrackTime\"");
  Down(150, 320);
  EXPECT_EQ(c.Tag, "currenttracktime");
  Down(150, 320);
  EXPECT_EQ(c.Tag, "remainingtracktime");
}

// Only the part between "exec;" and "||" runs, put in quotes of its own. It runs at touch-down and
// leaves no press held for the release.
TEST_F(LabelTouchTest, ExecCodeRunsItsCommandAtTouchDown) {
  Label("\"exec;cmd||x\"");
  Down(150, 320);
  EXPECT_THAT(ExecTexts(), ElementsAre("\"cmd\", False"));
  EXPECT_EQ(Press().PressedCommand, "");
}

TEST_F(LabelTouchTest, ExecCodeWithoutChainDropsTheClosingQuote) {
  Label("\"exec;other\"");
  Down(150, 320);
  EXPECT_THAT(ExecTexts(), ElementsAre("\"other\", False"));
}

TEST_F(LabelTouchTest, SensorLabelInvertsItsUnitAndSensorFiveChangesNothing) {
  Label("\"temp3\"");
  const auto before = app().shell.TempSensorCelsius;
  Down(150, 320);
  auto after = app().shell.TempSensorCelsius;
  EXPECT_NE(after[3], before[3]);
  // Puts the one flipped entry back, so that comparing the whole tables shows that no other sensor
  // changed.
  after[3] = before[3];
  EXPECT_EQ(after, before);
}

TEST_F(LabelTouchTest, SensorFiveChangesNothing) {
  Label("\"temp5\"");
  const auto before = app().shell.TempSensorCelsius;
  Down(150, 320);
  EXPECT_EQ(app().shell.TempSensorCelsius, before);
}

TEST_F(LabelTouchTest, FocusLabelRunsItsWordHoldsItAndIsNotCancelledByMoving) {
  Button(100, 100, 100, 50, "\"GO\"");
  Label("\"CtrlRight\"");
  // The indicator has exactly the label's rectangle, so the single command in the log shows that
  // the label takes the touch first.
  screen().AddInd("I,100,300,200,50,\"repeat\"");
  Down(150, 120);
  Up(150, 120);  // the button takes the focus
  ClearLog();
  Down(150, 320);
  EXPECT_EQ(Press().PressedCommand, "\"ctrlright\"");
  EXPECT_THAT(ExecTexts(), ElementsAre("\"ctrlright\", False"));  // the indicator under it is not reached
  // Moves far outside the label with the button held down. The word stays held, and the release
  // there runs no press text because the word already ran at touch-down.
  Move(700, 450, 1);
  EXPECT_EQ(Press().PressedCommand, "\"ctrlright\"");
  Up(700, 450);
  EXPECT_THAT(PressTexts(), IsEmpty());
}

TEST_F(LabelTouchTest, LabelControlsPassTheirEventsToTheFormInFormPixels) {
  Button(100, 100, 100, 50, "\"GO\"");
  LabelControl& c = Label("\"title\"");
  auto& view = screen().Window().Add<platform::Label>("lblStd", 1);
  view.SetBounds(120, 110, 50, 20);
  view.SetVisible(true);
  c.View = &view;
  screen().BindLabelEvents(1);
  // Inside the label this point is (5, 5), which would miss the button. The button is pressed only
  // if the label's corner (120, 110) is added back first.
  platform.Input().PointerDown(125, 115);
  EXPECT_EQ(Press().PressedCommand, "\"GO\"");
  platform.Input().PointerUp(125, 115);
  EXPECT_THAT(PressTexts(), ElementsAre("\"ONBTNPRESS||GO\", False"));
}

// Indicators: built-in codes, the plug-ins' turn first, and mixer sources.
struct RecordingPlugins : PluginTable {
  std::vector<std::string> clicks;
  std::string rewriteTo;
  int Count() const override { return 2; }
  // Of the two plug-ins only index 1 is active, so an entry starting with "0:" would mean that an
  // inactive one was called.
  bool IsActive(int index) const override { return index == 1; }
  int processcommand(int, std::string&, ScreenHandle&) override { return 0; }
  // The code comes by reference, so a plug-in can replace it. The log entry is written first and
  // shows the code as it arrived.
  void IndicatorClick(int index, std::string& code) override {
    clicks.push_back(std::to_string(index) + ":" + code);
    if (!rewriteTo.empty()) code = rewriteTo;
  }
};

TEST_F(TouchTest, IndicatorCodesReachThePluginsThenTheMixerAndTheDispatcher) {
  auto plugins = std::make_unique<RecordingPlugins>();
  // Taken before the move: the table itself stays where it is when ownership passes to the app, so
  // the reference remains good.
  RecordingPlugins& seen = *plugins;
  app().command.Plugins = std::move(plugins);
  std::vector<int> muted;
  TouchServices& s = app().screen.Touch;
  s.ApplySpeedMute = [&](int16_t line) { muted.push_back(line); };
  s.FindSource = [](const std::string& name) -> int16_t { return name == "cd audio" ? 4 : 0; };
  s.MixerWaveLine = 2;
  app().shell.mastervolmap = -1;
  // The plug-in sees this code as "wavemute", in lower case and without the part from the colon
  // on.
  screen().AddInd("I,0,0,50,50,\"WaveMute:b\"");
  screen().AddInd("I,100,0,50,50,\"auxmute\"");
  screen().AddInd("I,200,0,50,50,\"mastermute\"");
  screen().AddInd("I,300,0,50,50,\"vol_cd audio\"");
  screen().AddInd("I,400,0,50,50,\"vol_nothing\"");
  screen().AddInd("I,500,0,50,50,\"shuffle\"");
  for (float x : {10, 110, 210, 310, 410, 510}) {
    Down(x, 10);
    EXPECT_EQ(Press().PressedCommand, "");
    Up(x, 10);
  }
  EXPECT_THAT(seen.clicks, ElementsAre("1:wavemute", "1:auxmute", "1:mastermute", "1:vol_cd audio", "1:vol_nothing",
                                       "1:shuffle"));
  EXPECT_THAT(muted, ElementsAre(2, -1, 4));
  EXPECT_THAT(ExecTexts(), ElementsAre("\"shuffle\", False"));

  // A plug-in that changes the code changes what the screen does.
  muted.clear();
  seen.rewriteTo = "wavemute";
  Down(110, 10);
  EXPECT_THAT(muted, ElementsAre(2));
}

// The settings screen's speech switch: each touch turns spoken output the
// other way, and the indicator reads the new state; nothing is run.
TEST_F(TouchTest, TheSpeechSwitchTurnsSpokenOutputOnAndOff) {
  screen().AddInd("I,0,0,50,50,\"voice\"");
  app().shell.voice = false;
  for (bool expected : {true, false, true}) {
    Down(10, 10);
    Up(10, 10);
    EXPECT_EQ(app().shell.voice, expected);
    EXPECT_EQ(GetIndicatorState("voice", screen().Handle()), expected ? "True" : "False");
  }
  EXPECT_THAT(ExecTexts(), IsEmpty());
}

// Two quick taps on a switch arrive as a tap and a double tap: each
// switches it, unless a button lies over the switch (the button's double
// tap runs its command).
TEST_F(TouchTest, AQuickSecondTapOnASwitchSwitchesItBack) {
  screen().AddInd("I,0,0,50,50,\"voice\"");
  // Has the same rectangle as the button added next, so the button covers this second switch
  // completely.
  screen().AddInd("I,100,100,100,50,\"voice\"");
  Button(100, 100, 100, 50, "\"go\"");
  app().shell.voice = false;
  for (bool expected : {true, false}) {
    platform.Input().PointerDown(10, 10);
    platform.Input().PointerUp(10, 10);
    EXPECT_EQ(app().shell.voice, expected);
  }
  EXPECT_THAT(ExecTexts(), IsEmpty());
  for (int tap = 0; tap < 2; ++tap) {
    platform.Input().PointerDown(150, 120);
    platform.Input().PointerUp(150, 120);
  }
  EXPECT_FALSE(app().shell.voice) << "under a button the double tap is the button's";
  EXPECT_THAT(ExecTexts(), ElementsAre("\"ONBTNPRESS||go\", False", "\"go\", False", "\"go\", False"));
}

// No mixer services are set up here, unlike in the plug-in test above. These codes must then end
// quietly, without falling through to the dispatcher as "shuffle" does.
TEST_F(TouchTest, WithoutMixerAndPlayerTheIndicatorsDoNothing) {
  screen().AddInd("I,0,0,50,50,\"wavemute\"");
  screen().AddInd("I,100,0,50,50,\"toggleeq\"");
  screen().AddInd("I,200,0,50,50,\"vol;master\"");
  for (float x : {10, 110, 210}) {
    Down(x, 10);
    Up(x, 10);
  }
  EXPECT_THAT(ExecTexts(), IsEmpty());
  EXPECT_FALSE(Press().TouchActive);
}

}  // namespace
}  // namespace dw::test
