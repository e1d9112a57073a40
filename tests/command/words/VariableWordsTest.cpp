// The verbs that set variables and choose commands, run through the
// dispatcher as a skin's button would run them.
#include "command/words/VariableWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/words/ChoiceWords.h"
#include "command/HandlerStages.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The fixture swaps the "load" word for a recorder, so a test sees which command a choice led to
// without changing a screen. Variables stay in the application's store from one command to the
// next, so table tests either clear them or rely on the order of their cases.
class VariableWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // "load;" stands for any command a choice hands back: it records what runs.
    cs().Handlers.ArgsWords.Replace("load", [this](std::string& Cmd, ScreenHandle, bool&) {
      // The text arrives with its verb but without the outer quotes, for example load;night.skin.
      loads.push_back(Cmd);
      return StageResult::Done;
    });
  }
  VariableStore& Vars() { return app().shell.Variables; }
  std::optional<std::string> Var(const std::string& name) { return Vars().Get(name); }
  // Runs one command as the queue holds it (in double quotes).
  void Command(const std::string& text) { Run("\"" + text + "\""); }
  // Calls the verb's stage directly, for the text and result it hands back.
  StageResult Args(std::string& cmd) {
    bool repeat = false;
    // Nothing acts on the result here: after a Restart the chosen command stays in cmd for the
    // test to read instead of being run.
    return ExecArgsCommand(cmd, menu, repeat);
  }

  std::vector<std::string> loads;
};

TEST_F(VariableWordsTest, SetVarStoresTheRawRestWithPlusPlusAsAChain) {
  // Only the first two semicolons separate fields; later ones belong to the value, so "a;;b;" is
  // stored whole. The name is trimmed and lower-cased, the value keeps its case. Pairs of plus
  // signs are replaced from the left, so "+++" becomes "||+".
  const struct {
    const char* cmd;
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {"setvar;cmd;load;a.skin++menu;b.skin", "cmd", "load;a.skin||menu;b.skin"},
      {"setvar;x", "x", ""},
      {"setvar;x;", "x", ""},
      {"setvar; x ;2", "x", "2"},
      {"SETVAR;Mixed;Keep Case", "mixed", "Keep Case"},
      {"setvar;v;a;;b;", "v", "a;;b;"},
      {"setvar;p;+++", "p", "||+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    // Starting from an empty store lets the size check below catch a variable set under a wrong
    // name.
    Vars().Clear();
    Command(c.cmd);
    EXPECT_EQ(Var(c.name), c.value);
    EXPECT_EQ(Vars().Size(), 1u) << "only the named variable is set";
  }
}

TEST_F(VariableWordsTest, SetVarReplacesTheOldValueAndNamesAreLowerCased) {
  Vars().Set("x", "old");
  Command("setvar;X;1");
  EXPECT_EQ(Var("x"), "1");
  RecordEndOfChain();
  // The dispatcher puts the value in place of $x$. The resulting command "1" belongs to no word,
  // so it falls through to the end of the chain, where it is recorded.
  Command("$x$");
  EXPECT_THAT(unmatched, ElementsAre("1"));
  // "setvar" alone has no name: nothing changes.
  Command("setvar");
  Command("setvar;");  // an empty name is a name
  EXPECT_EQ(Var("x"), "1");
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(VariableWordsTest, EvalStoresTheNumberInTheLocalesForm) {
  // An expression that cannot be worked out, a missing one and a division by zero all store "0".
  // The variable is not cleared between cases, so the 0 for 1/0 has to overwrite the "0,25" before
  // it. The comma replaces only the decimal point: 1/4 gives "0,25", while "5e-08" has no point
  // and looks the same in both forms.
  const struct {
    const char* cmd;
    bool comma;
    const char* value;
  } cases[] = {
      {"eval;n;2*(3+4)", false, "14"},
      {"eval;n;1/4", false, "0.25"},
      {"eval;n;1/4", true, "0,25"},
      {"eval;n;1/0", false, "0"},
      {"eval;n;100000000000*1000000000", false, "1e+20"},
      {"eval;n;1/100000000", false, "1e-08"},
      {"eval;n;1/100000000*5", true, "5e-08"},
      {"eval;n;-0", false, "0"},
      {"eval;n;123456", false, "123456"},
      {"eval;n;-3/2", true, "-1,5"},
      {"eval;n", false, "0"},
      {"eval;n;((((", false, "0"},
      {"eval;n;1++2", false, "3"},  // "++" stays: the second "+" is a sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    app().shell.DecimalComma = c.comma;
    Command(c.cmd);
    EXPECT_EQ(Var("n"), c.value);
  }
}

TEST_F(VariableWordsTest, EvalTextReadsBackAsTheSameNumber) {
  // These values need many digits: 0.1 + 0.2 is 0.30000000000000004 and 4503599627370497 is 2^52 +
  // 1. Six significant digits would lose them, so the comparison is exact on purpose.
  for (double v : {0.1 + 0.2, 1e300, -2.5e-300, 1.0 / 3, 4503599627370497.0}) {
    // The point form is asked for because std::stod follows the C locale, whose decimal sign is a
    // point by default.
    const std::string text = EvalNumberText(v, false);
    EXPECT_EQ(std::stod(text), v) << text;
  }
}

TEST_F(VariableWordsTest, SetVarFromSpreadsTheSourcePiecesOverTheTargets) {
  // Pieces and targets are split at "<<" and paired by position. With more pieces than targets the
  // last target ends with the last piece: "1<<2<<3" over a<<b leaves a at 1 and b at 3, not 2.
  // With fewer pieces the remaining targets keep their values. A single "<" does not split, so
  // "a<b" is one name.
  const struct {
    const char* source;  // nullptr: no such variable
    const char* cmd;
    std::vector<std::pair<const char*, const char*>> after;  // value nullptr: missing
  } cases[] = {
      {"1<<2<<3", "setvarfrom;src;a<<b", {{"a", "1"}, {"b", "3"}, {"c", "c0"}}},
      {"1", "setvarfrom;src;a<<b<<c", {{"a", "1"}, {"b", "b0"}, {"c", "c0"}}},
      {nullptr, "setvarfrom;src;a<<b", {{"a", "a0"}, {"b", "b0"}}},
      {"x<<y", "setvarfrom;SRC;A<<B", {{"a", "x"}, {"b", "y"}}},
      {"p;q<<r", "setvarfrom;src;a<<b<<", {{"a", "p;q"}, {"b", "r"}, {"c", "c0"}}},
      {"1<2", "setvarfrom;src;a<b", {{"a<b", "1<2"}, {"a", "a0"}}},
      {"1", "setvarfrom;;a", {{"a", "a0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    Vars().Clear();
    // Each target starts with a value of its own, so one that was left alone can be told from one
    // that was emptied.
    for (const char* n : {"a", "b", "c"}) Vars().Set(n, std::string(n) + "0");
    if (c.source) Vars().Set("src", c.source);
    Command(c.cmd);
    for (const auto& [name, value] : c.after) {
      if (value)
        EXPECT_EQ(Var(name), value) << name;
      else
        EXPECT_FALSE(Vars().Has(name)) << name;
    }
  }
}

TEST_F(VariableWordsTest, ByVarRunsTheAlternativeTheValueNames) {
  // The value becomes an index counted from 0. True is 1; false, a missing variable and a word
  // such as "day" are 0. Halves go to the even neighbour, so 0.5 gives 0, while 1.5 and 2.5 both
  // give 2. Leading spaces and text after the number are ignored, and "&H1" is read as
  // hexadecimal.
  const struct {
    std::optional<std::string> mode;
    const char* alternatives;
    std::vector<std::string> runs;
  } cases[] = {
      {"True", "load;day.skin<<load;night.skin", {"load;night.skin"}},
      {"TRUE", "load;day.skin<<load;night.skin", {"load;night.skin"}},
      {"false", "load;day.skin<<load;night.skin", {"load;day.skin"}},
      {std::nullopt, "load;day.skin<<load;night.skin", {"load;day.skin"}},
      {"1.5", "load;0<<load;1<<load;2", {"load;2"}},
      {"2.5", "load;0<<load;1<<load;2", {"load;2"}},
      {"0.5", "load;0<<load;1", {"load;0"}},
      {" 1 x", "load;0<<load;1", {"load;1"}},
      {"&H1", "load;0<<load;1", {"load;1"}},
      {"day", "load;0<<load;1", {"load;0"}},
      {"0", "load;a;b++load;c", {"load;a;b++load;c"}},  // "++" kept as written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alternatives);
    loads.clear();
    ClearLog();
    // Removed first, so the case without a value does not see the mode of the case before it.
    Vars().Remove("mode");
    if (c.mode) Vars().Set("mode", *c.mode);
    Command(std::string("byvar;mode;") + c.alternatives);
    EXPECT_EQ(loads, c.runs);
    EXPECT_THAT(LogStarting("WARNING! "), IsEmpty());
  }
}

TEST_F(VariableWordsTest, ByVarHandsTheChoiceBackQuotedForARestart) {
  Vars().Set("mode", "True");
  std::string cmd = "byvar;mode;load;day.skin<<load;night.skin";
  // Restart makes the dispatcher begin again with the text left in cmd. That text is in double
  // quotes because this is the form in which the queue holds a command.
  EXPECT_EQ(Args(cmd), StageResult::Restart);
  EXPECT_EQ(cmd, "\"load;night.skin\"");
}

TEST_F(VariableWordsTest, AnIndexWithoutAnAlternativeRunsNothingAndWarnsOnce) {
  // Set up before the table so that a refused choice which falls through to later handlers is
  // caught by the final check on unmatched.
  RecordEndOfChain();
  // The warning gives the index counted from 0 and then the number of alternatives. 1.5 rounds to
  // 2, one past the last index of two alternatives. An empty list counts as one empty alternative,
  // so index 1 is already outside it. 1e30 fits no int, so the range has to be checked before any
  // conversion to one.
  const struct {
    const char* value;
    const char* alternatives;
    const char* warning;
  } cases[] = {
      {"1.5", "load;0<<load;1", "WARNING! byvar: there is no alternative 2 of 2; nothing runs"},
      {"-1", "load;0<<load;1", "WARNING! byvar: there is no alternative -1 of 2; nothing runs"},
      {"1e30", "load;0", "WARNING! byvar: there is no alternative 1e+30 of 1; nothing runs"},
      {"true", "", "WARNING! byvar: there is no alternative 1 of 1; nothing runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    loads.clear();
    ClearLog();
    Vars().Set("mode", c.value);
    std::string cmd = std::string("byvar;mode;") + c.alternatives;
    const std::string before = cmd;
    // A refused choice is Done, not Restart, and leaves the text as it was; a Restart with the
    // same text would choose again without end.
    EXPECT_EQ(Args(cmd), StageResult::Done);
    EXPECT_EQ(cmd, before);
    Command(before);
    EXPECT_THAT(loads, IsEmpty());
    // Two warnings because the command ran twice, once through Args and once through the
    // dispatcher: one for each run.
    EXPECT_THAT(LogStarting("WARNING! "), ElementsAre(c.warning, c.warning));
    EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  }
  EXPECT_THAT(unmatched, IsEmpty());
}

TEST_F(VariableWordsTest, ByIndChoosesTheSecondAlternativeForAnyStateButFalseOrEmpty) {
  std::string state;
  std::vector<std::pair<std::string, ScreenHandle>> asked;
  app().screen.Hooks.GetIndicatorState = [&](const std::string& code, ScreenHandle screen) {
    asked.emplace_back(code, screen);
    return state;
  };
  // The comparison is exact: only "False" and the empty text choose the first alternative. "false"
  // and "FALSE" choose the second, unlike with byvar, where case does not matter.
  const struct {
    const char* state;
    const char* runs;
  } cases[] = {
      {"True", "load;b"}, {"pics/on.bmp", "load;b"}, {"false", "load;b"}, {"FALSE", "load;b"},
      {"False", "load;a"}, {"", "load;a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    state = c.state;
    loads.clear();
    asked.clear();
    Command("byind;SomeCode;load;a<<load;b");
    EXPECT_THAT(loads, ElementsAre(c.runs));
    // The state is asked for once per command, with the code in its original case and the screen
    // that issued the command.
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].first, "SomeCode");
    EXPECT_EQ(asked[0].second, menu);
  }
  state = "True";
  ClearLog();
  // "True" means index 1, which a single alternative does not have, so byind gives the same kind
  // of warning as byvar.
  Command("byind;x;load;a");
  EXPECT_THAT(LogStarting("WARNING! "), ElementsAre("WARNING! byind: there is no alternative 1 of 1; nothing runs"));
}

TEST_F(VariableWordsTest, ByIndWithoutIndicatorsChoosesTheFirst) {
  // No GetIndicatorState is installed here, and the missing state counts as empty.
  Command("byind;somecode;load;a<<load;b");
  EXPECT_THAT(loads, ElementsAre("load;a"));
}

TEST_F(VariableWordsTest, SetVarByCodeAsksTheLabelsWithTheFormatQuoted) {
  std::vector<std::pair<std::string, std::string>> asked;
  Hooks().LabelText = [&](const std::string& code, const std::string& format) {
    asked.emplace_back(code, format);
    return "text of " + code;
  };
  // The code keeps its case and the format is put in quotes even when it is empty. The format ends
  // at the next semicolon, so "%a;b" is passed on as "%a" and the b is dropped. A missing code is
  // asked for as an empty one.
  const struct {
    const char* cmd;
    const char* code;
    const char* format;
  } cases[] = {
      {"setvarbycode;V;TRACKNAME", "TRACKNAME", "\"\""},
      {"setvarbycode;v;TRACKNAME;%title%", "TRACKNAME", "\"%title%\""},
      {"setvarbycode;v;TRACKNAME;%a;b", "TRACKNAME", "\"%a\""},
      {"setvarbycode;v", "", "\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    asked.clear();
    Command(c.cmd);
    ASSERT_THAT(asked, SizeIs(1));
    EXPECT_EQ(asked[0].first, c.code);
    EXPECT_EQ(asked[0].second, c.format);
    EXPECT_EQ(Var("v"), std::string("text of ") + c.code);
  }
  // Without a label service the variable is set to the empty text, not removed.
  Hooks().LabelText = nullptr;
  Command("setvarbycode;v;TRACKNAME");
  EXPECT_EQ(Var("v"), "") << "no labels yet: the empty text";
}

TEST_F(VariableWordsTest, SetVarByIndStoresTheIndicatorsStateForTheIssuingScreen) {
  ScreenHandle asked;
  app().screen.Hooks.GetIndicatorState = [&](const std::string& code, ScreenHandle screen) {
    asked = screen;
    return code == "shift" ? std::string(cs().ShiftState ? "True" : "False") : std::string("pics/x.bmp");
  };
  // The state is read when the command runs, so the same command stores True now and False after
  // the change below.
  cs().ShiftState = 1;
  Command("setvarbyind;V;shift");
  EXPECT_EQ(Var("v"), "True");
  EXPECT_EQ(asked, menu);
  cs().ShiftState = 0;
  Command("setvarbyind;v;shift");
  EXPECT_EQ(Var("v"), "False");
  Command("setvarbyind;v;other");
  EXPECT_EQ(Var("v"), "pics/x.bmp");
  // Without a code the old value is removed and nothing takes its place.
  Command("setvarbyind;v");
  EXPECT_FALSE(Vars().Has("v"));
}

TEST_F(VariableWordsTest, AFailingServiceLeavesTheVariableRemovedAndTheCommandDone) {
  // The old value shows that the variable is removed even though the service throws: a reader
  // finds no variable rather than an outdated one.
  Vars().Set("v", "old");
  Hooks().LabelText = [](const std::string&, const std::string&) -> std::string { throw std::runtime_error("x"); };
  Command("setvarbycode;v;code");
  EXPECT_FALSE(Vars().Has("v"));
  // An exception from the indicator counts as no state, so byind goes on with the first
  // alternative.
  app().screen.Hooks.GetIndicatorState = [](const std::string&, ScreenHandle) -> std::string {
    throw std::runtime_error("x");
  };
  Command("byind;code;load;a<<load;b");
  EXPECT_THAT(loads, ElementsAre("load;a"));
}

TEST_F(VariableWordsTest, BadInputNeverCrashesAndLogsOnlyTheChoiceWarning) {
  RecordEndOfChain();
  const std::string longName(10000, 'n');
  // The cases share one store and their order matters. The long name is first set to "v" and then
  // evaluated to "2", so byvar finds index 2 with one alternative and warns, and setvarfrom then
  // copies that "2" into a. The broken eval cases leave n at "0", a valid index, so the later
  // byvar on n does not warn.
  const struct {
    std::string cmd;
    int warnings;
  } cases[] = {
      {"setvar", 0}, {"eval", 0}, {"setvarbycode", 0}, {"setvarbyind", 0}, {"setvarfrom", 0},
      {"byvar", 0},  {"byind", 0}, {"eval;n;((((", 0}, {"eval;n;)))1+", 0}, {"byvar;x;", 0},
      {"setvarfrom;;a", 0}, {"setvar;" + longName + ";v", 0}, {"eval;" + longName + ";1+1", 0},
      {"byvar;" + longName + ";load;a", 1},  // its value is "2" by now
      {"setvarfrom;" + longName + ";a", 0},
      {"byvar;n;load;a", 0}, {"byvar;big;load;a", 1}, {"byvar;nan;load;a", 1},
  };
  Vars().Set("n", "0");
  // Too large for a 64-bit integer; the next value is too large even for a double. Neither may be
  // turned into an index.
  Vars().Set("big", "9999999999999999999999");
  Vars().Set("nan", "1e999");
  for (const auto& c : cases) {
    // The trace is cut so that a failure does not print ten thousand letters.
    SCOPED_TRACE(c.cmd.substr(0, 40));
    ClearLog();
    Command(c.cmd);
    EXPECT_THAT(LogStarting("WARNING! "), SizeIs(c.warnings));
    EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
    EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
  }
  // These three values are what the cases above leave behind, so they change if the table is
  // reordered.
  EXPECT_EQ(Var(longName), "2");
  EXPECT_EQ(Var("a"), "2");
  EXPECT_EQ(Var("n"), "0");
}

}  // namespace
}  // namespace dw::test
