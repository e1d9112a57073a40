// The dimmer window and its error screen on a headless desktop: the error
// screen's layout, its three time-out modes, what closing puts back, presses
// and keys, and the dimmer's look in the composed frame.
#include "draw/DimmerWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/text/FontTextPainter.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/text/TextPainter.h"
#include "platform/loop/Timer.h"
#include "screen/SkinForm.h"
#include "skin/MenuAndDimmer.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

using platform::Rect;
using namespace std::chrono_literals;

// Puts one white 800 x 480 main menu on the headless desktop and registers it as both loaded and
// current, since the error screen takes its place and size from it. White makes any dimming
// readable from the composed frame.
class DimmerWindowTest : public test::AppTest {
 protected:
  void SetUp() override {
    test::AppTest::SetUp();
    menu = NewScreen();
    menu->Tag = "menu.skin";
    platform::Form& window = menu->Window();
    window.SetBackColour(0xFFFFFF);
    window.SetBounds(0, 0, 800, 480);
    window.Cls();
    window.Show();
    app().screen.Screens.push_back(menu);
    app().screen.CurScreen = "menu.skin";
    // The label heights depend on measured text, so the painter must be in place before an error
    // screen is laid out.
    platform::InstallFontTextPainter();
  }
  void TearDown() override {
    // The painter is shared by the whole process, so it is taken out before the base fixture is
    // torn down.
    platform::SetTextPainter(nullptr);
    test::AppTest::TearDown();
  }

  DimmerWindow& Dimmer() { return app().draw.Dimmer; }
  platform::Form& Form() { return *Dimmer().Window(); }
  template <class T = platform::Control>
  T& Control(const char* name) {
    // Looks a control up by name and type in the dimmer's form; a wrong name is reported with that
    // name.
    T* control = Form().FindAs<T>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  Rect Bounds(const char* name) { return Control(name).Bounds(); }
  bool Shown(const char* name) { return Control(name).Visible(); }
  // Reads the platform's clock, the one its timers run on, so differences measure how long a call
  // held its caller.
  long long Ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform.Clock().Now().time_since_epoch()).count();
  }

  ScreenHandle menu;
};

TEST_F(DimmerWindowTest, TheErrorScreenIsLaidOutOverTheMainMenuByItsTwips) {
  // An offset menu separates the two coordinate systems: the form moves to (10, 20), while its
  // controls still count from the form's own corner.
  menu->Window().SetBounds(10, 20, 800, 480);
  Dimmer().ErrorScr("Title", "While loading: x.skin", "The message", -1);

  EXPECT_EQ(Form().Bounds(), (Rect{10, 20, 800, 480}));
  EXPECT_EQ(Form().Caption(), "Dimmer");
  const Rect title = Bounds("lblTitle"), subject = Bounds("lblErrReason"), message = Bounds("tbErrMsg");
  EXPECT_EQ(title.y, 192) << "480 / 2.5";
  EXPECT_EQ(title.x, 0);
  EXPECT_EQ(title.w, 800);
  EXPECT_GT(title.h, 10) << "one line of 12 pt text";
  // At 96 dots per inch a pixel is 15 twips, so 250 / 15 = 16.67 becomes 17.
  EXPECT_EQ(subject.y, title.Bottom() + 17) << "250 twips below the title";
  EXPECT_EQ(subject.h, 20);
  EXPECT_EQ(message.x, 100);
  EXPECT_EQ(message.w, 600);
  // One pixel of play, because the position comes from twips and rounding may fall either way.
  EXPECT_NEAR(message.y, subject.Bottom() + 17, 1);
  // The notice is 13 high: 480 - 19.5 = 460.5, cut to 460, which is also where the lower notice
  // begins.
  EXPECT_EQ(message.Bottom(), 460) << "1.5 notice heights above the bottom";
  EXPECT_EQ(Bounds("lblClickNotice1"), (Rect{0, 6, 800, 13}));
  EXPECT_EQ(Bounds("lblClickNotice2"), (Rect{0, 460, 800, 13}));
  EXPECT_EQ(Control<platform::Label>("lblClickNotice1").Caption(), "Click Screen to Continue");
  EXPECT_EQ(Control<platform::TextBox>("tbErrMsg").Text(), "The message");
  EXPECT_EQ(Control<platform::Label>("lblTitle").Caption(), "Title");
}

TEST_F(DimmerWindowTest, EmptyAndHugeTextsKeepTheLayout) {
  Dimmer().ErrorScr("Title", "Subject", "Message", -1);
  std::vector<Rect> before;
  for (const char* name : {"lblTitle", "lblErrReason", "tbErrMsg", "lblClickNotice1", "lblClickNotice2"})
    before.push_back(Bounds(name));

  // Nothing, one very long line and very many lines: the layout must come from the screen size and
  // not from the text. Each call opens over the error already showing.
  for (const std::string& message : {std::string(), std::string(100 * 1024, 'x'), std::string(5000, '\n')}) {
    Dimmer().ErrorScr("", "", message, -1);
    std::vector<Rect> after;
    for (const char* name : {"lblTitle", "lblErrReason", "tbErrMsg", "lblClickNotice1", "lblClickNotice2"})
      after.push_back(Bounds(name));
    EXPECT_EQ(after, before) << "message of " << message.size() << " bytes";
  }
  // The huge message stays inside its box: the band of the lower notice is
  // untouched by it (the frame there is the dimmed white of the screen).
  Dimmer().ErrorScr("", "", std::string(100 * 1024, 'W'), 0);
  // Row 470 lies in the lower notice's band, and time-out 0 hides that notice. Column 5 is left of
  // the message box, so equal colours show that no text ran down to column 400.
  const uint32_t below = platform.FrameRgb(400, 470);
  EXPECT_EQ(below, platform.FrameRgb(5, 470));
}

TEST_F(DimmerWindowTest, TheTimeOutModes) {
  // A time-out of -1 or 0 returns at once and leaves the screen up, with or without the notices. A
  // positive one is in seconds, holds the caller that long and closes the screen itself.
  struct Case {
    int16_t timeOut;
    bool notices;
    long long returnsAfterMs;
    bool upAfterReturn;
  };
  for (const Case& c : {Case{-1, true, 0, true}, Case{0, false, 0, true}, Case{3, false, 3000, false}}) {
    const long long start = Ms();
    Dimmer().ErrorScr("T", "S", "M", c.timeOut);
    EXPECT_NEAR(Ms() - start, c.returnsAfterMs, 20) << c.timeOut;
    EXPECT_EQ(Dimmer().ErrorShown(), c.upAfterReturn) << c.timeOut;
    // A timed error has already closed, so there is nothing left to inspect or tap.
    if (!c.upAfterReturn) continue;
    EXPECT_EQ(Shown("lblClickNotice1"), c.notices) << c.timeOut;
    EXPECT_EQ(Shown("lblClickNotice2"), c.notices) << c.timeOut;
    EXPECT_TRUE(Form().Visible());
    // 255 x 0.9 = 229.5, cut to 229.
    EXPECT_EQ(Form().Opacity(), 229) << "90 percent";
    EXPECT_FALSE(Form().ClickThrough());
    EXPECT_TRUE(Form().TopMost());
    platform.Tap(400, 100);  // the first press closes it
    EXPECT_FALSE(Dimmer().ErrorShown()) << c.timeOut;
    EXPECT_FALSE(Form().Visible());
  }
}

TEST_F(DimmerWindowTest, ATimedErrorClosesAtAPressAndStillHoldsTheCallerForTheWholeTime) {
  int ticks = 0;
  platform::Timer counter(platform.Loop(), 100);
  counter.SetOnTimer([&] { ++ticks; });
  // Both flags start at the value that fails, so a timer that never fired cannot pass the test.
  bool upBeforePress = false, upAfterPress = true;
  platform::Timer press(platform.Loop(), 1000);
  press.SetOnTimer([&] {
    // Turns itself off first, so the press happens once and not every second.
    press.SetEnabled(false);
    upBeforePress = Dimmer().ErrorShown();
    platform.Tap(400, 300);
    upAfterPress = Dimmer().ErrorShown();
  });

  const long long start = Ms();
  Dimmer().ErrorScr("T", "S", "M", 5);
  // The press at one second hides the screen, yet the call returns only after all five.
  EXPECT_NEAR(Ms() - start, 5000, 20);
  EXPECT_TRUE(upBeforePress);
  EXPECT_FALSE(upAfterPress) << "hidden at the press";
  // Five seconds hold 50 ticks of 100 ms; two are allowed to fall outside the wait.
  EXPECT_GE(ticks, 48) << "timers ran meanwhile";
  EXPECT_FALSE(Form().Visible());
}

TEST_F(DimmerWindowTest, ClosingPutsTheDimmerBackAsItWas) {
  // Over a hidden dimmer: hidden again.
  Dimmer().ErrorScr("T", "S", "M", 2);
  EXPECT_FALSE(Form().Visible());

  // Over a dimmer at 40: translucent again, touches pass, still on top.
  SetDimmerLevel(40, false);
  Dimmer().ErrorScr("T", "S", "M", 0);
  // While the error shows, its own 90 percent replaces the dimmer's 40 percent.
  EXPECT_EQ(Form().Opacity(), 229);
  platform.Tap(400, 300);
  EXPECT_TRUE(Form().Visible());
  // 255 x 0.4 = 102, the dimmer's level before the error.
  EXPECT_EQ(Form().Opacity(), 102);
  EXPECT_TRUE(Form().ClickThrough());
  EXPECT_TRUE(Form().TopMost());
  EXPECT_FALSE(Shown("tbErrMsg"));
}

TEST_F(DimmerWindowTest, SetDimmerIsRefusedWhileAnErrorShowsAndAppliedAfter) {
  SetDimmerLevel(40, false);
  Dimmer().ErrorScr("T", "S", "M", -1);
  // Must change neither opacity nor press handling, or the error screen could fade out or let
  // presses through to the menu.
  Dimmer().SetDimmer(70);
  EXPECT_EQ(Form().Opacity(), 229);
  EXPECT_FALSE(Form().ClickThrough());
  // Closing reads this stored level, so the result is 255 x 0.6 = 153, neither the earlier 102 nor
  // the refused 70.
  app().skin.dimmerlevel = 60;
  platform.Tap(10, 10);
  EXPECT_EQ(Form().Opacity(), 153) << "the stored level is applied when the error closes";

  struct Case {
    int16_t level;
    int opacity;
    bool clickThrough;
  };
  // The opacity is cut, not rounded: 50 gives 127.5 and so 127, 99 gives 252.45 and so 252. Levels
  // outside 0 to 100 are clamped. Only a fully opaque dimmer stops presses.
  for (const Case& c : {Case{50, 127, true}, Case{99, 252, true}, Case{100, 255, false}, Case{300, 255, false},
                        Case{0, 0, true}, Case{-5, 0, true}}) {
    Dimmer().SetDimmer(c.level);
    EXPECT_EQ(Form().Opacity(), c.opacity) << c.level;
    EXPECT_EQ(Form().ClickThrough(), c.clickThrough) << c.level;
    EXPECT_TRUE(Form().Visible()) << "SetDimmer neither shows nor hides";
  }
}

// An error over an error keeps the first one's record of the dimmer.
TEST_F(DimmerWindowTest, NestedErrorsCloseToTheStateBeforeTheFirst) {
  Dimmer().ErrorScr("First", "S", "M", -1);
  Dimmer().ErrorScr("Second", "S", "M", 0);
  EXPECT_EQ(Control<platform::Label>("lblTitle").Caption(), "Second");
  EXPECT_FALSE(Shown("lblClickNotice1")) << "the second one's notices";
  // One press closes both errors. If the second had recorded the state it found, the first error's
  // look would come back instead.
  platform.Tap(400, 300);
  EXPECT_FALSE(Form().Visible()) << "hidden, as before the first";

  // "dimmer;50" stored while the screen is not on the desktop: kept, not shown.
  app().skin.dimmerlevel = 50;
  Dimmer().ErrorScr("First", "S", "M", -1);
  Dimmer().ErrorScr("Second", "S", "M", -1);
  platform.Tap(400, 300);
  EXPECT_FALSE(Form().Visible()) << "no dimming the user never asked to see";
  EXPECT_EQ(platform.FrameRgb(400, 300), 0xFFFFFFu);

  SetDimmerLevel(40, false);
  Dimmer().ErrorScr("First", "S", "M", -1);
  Dimmer().ErrorScr("Second", "S", "M", -1);
  platform.Tap(400, 300);
  EXPECT_TRUE(Form().Visible());
  // With the dimmer visible beforehand, the same nesting must end at 40 percent, 102, not at the
  // error's 229.
  EXPECT_EQ(Form().Opacity(), 102);
  EXPECT_TRUE(Form().ClickThrough());
}

TEST_F(DimmerWindowTest, APressOnAnyOfItsTextsClosesTheErrorScreen) {
  struct Case {
    const char* where;
    float x, y;
  };
  // The points follow from the layout: the top notice covers rows 6 to 18, the title starts at 192
  // and the bottom notice at 460. A press on a child control must close the screen just as one on
  // the background does.
  for (const Case& c : {Case{"background", 700, 100}, Case{"notice at the top", 400, 10},
                        Case{"title", 400, 200}, Case{"subject", 400, 237}, Case{"message", 400, 350},
                        Case{"notice at the bottom", 400, 465}, Case{"the focus sink's corner", 2, 2}}) {
    int reachedScreen = 0;
    // The menu lies directly under the error screen, so a press that passed through would be
    // counted.
    menu->Window().OnMouseDown = [&](int, int, float, float) { ++reachedScreen; };
    Dimmer().ErrorScr("Title", "Subject", "Message", -1);
    platform.Tap(c.x, c.y);
    EXPECT_FALSE(Dimmer().ErrorShown()) << c.where;
    EXPECT_EQ(reachedScreen, 0) << c.where << ": the press is the error screen's";
  }
}

TEST_F(DimmerWindowTest, KeysGoToTheFocusSinkWhileAnErrorShowsAndBackToTheScreenAfter) {
  // The menu needs the focus before the error opens, so that there is something to give back on
  // closing.
  menu->Window().SetFocus();
  int screenKeys = 0;
  menu->Window().OnKeyDown = [&](int&, int) { ++screenKeys; };
  Dimmer().ErrorScr("T", "S", "M", -1);
  platform.Type("abc");
  EXPECT_EQ(screenKeys, 0);
  EXPECT_EQ(Control<platform::TextBox>("tbDummy").Text(), "") << "typing has no effect";

  platform.Tap(400, 300);
  platform.Type("abc");
  // Exactly the three keys typed after closing; the three typed during the error are lost, not
  // delivered late.
  EXPECT_EQ(screenKeys, 3);

  // The same over a dimmer, which stays up after the error.
  SetDimmerLevel(30, false);
  Dimmer().ErrorScr("T", "S", "M", -1);
  platform.Tap(400, 300);
  // The form stays visible this time, so the focus must return to the menu although the dimmer's
  // window is not hidden.
  EXPECT_TRUE(Form().Visible());
  platform.Type("x");
  EXPECT_EQ(screenKeys, 4);
}

TEST_F(DimmerWindowTest, TheDimmerDarkensTheFrameAndLetsPressesThrough) {
  int pressed = 0;
  menu->Window().OnMouseDown = [&](int, int, float, float) { ++pressed; };
  SetDimmerLevel(50, false);
  const uint32_t grey = platform.FrameRgb(400, 240);
  // Blending black at half strength over white gives 127 or 128, depending on rounding, and each
  // channel is checked alone so that a tint would show.
  for (int shift : {0, 8, 16}) {
    const int channel = static_cast<int>((grey >> shift) & 0xFF);
    EXPECT_TRUE(channel == 127 || channel == 128) << channel;
  }
  EXPECT_TRUE(menu->CheckIfVisable()) << "the dimmed screen still counts as seen";
  platform.Tap(400, 240);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(Form().HasFocus());

  // Level 0 through this function hides the form, unlike SetDimmer, which leaves visibility alone.
  SetDimmerLevel(0, false);
  EXPECT_FALSE(Form().Visible());
  EXPECT_EQ(platform.FrameRgb(400, 240), 0xFFFFFFu);
}

TEST_F(DimmerWindowTest, NoScreenShowsNothingAndAnUnloadedWindowIsMadeAgain) {
  // With no screen there is nothing to cover, so the call reports itself to the hook and returns
  // without waiting, even with a time-out of 5.
  app().screen.Screens.clear();
  std::vector<ErrorScrCall> calls;
  Dimmer().OnErrorScr = [&](const ErrorScrCall& c) { calls.push_back(c); };
  const long long start = Ms();
  Dimmer().ErrorScr("T", "S", "M", 5);
  EXPECT_EQ(Ms(), start) << "no wait";
  EXPECT_EQ(calls.size(), 1u) << "the callers are still seen";
  EXPECT_FALSE(Dimmer().ErrorShown());
  EXPECT_EQ(Dimmer().LoadedWindow(), nullptr) << "the window is not even made";

  app().screen.Screens.push_back(menu);
  Dimmer().ErrorScr("T", "S", "M", -1);
  // The handle is kept for two checks: the desktop no longer knows it after the unload, and the
  // window made later has another one.
  const platform::FormHandle first = Form().Handle();
  // Unloading with an error up must also end the error; otherwise later dimmer changes would still
  // be refused.
  Dimmer().Unload();
  EXPECT_EQ(platform.Desktop().Get(first), nullptr);
  EXPECT_FALSE(Dimmer().ErrorShown());
  SetDimmerLevel(40, true);
  ASSERT_NE(Dimmer().LoadedWindow(), nullptr);
  EXPECT_NE(Form().Handle(), first);
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(Form().Opacity(), 102);
}

}  // namespace
}  // namespace dw
