// "enter" with each purpose: the variable and settings forms, the stored
// command, the list searches, the preset choice and the phone fields; what
// it reads from the keyboard's text box and how it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "command/KeyboardEnterFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The purpose is typed as "$volumeName" but the variable is stored as "volumename". The second
// Enter lands on the same entry, which is why the store still counts one variable after two
// writes.
TEST_F(KeyboardEnterWordTest, AVariablePurposeSetsTheLowerCasedName) {
  EXPECT_EQ(Enter("$volumeName", "abc"), StageResult::ExitPath);
  EXPECT_EQ(Var("volumename"), "abc");
  Enter("$volumeName", "xyz");
  EXPECT_EQ(Var("volumename"), "xyz");
  EXPECT_EQ(app().shell.Variables.Size(), 1u);
  // Without a text box the variable is only removed.
  keyboard->txt.clear();
  // With no text box to type into, the purpose goes straight into OSKTarget and the word's handler
  // is called directly. The earlier value "xyz" must be gone afterwards, not kept and not replaced
  // by an empty string.
  cs().OSKTarget = "$volumeName";
  std::string cmd = "enter";
  bool repeat = false;
  EXPECT_EQ(ExecOwnWord(cmd, keyboard, repeat), StageResult::ExitPath);
  EXPECT_EQ(Var("volumename"), std::nullopt);
}

TEST_F(KeyboardEnterWordTest, SettingPurposesWriteTheLineAndKeepTheRestOfTheFile) {
  dir.Write("dw.ini", "[dw]\r\nFOO=0\r\nbar = x \r\n");
  // The key is found without regard to case, so FOO=0 is replaced where it stands and takes the
  // spelling given by the purpose, foo=1. The odd spacing of "bar = x " must survive byte for
  // byte, which shows the other lines are not parsed and written anew.
  Enter("@foo", "1");
  EXPECT_EQ(dir.Read("dw.ini"), "[dw]\r\nfoo=1\r\nbar = x \r\n");
  EXPECT_EQ(Var("foo"), "1");

  dir.Write("Skins/Night/Skin.ini", "preload=a.skin\r\n");
  // A "#" purpose writes to Skin.ini under the folder in skinpath, so that must point at the file
  // prepared above. The key k is not in it yet, so its line is added at the end, and the space
  // inside "v w" is kept.
  app().shell.skinpath = dir.Path() + "Skins/Night/";
  Enter("#k", "v w");
  EXPECT_EQ(dir.Read("Skins/Night/Skin.ini"), "preload=a.skin\r\nk=v w\r\n");
  EXPECT_EQ(Var("k"), "v w");
}

TEST_F(KeyboardEnterWordTest, ALineBreakInTheTextIsRefusedAndTheFileKept) {
  dir.Write("dw.ini", "a=1\r\n");
  // Written as it is, this text would turn one setting into two lines, a=x and b=2. The write is
  // refused as a whole, so the old a=1 stays and exactly one error is logged.
  Enter("@a", "x\r\nb=2");
  EXPECT_EQ(dir.Read("dw.ini"), "a=1\r\n");
  ASSERT_EQ(LogStarting("ERROR: ").size(), 1u);
}

// The nine purposes share one variable store and one command queue. The counts after the loop
// therefore cover all of them together: a stray effect of any single purpose would raise a count.
TEST_F(KeyboardEnterWordTest, MalformedPurposesSetAndWriteNothing) {
  dir.Write("dw.ini", "a=1\r\n");
  for (const char* target : {"@", "#", "$", "!", "!;x", "@a=b", "unknown", "", "apposk"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Enter(target, "t"), StageResult::ExitPath);
  }
  EXPECT_EQ(dir.Read("dw.ini"), "a=1\r\n");
  // "a=b" is a variable name, but no settings key.
  EXPECT_EQ(app().shell.Variables.Size(), 1u);
  EXPECT_EQ(Var("a=b"), "t");
  // Only "!;x" names a command: it is queued with no variable set.
  ASSERT_EQ(cs().CommandQueue.Count(), 1u);
  EXPECT_EQ(cs().CommandQueue.Item(0), "\"x\"");
  // The one refusal comes from "@a=b", the only purpose here with a key after its "@". A bare "@"
  // or "#" ends without an error line.
  EXPECT_THAT(LogStarting("ERROR: "), ElementsAre(StartsWith("ERROR: SAVETOINI refused")));
}

TEST_F(KeyboardEnterWordTest, TheCommandFormQueuesItsCommandLast) {
  // A command already waiting shows the order: "first" stays at index 0 and the stored command
  // goes behind it at index 1.
  cs().CommandQueue.Add("\"first\"");
  Enter("!dest;load;$dest$", "radio_player.skin");
  EXPECT_EQ(Var("dest"), "radio_player.skin");
  ASSERT_EQ(cs().CommandQueue.Count(), 2u);
  // The queued text still holds $dest$. The variable is set now, but its value is put in only when
  // the command runs, so the two must agree on the name.
  EXPECT_EQ(cs().CommandQueue.Item(1), "\"load;$dest$\"");
}

TEST_F(KeyboardEnterWordTest, PresetSelectsTheTypedRowOfTheCallingList) {
  TouchList& pl = List(calling, "PL", {"a", "b", "c", "d"});
  calling->PL = &pl;
  // Typed numbers count from 1 and rows from 0, so "3" selects row 2. A number beyond the end,
  // such as 1e9, stops at the last row, 3, and empty or non-numeric text gives row 0.
  for (const auto& [typed, row] : std::vector<std::pair<std::string, int>>{{"3", 2}, {"", 0}, {"1e9", 3}, {"abc", 0}}) {
    SCOPED_TRACE(typed);
    // Row 1 is none of the expected results, so each case has to move the selection to pass.
    pl.SetValue(1);
    EXPECT_EQ(Enter("preset", typed), StageResult::ExitPath);
    EXPECT_EQ(pl.Value(), row);
  }
}

TEST_F(KeyboardEnterWordTest, SearchListFindsTheNextRowWithoutWrapping) {
  TouchList& list = List(calling, "PL", {"Alpha", "beta", "Gamma"});
  // "GAM" matches "Gamma" at row 2 whatever the case. "alp" then matches only row 0, which lies
  // behind the selection, so the list stays at row 2.
  EXPECT_EQ(Enter("searchlist", "GAM"), StageResult::ExitPath);
  EXPECT_EQ(list.Value(), 2);
  Enter("searchlist", "alp");
  EXPECT_EQ(list.Value(), 2);
  // A play list on the keyboard's own screen is searched there, and stays.
  TouchList& own = List(keyboard, "PL", {"one", "two", "three"});
  keyboard->ShowPL = true;
  // The result is Done and not ExitPath, which keeps the keyboard open. From row 0, "T" stops at
  // "two" in row 1 and does not go on to "three".
  EXPECT_EQ(Enter("searchlist", "T"), StageResult::Done);
  EXPECT_EQ(own.Value(), 1);
}

TEST_F(KeyboardEnterWordTest, SearchFilesQueuesTheSearchLast) {
  cs().CommandQueue.Add("\"first\"");
  EXPECT_EQ(Enter("searchfiles", "text"), StageResult::ExitPath);
  EXPECT_EQ(cs().CommandQueue.Item(1), "\"searchfiles;text\"");
  // With its own file list shown, the keyboard remains open after the search, so the result
  // changes from ExitPath to Done.
  keyboard->ShowDL = true;
  EXPECT_EQ(Enter("searchfiles", "x"), StageResult::Done);
}

TEST_F(KeyboardEnterWordTest, PhoneFieldsAndTheWebAddressGetTheText) {
  ScreenHandle details = AddScreen("contactdetails.skin");
  details->AddTextbox("T,1,1,10,10");
  details->AddTextbox("T,1,20,10,10");
  // An index of -1 means no field was chosen, so the text must reach neither box. The index counts
  // from 0: the later value 1 picks the second box.
  details->LastTextbox = -1;
  Enter("editcontact", "Ada");
  EXPECT_EQ(details->txt[0]->Text(), "");
  EXPECT_EQ(details->txt[1]->Text(), "");
  details->LastTextbox = 1;
  Enter("editcontact", "Ada");
  EXPECT_EQ(details->txt[1]->Text(), "Ada");

  Enter("editsms", "see you");
  EXPECT_EQ(app().phone.EntryText, "see you");

  std::vector<std::string> browser;
  Hooks().CloseBrowser = [&] { browser.push_back("close"); };
  Hooks().LaunchBrowser = [&](const std::string& address) { browser.push_back("launch " + address); };
  Enter("weburl", "example.org");
  // The order matters here: the old browser is closed before the new address is opened.
  EXPECT_THAT(browser, ElementsAre("close", "launch example.org"));
}

TEST_F(KeyboardEnterWordTest, ThroughTheDispatcherTheStoredCommandRunsAfterTheKeyboardCloses) {
  std::vector<std::string> order;
  cs().Handlers.ExitPath = [&](std::string& Cmd, ScreenHandle, bool&) {
    order.push_back("exit " + Cmd);
    return ExitPathNext::Drain;
  };
  // "load" is replaced in both word tables, so it is recorded whichever table serves it and no
  // screen is really loaded. The single "load" entry expected below shows that it ran once.
  cs().Handlers.OwnWords.Replace("load", [&](std::string& Cmd, ScreenHandle, bool&) {
    order.push_back(Cmd);
    return StageResult::Done;
  });
  cs().Handlers.ArgsWords.Replace("load", [&](std::string& Cmd, ScreenHandle, bool&) {
    order.push_back(Cmd);
    return StageResult::Done;
  });
  cs().OSKTarget = "!dest;load;$dest$";
  keyboard->txt[0]->SetText("radio_player.skin");
  Run("\"enter\"", keyboard);
  // By the time "load" runs, $dest$ has become radio_player.skin, and the exit has already
  // happened.
  EXPECT_THAT(order, ElementsAre("exit enter", "load;radio_player.skin"));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

}  // namespace
}  // namespace dw::test
