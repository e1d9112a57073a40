/*
 * Gives five plain words a meaning that depends on the screen they come from; no handler reads the
 * incoming text, only the screen. A handler either calls a hook and answers Done, or writes a new
 * command into Cmd and returns the result that goes with it, or answers None with Cmd untouched
 * when the screen is not one of its own. Where the radio presets' menu matters it is tested first,
 * and OSKTarget is set before a keyboard or confirmation screen is asked for.
 */
#include "command/words/EditingWords.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "command/words/MapWords.h"
#include "command/words/ScreenMembers.h"
#include "platform/forms/TextBox.h"
#include "playback/EmbeddedApps.h"
#include "screen/ScreenTextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

using screenmember::IsOn;

template <typename... Args, typename Fn>
void Call(const Fn& hook, Args&&... args) {
  // An unset hook is skipped quietly, so the calling word still answers Done.
  if (hook) hook(std::forward<Args>(args)...);
}

// On the radio presets' function menu: the menu closes, then the preset
// word runs from the queue.
bool PresetMenuChain(std::string& Cmd, const ScreenHandle& Screen, std::string_view presetWord) {
  // False leaves Cmd as it was, so the caller can try its other screens. After true the caller
  // must answer Restart, since Cmd now holds a chain such as "cancel||addpreset" in double quotes.
  if (!IsOn(Screen, "radio_menu_function.skin")) return false;
  Cmd = "\"cancel||" + std::string(presetWord) + "\"";
  return true;
}

bool OnAnyOf(const ScreenHandle& Screen, std::initializer_list<std::string_view> tags) {
  return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) { return IsOn(Screen, tag); });
}

StageResult Add(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (PresetMenuChain(Cmd, Screen, "addpreset")) return StageResult::Restart;
  if (IsOn(Screen, "mappoint_route_list.skin")) {
    Cmd = "load;mappoint_gps_location.skin";
    return StageResult::None;
  }
  if (OnAnyOf(Screen, {"calls.skin", "rozed.skin", "contacts.skin"})) {
    Call(app().command.Hooks.ChooseOrSaveNumber, std::string());
    return StageResult::Done;
  }
  return StageResult::None;
}

// The contact's numbers are typed on the number keyboard, its other fields
// on the text keyboard.
bool IsNumberField(const std::string& tag) {
  static constexpr std::array<std::string_view, 5> kNumberFields = {"numberhome", "numberwork", "numbermobil",
                                                                    "numberfax", "numberother"};
  // The tag is lowered before the comparison, so the entries of the table must stay in lower case.
  const std::string lower = text::ToLower(tag);
  return std::find(kNumberFields.begin(), kNumberFields.end(), lower) != kNumberFields.end();
}

StageResult Modify(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (PresetMenuChain(Cmd, Screen, "editpreset")) return StageResult::Restart;
  CommandState& cs = app().command;
  if (IsOn(Screen, "contactdetails.skin")) {
    cs.OSKTarget = "editcontact";
    const int focused = Screen->LastTextbox;
    // With a negative index there is no field to choose a keyboard for, and none is opened for the
    // contact.
    if (focused >= 0) {
      const bool number = IsNumberField(screenmember::TextBox(Screen, focused).Tag);
      Cmd = number ? "menu;numosk.skin" : "menu;osk.skin";
      return StageResult::Rerun;
    }
  }
  if (IsOn(Screen, "smsoutdetails.skin")) {
    cs.OSKTarget = "editsms";
    Cmd = "menu;osk.skin";
    return StageResult::Rerun;
  }
  return StageResult::None;
}

// The keyboard's text line loses the character after the caret; the caret
// stays where it was. False when the screen is no keyboard.
bool DeleteAtCaret(const ScreenHandle& Screen) {
  const bool textKeyboard = IsOn(Screen, "osk.skin");
  if (!textKeyboard && !IsOn(Screen, "numosk.skin")) return false;
  const platform::TextBox* shown = TextBoxAt(screenmember::Form(Screen), 0);
  // The number keyboard counts only while its text box 0 exists and is visible; the text keyboard
  // is not put to this test.
  if (!textKeyboard && (!shown || !shown->Visible())) return false;
  platform::TextBox& line = screenmember::TextBox(Screen, 0);
  const int caret = line.SelStart();
  // With "abc" and the caret at 1, the "b" is selected and replaced by nothing, leaving "ac" with
  // the caret at 1. At 3 there is nothing to remove, yet the function still returns true.
  if (caret < line.Length()) {
    line.SetSelStart(caret);
    line.SetSelLength(1);
    line.SetSelText("");
    line.SetSelStart(caret);
  }
  // The key goes out even when the caret stood at the end of the line.
  if (app().command.OSKTarget == "apposk") SendKeysToApp("{DEL}");
  return true;
}

// The internal phone book and the SMS lists delete after a confirmation;
// the phone's and the SIM's books and the call lists cannot be changed.
bool ListTakesDeletion(int16_t list) { return list == 0 || (list >= 7 && list <= 10); }

StageResult Delete(std::string& Cmd, ScreenHandle Screen, bool&) {
  if (PresetMenuChain(Cmd, Screen, "delpreset")) return StageResult::Restart;
  // Runs before the list test, so its result decides the answer only on a screen that shows no
  // list.
  const bool deleted = DeleteAtCaret(Screen);
  const SkinForm* form = Screen.Get();
  if (form && form->ShowPB) {
    // List 3, for example, ends the word here with nothing changed, while list 8 goes on to the
    // confirmation; no entry is removed in this function itself.
    if (!ListTakesDeletion(form->CurInList)) return StageResult::Done;
    app().command.OSKTarget = "delete";
    Cmd = "menu;confirm.skin";
    return StageResult::None;
  }
  return deleted ? StageResult::Done : StageResult::None;
}

StageResult Save(std::string&, ScreenHandle Screen, bool&) {
  CommandHooks& hooks = app().command.Hooks;
  if (IsOn(Screen, "contactdetails.skin")) {
    Call(hooks.SaveContactDetails);
    return StageResult::Done;
  }
  if (OnAnyOf(Screen, {"smsindetails.skin", "smsoutdetails.skin"})) {
    Call(hooks.StoreSmsInArchive);
    return StageResult::Done;
  }
  // An empty result means the map code did not take the word, which then stays unhandled.
  if (const std::optional<StageResult> map = MapSave(Screen)) return *map;
  return StageResult::None;
}

StageResult Scan(std::string& Cmd, ScreenHandle Screen, bool&) {
  return PresetMenuChain(Cmd, Screen, "searchpresets") ? StageResult::Restart : StageResult::None;
}

}  // namespace

void RegisterEditingWords(WordTable& simpleWords) {
  simpleWords.Add("add", Add);
  simpleWords.Add("modify", Modify);
  simpleWords.Add("delete", Delete);
  simpleWords.Add("save", Save);
  simpleWords.Add("scan", Scan);
}

}  // namespace dw
