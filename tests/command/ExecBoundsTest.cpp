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

TEST_F(ExecBoundsTest, AWordThatRequeuesItselfIsStoppedAndTheRestWaitsForTheNextDrain) {
  int runs = 0;
  cs().Handlers.OwnWords.Add("bb", [&](std::string&, ScreenHandle Screen, bool&) {
    ++runs;
    Exec("\"bb\"", Screen);
    return StageResult::Done;
  });
  Run("\"bb\"");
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

// Rows that feed themselves or each other end within the one drain, with
// one error line; a long chain that rows rewrite part by part still runs.
TEST_F(ExecBoundsTest, ExecTableRowsThatFeedThemselvesEndWithinOneDrain) {
  struct Case {
    const char* name;
    ExecTableRows rows;
    const char* command;
    int bRuns;        // runs of the word "bb"
    size_t unmatched; // texts that reached the end of the chain
  };
  const ExecTableRow feeds{"loop", "loop||loop", ""};
  const Case cases[] = {
      {"a row queues a word and itself", {{"aa", "bb||aa", ""}}, "\"aa\"", kMaxExecTableRewrites, 0},
      {"a row doubles its text", {feeds}, "\"loop\"", 0, kMaxExecTableRewrites},
      {"two rows double it twice", {feeds, feeds}, "\"loop\"", 0, 0},
      {"two rows feed each other", {{"x", "y||x", ""}, {"y", "x||y", ""}}, "\"x\"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    unmatched.clear();
    cs().Handlers = CommandHandlers();
    RecordEndOfChain();
    int runs = 0;
    cs().Handlers.OwnWords.Add("bb", [&](std::string&, ScreenHandle, bool&) {
      ++runs;
      return StageResult::Done;
    });
    cs().ExecTable = c.rows;
    Run(c.command);
    EXPECT_EQ(runs, c.bRuns);
    if (c.unmatched) {
      EXPECT_EQ(unmatched.size(), c.unmatched);
    }
    EXPECT_LE(unmatched.size(), static_cast<size_t>(2 * kMaxFamilyRewrites));
    const auto errors = LogStarting("ERROR: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("keeps rewriting"));
    ExpectSettled();
  }

  // A start-up chain of 300 parts, each turned into a word by its own row.
  ClearLog();
  cs().Handlers = CommandHandlers();
  int runs = 0;
  cs().Handlers.OwnWords.Add("bb", [&](std::string&, ScreenHandle, bool&) {
    ++runs;
    return StageResult::Done;
  });
  std::string chain;
  cs().ExecTable = {{"onskinstart", "", ""}};
  for (int i = 0; i < 300; ++i) {
    chain += (i ? "||p" : "p") + std::to_string(i);
    cs().ExecTable.push_back({"p" + std::to_string(i), "bb", ""});
  }
  cs().ExecTable[0].Replacement = chain;
  Run("\"ONSKINSTART\"");
  EXPECT_EQ(runs, 300);
  EXPECT_THAT(LogStarting("ERROR: "), IsEmpty());
}

// A key released on a screen runs behind its press event; a 1 MiB text of
// references expands in one pass.
TEST_F(ExecBoundsTest, AKeyBehindItsPressEventStaysOutOfTheLog) {
  Run("\"ONBTNPRESS||s\"");
  cs().ExecTable = {{"key", "ONBTNPRESS||s", ""}};
  Run("\"key\"");
  EXPECT_THAT(unmatched, ElementsAre("s", "ONBTNPRESS", "s"));
  for (const std::string& line : Log()) {
    EXPECT_THAT(line, Not(HasSubstr("||s\""))) << line;
    EXPECT_FALSE(line.ends_with("||s")) << line;
  }
  EXPECT_THAT(LogStarting("Enter Exec: "), ElementsAre("Enter Exec: False, menu.skin, \"ONBTNPRESS||*\", False",
                                                      "Enter Exec: False, menu.skin, \"key\", False"));
}

TEST_F(ExecBoundsTest, AMegabyteOfReferencesExpandsInOnePass) {
  std::string command = "\"";
  std::string want;
  for (int i = 0; command.size() < (1u << 20); ++i) {
    const std::string name = "v" + std::to_string(i);
    app().shell.Variables.Set(name, std::to_string(i % 10));
    command += "$" + name + "$";
    want += std::to_string(i % 10);
  }
  command += '"';
  app().shell.debugmode = false;
  Run(command);
  ASSERT_EQ(unmatched.size(), 1u);
  EXPECT_EQ(unmatched[0], want);
}

TEST_F(ExecBoundsTest, FailingStagesAreSkippedAndTheQueueStillDrains) {
  auto thrower = [](std::string&, ScreenHandle, bool&) -> StageResult { throw std::runtime_error("broken"); };
  cs().Handlers.SimpleWords.Add("simple", thrower);
  cs().Handlers.ArgsWords.Replace("args", thrower);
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
