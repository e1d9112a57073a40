// ExecTBL.INI: its lines, the loading sequence and the matching of rows.
#include "command/ExecTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"

namespace dw {

// Compares all three texts exactly, letter case included, so the line cases below can tell a
// lowered command from a replacement that kept its capitals. It stays outside the unnamed
// namespace because lookup by argument type, from inside std::optional and gtest, searches dw but
// not an unnamed namespace within it.
inline bool operator==(const ExecTableRow& a, const ExecTableRow& b) {
  return a.Command == b.Command && a.Replacement == b.Replacement && a.Context == b.Context;
}
// gtest picks this up by name to print a row when a comparison fails; the quotes make blanks and
// empty fields visible.
inline void PrintTo(const ExecTableRow& r, std::ostream* os) {
  *os << "{\"" << r.Command << "\", \"" << r.Replacement << "\", \"" << r.Context << "\"}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// std::nullopt stands for a line that gives no row. The first case shows what happens to each
// field: command and context are lowered, the context also loses its outer blanks, and the
// replacement keeps its case.
TEST(ExecTableLine, FieldsQuotesAndSkippedLines) {
  struct Case {
    const char* line;
    std::optional<ExecTableRow> row;
  };
  // The line is cut at each comma, inside quotes too: "a","x,y" has three fields, so the
  // replacement comes out empty and the context is y with the closing quote.
  const Case cases[] = {
      {R"("Play","Pause||Stop",  Menu.Skin )", ExecTableRow{"play", "Pause||Stop", "menu.skin"}},
      {R"("ONSCREENCHANGE", "load;A.skin" )", ExecTableRow{"onscreenchange", "load;A.skin", ""}},
      // Four fields: a "," inside a text. The first two stay, and no context.
      {R"("a","b","c","d")", ExecTableRow{"a", "b", ""}},
      {R"("a","x,y")", ExecTableRow{"a", "", "y\""}},
      // A context written in quotes keeps them, so it never matches.
      {R"("a","b","menu.skin")", ExecTableRow{"a", "b", "\"menu.skin\""}},
      // No trimming of the command: the line must begin with its quote.
      {R"( "A","b")", ExecTableRow{"\"a", "b", ""}},
      {R"(/"a","b")", std::nullopt},
      {R"("a","")", std::nullopt},
      {R"("a","b"  "")", std::nullopt},
      {R"("a" "b")", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {R"(x,"b")", std::nullopt},
      {",", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseExecTableLine(c.line), c.row);
  }
}

class ExecTableTest : public test::CommandTest {
 protected:
  // The skin path is the folder SkinFile writes to, trailing slash included, so loading by that
  // path finds the file. Texts that no row and no word takes are afterwards read from unmatched.
  void SetUp() override {
    CommandTest::SetUp();
    app().shell.skinpath = dir.Path() + "skin/";
    RecordEndOfChain();
  }
  // This is the file that LoadExecTable reads when it is given an empty name, which replaces the
  // table instead of adding to it.
  void ConfigFile(std::string_view bytes) { dir.Write("ExecTBL.INI", bytes); }
  void SkinFile(std::string_view bytes) { dir.Write("skin/ExecTBL.INI", bytes); }
  // Gives the command column in table order, duplicates included, so a test sees both the order of
  // loading and rows loaded twice.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const ExecTableRow& r : app().command.ExecTable) out.push_back(r.Command);
    return out;
  }
};

TEST_F(ExecTableTest, LinesEndAtCrLfCrOrLfAndKeepFileOrder) {
  // Row a ends with CR LF, b with a lone CR and c with LF; the note and the empty line give no
  // row, and d counts although no line end follows it.
  ConfigFile("\"a\",\"1\"\r\n\"b\",\"2\"\r\"c\",\"3\"\n/ note\n\n\"d\",\"4\"");
  LoadExecTable("");
  EXPECT_THAT(Commands(), ElementsAre("a", "b", "c", "d"));
}

TEST_F(ExecTableTest, ReloadingHoldsTheSkinRowsOnceWithOrWithoutAConfigFile) {
  SkinFile("\"s\",\"1\"\n");
  // The second pass matters: skin rows are added to what the table holds, so a reload that did not
  // empty it first would leave "s" twice, even with no config file to replace the rows.
  for (int i = 0; i < 2; ++i) Run("\"reloadexectbl\"");
  EXPECT_THAT(Commands(), ElementsAre("s"));

  ConfigFile("\"c\",\"1\"\n");
  Run("\"ReloadExecTbl\"");
  Run("\"reloadexectbl\"");
  EXPECT_THAT(Commands(), ElementsAre("c", "s"));
  // The reload word is taken in both spellings; otherwise its text would have run on to the end of
  // the chain.
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(ExecTableTest, TheSkinFileIsFoundWhateverItsLetterCase) {
  // This spelling differs from the one SkinFile uses, so on a file system that tells letter case
  // apart the exact name would not open it.
  dir.Write("skin/execTbl.ini", "\"s\",\"1\"\n");
  LoadExecTables(app().shell.skinpath);
  EXPECT_THAT(Commands(), ElementsAre("s"));
}

TEST_F(ExecTableTest, AMissingFileToAddChangesNothing) {
  app().command.ExecTable = {{"x", "y", ""}};
  // A named file adds its rows, so a missing one leaves "x" in place, while the empty name below
  // clears the table even when there is nothing to read.
  LoadExecTable(dir / "nothing.ini");
  EXPECT_THAT(Commands(), ElementsAre("x"));
  LoadExecTable("");  // replace mode without a config file
  EXPECT_THAT(Commands(), IsEmpty());
}

TEST_F(ExecTableTest, RowsChainAndConfigRowsComeFirst) {
  Words({"c", "cfg", "skin"});
  ConfigFile("\"a\",\"b\"\n\"x\",\"cfg\"\n");
  SkinFile("\"b\",\"c\"\n\"x\",\"skin\"\n");
  LoadExecTables(app().shell.skinpath);
  // "A" becomes "b" by the config row and then "c" by the skin row behind it. "x" becomes "cfg" at
  // the config row, so the skin row for "x" no longer matches.
  Run("\"A\"");
  Run("\"x\"");
  EXPECT_THAT(seen, ElementsAre("c", "cfg"));
}

TEST_F(ExecTableTest, AReplacementChainRunsItsPartsInOrderBeforeWhatWasWaiting) {
  Words({"b", "c", "waiting"});
  app().command.ExecTable = {{"a", "b||c", ""}};
  // Queued before the run, so "c", the second part of the replacement, has to go ahead of it and
  // not to the end of the queue.
  app().command.CommandQueue.Add("\"waiting\"");
  Run("\"a\"");
  EXPECT_THAT(seen, ElementsAre("b", "c", "waiting"));
}

TEST_F(ExecTableTest, AReplacementIsExpandedRightAfterItsRow) {
  app().shell.Variables.Set("name", "Bob");
  // The first row leaves "say;$Name$", which must already read "say;Bob" when the second row is
  // compared; the match then ignores letter case.
  app().command.ExecTable = {{"greet", "say;$Name$", ""}, {"say;bob", "hello", ""}};
  Words({"hello"});
  Run("\"greet\"");
  EXPECT_THAT(seen, ElementsAre("hello"));
}

// Every row leaves the text cut and expanded again, so a value that holds a
// reference or a chain is taken further by the rows after it, whether they
// match or not; a value that names itself grows only a few passes.
TEST_F(ExecTableTest, TheRowsBehindAValueExpandItAgainAFewTimesAtMost) {
  app().shell.Variables.Set("name", "Bob");
  app().shell.Variables.Set("inner", "$name$");
  app().shell.Variables.Set("chain", "c1||c2");
  app().shell.Variables.Set("a", "xxxxxxxxxx$a$");
  RecordEndOfChain();
  Words({"bob", "c1", "c2"});
  // Matches none of the texts here, so its sole effect is the further pass: "$inner$" gives
  // "$name$" in one expansion and needs another to become "Bob".
  const ExecTableRow other{"unrelated", "x", ""};
  app().command.ExecTable = {other};
  Run("\"$inner$\"");
  Run("\"$chain$\"");
  EXPECT_THAT(seen, ElementsAre("Bob", "c1", "c2"));

  // The start-up event bound to a value that names itself.
  app().command.ExecTable = {{"onskinstart", "$a$ $a$", ""}, other, other, other};
  // Brings the rows behind the matching one to 23, one chance each for the value to grow if
  // nothing stopped it.
  for (int i = 0; i < 20; ++i) app().command.ExecTable.push_back(other);
  Run("\"ONSKINSTART\"");
  ASSERT_EQ(unmatched.size(), 1u);
  const std::string& grown = unmatched[0];
  EXPECT_TRUE(grown.starts_with("xxxxxxxxxx")) << grown;
  // Each pass adds ten x to each of the two references and keeps the three characters of "$a$": 13
  // characters after one pass, 23 after two. The last 1 is the blank between them.
  EXPECT_LE(grown.size(), 2 * (10 * (kMaxRepeatedExpansions + 1) + 3) + 1);
}

TEST_F(ExecTableTest, MatchingIsOnTheWholeText) {
  Words({"pause"});
  // Records the whole text, which shows that "play;1" passed the "play" row unchanged although it
  // begins with the row's command.
  cs().Handlers.ArgsWords.Replace("play", [this](std::string& Cmd, ScreenHandle, bool&) {
    seen.push_back(Cmd);
    return StageResult::Done;
  });
  app().command.ExecTable = {{"play", "pause", ""}};
  Run("\"play;1\"");
  Run("\"Play\"");
  EXPECT_THAT(seen, ElementsAre("play;1", "pause"));
}

// The rows are found through an index of their commands: a chain of rows
// spread over a long table is followed in table order, and every way of
// changing the table after a match (a row added, a row's command edited, a
// new table) is seen by the next command.
TEST_F(ExecTableTest, RowsAreFoundInOrderAfterEveryChangeOfTheTable) {
  Words({"end", "later", "edited", "fresh"});
  ExecTableRows rows;
  // Fills places 0 to 499, so the rows added next get the numbers in their comments.
  for (int i = 0; i < 500; ++i) rows.push_back({"filler" + std::to_string(i), "x", ""});
  rows.push_back({"b", "end", ""});    // 500: before the row that makes "b"
  rows.push_back({"a", "b", ""});      // 501
  rows.push_back({"b", "c", ""});      // 502: after it
  rows.push_back({"c", "end", ""});    // 503
  app().command.ExecTable = rows;
  // Row 501 makes "b", 502 makes "c" and 503 makes "end"; row 500 is already behind when the text
  // becomes "b".
  Run("\"a\"");
  app().command.ExecTable.push_back({"d", "later", ""});
  Run("\"d\"");
  // An edit in place leaves the number of rows the same, so an index checked by row count alone
  // would still look for "filler0".
  app().command.ExecTable[0].Command = "e";
  app().command.ExecTable[0].Replacement = "edited";
  Run("\"e\"");
  app().command.ExecTable = {{"f", "fresh", ""}};
  Run("\"f\"");
  // Its row went with the old table, so the text must reach the end of the chain unchanged; a
  // stale index would still find it.
  Run("\"a\"");
  EXPECT_THAT(seen, ElementsAre("end", "later", "edited", "fresh"));
  EXPECT_THAT(unmatched, ElementsAre("a"));
}

TEST_F(ExecTableTest, ContextsOfSourcesScreensAndThePlayerState) {
  ScreenHandle player = AddScreen("audio_player.skin");
  // The hooks read these variables by reference, so a case sets the state just by assigning to
  // them.
  bool xm = false, sr = false, fm = false, mm = false;
  std::string status;
  Hooks().XMIsActive = [&] { return xm; };
  Hooks().SRIsActive = [&] { return sr; };
  Hooks().RadioIsActive = [&] { return fm; };
  Hooks().MapMonkeyOn = [&] { return mm; };
  Hooks().PlayerStatus = [&] { return status; };
  // All rows share one command, so the context alone decides. The first row whose context holds
  // rewrites "go", and the rows after it no longer match.
  app().command.ExecTable = {{"go", "on_xm", "xm"},          {"go", "on_sr", "sr"},
                             {"go", "on_fm", "fm"},          {"go", "on_mm", "mm"},
                             {"go", "on_player", "audio_player.skin"}, {"go", "paused", "pause"},
                             {"go", "quoted", "\"menu.skin\""}};
  struct Case {
    const char* name;
    std::function<void()> set;
    ScreenHandle screen;
    const char* runs;
  };
  const Case cases[] = {
      {"nothing on", [] {}, menu, "go"},
      {"xm", [&] { xm = true; }, menu, "on_xm"},
      {"sirius", [&] { sr = true; }, menu, "on_sr"},
      {"radio", [&] { fm = true; }, menu, "on_fm"},
      {"map monkey", [&] { mm = true; }, menu, "on_mm"},
      {"issuing screen", [] {}, player, "on_player"},
      {"player state", [&] { status = "PAUSE"; }, menu, "paused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same idle state, so a source switched on by the case before cannot
    // decide this one.
    xm = sr = fm = mm = false;
    status = "PLAYING";
    c.set();
    unmatched.clear();
    Run("\"go\"", c.screen);
    EXPECT_THAT(unmatched, ElementsAre(c.runs));
  }
}

TEST_F(ExecTableTest, WithoutAReceiverHookTheRadiosOwnSourceFlagsCount) {
  app().command.ExecTable = {{"go", "on_xm", "xm"}, {"go", "on_sr", "sr"}, {"go", "on_fm", "fm"}};
  struct Case {
    // A pointer to member lets the loop set a different flag of the radio state in each case.
    bool RadioState::*flag;
    const char* runs;
  };
  for (const Case& c : {Case{&RadioState::XMIsActive, "on_xm"}, Case{&RadioState::SRIsActive, "on_sr"},
                        Case{&RadioState::RadioIsActive, "on_fm"}}) {
    SCOPED_TRACE(c.runs);
    app().radio = RadioState{};
    app().radio.*c.flag = true;
    unmatched.clear();
    Run("\"go\"");
    EXPECT_THAT(unmatched, ElementsAre(c.runs));
  }
}

TEST_F(ExecTableTest, AScreenContextFollowsTheIssuingScreenNotTheCurrentOne) {
  ScreenHandle other = AddScreen("other.skin");
  // The current screen is deliberately not the one that issues the first command, so a match on
  // CurScreen would swap the two results.
  app().screen.CurScreen = "other.skin";
  app().command.ExecTable = {{"go", "from_menu", "menu.skin"}};
  Run("\"go\"", menu);
  Run("\"go\"", other);
  EXPECT_THAT(unmatched, ElementsAre("from_menu", "go"));
}

TEST_F(ExecTableTest, AFailingContextCountsAsNotMet) {
  // The exception must not leave Run: the row counts as not matching and the search goes on to the
  // next row, which has no context.
  Hooks().XMIsActive = []() -> bool { throw std::runtime_error("no receiver"); };
  app().command.ExecTable = {{"go", "on_xm", "xm"}, {"go", "plain", ""}};
  Run("\"go\"");
  EXPECT_THAT(unmatched, ElementsAre("plain"));
}

}  // namespace
}  // namespace dw
