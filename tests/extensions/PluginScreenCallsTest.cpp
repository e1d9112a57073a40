// A real plug-in told of the screen's touches: an indicator touched, a
// slider set from the pointer. It hears the code as the screen computes it
// and may rewrite it; the screen then acts on the code as left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "screen/SliderFixture.h"
#include "support/PluginFolder.h"

namespace dw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class PluginScreenCallsTest : public test::SliderTest {
 protected:
  void Load(const std::string& answers) {
    folder = std::make_unique<test::PluginFolder>(dir / "Plugins", dir.Path() + "Dashwright/Plugins/");
    app().shell.Variables.Set("pluginspath", folder->Root());
    folder->Install("a.so");
    folder->Answers("a", answers);
    LoadGlobalPlugins();
    ASSERT_EQ(ThePluginHost().Count(), 1);
    folder->ClearCalls("a");
  }
  std::unique_ptr<test::PluginFolder> folder;
};

TEST_F(PluginScreenCallsTest, ATouchedIndicatorsCodeReachesThePluginAndItsRewriteIsWhatTheScreenRuns) {
  Load("rewrite other=shuffle");
  screen().AddInd("I,0,0,50,50,\"X:B\"");
  screen().AddInd("I,100,0,50,50,\"Other\"");
  for (float x : {10.0f, 110.0f}) {
    Down(x, 10);
    Up(x, 10);
  }
  EXPECT_THAT(folder->Calls("a"), Contains("IndicatorClick|x"));
  EXPECT_THAT(folder->Calls("a"), Contains("IndicatorClick|other"));
  EXPECT_THAT(ExecTexts(), ElementsAre("\"shuffle\", False"));
}

TEST_F(PluginScreenCallsTest, ASliderHeldPastItsRightEndIsReportedAboveTheScale) {
  Load("");
  Slider({.x = 100, .y = 100, .w = 200, .h = 20, .tx = 80, .ty = 100, .tw = 240, .th = 20, .code = "MyPlugin.Level"});
  // A finger on the display, beyond the track's right end (it ends at 300).
  platform.Input().PointerDown(310, 110);
  platform.Input().PointerUp(310, 110);
  EXPECT_THAT(folder->Calls("a"), Contains("SetSlider|myplugin.level|68813|0"));
}

}  // namespace
}  // namespace dw
