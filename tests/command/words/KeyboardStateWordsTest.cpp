// "shift", "shiftlock", "caps" and "move": the states they switch, and
// "move" through the dispatcher, which ends the move mode before any word
// but "up" and "down".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/HandlerStages.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

class KeyboardStateWordsTest : public CommandTest {
 protected:
  // Runs the one-word stage alone, without the dispatcher's steps around it, so the result and the
  // bare switching can be checked. The command is taken by value because the stage needs a string
  // it may change.
  StageResult Stage(std::string cmd, ScreenHandle screen = {}) {
    bool repeat = false;
    return ExecSimpleCommand(cmd, screen ? screen : menu, repeat);
  }
};

TEST_F(KeyboardStateWordsTest, ShiftAndCapsSwitchTheShiftState) {
  struct Case {
    int before;
    const char* word;
    int after;
  };
  // "shift" goes from 0 to 1 and from either other state back to 0. "caps" and "shiftlock" behave
  // alike: 2 goes to 0, and both 0 and 1 go to 2, so a single shift is raised to the lock and not
  // cleared.
  for (const Case& c : {Case{0, "shift", 1}, Case{1, "Shift", 0}, Case{2, "shift", 0}, Case{0, "caps", 2},
                        Case{1, "CAPS", 2}, Case{2, "caps", 0}, Case{0, "shiftlock", 2}, Case{2, "ShiftLock", 0},
                        Case{1, "shiftlock", 2}}) {
    SCOPED_TRACE(std::to_string(c.before) + " " + c.word);
    cs().ShiftState = c.before;
    EXPECT_EQ(Stage(c.word), StageResult::Done);
    EXPECT_EQ(cs().ShiftState, c.after);
  }
}

// Called directly, "move" is a plain toggle: on, off, on. Issued from the function menu it
// switches the mode just the same, but returns ExitPath so that this menu closes.
TEST_F(KeyboardStateWordsTest, MoveSwitchesTheMoveModeAndClosesTheFunctionMenu) {
  ScreenHandle functionMenu = AddScreen("radio_menu_function.skin");
  EXPECT_EQ(Stage("move"), StageResult::Done);
  EXPECT_TRUE(cs().ListMoveMode);
  EXPECT_EQ(Stage("MOVE"), StageResult::Done);
  EXPECT_FALSE(cs().ListMoveMode);
  EXPECT_EQ(Stage("move", functionMenu), StageResult::ExitPath);
  EXPECT_TRUE(cs().ListMoveMode);
}

TEST_F(KeyboardStateWordsTest, ThroughTheDispatcherMoveAlwaysSwitchesOnAndUpKeepsIt) {
  std::vector<bool> modeSeen;
  for (const char* word : {"up", "down", "play"})
    cs().Handlers.OwnWords.Replace(word, [&](std::string&, ScreenHandle, bool&) {
      modeSeen.push_back(cs().ListMoveMode);
      return StageResult::Done;
    });
  Run("\"move\"");
  EXPECT_TRUE(cs().ListMoveMode);
  // The dispatcher clears the mode before it runs this second "move", so the toggle starts from
  // off again and ends at on. In the stage alone the same two calls would end at off.
  Run("\"move\"");
  EXPECT_TRUE(cs().ListMoveMode);
  Run("\"up\"");
  Run("\"down\"");
  Run("\"play\"");
  // "up" and "down" still see the mode on, while "play" finds it already ended.
  EXPECT_THAT(modeSeen, ElementsAre(true, true, false));
}

TEST_F(KeyboardStateWordsTest, MoveOnTheFunctionMenuTakesTheExitPath) {
  ScreenHandle functionMenu = AddScreen("radio_menu_function.skin");
  std::vector<std::string> exits;
  cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
    exits.push_back(Cmd);
    return ExitPathNext::Drain;
  };
  Run("\"move\"", functionMenu);
  // The same word from the default screen must add no second entry, so the exit belongs to the
  // function menu and not to "move" itself.
  Run("\"move\"");
  EXPECT_THAT(exits, ElementsAre("move"));
}

}  // namespace
}  // namespace dw::test
