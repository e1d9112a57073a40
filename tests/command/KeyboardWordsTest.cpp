// The on-screen keyboard's words: the openers (verbs and one-word words)
// with the command text they leave for the dispatcher, and the editing keys
// on the screen's text box 0, alone and while typing into another program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Calls the three handler stages one at a time, so a test sees the result and the command text
// that a single stage leaves. Keys and window switches meant for another program are recorded in
// `calls` instead of being sent.
class KeyboardWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // All three hooks write to one list, so tests can check the order between window switches and
    // key presses.
    Hooks().SendKeysToApp = [this](const std::string& keys) { calls.push_back("keys " + keys); };
    Hooks().SetForeground = [this](uint64_t window) { calls.push_back("front " + std::to_string(window)); };
    Hooks().KeyEvent = [this](int key, bool down) {
      calls.push_back(std::to_string(key) + (down ? " down" : " up"));
    };
  }

  // The stages rewrite the command in place, so the text left behind is as much a result as the
  // returned value.
  struct Outcome {
    StageResult result;
    std::string cmd;
  };
  Outcome Simple(std::string cmd) {
    bool repeat = false;
    const StageResult r = ExecSimpleCommand(cmd, menu, repeat);
    return {r, cmd};
  }
  Outcome Verb(std::string cmd) {
    bool repeat = false;
    const StageResult r = ExecArgsCommand(cmd, menu, repeat);
    return {r, cmd};
  }
  // Returns no command text: the words tested through it act on the box or on the other program.
  std::optional<StageResult> Own(std::string cmd) {
    bool repeat = false;
    return ExecOwnWord(cmd, menu, repeat);
  }

  // Text box 0 of the screen, shown, with a text and the caret.
  platform::TextBox& Box(const std::string& text, int caret, bool shown = true) {
    // Each call sets up the same box again, so a reference kept from an earlier call sees the new
    // text and caret.
    platform::TextBox& box = *menu->txt[0];
    box.SetVisible(shown);
    box.SetText(text);
    box.SetSelStart(caret);
    return box;
  }

  std::vector<std::string> calls;
};

TEST_F(KeyboardWordsTest, TargetVerbsMarkThePurposeAndOpenTheirKeyboard) {
  struct Case {
    const char* command;
    const char* target;
    const char* menuCommand;
  };
  // The mark in front of the name tells "enter" where the text goes: "@" for ini, "#" for skin,
  // "$" for var. The "num" prefix changes the screen, not the mark. Verbs match in any letter
  // case, but the name keeps its own, as in "$Name".
  for (const Case& c : {Case{"osktoini;volume", "@volume", "menu;osk.skin"},
                        Case{"NUMOSKTOSKIN;x", "#x", "menu;numosk.skin"},
                        Case{"osktovar;Name", "$Name", "menu;osk.skin"},
                        Case{"numosktovar;n", "$n", "menu;numosk.skin"},
                        Case{"numosktoini;n", "@n", "menu;numosk.skin"},
                        Case{"OskToSkin;k", "#k", "menu;osk.skin"}}) {
    SCOPED_TRACE(c.command);
    cs().OSKTarget = "before";
    const Outcome o = Verb(c.command);
    // Rerun sends the new "menu;..." text through the dispatcher again, which is what opens the
    // keyboard.
    EXPECT_EQ(o.result, StageResult::Rerun);
    EXPECT_EQ(o.cmd, c.menuCommand);
    EXPECT_EQ(cs().OSKTarget, c.target);
  }
}

TEST_F(KeyboardWordsTest, AMissingNameKeepsThePurposeAndStillOpensTheKeyboard) {
  cs().OSKTarget = "$kept";
  const Outcome o = Verb("osktoini");
  EXPECT_EQ(o.result, StageResult::Rerun);
  EXPECT_EQ(o.cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "$kept");
  const std::string huge(10000, 'v');
  // A very long name must be stored whole, with no cut and no effect on the screen that opens.
  EXPECT_EQ(Verb("osktovar;" + huge).cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "$" + huge);
}

TEST_F(KeyboardWordsTest, CommandVerbsOpenTheKeyboardByTheirPrefix) {
  // Set beforehand because these verbs do not store a purpose at this stage. The check at the end
  // shows that they leave the existing one alone.
  cs().OSKTarget = "!dest;load;$dest$";
  EXPECT_EQ(Verb("osktocmd;dest;load;radio.skin").cmd, "menu;osk.skin");
  EXPECT_EQ(Verb("NumOskToCmd;dest;x").cmd, "menu;numosk.skin");
  EXPECT_EQ(cs().OSKTarget, "!dest;load;$dest$");
}

TEST_F(KeyboardWordsTest, OskTextFillsTheBoxAndGoesOn) {
  // The box is hidden on purpose: osktext writes to it anyway, unlike the editing words further
  // down.
  platform::TextBox& box = Box("old", 0, false);
  EXPECT_EQ(Verb("osktext;hello").result, StageResult::None);
  EXPECT_EQ(box.Text(), "hello");
  // Without an argument the old text stays; a missing text is not taken as an empty one.
  EXPECT_EQ(Verb("osktext").result, StageResult::None);
  EXPECT_EQ(box.Text(), "hello");
}

TEST_F(KeyboardWordsTest, OneWordOpenersStoreTheirPurpose) {
  struct Case {
    const char* word;
    const char* target;
    const char* cmd;
  };
  // The purpose is stored in lower case however the word was typed. apposk2 to apposk4 share the
  // purpose "apposk" and differ in the screen they open. "space" opens nothing: it turns into the
  // blank itself and leaves the purpose unchanged.
  for (const Case& c :
       {Case{"apposk", "apposk", "menu;osk.skin"}, Case{"AddPreset", "addpreset", "menu;osk.skin"},
        Case{"editpreset", "editpreset", "menu;osk.skin"}, Case{"savelist", "savelist", "menu;osk.skin"},
        Case{"weburl", "weburl", "menu;osk.skin"}, Case{"renamefile", "renamefile", "menu;osk.skin"},
        Case{"xmnewlist", "xmnewlist", "menu;osk.skin"}, Case{"srnewlist", "srnewlist", "menu;osk.skin"},
        Case{"apposk2", "apposk", "menu;osk2.skin"}, Case{"APPOSK3", "apposk", "menu;osk3.skin"},
        Case{"apposk4", "apposk", "menu;osk4.skin"}, Case{"space", "unchanged", " "}}) {
    SCOPED_TRACE(c.word);
    cs().OSKTarget = "unchanged";
    const Outcome o = Simple(c.word);
    // None, not Rerun as with the verbs: the rewritten text is left for the stages that follow.
    EXPECT_EQ(o.result, StageResult::None);
    EXPECT_EQ(o.cmd, c.cmd);
    EXPECT_EQ(cs().OSKTarget, c.target);
  }
}

TEST_F(KeyboardWordsTest, SearchListSearchesAtOnceWithAShownBox) {
  Box("abc", 0, false);
  EXPECT_EQ(Simple("searchlist").cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "searchlist");
  Box("abc", 0, true);
  // A shown box means the keyboard is already open, so the word becomes "enter" and the search
  // starts at once.
  EXPECT_EQ(Simple("searchlist").cmd, "enter");
  // With no box at all the word has to act as with a hidden one.
  menu->txt.clear();
  EXPECT_EQ(Simple("searchlist").cmd, "menu;osk.skin");
}

TEST_F(KeyboardWordsTest, SearchFilesSearchesFilesOnlyInAFolderOrALibraryGroup) {
  // No browser list is shown yet, so there are no files to search and the purpose falls back to
  // "searchlist".
  EXPECT_EQ(Simple("searchfiles").cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "searchlist");

  const TempDir music;
  music.Write("song.mp3", "");
  menu->ShowDL = true;
  menu->DL = &menu->Window().Add<TouchList>("DL");
  menu->DL->SetPath(music.Path());
  EXPECT_EQ(Simple("searchfiles").cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "searchfiles");

  // An empty path takes the folder away, so from here on the type of the selected row decides.
  menu->DL->SetPath("");
  struct Case {
    const char* row;
    const char* target;
  };
  for (const Case& c : {Case{"DBGRock", "searchfiles"}, Case{"IPAAnyone", "searchfiles"}, Case{"DIRdocs", "searchlist"},
                        Case{"LSTx", "searchlist"}}) {
    SCOPED_TRACE(c.row);
    const std::string row = c.row;
    menu->DL->Clear();
    menu->DL->AddItem("");
    // The first three characters of the case are the row's type and the rest is its text:
    // "DBGRock" becomes type "DBG" with text "Rock". DBG and IPA rows allow a file search, DIR and
    // LST rows do not.
    menu->DL->SetItem(0, row.substr(3), row.substr(0, 3));
    menu->DL->SetValue(0);
    Simple("searchfiles");
    EXPECT_EQ(cs().OSKTarget, c.target);
  }
}

// ---- Editing ----

TEST_F(KeyboardWordsTest, BackspaceRemovesTheCharacterBeforeTheCaret) {
  // "é" takes two bytes in UTF-8 but one caret position. With the caret at 2, the whole "é" has to
  // go, leaving "ac" and the caret at 1.
  platform::TextBox& box = Box("aéc", 2);
  EXPECT_EQ(Own("backspace"), StageResult::Done);
  EXPECT_EQ(box.Text(), "ac");
  EXPECT_EQ(box.SelStart(), 1);
  Box("aéc", 0);
  // At position 0 nothing stands before the caret, so neither the text nor the caret may change.
  Own("backspace");
  EXPECT_EQ(box.Text(), "aéc");
  EXPECT_EQ(box.SelStart(), 0);
  Box("aéc", 3);
  Own("BackSpace");
  EXPECT_EQ(box.Text(), "aé");
  EXPECT_EQ(box.SelStart(), 2);
}

TEST_F(KeyboardWordsTest, CaretKeysStopAtTheEnds) {
  platform::TextBox& box = Box("aéc", 0);
  Own("left");
  EXPECT_EQ(box.SelStart(), 0);
  Own("right");
  Own("right");
  EXPECT_EQ(box.SelStart(), 2);
  Own("right");
  Own("right");
  // The third step reached the end at 3 and the fourth had no effect. "é" again counts as one
  // step.
  EXPECT_EQ(box.SelStart(), 3);
  Own("left");
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(box.Text(), "aéc");
}

TEST_F(KeyboardWordsTest, AHiddenBoxKeepsItsText) {
  platform::TextBox& box = Box("keep", 2, false);
  for (const char* word : {"backspace", "left", "right", "cleartext"}) {
    SCOPED_TRACE(word);
    // Done even though nothing changed: the word is used up and must not go on to a later stage.
    EXPECT_EQ(Own(word), StageResult::Done);
    EXPECT_EQ(box.Text(), "keep");
    EXPECT_EQ(box.SelStart(), 2);
  }
  Box("gone", 1);
  Own("cleartext");
  EXPECT_EQ(box.Text(), "");
}

TEST_F(KeyboardWordsTest, TypingIntoAProgramSendsTheEditingKeysBoxOrNot) {
  menu->txt.clear();
  cs().OSKTarget = "apposk";
  for (const char* word : {"backspace", "left", "right", "cleartext"}) EXPECT_EQ(Own(word), StageResult::Done);
  // Four words but three keys: cleartext is accepted and sends nothing to the program.
  EXPECT_THAT(calls, ElementsAre("keys {BS}", "keys {LEFT}", "keys {RIGHT}"));
  calls.clear();
  // Any other purpose means that the text is for this program, so without a box the key is
  // dropped.
  cs().OSKTarget = "$name";
  Own("backspace");
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(KeyboardWordsTest, DirectionWordsAlternateTheBoxDirection) {
  platform::TextBox& box = Box("abc", 1);
  Own("righttoleft");
  EXPECT_TRUE(box.RightToLeft());
  EXPECT_EQ(box.Align(), platform::Alignment::Right);
  // The same word turns the box back. Both words flip one shared toggle, so the third turn below
  // goes right-to-left although its word is "lefttoright".
  Own("righttoleft");
  EXPECT_FALSE(box.RightToLeft());
  EXPECT_EQ(box.Align(), platform::Alignment::Left);
  Own("lefttoright");
  EXPECT_TRUE(box.RightToLeft());
  EXPECT_EQ(box.Text(), "abc");
  EXPECT_THAT(calls, IsEmpty());

  // No shown box and no program: nothing happens and the turn is kept.
  Box("abc", 1, false);
  Own("lefttoright");
  EXPECT_TRUE(box.RightToLeft());
  // Three turns have left the toggle true. A turn that finds no target must not use it up, or the
  // next one would go the wrong way.
  EXPECT_TRUE(cs().DirectionToggle);
}

TEST_F(KeyboardWordsTest, DirectionWordsGoToTheProgramShownOnTheScreen) {
  menu->AppName = "notepad";
  cs().ExtAppWnd = 77;
  // Taken from the screen's own window, which has to get the foreground back after the keys are
  // sent.
  const std::string own = std::to_string(menu->hWnd().id);
  Own("righttoleft");
  Own("lefttoright");
  // Each turn brings window 77 forward, presses two keys, releases them in reverse order and
  // returns to the own window. The toggle picks the second key: 161 on the first turn, 160 on the
  // next. A key left down would affect whatever is typed afterwards.
  EXPECT_THAT(calls, ElementsAre("front 77", "162 down", "161 down", "161 up", "162 up", "front " + own, "front 77",
                                 "162 down", "160 down", "160 up", "162 up", "front " + own));
  EXPECT_FALSE(menu->txt[0]->RightToLeft());
}

TEST_F(KeyboardWordsTest, EditingWordsThroughTheDispatcher) {
  platform::TextBox& box = Box("hi", 2);
  Run("\"backspace\"");
  // "space" becomes a blank command text, which the dispatcher then types at the caret: "hi" is
  // "h" after the backspace and "h " now, with the caret back at 2.
  Run("\"space\"");
  EXPECT_EQ(box.Text(), "h ");
  EXPECT_EQ(box.SelStart(), 2);
}

}  // namespace
}  // namespace dw::test
