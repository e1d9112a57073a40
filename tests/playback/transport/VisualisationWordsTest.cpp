// The visualisation words through the dispatcher: "visu" switches the
// screen's visualisation on and off, "nextavs"/"prevavs" step its presets,
// "fullavs" gives it the display.
#include "playback/transport/VisualisationWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "playback/transport/TransportFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three runs give one start and one stop, because the run on the hidden screen starts nothing,
// though it still refreshes.
TEST_F(TransportTest, VisuSwitchesTheVisualisationOnAndOff) {
  app().shell.visuname = "Vis Window";
  Run("\"visu\"");
  EXPECT_EQ(menu->AppName, "") << "a hidden screen shows none";
  menu->Window().Show();
  Run("\"visu\"");
  EXPECT_EQ(menu->AppName, "Vis Window");
  // Raised by hand so that the last check shows that switching off also takes the screen down from
  // topmost.
  menu->Window().SetTopMost(true);
  Run("\"visu\"");
  EXPECT_EQ(menu->AppName, "");
  EXPECT_THAT(songs->calls, ElementsAre("StartVis", "StopVis"));
  EXPECT_EQ(refreshed.size(), 3u);
  EXPECT_FALSE(menu->Window().TopMost());
}

// Two ways of switching off, told apart by AppName: MilkDrop's own window is closed, while a
// full-screen one is handed to DetachWindow.
TEST_F(TransportTest, VisuClosesTheMilkDropWindowAndEndsAFullScreenVisualisation) {
  x->Add(5, "MilkDrop", {"milk"});
  menu->AppName = "MilkDrop";
  Run("\"visu\"");
  EXPECT_THAT(x->calls, Contains("Close 5"));
  EXPECT_EQ(menu->AppName, "");

  std::vector<platform::WindowHandle> detached;
  app().player.Transport.DetachWindow = [&](platform::WindowHandle w) { detached.push_back(w); };
  x->Add(6, "FullVis", {"vis"});
  // "FULL" is a prefix and the rest is the window's title, so this name leads to window 6.
  menu->AppName = "FULLFullVis";
  refreshed.clear();
  Run("\"visu\"");
  EXPECT_EQ(menu->AppName, "");
  EXPECT_THAT(detached, ElementsAre(X(6)));
  // The calls were not cleared between the halves, so there is one "StopVis" from each.
  EXPECT_THAT(songs->calls, ElementsAre("StopVis", "StopVis"));
  EXPECT_THAT(refreshed, IsEmpty()) << "the full-screen case ends at once";
}

// VisuWnd holds the outer window 7, but the keys must reach its child 8. While no window is known
// the word does nothing.
TEST_F(TransportTest, ThePresetKeysGoToTheVisualisationsChild) {
  x->Add(7, "Visualisation", {"vis"});
  x->AddChild(7, 8, "AVS", {"Winamp Gen"});
  Run("\"nextavs\"");
  EXPECT_THAT(x->calls, IsEmpty()) << "no visualisation window known";
  app().screen.Services.shell.VisuWnd = X(7);
  Run("\"nextavs\"");
  Run("\"prevavs\"");
  EXPECT_THAT(x->calls, ElementsAre("PostKey 8 89", "PostKey 8 85"));
}

TEST_F(TransportTest, FullAvsTypesAltEnterIntoTheVisualisation) {
  Run("\"fullavs\"");
  EXPECT_THAT(x->calls, IsEmpty());
  x->Add(9, "AVS", {"Winamp Gen"});
  // Parent and child share title and class, so the numbers alone show which window got what.
  x->AddChild(9, 10, "AVS", {"Winamp Gen"});
  Run("\"fullavs\"");
  // The Alt calls name no window, so 9 is brought to the front first. Enter is posted straight to
  // child 10 while Alt is down.
  EXPECT_THAT(x->calls, ElementsAre("Foreground 9", "KeyDown 18", "PostKey 10 13", "KeyUp 18"));
}

}  // namespace
}  // namespace dw::test
