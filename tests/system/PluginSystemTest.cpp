// The real program, headless, with the example plug-in in the plug-ins
// folder beside it: loaded at start-up, its label code answered to another
// program, its command taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/PluginFolder.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

TEST(PluginSystem, TheExamplePluginLoadsAnswersItsLabelAndTakesItsCommand) {
  ProgramLauncher p;
  p.Prepare({});
  PluginFolder plugins(p.File("Plugins"), p.DataFolder() + "/Plugins/");
  plugins.Install("libhello.so", DW_HELLO_PLUGIN);
  ASSERT_TRUE(p.Start());
  EXPECT_THAT(p.LogStarting("Plugin Manager: "),
              ::testing::ElementsAre("Plugin Manager: loading Global Plugins...", "Plugin Manager: Plugin Found: hello",
                                     "Plugin Manager: Plugin loaded (Global): hello",
                                     "Plugin Manager: loading Global Plugins Completed."));
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;hello"}, &out), 0);
  EXPECT_EQ(out, "hello||Hello from a plug-in\n");
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;INDICATOR;hello"}, &out), 0);
  EXPECT_EQ(out, "INDICATOR||hello||ON\n");  // the reply's word for "True"
  ASSERT_EQ(p.Send({"hello"}), 0);
  EXPECT_TRUE(p.WaitForLog("hello: command taken"));
  // Taken by the plug-in: the program's own stages never saw it.
  EXPECT_TRUE(p.LogStarting("Command not executed").empty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
