// The end of the chain: typed characters and the invalid-command report.
#include "command/InvalidCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "platform/forms/TextBox.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Replaces the phone, speech and keystroke hooks with recorders, so each test can see where the
// end of the chain sent a text.
class InvalidCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Hooks().SendPhoneKey = [this](const std::string& k) { phone.push_back(k); };
    // The second argument is checked on every call: these reports are spoken with it false.
    Hooks().SpeakText = [this](const std::string& t, bool duck) {
      EXPECT_FALSE(duck);
      spoken.push_back(t);
    };
    Hooks().SendKeystrokeToApp = [this](const std::string& k) { keystrokes.push_back(k); };
  }
  // Runs the end of the chain directly, as the handlers reach it.
  void End(std::string text, ScreenHandle screen = {}) {
    // The call needs a variable to refer to; its value afterwards is not looked at.
    bool repeat = false;
    EndOfChainCommand(text, screen ? screen : menu, repeat);
  }
  // Prepares the first text box of the menu screen, the one typed characters go into. The caret is
  // set after the text, so that it refers to a position in the new text.
  platform::TextBox& Box(std::string text, int caret) {
    platform::TextBox& box = *menu->txt[0];
    box.SetVisible(true);
    box.SetText(std::move(text));
    box.SetSelStart(caret);
    return box;
  }
  // Copies the waiting commands in order without taking them off.
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < app().command.CommandQueue.Count(); ++i) out.push_back(app().command.CommandQueue.Item(i));
    return out;
  }
  std::vector<std::string> phone, spoken, keystrokes;
};

TEST_F(InvalidCommandTest, ATypedLetterIsInsertedAtTheCaretThenReported) {
  // With the caret at 1 the "a" goes between "x" and "y", and the caret moves behind it to 2.
  platform::TextBox& box = Box("xyz", 1);
  app().command.CommandQueue.Add("later");
  app().command.ShiftState = 1;
  ClearLog();
  End("a");
  EXPECT_EQ(box.Text(), "xayz");
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(app().command.ShiftState, 0);
  EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), "a");
  // The announcement goes ahead of what was already waiting.
  EXPECT_THAT(Queue(), ElementsAre("\"ONCOMMANDINVALID\"", "later"));
  // A single typed character appears in the log as "*", while the variable and the speech get the
  // character itself.
  EXPECT_THAT(Log(), ElementsAre("Command not executed: *"));
  EXPECT_THAT(spoken, ElementsAre("a"));
}

TEST_F(InvalidCommandTest, CharactersInTheQuietTextsAreTypedButNotReported) {
  platform::TextBox& box = Box("", 0);
  ClearLog();
  for (const char* c : {"E", ",", " "}) End(c);
  EXPECT_EQ(box.Text(), "E, ");
  EXPECT_THAT(Queue(), IsEmpty());
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), std::nullopt);
}

TEST_F(InvalidCommandTest, ADotBecomesACommaForTuningWithDecimalComma) {
  platform::TextBox& box = Box("87", 2);
  app().command.OSKTarget = "tune";
  // With the flag on the first dot is typed as a comma; with it off the second stays a dot, so
  // "87" ends as "87,.".
  app().shell.DecimalComma = true;
  End(".");
  app().shell.DecimalComma = false;
  End(".");
  EXPECT_EQ(box.Text(), "87,.");
}

TEST_F(InvalidCommandTest, AHiddenTextBoxIsNotTypedInto) {
  menu->txt[0]->SetText("keep");
  menu->txt[0]->SetVisible(false);
  End("a");
  EXPECT_EQ(menu->txt[0]->Text(), "keep");
  EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), "a");
}

TEST_F(InvalidCommandTest, AnEmbeddedProgramGetsTheKeystroke) {
  app().command.OSKTarget = "apposk";
  // No program name is set on the screen yet, so "q" goes to no program; "w" is sent once AppName
  // is filled.
  End("q");
  menu->AppName = "notes";
  End("w");
  EXPECT_THAT(keystrokes, ElementsAre("w"));
}

TEST_F(InvalidCommandTest, TheDiallingScreenSendsDiallingKeysOnly) {
  app().screen.CurScreen = "call_out.skin";
  ClearLog();
  // "a" and "|" are no dialling keys: they are dropped here without being sent, logged or
  // announced.
  for (const char* c : {"5", "#", "*", "a", "|"}) End(c);
  EXPECT_THAT(phone, ElementsAre("5", "#", "*"));
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_THAT(Queue(), IsEmpty());
}

TEST_F(InvalidCommandTest, WordsAreReportedUnlessExempt) {
  ClearLog();
  // The exemption depends on letter case: "IDLE" passes silently but "idle" is reported.
  // "ONWHATEVER" shows that event names need not be listed one by one.
  for (const char* t : {"IDLE", "TIMER", "SLIDER", "ONCOMMANDINVALID", "ONWHATEVER", "idle", "foo"}) End(t);
  EXPECT_THAT(Log(), ElementsAre("Command not executed: idle", "Command not executed: foo"));
  EXPECT_EQ(app().shell.Variables.Get("commandinvalid"), "foo");
  EXPECT_THAT(spoken, ElementsAre("idle", "foo"));
}

TEST_F(InvalidCommandTest, ThroughExecTheAnnouncementRunsNextAndEndsQuietly) {
  // Binds the announcement to a word that records itself, so the test sees that it ran right after
  // the failed command and added no second report.
  app().command.ExecTable = {{"oncommandinvalid", "heard", ""}};
  Words({"heard"});
  ClearLog();
  Run("\"foo\"");
  EXPECT_THAT(seen, ElementsAre("heard"));
  EXPECT_THAT(LogStarting("Command not executed"), ElementsAre("Command not executed: foo"));
}

}  // namespace
}  // namespace dw::test
