// The black backdrop behind an outside DVD program, with the program's
// window announced on the bus: idle time lays the program over the main
// area and parks the pointer, movement offers "Controls", a touch on it
// brings the screen back (and ends the auto-hide that "hidecontrols"
// switched on), the second-monitor rule, and typed commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/forms/Form.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoBackdrop.h"
#include "support/WindowScene.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

// Runs the backdrop through its idle cycle with a real pass of the loop on the fake clock. SetUp
// places the main area at (16, 8), 640 x 400, shows the DVD screen as an 80-pixel strip along its
// bottom, announces the program's window and then shows the backdrop. Tests move the pointer or
// let time pass with RunFor(), then look at the DVD screen, the caption, the pointer count and the
// "@move" actions sent for the program. The idle count SC links these: it rises while nothing
// moves, and keys or a touch on the caption set it back to 0.
class VideoBackdropTest : public WindowScene<CommandTest> {
 protected:
  void SetUp() override {
    WindowScene<CommandTest>::SetUp();
    menu->PosX = 16;
    menu->PosY = 8;
    menu->W = 640;
    menu->H = 400;
    menu->Window().SetBounds(16, 8, 640, 400);
    dvd = AddScreen("windvd_player.skin");
    dvd->Window().SetBounds(16, 328, 640, 80);
    dvd->Window().Show(false);
    app().screen.CurScreen = "windvd_player.skin";
    app().shell.dvdname = "WinDVD";
    app().shell.videoautohide = true;
    app().shell.videohidetime = 4;
    app().shell.hidemouse = false;
    app().player.ExtDVDOn = true;
    // The display's size as the start-up found it: windows are placed.
    app().startup.MouseParkPos = {800, 480};
    InstallVideoBackdrop();
    program = Announce("WinDVDWindow", "WinDVD");
    back().Show();
    platform.Runtime().SetCursorPos(300, 200);
  }
  VideoBackdrop& back() { return app().player.frmBack; }
  OnScreenCaption& osd() { return app().player.frmOSD; }
  // As with the Windows ShowCursor count, below zero means hidden and zero or more means shown.
  int PointerCount() { return platform.Runtime().GetCursor().ShowCount(); }
  void RunFor(std::chrono::milliseconds d) { platform.Loop().RunFor(d); }
  std::vector<std::string> Moves() {
    std::vector<std::string> out;
    for (const std::string& action : Told(0))
      if (action.starts_with("@move")) out.push_back(action);
    return out;
  }

  ScreenHandle dvd;
  platform::WindowHandle program = 0;
};

TEST_F(VideoBackdropTest, IdleTimeGivesTheProgramTheWholeAreaAndMovementOffersTheControls) {
  ASSERT_NE(program, 0u);
  const platform::Form* form = back().Window();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Bounds(), (platform::Rect{16, 8, 640, 400}));
  EXPECT_FALSE(back().isFullSC);

  // The hiding time is 4 seconds, so 3.5 seconds must change nothing, and the 1.5 that follow take
  // it past the limit.
  RunFor(3500ms);
  EXPECT_TRUE(dvd->Window().Visible()) << "not idle long enough yet";
  EXPECT_THAT(Moves(), IsEmpty());
  RunFor(1500ms);
  EXPECT_FALSE(dvd->Window().Visible());
  // The main area, the program's one-pixel frame just outside it.
  EXPECT_THAT(Moves(), Contains("@move 15 7 642 402"));
  EXPECT_LT(PointerCount(), 0);
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 0);
  // Idling on keeps the count past the hiding time and moves nothing again.
  RunFor(2000ms);
  // The count stops at one past the hiding time, 4 + 1 = 5, however long the idling lasts.
  EXPECT_EQ(back().SC, 5);
  EXPECT_FALSE(osd().Loaded());

  // The pointer was parked at (0, 0), so any other place counts as movement. It brings up the
  // caption, not the DVD screen itself.
  platform.Runtime().SetCursorPos(50, 60);
  RunFor(1200ms);
  ASSERT_TRUE(osd().Visible());
  EXPECT_EQ(osd().Caption(), "Controls");
  EXPECT_EQ(osd().Window()->Bounds().x, 16);
  EXPECT_EQ(osd().Window()->Bounds().y, 8);
  EXPECT_GE(PointerCount(), 0);

  // A touch brings the DVD screen back; auto-hide stays as it was.
  osd().Touched();
  EXPECT_TRUE(dvd->Window().Visible());
  // Auto-hide survives because the user's own setting started this hiding; isFullSC is false here,
  // unlike in the next test.
  EXPECT_TRUE(app().shell.videoautohide);
  EXPECT_EQ(back().SC, 0);
}

TEST_F(VideoBackdropTest, AfterHidecontrolsATouchOnTheControlsEndsTheAutoHide) {
  app().shell.videoautohide = false;
  // The command hides at once: no time passes before the checks, and SC jumps straight to its
  // hidden mark of 5.
  Run("\"hidecontrols\"", dvd);
  EXPECT_TRUE(back().isFullSC);
  EXPECT_EQ(back().SC, 5);
  EXPECT_TRUE(app().shell.videoautohide) << "hidecontrols switches it on";
  EXPECT_FALSE(dvd->Window().Visible());

  platform.Runtime().SetCursorPos(50, 60);
  RunFor(2500ms);
  ASSERT_TRUE(osd().Visible());
  osd().Touched();
  // isFullSC marks that the command switched auto-hide on, so the touch switches it off again and
  // the screen does not hide itself a few seconds later.
  EXPECT_FALSE(app().shell.videoautohide);
  EXPECT_TRUE(dvd->Window().Visible());
  // A new backdrop starts without it.
  back().Unload();
  back().Show();
  EXPECT_FALSE(back().isFullSC);
}

TEST_F(VideoBackdropTest, OnAnotherScreenWithTheDvdOnASecondMonitorIdlingOnlyShowsThePointer) {
  struct Case {
    const char* screen;
    bool dualmon;
    bool covered;
  };
  const ScreenHandle audio = AddScreen("audio_player.skin");
  // The program is left alone only when both hold: another screen is current and a second monitor
  // is in use. Either one changed, and it covers the main area.
  for (const Case& c : {Case{"audio_player.skin", true, false}, Case{"audio_player.skin", false, true},
                        Case{"windvd_player.skin", true, true}}) {
    SCOPED_TRACE(std::string(c.screen) + (c.dualmon ? " dual" : ""));
    // Comparing with a std::string compares the text; two char pointers would compare addresses.
    const ScreenHandle shown = c.screen == std::string("windvd_player.skin") ? dvd : audio;
    shown->Window().SetBounds(16, 328, 640, 80);
    // The audio screen serves two rows and the DVD screen starts out visible, so each row shows
    // its own again before idling.
    shown->Window().Show(false);
    app().screen.CurScreen = c.screen;
    app().shell.usedualmon = c.dualmon;
    back().Unload();
    back().Show();
    Told(0);
    platform.Runtime().SetCursorPos(300, 200);
    RunFor(5500ms);
    EXPECT_EQ(!shown->Window().Visible(), c.covered);
    if (c.covered) {
      // The bounds are checked rather than the moves, since the program may already lie there from
      // the row before.
      EXPECT_EQ(appwindows::WindowList().Bounds(program), (platform::Rect{15, 7, 642, 402}));
    } else {
      EXPECT_THAT(Moves(), IsEmpty());
    }
    if (!c.covered) {
      EXPECT_GE(PointerCount(), 0);
    }
  }
}

TEST_F(VideoBackdropTest, KeysResetTheIdleCountAndTypedCommandsAreQueued) {
  back().SC = 3;
  int key = 65;
  back().Form_KeyDown(key, 0);
  EXPECT_EQ(back().SC, 0);
  // Nothing is queued until the closing quote arrives, and the quotes stay part of the queued
  // text.
  for (char c : std::string("\"zoom\"")) {
    int ascii = c;
    back().Form_KeyPress(ascii);
  }
  ASSERT_EQ(app().command.CommandQueue.Count(), 1u);
  EXPECT_EQ(app().command.CommandQueue.Item(0), "\"zoom\"");
}

TEST_F(VideoBackdropTest, LeavingTheDvdScreenUnloadsTheBackdrop) {
  ASSERT_TRUE(back().Loaded());
  app().command.Hooks.UnloadVideoBackground();
  EXPECT_FALSE(back().Loaded());
  // Showing loads the backdrop again after the unload above, so callers need not check whether it
  // is loaded.
  app().player.ScreenChange.ShowBackdrop();
  EXPECT_TRUE(back().Visible());
  // Hiding keeps it loaded, in contrast to UnloadBackdrop() below.
  app().player.ScreenChange.HideBackdrop();
  EXPECT_TRUE(back().Loaded());
  EXPECT_FALSE(back().Visible());
  app().player.ScreenChange.UnloadBackdrop();
  EXPECT_FALSE(back().Loaded());
}

}  // namespace
}  // namespace dw::test
