// "exit", "cancel" and "esc": the way back and the exit modes.
#include "command/words/ExitPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/CommandFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Nothing is really loaded or shut down. "menu" and "load" are replaced by recorders that fill
// seen, and the shutdown hook stores its exit code. The tests therefore play the effect of a load
// themselves, through Load() or by setting CurScreen.
class ExitPathTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Hooks().Shutdown = [this](int code) { shutdowns.push_back(code); };
    for (const char* verb : {"menu", "load"})
      cs().Handlers.ArgsWords.Replace(verb, [this](std::string& Cmd, ScreenHandle, bool&) {
        seen.push_back(Cmd);
        return StageResult::Done;
      });
    a = AddScreen("a.skin");
    b = AddScreen("b.skin");
    exitMenu = AddScreen("exit_menu.skin");
  }
  // What the loads will do: the screen becomes current and is pushed.
  void Load(const ScreenHandle& s) {
    // The stored command is what the way back runs again later, so it has to be the full load
    // command and not just the screen name.
    cs().History.Push(s->Tag, "load;" + s->Tag);
    app().screen.CurScreen = s->Tag;
  }
  std::vector<int> shutdowns;
  ScreenHandle a, b, exitMenu;
};

// The history holds the menu, a and b. Leaving b runs the command stored for a, and leaving a runs
// "main".
TEST_F(ExitPathTest, ExitGoesBackOneScreenAtATime) {
  Load(a);
  Load(b);
  Run("\"exit\"", b);
  EXPECT_THAT(seen, ElementsAre("load;a.skin"));
  // The recorder does not change the current screen, so the test does it before the next step.
  app().screen.CurScreen = "a.skin";
  Run("\"EXIT\"", a);
  // "main" is the main menu's load.
  EXPECT_THAT(seen, ElementsAre("load;a.skin", "load;menu.skin"));
  // Off the menu with the bottom entry alone: "main" again, the entry stays.
  Run("\"esc\"", a);
  EXPECT_THAT(seen, ElementsAre("load;a.skin", "load;menu.skin", "load;menu.skin"));
  EXPECT_EQ(cs().History.Size(), 1u);
  EXPECT_EQ(cs().History.Top().Screen, "menu.skin");
  EXPECT_THAT(shutdowns, IsEmpty());
}

// Both words come from the exit menu: "cancel" goes back to a.skin, while "exit" ends the program
// with code 0.
TEST_F(ExitPathTest, OnlyExitFromTheExitMenuShutsDown) {
  Load(a);
  Load(exitMenu);
  app().screen.CurScreen = "a.skin";
  Run("\"cancel\"", exitMenu);
  EXPECT_THAT(seen, ElementsAre("load;a.skin"));
  EXPECT_THAT(shutdowns, IsEmpty());
  Run("\"exit\"", exitMenu);
  EXPECT_THAT(shutdowns, ElementsAre(0));
}

// Mode 0 shuts down, 1 to 3 run their own words and 4 opens the exit menu. Issued from that menu,
// mode 4 shuts down instead of opening it again, which adds the second 0.
TEST_F(ExitPathTest, ExitModesOnTheMainMenu) {
  Words({"hibernate", "reboot", "poweroff"});
  for (const char* mode : {"0", "1", "2", "3", "4"}) {
    app().shell.exitmode = mode;
    Run("\"exit\"");
  }
  EXPECT_THAT(shutdowns, ElementsAre(0));
  EXPECT_THAT(seen, ElementsAre("hibernate", "reboot", "poweroff", "menu;exit_menu.skin"));
  app().shell.exitmode = "4";
  Run("\"exit\"", exitMenu);
  EXPECT_THAT(shutdowns, ElementsAre(0, 0));
}

TEST_F(ExitPathTest, AnUnknownModeEndsAtTheChain) {
  ClearLog();
  app().shell.exitmode = "9";
  Run("\"exit\"");
  EXPECT_THAT(LogStarting("Command not executed"), ElementsAre("Command not executed: exit"));
}

// Find() counts from the top: with audio above radio above the menu, radio is 1 and the menu is 2.
// Five pops on three entries still leave the bottom one.
TEST(ScreenHistoryTest, KeepsTheBottomEntryAndFindsWholeNames) {
  ScreenHistory h;
  EXPECT_EQ(h.Second(), std::nullopt);
  h.Push("radio.skin", "load;radio.skin");
  h.Push("audio.skin", "load;audio.skin");
  EXPECT_EQ(h.Top().Command, "load;audio.skin");
  EXPECT_EQ(h.Second()->Screen, "radio.skin");
  EXPECT_EQ(h.Find("RADIO.skin"), 1u);
  EXPECT_EQ(h.Find("radio"), std::nullopt);
  EXPECT_EQ(h.Find("menu.skin"), 2u);
  for (int i = 0; i < 5; ++i) h.Pop();
  EXPECT_EQ(h.Size(), 1u);
  EXPECT_EQ(h.Top().Command, "main");
  h.Push("x.skin", "x");
  h.Reset();
  EXPECT_EQ(h.Size(), 1u);
}

}  // namespace
}  // namespace dw::test
