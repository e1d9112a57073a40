// The real program, headless: "add" on the radio presets' function menu,
// opened over the main menu at start, closes the menu first and then runs
// the preset word from the queue; the main menu is shown again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;


TEST(ContextWordsSystem, AddOnThePresetMenuClosesItAndThenRunsTheAddPresetWord) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.ini = "startcommand=menu;radio_menu_function.skin||add\r\n";
  p.Prepare(options);
  p.dir.Write("skin/radio_menu_function.skin",
              "DASHWRIGHT SKIN\r\nSKINNAME=Preset functions\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n"
              "B,0,0,40,20,\"add\"\r\n");
  ASSERT_TRUE(p.Start(options));
  ASSERT_TRUE(p.WaitForLog("Executing: addpreset")) << p.LogText();

  std::vector<std::string> executed = p.LogStarting("Executing: ");
  const auto cancel = std::find(executed.begin(), executed.end(), "Executing: cancel");
  const auto addPreset = std::find(executed.begin(), executed.end(), "Executing: addpreset");
  ASSERT_NE(cancel, executed.end()) << p.LogText();
  EXPECT_LT(cancel, addPreset);
  // The menu's own word is taken, not left to the invalid path.
  EXPECT_THAT(p.LogStarting("Command not executed: cancel"), ::testing::IsEmpty());

  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
