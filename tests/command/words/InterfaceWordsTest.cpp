// The interface words as the dispatcher runs them: the controls of a screen
// hidden over its picture and shown again, with the pointer and the screens
// that keep their own idle counts; the debug log switched for this run; the
// Map Monkey window placed and taken out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "platform/Runtime.h"
#include "platform/forms/PictureBox.h"
#include "platform/loop/EventLoop.h"
#include "support/WindowScene.h"

namespace dw::test {
namespace interfacewords {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class InterfaceWordsTest : public WindowScene<ScreenWordsTest> {
 protected:
  TempDir& dir = ScreenWordsTest::dir;

  void SetUp() override {
    WindowScene<ScreenWordsTest>::SetUp();
    menu->Window().Show();
    ControlsHooks& c = app().command.Controls;
    c.VideoControlsShown = [this] { Record("VideoControlsShown"); };
    c.VideoControlsHidden = [this] {
      Record("VideoControlsHidden, pointer at " + std::to_string(static_cast<int>(platform.Runtime().CursorX())) + "," +
             std::to_string(static_cast<int>(platform.Runtime().CursorY())));
    };
    c.MapIdleCount = [this](int n) { Record("MapIdleCount " + std::to_string(n)); };
    c.BackdropHidden = [this] { Record("BackdropHidden"); };
    c.MapMonkeyPlace = [this](SkinForm* host, bool detach) {
      Record(std::string("MapMonkeyPlace ") + (host ? host->Tag : "none") + (detach ? " detach" : ""));
    };
    Hooks().ResetMapIdleCounter = [this] { Record("ResetMapIdleCounter"); };
  }
  // A word as a button of the screen gives it.
  void Do(const std::string& word, ScreenHandle screen) { Run("\"" + word + "\"", screen); }
  int PointerCount() { return platform.Runtime().GetCursor().ShowCount(); }
  ScreenHandle Shown(const std::string& tag) {
    ScreenHandle s = AddPlain(tag);
    s->Window().Show();
    return s;
  }
};

TEST_F(InterfaceWordsTest, HidingAndShowingTheControlsMovesTheScreenAndThePointerOnce) {
  ScreenHandle s = Shown("plain.skin");
  Do("hidecontrols", s);
  EXPECT_FALSE(s->Window().Visible());
  EXPECT_LT(PointerCount(), 0);
  const int hiddenCount = PointerCount();
  Do("hidecontrols", s);
  EXPECT_EQ(PointerCount(), hiddenCount) << "hidden already: nothing changes";

  Do("showcontrols", s);
  EXPECT_TRUE(s->Window().Visible());
  EXPECT_GE(PointerCount(), 0);
  const int shownCount = PointerCount();
  Do("showcontrols", s);
  EXPECT_EQ(PointerCount(), shownCount) << "shown already: nothing changes";
  EXPECT_THAT(CallsStarting("TopMost"), ElementsAre("TopMost plain.skin"));
  EXPECT_THAT(Log(), Not(Contains(HasSubstr("WARNING! "))));
}

TEST_F(InterfaceWordsTest, APointerThatStaysHiddenAllTheTimeIsLeftAlone) {
  app().shell.hidemouse = true;
  ScreenHandle s = Shown("plain.skin");
  const int before = PointerCount();
  Do("hidecontrols", s);
  EXPECT_FALSE(s->Window().Visible());
  Do("showcontrols", s);
  EXPECT_TRUE(s->Window().Visible());
  EXPECT_EQ(PointerCount(), before);
}

// Something else keeps showing the pointer as often as the word hides it:
// the word gives up after 64 requests instead of hanging the program.
TEST_F(InterfaceWordsTest, APointerCountThatNeverFollowsStopsTheWordAfterSixtyFourRequests) {
  ScreenHandle s = Shown("plain.skin");
  platform::Cursor& cursor = platform.Runtime().GetCursor();
  for (int i = 0; i < 5; ++i) cursor.ShowCursor(true);
  int pumps = 0;
  const auto source = platform.Loop().AddSource([&] {
    ++pumps;
    cursor.ShowCursor(true);
  });
  Do("hidecontrols", s);
  platform.Loop().RemoveSource(source);
  EXPECT_FALSE(s->Window().Visible()) << "the word goes on";
  EXPECT_GE(PointerCount(), 0);
  EXPECT_GE(pumps, 63);
  EXPECT_LT(pumps, 200);
  EXPECT_THAT(LogStarting("WARNING! "),
              ElementsAre("WARNING! hidecontrols: the pointer's show count did not follow 64 requests"));
}

TEST_F(InterfaceWordsTest, TheVideoAndMapScreensAreToldOfTheirControls) {
  menu->H = 480;
  ScreenHandle video = Shown("video_player.skin");
  Do("hidecontrols", video);
  Do("showcontrols", video);
  EXPECT_THAT(calls, Contains("VideoControlsHidden, pointer at 0,481"));
  EXPECT_THAT(CallsStarting("Video"), ElementsAre("VideoControlsHidden, pointer at 0,481", "VideoControlsShown"));

  app().shell.videohidetime = 7;
  ScreenHandle map = Shown("MapPoint_GPS.skin");
  map->Tag = "mappoint_gps.skin";
  // Every command from the map screen sets its idle count back once; the
  // shown controls do so once more.
  calls.clear();
  Do("hidecontrols", map);
  EXPECT_THAT(CallsStarting("Map"), ElementsAre("MapIdleCount 8"));
  EXPECT_THAT(CallsStarting("Reset"), ElementsAre("ResetMapIdleCounter"));
  calls.clear();
  Do("showcontrols", map);
  EXPECT_THAT(CallsStarting("Reset"), ElementsAre("ResetMapIdleCounter", "ResetMapIdleCounter"));
  EXPECT_THAT(CallsStarting("Map"), IsEmpty());
  EXPECT_THAT(CallsStarting("Backdrop"), IsEmpty());
}

TEST_F(InterfaceWordsTest, HidingAnOutsideDvdScreensControlsLaysTheProgramOverTheDisplay) {
  app().shell.videoautohide = false;
  app().shell.dvdname = "WinDVD";
  menu->PosX = 10;
  menu->PosY = 20;
  menu->W = 800;
  menu->H = 480;
  x->Add(1, "WinDVD", {"DVDPlayer"});
  x->workArea = platform::Rect{0, 0, 800, 480};
  app().startup.MouseParkPos = {800, 480};
  ScreenHandle dvd = Shown("windvd_player.skin");
  Do("hidecontrols", dvd);
  EXPECT_TRUE(app().shell.videoautohide);
  EXPECT_THAT(CallsStarting("Backdrop"), ElementsAre("BackdropHidden"));
  // Its frame stays just outside: what shows is the main screen's 800 x 480
  // at 10, 20.
  EXPECT_THAT(x->calls, ElementsAre("Unframed 1", "Move 1 9 19 802 482", "Clip 1 1 1 800 480"));
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 0);
}

TEST_F(InterfaceWordsTest, TheMapMonkeyWindowIsPlacedOnlyWhileTheLinkIsUp) {
  ScreenHandle s = Shown("mm.skin");
  // No link, or a link that is down: nothing.
  Do("mmembed", s);
  Hooks().MapMonkeyOn = [] { return false; };
  Do("mmembed", s);
  Do("mmdetach", s);
  EXPECT_THAT(CallsStarting("MapMonkey"), IsEmpty());
  EXPECT_FALSE(s->Pic(5) && s->Pic(5)->Visible());

  Hooks().MapMonkeyOn = [] { return true; };
  Do("mmembed", s);
  ASSERT_TRUE(s->Pic(5));
  EXPECT_TRUE(s->Pic(5)->Visible());
  Do("mmdetach", s);
  EXPECT_THAT(CallsStarting("MapMonkey"), ElementsAre("MapMonkeyPlace mm.skin", "MapMonkeyPlace none detach"));
}

// Every word ends at once on a screen none of the later subsystems has
// filled its part of yet.
TEST_F(InterfaceWordsTest, EveryWordEndsWithNoScreenPartsInstalled) {
  app().command.Controls = {};
  Hooks().MapMonkeyOn = [] { return true; };
  for (const char* tag : {"video_player.skin", "mappoint_gps.skin", "external_dvd.skin"}) {
    ScreenHandle s = Shown(tag);
    for (const char* word : {"hidecontrols", "showcontrols", "mmembed", "mmdetach"}) {
      SCOPED_TRACE(std::string(tag) + " " + word);
      Do(word, s);
      EXPECT_THAT(LogStarting("Leave Exec: "), Contains(HasSubstr(word)));
    }
  }
  EXPECT_THAT(Log(), Not(Contains(HasSubstr("ERROR"))));
}

TEST_F(InterfaceWordsTest, TheDebugLogIsSwitchedForThisRunOnly) {
  dir.Write("dw.ini", "debugmode=true\r\n");
  Run("\"debugoff\"");
  const std::string quiet = dir.Read("debug.txt");
  Run("\"setvar;one;1\"");
  Run("\"load;second.skin\"");
  EXPECT_EQ(dir.Read("debug.txt"), quiet) << "nothing written while off";
  Run("\"debugon\"");
  Run("\"setvar;two;2\"");
  EXPECT_THAT(LogStarting("Executing: "), Contains("Executing: setvar;two;2"));
  EXPECT_THAT(LogStarting("Executing: "), Not(Contains("Executing: setvar;one;1")));
  EXPECT_EQ(dir.Read("dw.ini"), "debugmode=true\r\n");
}

}  // namespace interfacewords
}  // namespace dw::test
