// The TV viewer's window taken into the TV screen and given back: another
// program's window announced on the bus, an X window (its frame, the embed
// and the give-back), the simulated viewer of our own, and no viewer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Form.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/tv/SimulatedTvViewer.h"
#include "playback/tv/TvModeFixture.h"
#include "shell/AppWindows.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

class TvViewerTest : public TvModeTest {
 protected:
  // The form's place in the stacking, 0 the bottom.
  long ZIndex(platform::FormHandle form) {
    const auto& order = platform.Desktop().ZOrder();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i]->Handle() == form) return static_cast<long>(i);
    return -1;
  }
  void SetUp() override {
    TvModeTest::SetUp();
    appwindows::InstallAppWindowServices();
    screen->PosX = 100;
    screen->PosY = 50;
  }
};

TEST_F(TvViewerTest, AViewerOnTheBusIsPlacedOnTheARectangleShownAndHiddenAgain) {
  const platform::WindowHandle viewer = Announce("TV Window", "Channel view");
  ASSERT_NE(viewer, 0u);
  TVEnter(*screen);
  EXPECT_EQ(screen->TVhwnd, viewer);
  EXPECT_EQ(Told(0), (std::vector<std::string>{"@move 110 70 300 200", "@show"}));

  // The heartbeat keeps it there without telling it again while it is.
  screen->PlaceTVWindow();
  EXPECT_THAT(Told(0), Not(Contains("@move 110 70 300 200")));

  LeaveAtRow(0);
  EXPECT_EQ(Told(0), (std::vector<std::string>{"@topmost 0", "@hide"}));
  EXPECT_EQ(screen->TVhwnd, 0u);
}

TEST_F(TvViewerTest, AnXViewerLosesItsFrameIsEmbeddedAndGivenBack) {
  x->Add(9, "Other", {"Other Window"});
  x->Add(5, "TV", {"TV Window"});
  TVEnter(*screen);
  EXPECT_EQ(screen->TVhwnd, X(5));
  EXPECT_EQ(screen->OldTVParent, 0u);
  EXPECT_FALSE(x->windows[5].framed);
  EXPECT_TRUE(x->windows[5].embedded);
  EXPECT_THAT(x->calls, IsSupersetOf({"Unframed 5", "Move 5 110 70 300 200", "Show 5"}));
  EXPECT_THAT(x->calls, Not(Contains("Unframed 9")));

  x->calls.clear();
  LeaveAtRow(0);
  EXPECT_FALSE(x->windows[5].embedded);
  EXPECT_FALSE(x->windows[5].visible);
  EXPECT_THAT(x->calls, IsSupersetOf({"Release 5 0", "Hide 5"}));
}

TEST_F(TvViewerTest, WithoutAViewerTheOtherStepsGoOn) {
  Folder().Write("tv/channels.ini", "1");
  TVEnter(*screen);
  EXPECT_EQ(screen->TVhwnd, 0u);
  EXPECT_EQ(tv->GetPlaylistPos(), 1);
  EXPECT_TRUE(app().player.PlaylistStale);
  LeaveAtRow(2);
  EXPECT_EQ(Folder().Read("tv/channels.ini"), "2\r\n");
  EXPECT_THAT(LogStarting("TVExit: "), ElementsAre("TVExit: STOPPED"));
}

TEST_F(TvViewerTest, TheSimulatedViewerIsFoundAsAViewerAndShowsTheChannel) {
  app().shell.tvviewer = "Simulated";
  Folder().Write("tv/channels.ini", "2");
  TVEnter(*screen);
  ASSERT_TRUE(app().player.TvViewer);
  SimulatedTvViewer& viewer = *app().player.TvViewer;
  EXPECT_EQ(appwindows::FindAppWindow("!TV Window"), viewer.Window().id);
  EXPECT_EQ(screen->TVhwnd, viewer.Window().id);
  const platform::Form* form = platform.Desktop().Get(viewer.Window());
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->Bounds(), (platform::Rect{110, 70, 300, 200}));
  EXPECT_EQ(viewer.Channel(), "ch3");

  // The screen's show, which comes after, brings the screen to the front:
  // the viewer comes back directly above it, under anything shown later.
  screen->Window().Show();
  platform::Form& later = platform.MakeForm({0, 0, 10, 10}, 0);
  later.ZOrder(false);
  platform.Loop().DoEvents();
  EXPECT_EQ(ZIndex(viewer.Window()), ZIndex(screen->hWnd()) + 1);
  EXPECT_GT(ZIndex(later.Handle()), ZIndex(viewer.Window()));

  // The pattern follows the player's channel on its own.
  tv->NextTrack();
  platform.Loop().RunFor(std::chrono::milliseconds(SimulatedTvViewer::kLookMs + 1));
  EXPECT_EQ(viewer.Channel(), "ch1");

  LeaveAtRow(0);
  EXPECT_FALSE(form->Visible());
  // Hidden, it no longer follows the player, which plays the music again.
  platform.Loop().RunFor(std::chrono::milliseconds(SimulatedTvViewer::kLookMs + 1));
  EXPECT_EQ(viewer.Channel(), "ch1");
  EXPECT_THAT(LogStarting("TV viewer (simulated): "),
              ElementsAre("TV viewer (simulated): ch3", "TV viewer (simulated): ch1"));
  // The next visit finds the same window again.
  TVEnter(*screen);
  EXPECT_EQ(screen->TVhwnd, viewer.Window().id);
  EXPECT_TRUE(form->Visible());
}

TEST_F(TvViewerTest, ThePatternShowsBarsAndTheChannelName) {
  app().shell.tvviewer = "simulated";
  TVEnter(*screen);
  ASSERT_TRUE(app().player.TvViewer);
  const platform::Form* form = platform.Desktop().Get(app().player.TvViewer->Window());
  ASSERT_TRUE(form);
  const platform::Surface& picture = form->Picture();
  // The first bar is grey-white, the seventh blue.
  EXPECT_EQ(picture.Pixel(5, 5) & 0xFFFFFFu, 0xC0C0C0u);
  EXPECT_EQ(picture.Pixel(300 * 6 / 8 + 5, 5) & 0xFFFFFFu, 0x0000C0u);
  // The band below holds white text on black.
  int white = 0;
  for (int y = 200 * 2 / 3; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if ((picture.Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) ++white;
  EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace dw::test
