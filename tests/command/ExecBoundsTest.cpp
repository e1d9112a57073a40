// What keeps the dispatcher standing: bounds on restarts and on one drain,
// failing stages, broken texts, and typed keys kept out of the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "CommandFixture.h"

namespace dw {
namespace {

using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ExecBoundsTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RecordEndOfChain();
    menu->TimerUpdate->SetEnabled(true);
  }
  // The dispatcher is idle again, nothing waits and the heartbeat runs.
  void ExpectSettled() {
    EXPECT_FALSE(cs().Busy);
    EXPECT_TRUE(cs().CommandQueue.Empty());
    EXPECT_TRUE(Heartbeat(menu));
  }
};

TEST_F(ExecBoundsTest, AStageThatKeepsAskingForAnotherRunEndsAfterAHundredRestarts) {
  struct Case {
    const char* name;
    StageResult answer;
    const char* rewrite;
  };
  for (const Case& c : {Case{"rerun", StageResult::Rerun, "loop"}, Case{"restart", StageResult::Restart, "\"loop\""},
                        Case{"exit path", StageResult::ExitPath, "loop"}}) {
    SCOPED_TRACE(c.name);
    cs().Handlers = CommandHandlers();
    seen.clear();
    ClearLog();
    Words({"after"});
    int runs = 0;
    cs().Handlers.SimpleWords.Add("loop", [&](std::string& Cmd, ScreenHandle, bool&) {
      ++runs;
      Cmd = c.rewrite;
      return c.answer;
    });
    cs().Handlers.ExitPath = [](std::string&, ScreenHandle, bool&) { return ExitPathNext::ExitTest; };
    Run("\"loop||after\"");
    EXPECT_EQ(runs, 101);
    EXPECT_EQ(LogStarting("ERROR: ").size(), 1u);
    EXPECT_THAT(seen, ElementsAre("after"));
    ExpectSettled();
  }
}

TEST_F(ExecBoundsTest, ARowThatRequeuesItsOwnCommandIsStoppedAndTheRestWaitsForTheNextDrain) {
  int runs = 0;
  cs().Handlers.OwnWords.Add("bb", [&](std::string&, ScreenHandle, bool&) {
    ++runs;
    return StageResult::Done;
  });
  cs().ExecTable = {{"aa", "bb||aa", ""}};
  Run("\"aa\"");
  EXPECT_EQ(runs, 10001);  // the given text and 10,000 from the queue
  EXPECT_EQ(LogStarting("ERROR: ").size(), 1u);
  EXPECT_FALSE(cs().Busy);
  EXPECT_FALSE(cs().CommandQueue.Empty());
  EXPECT_TRUE(Heartbeat(menu));

  // The next drain goes on where this one stopped.
  app().shell.debugmode = false;
  Run("");
  EXPECT_EQ(runs, 20001);
  EXPECT_FALSE(cs().CommandQueue.Empty());
}

TEST_F(ExecBoundsTest, FailingStagesAreSkippedAndTheQueueStillDrains) {
  auto thrower = [](std::string&, ScreenHandle, bool&) -> StageResult { throw std::runtime_error("broken"); };
  cs().Handlers.SimpleWords.Add("simple", thrower);
  cs().Handlers.ArgsVerbs.Replace("args", thrower);
  cs().Handlers.OwnWords.Add("own", thrower);
  Words({"after"});
  // A failing one-word stage has not taken the command: it goes on.
  cs().Handlers.OwnWords.Add("simple", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    return StageResult::Done;
  });
  Run("\"simple||args;1||own||unknown||after\"");
  EXPECT_THAT(seen, ElementsAre("simple", "after"));
  EXPECT_THAT(unmatched, ElementsAre("unknown"));
  ExpectSettled();

  cs().Handlers.EndOfChain = [](std::string&, ScreenHandle, bool&) { throw std::runtime_error("broken"); };
  cs().Handlers.ExitPath = [](std::string&, ScreenHandle, bool&) -> ExitPathNext {
    throw std::runtime_error("broken");
  };
  seen.clear();
  Run("\"unknown||exit||after\"");
  EXPECT_THAT(seen, ElementsAre("after"));
  ExpectSettled();
}

TEST_F(ExecBoundsTest, BrokenTextsRunToTheirEndWithoutHarm) {
  struct Case {
    std::string command;
    std::vector<std::string> reach;
  };
  const Case cases[] = {
      {"\"", {"\""}},
      {"\"\"", {""}},
      {"\"||\"", {"", ""}},
      {"\"a||||b\"", {"a", "", "b"}},
      {"x", {"x"}},
      // Bytes that are no UTF-8 count one character each.
      {"\xff\"\xe2\x82", {"\"\xe2"}},
      {"\"" + std::string(1 << 20, 'k') + "\"", {std::string(1 << 20, 'k')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 12));
    unmatched.clear();
    Run(c.command);
    EXPECT_EQ(unmatched, c.reach);
    ExpectSettled();
  }
}

TEST_F(ExecBoundsTest, TypedKeysNeverReachTheLogAsCommandTexts) {
  for (const char* key : {"\"s\"", "\"e\"", "\"c\""}) cs().CommandQueue.Add(key);
  cs().Handlers.OwnWords.Add("type", [](std::string&, ScreenHandle Screen, bool&) {
    Exec("\"r\"", Screen);  // a key typed while the dispatcher is busy
    return StageResult::Done;
  });
  Run("\"type\"");
  Run("\"t\"");
  Run("-\xc3\xa9-");
  EXPECT_THAT(unmatched, ElementsAre("s", "e", "c", "r", "t", "\xc3\xa9"));
  const std::vector<std::string> log = Log();
  for (const char* secret : {"s", "e", "c", "r", "t", "\xc3\xa9"}) {
    const std::string key = secret;
    EXPECT_THAT(log, Each(AllOf(Not(HasSubstr("\"" + key + "\"")), Not(HasSubstr("-" + key + "-")),
                                Not(HasSubstr(": " + key + ",")), Not(HasSubstr(", " + key + ",")))))
        << key;
    for (const std::string& line : log) EXPECT_FALSE(line.ends_with(": " + key)) << line;
  }
  EXPECT_THAT(LogStarting("Queued: "), ElementsAre("Queued: \"*\""));
  EXPECT_THAT(LogStarting("Enter Exec: False, menu.skin, -"), ElementsAre("Enter Exec: False, menu.skin, -*-, False"));
  EXPECT_EQ(LogStarting("Executing: *").size(), 6u);
  EXPECT_EQ(LogStarting("Que Exec: True, menu.skin, \"*\", False").size(), 5u);
}

}  // namespace
}  // namespace dw
