// Minimising and restoring the whole program through the main window's
// state, the display's own iconify, restore and focus events, and the
// pointer on the video screens.
#include "startup/MainWindowEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "shell/MouseCursor.h"
#include "startup/MainWindow.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A menu and a second screen that are visible, and a third that is never shown, so that tests can
// tell "all screens" from "the visible ones". Requests to show or hide windows of other programs
// are written to a list in the order they come.
class MainWindowStateTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().startup.Hooks.ShowAppWindow = [this](const std::string& spec, bool show) {
      windows.push_back(spec + (show ? " shown" : " hidden"));
    };
    // Both switches start off, so a test finds taskbar and desktop requests in the list only after
    // turning them on itself.
    app().shell.hidetaskbar = false;
    app().shell.hidedesktop = false;
    LoadMainWindow();
    second = AddScreen("second.skin");
    hiddenOne = AddScreen("hidden.skin");
    menu->Window().Show();
    second->Window().Show();
  }
  platform::Display& Display() { return platform.Runtime().GetDisplay(); }
  platform::Cursor& Cursor() { return platform.Runtime().GetCursor(); }

  ScreenHandle second;
  ScreenHandle hiddenOne;
  std::vector<std::string> windows;
};

// State 1 is minimized and 0 is normal. Walks through both directions, with the display's events
// coming on top of the calls.
TEST_F(MainWindowStateTest, MinimizeHidesTheVisibleScreensOnceAndRestoreBringsExactlyThoseBack) {
  app().shell.hidetaskbar = true;
  app().shell.hidedesktop = true;
  app().shell.hidemouse = true;
  app().skin.dimmerlevel = 0;
  SetMainWindowState(1);
  // Names are kept in the order of hiding; the restore below works through them from the end.
  EXPECT_THAT(app().com.HiddenScreens, ElementsAre("menu.skin", "second.skin"));
  EXPECT_FALSE(menu->Window().Visible());
  EXPECT_FALSE(second->Window().Visible());
  EXPECT_FALSE(Cursor().ArrowInvisible()) << "the normal arrow while minimized";
  // The display reports the iconify that was asked for: no second run.
  Display().OnMinimized();
  EXPECT_THAT(app().com.HiddenScreens, ElementsAre("menu.skin", "second.skin"));
  EXPECT_THAT(windows, ElementsAre("!Shell_TrayWnd shown", "!Progman shown"));

  // The user brings the window back: the screens come back last hidden
  // first, each taking the focus as it is shown.
  std::vector<std::string> shown;
  for (ScreenHandle screen : {menu, second}) {
    platform::Form& window = screen->Window();
    // Wraps the window's own focus handler and still calls it, so the program behaves as usual
    // while the order is noted. The tag and the old handler are captured by value because the
    // loop's variables are gone when the handler runs.
    window.OnGotFocus = [&shown, tag = screen->Tag, before = window.OnGotFocus] {
      shown.push_back(tag);
      if (before) before();
    };
  }
  // Nothing calls SetMainWindowState(0) here: the display's event alone has to bring the state
  // back to 0 and the screens with it.
  Display().OnRestored();
  EXPECT_THAT(shown, ElementsAre("second.skin", "menu.skin"));
  EXPECT_EQ(app().screen.Services.shell.MainWindowState, 0);
  EXPECT_THAT(app().com.HiddenScreens, IsEmpty());
  EXPECT_TRUE(menu->Window().Visible());
  EXPECT_TRUE(second->Window().Visible());
  EXPECT_FALSE(hiddenOne->Window().Visible()) << "only the screens that were visible";
  EXPECT_TRUE(Cursor().ArrowInvisible());
  EXPECT_THAT(windows,
              ElementsAre("!Shell_TrayWnd shown", "!Progman shown", "!Shell_TrayWnd hidden", "!Progman hidden"));
  SetMainWindowState(0);
  EXPECT_EQ(windows.size(), 4u) << "the state it has already changes nothing";
}

// "gone.skin" names none of the screens added here. Hiding the screens comes first and is done;
// the taskbar, which would be shown after that, is not reached.
TEST_F(MainWindowStateTest, WithoutACurrentScreenMinimizeStopsAtThatStep) {
  app().shell.hidetaskbar = true;
  app().screen.CurScreen = "gone.skin";
  SetMainWindowState(1);
  EXPECT_THAT(app().com.HiddenScreens, ElementsAre("menu.skin", "second.skin"));
  EXPECT_THAT(windows, IsEmpty()) << "the steps after the failing one are not done";
}

// With hidetaskbar and hidedesktop off, the list holds nothing but the requests for the program
// named in AppName.
TEST_F(MainWindowStateTest, AProgramOnTheCurrentScreenIsHiddenAndShownWithIt) {
  menu->AppName = "navigator";
  SetMainWindowState(1);
  SetMainWindowState(0);
  EXPECT_THAT(windows, ElementsAre("navigator hidden", "navigator shown"));
}

// The pointer's show count is first brought down to -3. Gaining the focus raises it to 0 when the
// pointer is allowed and leaves it at -3 with hidemouse.
TEST_F(MainWindowStateTest, FocusOnAVideoScreenOnlyShowsThePointerUnlessHideMouse) {
  ScreenHandle video = AddScreen("video_player.skin");
  app().screen.CurScreen = "video_player.skin";
  for (bool hidemouse : {false, true}) {
    SCOPED_TRACE(hidemouse ? "hidemouse" : "pointer allowed");
    app().shell.hidemouse = hidemouse;
    while (Cursor().ShowCount() > -3) Cursor().ShowCursor(false);
    // AddScreen leaves the window hidden, so a handler that showed the current screen again would
    // be noticed in the next check.
    Display().OnFocusGained();
    EXPECT_FALSE(video->Window().Visible()) << "the video screen is not shown again";
    EXPECT_EQ(Cursor().ShowCount(), hidemouse ? -3 : 0);
  }
}

TEST_F(MainWindowStateTest, ThePointerIsRaisedStepByStepLettingEventsRun) {
  while (Cursor().ShowCount() > -3) Cursor().ShowCursor(false);
  int ran = 0;
  // Nothing in this test runs the loop by itself. That the posted call has run afterwards shows
  // that ShowMouseCursor lets events through on the way from -3 to 0.
  platform.Loop().Post([&] { ++ran; });
  ShowMouseCursor();
  EXPECT_EQ(Cursor().ShowCount(), 0);
  EXPECT_TRUE(Cursor().Visible());
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace dw::test
