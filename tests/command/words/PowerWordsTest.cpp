// The words that end, restart or hide the program, through the real
// dispatcher: the exit mode they set (in memory only), the shutdown they
// call, and what is not the word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Replaces the shutdown hook with a recorder, so a test can send a quoted word through the
// dispatcher and still inspect what happened. Each record is built at the moment of the call from
// the exit mode, the reason and the busy flag. That makes the order visible: a mode set after the
// shutdown call would be recorded with its old value.
class PowerWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    dir.Write("dw.ini", "exitmode=0\r\ndebugmode=true\r\n");
    Hooks().Shutdown = [this](int reason) {
      shutdowns.push_back(app().shell.exitmode + " " + std::to_string(reason) + (cs().Busy ? " busy" : ""));
    };
  }
  std::vector<std::string> shutdowns;
};

TEST_F(PowerWordsTest, EachWordSetsItsExitModeForThisRunAndShutsDown) {
  struct Case {
    const char* word;
    const char* mode;
  };
  for (const Case& c : {Case{"reboot", "2"}, Case{"REBOOT", "2"}, Case{"PowerOff", "3"}, Case{"reloaddw", "-1"},
                        Case{"quit", "0"}, Case{"Quit", "0"}}) {
    SCOPED_TRACE(c.word);
    shutdowns.clear();
    // Puts the mode back, so "REBOOT" cannot pass on the "2" that "reboot" left behind.
    app().shell.exitmode = "0";
    Run(std::string("\"") + c.word + "\"");
    EXPECT_THAT(shutdowns, ElementsAre(std::string(c.mode) + " 0 busy"));
    EXPECT_TRUE(LogStarting("Command not executed").empty());
  }
  EXPECT_EQ(dir.Read("dw.ini"), "exitmode=0\r\ndebugmode=true\r\n") << "the settings file is untouched";
}

TEST_F(PowerWordsTest, AWordWithArgumentsOrBlanksIsNotTheWord) {
  // An added field, or a single blank at either end, is enough to stop the match.
  for (const char* text : {"reboot;x", "quit;now", "reboot ", " quit"}) {
    SCOPED_TRACE(text);
    Run(std::string("\"") + text + "\"");
  }
  EXPECT_THAT(shutdowns, IsEmpty());
  EXPECT_EQ(app().shell.exitmode, "0");
}

TEST_F(PowerWordsTest, MinimizeMinimizesTheMainWindow) {
  menu->Window().Show();
  Run("\"MINIMIZE\"");
  EXPECT_EQ(app().screen.Services.shell.MainWindowState, 1);
  EXPECT_THAT(app().com.HiddenScreens, ElementsAre("menu.skin"));
  EXPECT_THAT(shutdowns, IsEmpty());
}

}  // namespace
}  // namespace dw::test
