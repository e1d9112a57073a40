// Events and the plug-ins: the event list, unbound events, the hand-off of
// events to the plug-ins and the plug-in stage's answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

#include "CommandFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plug-ins whose answers a test scripts; each records the texts it is offered.
class ScriptedPlugins : public PluginTable {
 public:
  using Script = std::function<int(std::string& command, ScreenHandle& screen)>;
  // One scripted plug-in: a null script answers 0, and `offered` keeps the texts in the order they
  // came.
  struct Plugin {
    bool active = true;
    Script script;
    std::vector<std::string> offered;
  };

  // Plug-ins are asked in the order they are added. The reference returned stays valid when more
  // are added, because a deque does not move its elements on push_back.
  Plugin& Add(Script script, bool active = true) {
    plugins_.push_back({active, std::move(script), {}});
    return plugins_.back();
  }
  // Plug-in numbers start at 1, as in the table's interface, so number 1 is element 0. There is no
  // range check: 0 or a number above Count() must not be passed.
  Plugin& At(int index) { return plugins_[static_cast<size_t>(index - 1)]; }

  int Count() const override { return static_cast<int>(plugins_.size()); }
  bool IsActive(int index) const override { return plugins_[static_cast<size_t>(index - 1)].active; }
  int processcommand(int index, std::string& command, ScreenHandle& screen) override {
    Plugin& p = At(index);
    // Recorded before the script runs, so the list shows the text as it was handed over, even when
    // the script then rewrites it or throws.
    p.offered.push_back(command);
    return p.script ? p.script(command, screen) : 0;
  }

 private:
  std::deque<Plugin> plugins_;
};

class ExecEventsTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    auto table = std::make_unique<ScriptedPlugins>();
    // The raw pointer is taken before the table moves into the command state, which owns it from
    // then on; it is good only as long as that table stays installed.
    plugins = table.get();
    cs().Plugins = std::move(table);
    RecordEndOfChain();
  }
  ScriptedPlugins* plugins = nullptr;
};

// Runs without the fixture, so it resets the application itself, before building the list and
// again afterwards, to leave nothing behind for other tests. The name at positions 9 and 15 is the
// same on purpose: the list is checked by position and must not be stripped of duplicates.
TEST(EventNames, TwentyEightNamesInTheirOrderWithOneTwice) {
  ResetApp();
  BuildEventNames();
  const auto& names = app().command.EventNames;
  ASSERT_EQ(names.size(), 28u);
  EXPECT_EQ(names.front(), "ONSKINSTART");
  EXPECT_EQ(names[9], "ONPLSELCLICK");
  EXPECT_EQ(names[15], "ONPLSELCLICK");
  EXPECT_EQ(names[21], "ONSCREENCHANGE");
  EXPECT_EQ(names.back(), "ONEXIT");
  ResetApp();
}

// The whole text must equal an event name, apart from its marks and letter case; a longer or
// shorter text such as ONSCREENCHANGEX or ONSCREEN is an ordinary command.
TEST_F(ExecEventsTest, AnEventIsTheWholeTextInAnyCaseAndEndsUnboundWithoutExecuting) {
  Words({"next"});
  struct Case {
    const char* command;
    bool event;
  };
  for (const Case& c : {Case{"\"ONSCREENCHANGE\"", true}, Case{"\"onscreenchange\"", true},
                        Case{"-OnScreenChange-", true}, Case{"\"ONSCREENCHANGEX\"", false},
                        Case{"\"ONSCREEN\"", false}, Case{"\"IDLE\"", false}, Case{"\"ONPLFLICKL\"", false}}) {
    SCOPED_TRACE(c.command);
    ClearLog();
    seen.clear();
    unmatched.clear();
    // Waits in the queue to show that an event which ends early does not end the drain with it.
    cs().CommandQueue.Add("\"next\"");
    Run(c.command);
    EXPECT_EQ(LogStarting("Que Exec: ").size(), 2u);
    // The waiting "next" gives one line in each case. An unbound event adds none, so the count is
    // 1; an ordinary text adds its own, which makes 2.
    EXPECT_EQ(LogStarting("Executing: ").size(), c.event ? 1u : 2u);
    // Texts that only look like events reach the handler stages.
    EXPECT_EQ(unmatched.size(), c.event ? 0u : 1u);
    EXPECT_THAT(seen, ElementsAre("next"));  // the drain went on
  }
}

// The row is written in lower case and the event in mixed case, so the match ignores case. Once
// replaced by "play", the text is no longer an event and reaches the word stages.
TEST_F(ExecEventsTest, AnExecTableRowBindsAnEventToACommand) {
  Words({"play"});
  cs().ExecTable = {{"onscreenchange", "play", ""}};
  Run("\"OnScreenChange\"");
  EXPECT_THAT(seen, ElementsAre("play"));
}

TEST_F(ExecEventsTest, AButtonPressRunsItsEventFirstAndThenItsCommand) {
  Words({"play"});
  plugins->Add(nullptr);
  Run("\"ONBTNPRESS||play\"");
  // The chain is cut at "||" before the plug-ins are asked, so they get two separate offers. The
  // unbound event ends there, and "play" follows as a text of its own.
  EXPECT_THAT(plugins->At(1).offered, ElementsAre("ONBTNPRESS", "play"));
  EXPECT_THAT(seen, ElementsAre("play"));
}

// For an ordinary command an answer of 2 would finish it and keep it from the second plug-in. For
// an event the answers are ignored and each active plug-in is told.
TEST_F(ExecEventsTest, ThePluginsAnswersToAnEventDoNotCount) {
  plugins->Add([](std::string&, ScreenHandle&) { return 2; });
  plugins->Add(nullptr);
  Run("\"ONEXIT\"");
  EXPECT_THAT(plugins->At(2).offered, ElementsAre("ONEXIT"));  // asked although the first answered 2
  EXPECT_THAT(LogStarting("Executing: "), IsEmpty());
}

TEST_F(ExecEventsTest, AnEventAPluginRewritesRunsAsThatCommand) {
  Words({"play"});
  // The changed text goes through the plug-ins again as a command, which is why "play" is offered
  // too. The condition leaves it alone the second time.
  plugins->Add([](std::string& command, ScreenHandle&) {
    if (command == "ONEXIT") command = "play";
    return 0;
  });
  Run("\"ONEXIT\"");
  EXPECT_THAT(plugins->At(1).offered, ElementsAre("ONEXIT", "play"));
  EXPECT_THAT(seen, ElementsAre("play"));
}

// The text is compared with the event without regard to case, so "onexit" does not count as a
// rewrite. It ends like an unbound event, neither executed nor passed to the end of the chain.
TEST_F(ExecEventsTest, AnEventWhoseLetterCaseAlonePluginChangesStillEnds) {
  plugins->Add([](std::string& command, ScreenHandle&) {
    command = text::ToLower(command);
    return 0;
  });
  Run("\"ONEXIT\"");
  EXPECT_THAT(LogStarting("Executing: "), IsEmpty());
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(ExecEventsTest, InactivePluginsAreNeverAsked) {
  // Were this plug-in asked, its 2 would finish "play" before the word could run, so the word
  // being seen proves the skip as well as the empty list does.
  plugins->Add([](std::string&, ScreenHandle&) { return 2; }, false);
  Words({"play"});
  Run("\"ONEXIT||play\"");
  EXPECT_THAT(plugins->At(1).offered, IsEmpty());
  EXPECT_THAT(seen, ElementsAre("play"));
}

TEST_F(ExecEventsTest, APluginAnsweringOneSendsTheCommandToTheExitPath) {
  Words({"play"});
  std::vector<std::string> exits;
  cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
    exits.push_back(Cmd);
    // Drain sends the dispatcher on to the queue, so the command ends here and its word is not
    // run.
    return ExitPathNext::Drain;
  };
  plugins->Add([](std::string&, ScreenHandle&) { return 1; });
  Run("\"play\"");
  EXPECT_THAT(exits, ElementsAre("play"));
  EXPECT_THAT(seen, IsEmpty());
}

TEST_F(ExecEventsTest, APluginAnsweringTwoFinishesTheCommand) {
  Words({"play", "after"});
  plugins->Add([](std::string& command, ScreenHandle&) { return command == "play" ? 2 : 0; });
  plugins->Add(nullptr);
  Run("\"play||after\"");
  EXPECT_THAT(seen, ElementsAre("after"));
  EXPECT_THAT(plugins->At(2).offered, ElementsAre("after"));
  // The plug-ins are asked before the "Executing" line is written, so a command finished by an
  // answer of 2 leaves no such line; the second plug-in does not hear of it either.
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: after"));
}

// The second "Que Exec" line shows that the new text starts again at the top, put back in quotes.
// The plug-in is then offered "bb" and answers 0, which lets it through to the word.
TEST_F(ExecEventsTest, APluginAnsweringThreeRunsItsRewrittenTextFromTheStart) {
  Words({"bb"});
  plugins->Add([](std::string& command, ScreenHandle&) {
    if (command != "aa") return 0;
    command = "bb";
    return 3;
  });
  Run("\"aa\"");
  EXPECT_THAT(seen, ElementsAre("bb"));
  EXPECT_THAT(LogStarting("Que Exec: "),
              ElementsAre("Que Exec: True, menu.skin, \"aa\", False", "Que Exec: True, menu.skin, \"bb\", False"));
}

// The limit ends only the looping text: one error line is written, "after" still runs and the
// dispatcher is idle at the end.
TEST_F(ExecEventsTest, APluginAnsweringThreeForEverIsStoppedAfterAHundredRestarts) {
  Words({"after"});
  plugins->Add([](std::string& command, ScreenHandle&) { return command == "loop" ? 3 : 0; });
  Run("\"loop||after\"");
  EXPECT_EQ(LogStarting("Que Exec: True, menu.skin, \"loop").size(), 101u);  // the first and 100 restarts
  EXPECT_EQ(LogStarting("ERROR: ").size(), 1u);
  EXPECT_THAT(seen, ElementsAre("after"));
  EXPECT_FALSE(cs().Busy);
}

// A plug-in that throws is treated as if it had answered 0: the next plug-in is still asked and
// the command goes on, for an event and for an ordinary text alike.
TEST_F(ExecEventsTest, AFailingPluginCountsAsNoAnswer) {
  Words({"play"});
  plugins->Add([](std::string&, ScreenHandle&) -> int { throw std::runtime_error("broken plug-in"); });
  plugins->Add(nullptr);
  Run("\"ONEXIT||play\"");
  EXPECT_THAT(plugins->At(2).offered, ElementsAre("ONEXIT", "play"));
  EXPECT_THAT(seen, ElementsAre("play"));
}

TEST_F(ExecEventsTest, APluginThatReplacesTheScreenHandsTheNewOneToLaterStages) {
  ScreenHandle other = AddScreen("other.skin");
  std::string screenSeen;
  cs().Handlers.OwnWords.Replace("play", [&](std::string&, ScreenHandle Screen, bool&) {
    screenSeen = Screen->Tag;
    return StageResult::Done;
  });
  // The script changes the screen through its reference. The word, the "Leave Exec" line and the
  // heartbeat switched on at the end must then all belong to the new screen.
  plugins->Add([&](std::string&, ScreenHandle& screen) {
    screen = other;
    return 0;
  });
  Run("\"play\"");
  EXPECT_EQ(screenSeen, "other.skin");
  EXPECT_THAT(LogStarting("Leave Exec: "), ElementsAre("Leave Exec: False, other.skin, play, False"));
  EXPECT_TRUE(Heartbeat(other));
}

}  // namespace
}  // namespace dw
