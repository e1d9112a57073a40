// The real program, headless, acting on a window another program announced
// over the bus (dwsend --as): the window verbs arrive there as the actions
// dwsend prints, and "sendmsg" texts as they stand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class WindowWordsSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.Start());
    // The announced window prints what reaches it for 20 s at most.
    window = Spawn({std::string(DW_BINARY_DIR) + "/dwsend", "--as", "Tool Window", "--wait", "20"}, p.Environment(),
                   p.File("window.txt"));
    ASSERT_GT(window, 0);
    // Announced once a text for it comes through.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end && !Printed("ping")) {
      p.Send({"sendmsg;Tool Window;ping"});
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(Printed("ping"));
  }
  void TearDown() override {
    if (window > 0) {
      ::kill(window, SIGKILL);
      WaitExit(window, 5s);
    }
  }
  std::vector<std::string> Lines() const {
    std::ifstream in(p.File("window.txt"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
      if (l != "ping") lines.push_back(l);
    return lines;
  }
  bool Printed(const std::string& line) const {
    std::ifstream in(p.File("window.txt"));
    for (std::string l; std::getline(in, l);)
      if (l == line) return true;
    return false;
  }
  // Sends the commands, then a marker text, and waits for the marker.
  void Do(std::initializer_list<std::string> commands) {
    for (const std::string& c : commands) ASSERT_EQ(p.Send({c}), 0) << c;
    ASSERT_EQ(p.Send({"sendmsg;Tool Window;done"}), 0);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end && !Printed("done")) std::this_thread::sleep_for(20ms);
  }

  ProgramLauncher p;
  pid_t window = -1;
};

TEST_F(WindowWordsSystem, TheVerbsArriveAsActions) {
  Do({"showwindow;Tool Window;false", "showwindow;tool window;true", "settopmost;Tool;True",
      "closewindow;Tool Window"});
  EXPECT_THAT(Lines(), ElementsAre("@hide", "@show", "@topmost 1", "@close", "done"));
  EXPECT_TRUE(p.LogStarting("Command not executed").empty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(WindowWordsSystem, SendMsgSendsTheWholeRest) {
  Do({"sendmsg;Tool Window;a;b", "sendmsg;Tool Window;", "sendmsg;No Such Window;x"});
  EXPECT_THAT(Lines(), ElementsAre("a;b", "done"));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(WindowWordsSystem, ActivatedItTakesTheKeys) {
  Do({"activate;tool window", "sendkey;a{SC}b{qt}", "activate;none", "sendkey;x"});
  EXPECT_THAT(Lines(), ElementsAre("@foreground", "@foreground", "@keys a;b\"", "done"));
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
