// The ";" commands: the 108 verbs in their order, recognition of the verb,
// the unrecognised-verb path and the "main" alias.
#include "command/words/ArgsWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "command/CommandFixture.h"
#include "command/CommandFields.h"
#include "command/CommandIndex.h"
#include "command/HandlerStages.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

// These tests pin down how a ";" command finds its handler: the text is cut into fields, field
// zero is looked up in lower case in a WordTable, and the handler gets the command as written.
// Args calls that stage directly on a string the stage may change, and Queue copies the waiting
// commands out in order. A failed lookup leaves its traces in the commandinvalid variable, the log
// and the command queue. These outlast a call, so tests that run several commands reset them or
// set them to known values in between.
class ArgsWordsTest : public CommandTest {
 protected:
  StageResult Args(std::string& cmd) {
    bool repeat = false;
    return ExecArgsCommand(cmd, menu, repeat);
  }
  std::vector<std::string> Queue() {
    std::vector<std::string> out;
    for (size_t i = 0; i < cs().CommandQueue.Count(); ++i) out.push_back(cs().CommandQueue.Item(i));
    return out;
  }
};

TEST_F(ArgsWordsTest, AllVerbsAreRegisteredInTheirOrderAndOnlyTheWrittenFamiliesHaveHandlers) {
  // Freshly built handlers, not the fixture's, so the check covers what construction alone
  // registers and no test's replacements.
  const CommandHandlers handlers;
  const WordTable& verbs = handlers.ArgsWords;
  std::vector<std::string> index(ArgsVerbIndex().begin(), ArgsVerbIndex().end());
  EXPECT_EQ(index.size(), 108u);
  // Order counts here, unlike in the list of written verbs below: a verb registered in another
  // place than the index gives it fails.
  EXPECT_THAT(verbs.Words(), ElementsAreArray(index));
  std::vector<std::string> written;
  for (const std::string& v : verbs.Words())
    if (verbs.IsWritten(v)) written.push_back(v);
  // Which verbs have handlers; their order is the index's, checked above.
  EXPECT_THAT(written,
              UnorderedElementsAre("load", "plugin", "menu", "run", "runq", "runw", "runqw", "endplugin", "mm",
                          "preset", "say", "talk", "setbalance", "setvol", "setvolume", "vol+", "vol-", "mute",
                          "seekto", "seek", "player", "playsound",
                          "switchlabel", "switchbutton", "setbutton", "setbuttonid", "setlabel", "setlabelcode",
                          "setlabelcodeid", "setind", "loadimg", "ldimg", "setflashvar", "sendmsg", "showwindow",
                          "activate", "settopmost", "transparent", "sendkey", "closewindow", "setvar", "eval",
                          "setvarbycode", "setvarbyind", "setvarfrom", "byvar", "byind", "savetoini", "savetoskin",
                          "writetofile", "addtofile", "wait", "showflash", "showlabel", "setpath", "addng", "delng",
                          "reloadscreen", "unloadscreen", "preload", "setsource", "setlist", "dlformat",
                          "searchfiles", "weburl", "skipto", "skiptodesc", "plformat", "addtolist", "savelist",
                          "loadlist", "add1", "clclear", "cladd", "cldel", "clset", "clsave", "clload", "effect",
                          "dimmer", "setskin", "screenshot", "pluginmgr", "osktovar", "osktoini", "osktoskin",
                          "numosktovar", "numosktoini", "numosktoskin", "osktocmd", "numosktocmd", "osktext", "rtune",
                          "hdsub", "xmchan", "srchan", "xmfav", "srfav", "xmmute", "srmute", "fmpreset", "setgamma", "car2pc", "phidon",
                          "phidoff", "dial_rozed", "rozed_dial", "reply"));
  // Each verb belongs to exactly one family.
  std::multiset<std::string_view> families;
  // A multiset keeps duplicates, so a verb claimed by two families appears twice and breaks the
  // comparison. A plain set would hide it.
  for (const WordFamily& f : WordFamilies()) families.insert(f.verbs.begin(), f.verbs.end());
  EXPECT_EQ(families, std::multiset<std::string_view>(ArgsVerbIndex().begin(), ArgsVerbIndex().end()));
}

TEST_F(ArgsWordsTest, AWrittenHandlerTakesTheStandInsPlaceButNotAnotherHandlers) {
  WordTable t;
  int ran = 0;
  auto h = [&](std::string&, ScreenHandle, bool&) { ++ran; return StageResult::Done; };
  EXPECT_TRUE(t.AddPending("SetVar", h));
  EXPECT_FALSE(t.AddPending("setvar", h));
  EXPECT_FALSE(t.IsWritten("setvar"));
  EXPECT_TRUE(t.Has("setvar"));
  EXPECT_TRUE(t.Add("setvar", h));
  EXPECT_TRUE(t.IsWritten("SETVAR"));
  EXPECT_FALSE(t.Add("setvar", h));
  EXPECT_THAT(t.Words(), ElementsAre("setvar"));
}

TEST_F(ArgsWordsTest, FieldsAreCutAtEverySemicolonAndKeptAsTheyStand) {
  EXPECT_THAT(SplitFields("load;audio_player.skin"), ElementsAre("load", "audio_player.skin"));
  // Fields number one more than the semicolons: two in "setvar;a;" give three, the last empty.
  // Even an empty text gives one field, so field zero can be read without a check. Blanks and
  // letter case are kept, since they may belong to an argument.
  EXPECT_THAT(SplitFields("setvar;a;"), ElementsAre("setvar", "a", ""));
  EXPECT_THAT(SplitFields(" a ;;B"), ElementsAre(" a ", "", "B"));
  EXPECT_THAT(SplitFields(""), ElementsAre(""));
}

TEST_F(ArgsWordsTest, TheVerbIsFieldZeroLowerCasedAndMatchedWhole) {
  std::vector<std::string> loads;
  cs().Handlers.ArgsWords.Replace("load", [&](std::string& Cmd, ScreenHandle, bool&) {
    loads.push_back(Cmd);
    return StageResult::Done;
  });
  struct Case {
    const char* cmd;
    bool isLoad;
  };
  // "load ;x" fails because the blank stays part of field zero, and "loads" and "loadx" because a
  // common beginning is no match.
  for (const Case& c : {Case{"LOAD;x", true}, Case{"load ;x", false}, Case{"loads;x", false},
                        Case{"loadx;a", false}}) {
    SCOPED_TRACE(c.cmd);
    loads.clear();
    cs().CommandQueue.Clear();
    ClearLog();
    // The variable outlives a command, so it is removed before each one; otherwise the value from
    // an earlier bad verb would be read as this one's.
    app().shell.Variables.Remove("commandinvalid");
    std::string cmd = c.cmd;
    const StageResult r = Args(cmd);
    if (c.isLoad) {
      EXPECT_EQ(r, StageResult::Done);
      // Lower case is used for the lookup alone: the handler still receives "LOAD;x".
      EXPECT_THAT(loads, ElementsAre(c.cmd));
      EXPECT_FALSE(app().shell.Variables.Has("commandinvalid"));
      continue;
    }
    EXPECT_EQ(r, StageResult::None);
    EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), c.cmd);
    EXPECT_THAT(Queue(), ElementsAre("\"ONCOMMANDINVALID\""));
    EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre(std::string("Command not executed: ") + c.cmd));
  }
  // A verb of its own whose argument it does not take: no load, and no
  // invalid command either.
  loads.clear();
  ClearLog();
  app().shell.Variables.Remove("commandinvalid");
  std::string reply = "reply;a;b";
  // None is also what an unknown verb returns, so the result cannot tell the two apart; the
  // variable and the log line do.
  EXPECT_EQ(Args(reply), StageResult::None);
  EXPECT_THAT(loads, ::testing::IsEmpty());
  EXPECT_FALSE(app().shell.Variables.Has("commandinvalid"));
  EXPECT_THAT(LogStarting("Command not executed: "), ::testing::IsEmpty());
}

TEST_F(ArgsWordsTest, TheInvalidCommandEventGoesFirstInAQueue) {
  cs().CommandQueue.Add("\"a\"");
  cs().CommandQueue.Add("\"b\"");
  std::string cmd = "nothing;1";
  Args(cmd);
  // The event is put ahead of "a" and "b", so it is handled before the commands that were already
  // waiting.
  EXPECT_THAT(Queue(), ElementsAre("\"ONCOMMANDINVALID\"", "\"a\"", "\"b\""));
  // A value already present must be overwritten, so the event's handler reads the command that
  // failed last and not "older".
  app().shell.Variables.Set("commandinvalid", "older");
  cmd = "nothing;2";
  Args(cmd);
  EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), "nothing;2");
}

TEST_F(ArgsWordsTest, MainIsTheLoadOfTheMainMenu) {
  std::string cmd = "Main";
  bool repeat = false;
  // The alias belongs to the one-word stage, which changes cmd in place and answers None so that
  // the ";" stage can run the load. With a leading blank the word is not recognised and the text
  // stays.
  EXPECT_EQ(ExecSimpleCommand(cmd, menu, repeat), StageResult::None);
  EXPECT_EQ(cmd, "load;menu.skin");
  cmd = " main";
  EXPECT_EQ(ExecSimpleCommand(cmd, menu, repeat), StageResult::None);
  EXPECT_EQ(cmd, " main");
}

}  // namespace
}  // namespace dw::test
