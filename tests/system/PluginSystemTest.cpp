// The real program, headless, with the example plug-in in the plug-ins
// folder beside it: loaded at start-up, its label code answered to another
// program, its command taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
                                     "Plugin Manager: loading Global Plugins Completed.",
                                     "Plugin Manager: loading SkinDir Plugins...",
                                     "Plugin Manager: loading SkinDir Plugins Completed."));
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

// Switched off, the plug-in answers nothing; switched on, it answers again.
// At the end every plug-in is let go once, before the log's last line.
TEST(PluginSystem, APluginSwitchedOffIsNotAskedAndEveryPluginIsLetGoAtShutdown) {
  ProgramLauncher p;
  p.Prepare({});
  // Plug-ins' own folders lie in the profile, below the documents folder.
  PluginFolder plugins(p.File("Plugins"), p.Home() + "/Documents/Dashwright/Plugins/");
  plugins.Install("libhello.so", DW_HELLO_PLUGIN);
  plugins.Install("skins/skin/s.so");
  plugins.Answers("s", "");
  ASSERT_TRUE(p.Start());
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin loaded (SkinDir): s"));
  ASSERT_EQ(p.Send({"pluginmgr;disable|hello"}), 0);
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin Disabled: hello"));
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;hello"}, &out), 0);
  EXPECT_EQ(out, "");  // nobody answers
  ASSERT_EQ(p.Send({"pluginmgr;enable|hello"}), 0);
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin Enabled: hello"));
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;hello"}, &out), 0);
  EXPECT_EQ(out, "hello||Hello from a plug-in\n");
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_THAT(plugins.Calls("s"), ::testing::Contains("destroy|"));
  const std::vector<std::string> log = p.Log();
  const auto unloaded = std::find(log.begin(), log.end(), "Plugin Manager: ALL Plugins unloaded.");
  ASSERT_NE(unloaded, log.end());
  EXPECT_NE(std::find(unloaded, log.end(), "Shutdown: (7)"), log.end());
}

// A FIFO put in place of the crash file, in the cache folder: the program
// starts, refuses it with a line saying so, answers the bus and ends on
// SIGTERM. (Opened as it was, it would wait for a writer for good.)
TEST(PluginSystem, AFifoInPlaceOfTheCrashFileHoldsNeitherTheStartNorTheEnd) {
  ProgramLauncher p;
  p.Prepare({});
  PluginFolder plugins(p.File("Plugins"), p.DataFolder() + "/Plugins/");
  plugins.Install("libhello.so", DW_HELLO_PLUGIN);
  const std::string crashFile = (std::filesystem::path(p.CacheFolder()) / "plugins-crashed").lexically_normal();
  ASSERT_EQ(::mkfifo(crashFile.c_str(), 0600), 0);
  ASSERT_TRUE(p.Start(ProgramLauncher::Options{}, std::chrono::seconds(30))) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("Plugin Manager: Plugin loaded (Global): hello")) << p.LogText();
  EXPECT_THAT(p.LogStarting("WARNING! Plugin Manager: "),
              ::testing::Contains(::testing::HasSubstr("plugins-crashed is not an ordinary file")));
  std::string out;
  ASSERT_EQ(p.Send({"--as", "Probe", "--wait", "2", "request;Probe;hello"}, &out), 0);
  EXPECT_EQ(out, "hello||Hello from a plug-in\n");
  ASSERT_TRUE(p.Signal(SIGTERM));
  EXPECT_TRUE(p.Ended(std::chrono::seconds(10))) << p.LogText();
}

}  // namespace
}  // namespace dw::test
