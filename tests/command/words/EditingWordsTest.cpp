// "add", "modify", "delete", "save" and "scan" by the issuing screen: the
// preset menu's chains, the phone screens, the keyboards' deletion at the
// caret, and the words left for the later stages elsewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ContextWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EditingWordsTest = ContextWordsTest;

// Stage() hands one word to the word stage as if the named screen had issued it, and returns the
// stage result with the possibly rewritten command. The open phone book and the filled number box
// are decoys: if another rule answered, the text, OSKTarget or the recorded services would change.
TEST_F(EditingWordsTest, OnThePresetMenuEachWordClosesTheMenuBeforeItsPresetWord) {
  // The menu's chain comes before every other rule of the word: the phone
  // book's deletion would otherwise answer for "delete".
  s().ShowPB = true;
  AddTextBox("numberwork", "abc", 1);
  const std::vector<std::pair<std::string, std::string>> cases = {{"add", "\"cancel||addpreset\""},
                                                                  {"Modify", "\"cancel||editpreset\""},
                                                                  {"DELETE", "\"cancel||delpreset\""},
                                                                  {"scan", "\"cancel||searchpresets\""}};
  for (const auto& [word, chain] : cases) {
    SCOPED_TRACE(word);
    const Outcome out = Stage("radio_menu_function.skin", word);
    // Restart comes with a new chain in double quotes, the form in which a button gives a command.
    // "cancel" stands first so that the menu is gone before the preset word runs.
    EXPECT_EQ(out.result, StageResult::Restart);
    EXPECT_EQ(out.cmd, chain);
  }
  EXPECT_EQ(s().txt[0]->Text(), "abc");
  EXPECT_EQ(cs().OSKTarget, "");
  EXPECT_THAT(services, IsEmpty());
}

// None together with the same text means that the word was not handled here and stays available to
// later stages.
TEST_F(EditingWordsTest, WordsOnScreensWithoutARuleGoOnUnchanged) {
  for (const char* word : {"scan", "add", "modify", "delete", "save"}) {
    SCOPED_TRACE(word);
    const Outcome out = Stage("audio.skin", word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, word);
  }
  EXPECT_THAT(services, IsEmpty());
}

// The two outcomes differ in kind. On the route list the word is rewritten to a load and passed on
// with None. On the phone screens a service does the work, the result is Done and the text stays
// "add".
TEST_F(EditingWordsTest, AddOpensTheLocationScreenOrOffersTheNumber) {
  Outcome out = Stage("mappoint_route_list.skin", "add");
  EXPECT_EQ(out.result, StageResult::None);
  EXPECT_EQ(out.cmd, "load;mappoint_gps_location.skin");
  for (const char* screen : {"calls.skin", "rozed.skin", "contacts.skin"}) {
    SCOPED_TRACE(screen);
    // Cleared per round, so the check below proves one call for this screen and not a leftover
    // from the previous one.
    services.clear();
    out = Stage(screen, "add");
    EXPECT_EQ(out.result, StageResult::Done);
    EXPECT_EQ(out.cmd, "add");
    EXPECT_THAT(services, ElementsAre("ChooseOrSaveNumber()"));
  }
}

// LastTextbox is an index into the boxes in the order they were added. Index 0 is "Name" and gets
// the text keyboard, while 1 and 2 are number fields and get the numeric one, whatever the letter
// case of their names.
TEST_F(EditingWordsTest, ModifyOnTheContactOpensTheKeyboardOfTheFocusedField) {
  AddTextBox("Name");
  AddTextBox("NumberWork");
  AddTextBox("numbermobil");
  struct Case {
    int focused;
    const char* cmd;
  };
  for (const Case& c : {Case{0, "menu;osk.skin"}, Case{1, "menu;numosk.skin"}, Case{2, "menu;numosk.skin"}}) {
    SCOPED_TRACE(c.focused);
    // Emptied so that "editcontact" must have been set in this round.
    cs().OSKTarget.clear();
    s().LastTextbox = static_cast<int16_t>(c.focused);
    const Outcome out = Stage("contactdetails.skin", "modify");
    EXPECT_EQ(out.result, StageResult::Rerun);
    EXPECT_EQ(out.cmd, c.cmd);
    EXPECT_EQ(cs().OSKTarget, "editcontact");
  }
}

// With -1 there is no focused field, and the number box that does exist is not taken in its place.
// No keyboard opens, yet OSKTarget is already set.
TEST_F(EditingWordsTest, ModifyBeforeAnyFieldWasFocusedOnlyNotesThePurpose) {
  AddTextBox("numberhome");
  s().LastTextbox = -1;
  const Outcome out = Stage("contactdetails.skin", "modify");
  EXPECT_EQ(out.result, StageResult::None);
  EXPECT_EQ(out.cmd, "modify");
  EXPECT_EQ(cs().OSKTarget, "editcontact");
}

// Index 3 lies beyond an empty list, so the lookup has to notice this and give up without reading
// a box.
TEST_F(EditingWordsTest, ModifyWithAFocusedFieldThatIsGoneEndsUnhandled) {
  s().LastTextbox = 3;  // the screen has no text boxes
  const Outcome out = Stage("contactdetails.skin", "modify");
  EXPECT_EQ(out.result, StageResult::None);
  EXPECT_EQ(out.cmd, "modify");
  EXPECT_EQ(cs().OSKTarget, "editcontact");  // kept: it was set before the field was read
}

// No text box is added here, so the choice of the text keyboard cannot depend on a focused field.
TEST_F(EditingWordsTest, ModifyOnAnOutgoingSmsOpensTheTextKeyboard) {
  const Outcome out = Stage("smsoutdetails.skin", "modify");
  EXPECT_EQ(out.result, StageResult::Rerun);
  EXPECT_EQ(out.cmd, "menu;osk.skin");
  EXPECT_EQ(cs().OSKTarget, "editsms");
}

// The caret counts characters, not bytes. In "ñü€x" with the caret at 2 the whole "€" goes,
// although UTF-8 stores it in three bytes. At the end of the text, or in an empty one, nothing is
// removed but the word still counts as done. The caret stays where it was.
TEST_F(EditingWordsTest, DeleteRemovesTheCharacterAfterTheCaret) {
  struct Case {
    const char* screen;
    const char* text;
    int caret;
    const char* after;
  };
  for (const Case& c : {Case{"osk.skin", "abcd", 2, "abd"}, Case{"osk.skin", "abcd", 0, "bcd"},
                        Case{"osk.skin", "abcd", 4, "abcd"}, Case{"osk.skin", "", 0, ""},
                        Case{"osk.skin", "añb", 1, "ab"}, Case{"osk.skin", "ñü€x", 2, "ñüx"},
                        Case{"numosk.skin", "1234", 3, "123"}}) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.text + " " + std::to_string(c.caret));
    // Removes the box of the previous round, so that the new one is the only line the word can
    // find.
    s().txt.clear();
    platform::TextBox& line = AddTextBox("", c.text, c.caret);
    const Outcome out = Stage(c.screen, "delete");
    EXPECT_EQ(out.result, StageResult::Done);
    EXPECT_EQ(out.cmd, "delete");
    EXPECT_EQ(line.Text(), c.after);
    EXPECT_EQ(line.SelStart(), c.caret);
  }
}

// A hidden line is treated like a missing one: the result is None and the word goes on, so the
// text must stay whole.
TEST_F(EditingWordsTest, DeleteLeavesAHiddenNumberLineAndAScreenWithoutOneAlone) {
  platform::TextBox& line = AddTextBox("", "1234", 1);
  line.SetVisible(false);
  Outcome out = Stage("numosk.skin", "delete");
  EXPECT_EQ(out.result, StageResult::None);
  EXPECT_EQ(line.Text(), "1234");

  // The box leaves the screen here, so the reference taken above is not used from this point on.
  s().txt.clear();
  for (const char* screen : {"osk.skin", "numosk.skin"}) {
    SCOPED_TRACE(screen);
    out = Stage(screen, "delete");
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, "delete");
  }
}

// Lists 0 and 7 to 10 lead to the confirmation screen, with "delete" noted as the purpose. Lists 1
// to 6 swallow the word: for list 6 the result is Done, the command is unchanged and OSKTarget
// keeps the marker "tune".
TEST_F(EditingWordsTest, DeleteInAPhoneListAsksOnlyWhereEntriesCanBeDeleted) {
  s().ShowPB = true;
  for (int list = 0; list <= 10; ++list) {
    SCOPED_TRACE(list);
    cs().OSKTarget = "tune";
    s().CurInList = static_cast<int16_t>(list);
    const Outcome out = Stage("contacts.skin", "delete");
    const bool deletable = list == 0 || list >= 7;
    EXPECT_EQ(out.result, deletable ? StageResult::None : StageResult::Done);
    EXPECT_EQ(out.cmd, deletable ? "menu;confirm.skin" : "delete");
    EXPECT_EQ(cs().OSKTarget, deletable ? "delete" : "tune");
  }
}

// Both message screens share one service. The capital in "Save" shows that the word is matched
// without regard to letter case.
TEST_F(EditingWordsTest, SaveStoresTheContactOrTheMessage) {
  struct Case {
    const char* screen;
    const char* service;
  };
  for (const Case& c : {Case{"contactdetails.skin", "SaveContactDetails"},
                        Case{"smsindetails.skin", "StoreSmsInArchive"},
                        Case{"smsoutdetails.skin", "StoreSmsInArchive"}}) {
    SCOPED_TRACE(c.screen);
    services.clear();
    const Outcome out = Stage(c.screen, "Save");
    EXPECT_EQ(out.result, StageResult::Done);
    EXPECT_THAT(services, ElementsAre(c.service));
  }
}

// Here the returned chain is really run. The preset word is replaced by a recorder, so its entry
// in seen proves that the chain went on past "cancel".
TEST_F(EditingWordsTest, ThroughTheDispatcherTheMenuChainRunsCancelThenThePresetWord) {
  ScreenHandle functionMenu = AddScreen("radio_menu_function.skin");
  cs().Handlers.SimpleWords.Replace("addpreset", [this](std::string&, ScreenHandle, bool&) {
    seen.push_back("addpreset");
    return StageResult::Done;
  });
  Run("\"add\"", functionMenu);
  EXPECT_THAT(seen, ElementsAre("addpreset"));
}

}  // namespace
}  // namespace dw::test
