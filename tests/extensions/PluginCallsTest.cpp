// Two real plug-ins, A and B, loaded from the plug-ins folder and scripted
// through their answers: what the dispatcher, the label, slider and
// indicator resolvers make of their answers and of the codes they rewrite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/CommandFixture.h"
#include "extensions/PluginHost.h"
#include "extensions/PluginManager.h"
#include "support/PluginFolder.h"
#include "values/GetIndicatorState.h"
#include "values/GetSliderValue.h"
#include "values/LabelText.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class PluginCallsTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    folder = std::make_unique<test::PluginFolder>(dir / "Plugins", dir.Path() + "Dashwright/Plugins/");
    app().shell.Variables.Set("pluginspath", folder->Root());
    folder->Install("a.so");
    folder->Install("b.so");
    RecordEndOfChain();
  }
  // Loads A and B afresh with these answers.
  void Load(const std::string& answersA, const std::string& answersB = "") {
    app().command.Plugins.reset();
    folder->Answers("a", answersA);
    folder->Answers("b", answersB);
    LoadGlobalPlugins();
    ASSERT_GE(ThePluginHost().Count(), 2);
    folder->ClearCalls("a");
    folder->ClearCalls("b");
  }
  std::vector<std::string> Calls(const std::string& name) { return folder->Calls(name); }

  std::unique_ptr<test::PluginFolder> folder;
};

// ---- Commands and events ----

TEST_F(PluginCallsTest, TheDispatcherActsOnEachAnswerAndRunsTheTextAsThePluginsLeftIt) {
  struct Case {
    const char* name;
    std::string answersA;
    std::string command;
    std::vector<std::string> askedA, askedB;
    std::vector<std::string> ran;    // what the own words got
    std::vector<std::string> exits;  // what took the exit path
  };
  const std::vector<Case> cases = {
      {"1 takes the exit path", "processcommand go=1", "\"go\"", {"processcommand|go"}, {}, {}, {"go"}},
      {"2 finishes the command", "processcommand go=2", "\"go\"", {"processcommand|go"}, {}, {}, {}},
      {"3 after a rewrite runs it from the start",
       "rewrite go=play\nprocesscommand go=3",
       "\"go\"",
       {"processcommand|go", "processcommand|play"},
       {"processcommand|play"},
       {"play"},
       {}},
      {"0 after a rewrite lets the program run it",
       "rewrite go=play\nprocesscommand go=0",
       "\"go\"",
       {"processcommand|go"},
       {"processcommand|play"},
       {"play"},
       {}},
      {"a failed call is no answer and changes nothing",
       "rewrite go=play\nprocesscommand go=2\nfail processcommand=1",
       "\"go\"",
       {"processcommand|go"},
       {"processcommand|go"},
       {"go"},
       {}},
      {"an event reaches both whatever they answer",
       "processcommand ONEXIT=2",
       "\"ONEXIT\"",
       {"processcommand|ONEXIT"},
       {"processcommand|ONEXIT"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.answersA);
    seen.clear();
    std::vector<std::string> exits;
    Words({"go", "play"});
    cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
      exits.push_back(Cmd);
      return ExitPathNext::Drain;
    };
    Run(c.command);
    EXPECT_THAT(Calls("a"), ElementsAreArray(c.askedA));
    EXPECT_THAT(Calls("b"), ElementsAreArray(c.askedB));
    EXPECT_THAT(seen, ElementsAreArray(c.ran));
    EXPECT_THAT(exits, ElementsAreArray(c.exits));
  }
}

TEST_F(PluginCallsTest, APluginThatAnswersThreeForEverMeetsTheRestartBound) {
  Load("processcommand loop=3");
  Run("\"loop\"");
  EXPECT_EQ(Calls("a").size(), 101u);
  EXPECT_THAT(LogStarting("ERROR: Exec: "),
              ElementsAre("ERROR: Exec: a command restarted more than 100 times; it ends here"));
}

TEST_F(PluginCallsTest, ADisabledPluginIsAskedNothing) {
  Load("returnlabel x=A\nprocesscommand go=0", "returnlabel x=B\nReturnSlider s=7\nReturnIndicatorEx i=True");
  ThePluginHost().State(2)->Active = false;
  Words({"go"});
  Run("\"go\"");
  EXPECT_EQ(GetLabelText("x", ""), "A");
  EXPECT_EQ(GetSliderValue("s", false), 0);
  EXPECT_EQ(GetIndicatorState("i", menu), "False");
  EXPECT_THAT(Calls("b"), IsEmpty());
  EXPECT_THAT(seen, ElementsAre("go"));
}

TEST_F(PluginCallsTest, ACommandRunWithWaitFromInsideAPluginRunsAfterTheCommandThatAskedForIt) {
  Load("executewait first=second");
  Words({"first", "second"});
  Run("\"first\"");
  EXPECT_THAT(seen, ElementsAre("first", "second"));
  EXPECT_THAT(LogStarting("Queued: "), ElementsAre("Queued: \"second\""));
}

// A plug-in that runs the command it handles again, with or without wait,
// two that feed each other, one that runs it twice a time: the chain ends
// after 100 runs with one ERROR line naming the plug-in and the command.
TEST_F(PluginCallsTest, APluginThatFeedsItselfEndsAfterAHundredRunsWithOneError) {
  struct Case {
    const char* name;
    std::string answersA, answersB;
    const char* error;  // what the ERROR line says
    long byA;           // of the runs, those plug-in A handled
  };
  const Case cases[] = {
      {"with wait", "executewait feed=feed\nprocesscommand feed=2", "",
       "plug-in a runs \"feed\" from its handling of \"feed\", run 100 ", 100},
      {"without wait", "execute feed=feed\nprocesscommand feed=2", "",
       "plug-in a runs \"feed\" from its handling of \"feed\", run 100 ", 100},
      {"two feeding each other", "execute feed=back\nprocesscommand feed=2", "execute back=feed\nprocesscommand back=2",
       "plug-in b runs \"feed\" from its handling of \"back\", run 100 ", 50},
      {"twice a time", "execute feed=feed||feed\nprocesscommand feed=2", "",
       "plug-in a runs \"feed||feed\" from its handling of \"feed\", run 100 ", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.answersA, c.answersB);
    ClearLog();
    Run("\"feed\"");
    size_t runs = 0;
    for (const std::string name : {"a", "b"})
      for (const std::string& call : Calls(name))
        runs += call == "processcommand|feed" || (call == "processcommand|back" && name == "b") ? 1 : 0;
    EXPECT_EQ(runs, 100u);
    const std::vector<std::string> errors = LogStarting("ERROR: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_TRUE(app().command.CommandQueue.Empty());
    // Given anew, the command runs again as often: the bound is the chain's.
    folder->ClearCalls("a");
    Run("\"feed\"");
    const std::vector<std::string> again = Calls("a");
    EXPECT_EQ(std::count(again.begin(), again.end(), "processcommand|feed"), c.byA);
  }
}

TEST_F(PluginCallsTest, APluginReadsLabelTextsAndWritesTheLogThroughTheHost) {
  InstallLabelServices();
  const std::string literal = "=" + std::string(100, 'y');
  Load("info show=dwscreen\ninfo cut=" + literal + "\nprocesscommand show=2\nprocesscommand cut=2");
  Run("\"show\"");
  Run("\"cut\"");
  // The plug-in's buffer holds 63 bytes; the length is the whole text's.
  EXPECT_THAT(LogStarting("info "), ElementsAre("info dwscreen: menu.skin (9 bytes)",
                                               "info " + literal + ": " + std::string(63, 'y') + " (100 bytes)"));
}

TEST_F(PluginCallsTest, PropertiesAnswerWhateverTheActiveFlagAndAMissingMemberIsNoAnswer) {
  folder->Install("hello.so", DW_HELLO_PLUGIN);
  folder->Write("b.script", "without=Properties\n");
  Load("Properties version=2.5");
  ASSERT_EQ(ThePluginHost().Count(), 3);
  PluginHost& host = ThePluginHost();
  host.State(1)->Active = false;
  EXPECT_EQ(host.Properties(1, "version"), "2.5");
  EXPECT_EQ(host.Properties(1, "category"), std::nullopt);  // the plug-in has no answer
  EXPECT_EQ(host.Properties(2, "version"), std::nullopt);   // no such member
  EXPECT_EQ(host.Properties(3, "version"), "1.0");          // the example
}

// ---- Labels ----

TEST_F(PluginCallsTest, LabelAnswersAreJoinedInTableOrderBeforeTheBuiltInValue) {
  Load("returnlabel dwscreen=a\nreturnlabel mine=mine!\nrewrite other=dwscreen",
       "returnlabel dwscreen=b\nbig huge=1");
  EXPECT_EQ(GetLabelText("dwscreen", "fmt"), "abmenu.skin");
  EXPECT_EQ(Calls("b").front(), "returnlabel|dwscreen|fmt");
  EXPECT_EQ(GetLabelText("mine", ""), "mine!");
  // A part rewritten to a built-in code shows that code's value; the later
  // plug-in is asked for the part as rewritten.
  EXPECT_EQ(GetLabelText("other", ""), "bmenu.skin");
  // "=" parts are text of the skin's own and no plug-in's business.
  folder->ClearCalls("a");
  EXPECT_EQ(GetLabelText("=dwscreen", ""), "dwscreen");
  EXPECT_THAT(Calls("a"), IsEmpty());
  // An answer of 10 MiB is cut to 64 KiB.
  const std::string huge = GetLabelText("huge", "");
  EXPECT_EQ(huge.size(), 65536u);
  EXPECT_EQ(huge.find_first_not_of('x'), std::string::npos);
}

// ---- Sliders ----

TEST_F(PluginCallsTest, TheLastPluginsSliderValueCountsUnlessTheCodeIsBuiltIn) {
  app().shell.Variables.Set("lvl", "1234");
  struct Case {
    const char* name;
    std::string answersA, answersB, code;
    int32_t value;
  } cases[] = {
      {"0 is a value", "ReturnSlider s=0", "", "s", 0},
      {"-1 declines: the built-in value", "ReturnSlider $lvl$=-1", "", "$lvl$", 1234},
      {"the later plug-in wins", "ReturnSlider s=5", "ReturnSlider s=9", "s", 9},
      {"a later decline keeps the value", "ReturnSlider s=5", "ReturnSlider s=-1", "s", 5},
      {"a code rewritten to a built-in one", "ReturnSlider mine=5\nrewrite mine=$lvl$", "", "mine", 1234},
      {"a failed call is no answer", "ReturnSlider s=5\nfail ReturnSlider=1", "", "s", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.answersA, c.answersB);
    EXPECT_EQ(GetSliderValue(c.code, false), c.value);
  }
}

// ---- Indicators ----

TEST_F(PluginCallsTest, IndicatorAnswersFollowTheTwoPassesAndABuiltInCodeHasTheLastWord) {
  const std::string present = dir.Write("present.txt", "");
  struct Case {
    const char* name;
    std::string answersA, answersB, code, state;
  } cases[] = {
      {"one true is enough", "ReturnIndicator i=True", "ReturnIndicator i=false", "i", "True"},
      {"Ex TRUE reads True", "ReturnIndicatorEx i=TRUE", "", "i", "True"},
      {"Ex blanks change nothing", "ReturnIndicator i=true\nReturnIndicatorEx i=   ", "", "i", "True"},
      {"Ex names a picture", "ReturnIndicatorEx i=pic.bmp", "", "i", "pic.bmp"},
      {"a later Ex false gives False", "ReturnIndicatorEx i=pic.bmp", "ReturnIndicatorEx i=false", "i", "False"},
      {"a code rewritten to a built-in one", "ReturnIndicator i=true\nrewrite i=exists;" + dir.Path() + "none.txt",
       "", "i", "False"},
      {"the rewritten code is what the next plug-in sees", "rewrite i=exists;" + present,
       "ReturnIndicatorEx exists;" + present + "=pic.bmp", "i", "True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.answersA, c.answersB);
    EXPECT_EQ(GetIndicatorState(c.code, menu), c.state);
  }
}

// ---- Plug-in text ----

TEST(PluginText, TextsFromPluginsAreValidUtf8AndAtMost64KiB) {
  EXPECT_EQ(PluginText(nullptr), "");
  EXPECT_EQ(PluginText("Gr\xc3\xbc\xc3\x9f"), "Gr\xc3\xbc\xc3\x9f");
  EXPECT_EQ(PluginText("a\xff" "b"), "a\xef\xbf\xbd" "b");  // U+FFFD for a stray byte
  // A long text is cut before a character that would not fit whole.
  std::string longText(65535, 'x');
  longText += "\xc3\xbc" "tail";
  EXPECT_EQ(PluginText(longText.c_str()), std::string(65535, 'x'));
}

}  // namespace
}  // namespace dw
