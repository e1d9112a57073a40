/*
 * Carries out the purpose held in OSKTarget with what was typed into text box 0 of the keyboard's
 * screen. Enter reads both once, then one branch of its chain acts: on a list or box of a screen,
 * through a hook, in the variable store, or by a queued command. The purpose has to be set before
 * "enter" runs. The helpers report no failure back, so the result depends on the purpose and the
 * list shown, not on whether the work succeeded.
 */
#include "command/words/KeyboardEnterWord.h"

#include <optional>
#include <string>

#include "command/words/FilePurposes.h"
#include "command/words/KeyboardCallingScreen.h"
#include "command/words/RadioPurposes.h"
#include "command/Variables.h"
#include "navigation/MapPurposes.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// No value means there is no box to read, which differs from an empty box: SetVariable removes the
// variable for the first and stores "" for the second.
std::optional<std::string> TypedText(const SkinForm* screen) {
  if (!screen || screen->txt.empty() || !screen->txt[0]) return std::nullopt;
  return screen->txt[0]->Text();
}

// Typing n selects preset n; the list clamps what lies outside it.
void SelectPreset(const std::string& typed) {
  SkinForm* calling = CallingScreen();
  if (!calling || !calling->PL) return;
  // Typed "3" sets the list to 2; when ToInt32 gives no value the selection stays as it was.
  const std::optional<int32_t> n = num::ToInt32(num::LeadingNumber(typed) - 1);
  if (n) calling->PL->SetValue(*n);
}

// The search starts below the selected row and does not wrap.
void SearchListFor(const std::string& typed, SkinForm* screen) {
  SkinForm* owner = screen && screen->ShowPL ? screen : CallingScreen();
  TouchList* list = owner ? owner->CurrControl : nullptr;
  if (!list) return;
  list->SetValue(list->Value() + 1);
  const std::string wanted = text::ToLower(typed);
  // From row 4 the first row compared is 5, so a repeated "enter" goes on to the next match.
  // Value() is read back because the list may have clamped the step. An empty text is found in any
  // row and so stops at the first.
  for (int32_t r = list->Value(); r <= list->Max(); ++r) {
    if (text::ToLower(list->GetItem(r)).find(wanted) != std::string::npos) {
      list->SetValue(r);
      return;
    }
  }
}

// The confirmed deletion on a phone-book list: the selected internal
// contact, or the SMS shown; other lists delete nothing.
void DeletePhoneEntry() {
  const SkinForm* calling = CallingScreen();
  if (!calling || !calling->ShowPB) return;
  const CommandHooks& hooks = app().command.Hooks;
  const int16_t list = calling->CurInList;
  if (list == 0 && hooks.DeleteInternalContact) Step("Exec", [&] { hooks.DeleteInternalContact(); });
  if (list >= 7 && list <= 10 && hooks.DeleteSms) Step("Exec", [&] { hooks.DeleteSms(-1, -1); });
}

void FillContactField(const std::string& typed) {
  SkinForm* details = LoadedScreen("contactdetails.skin");
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. The
  // entry itself may still be null.
  if (!details || details->LastTextbox < 0 || static_cast<size_t>(details->LastTextbox) >= details->txt.size()) return;
  if (platform::TextBox* box = details->txt[static_cast<size_t>(details->LastTextbox)]) box->SetText(typed);
}

// The variable under its lower-cased name gets the text; without a text box
// it is only removed.
void SetVariable(const std::string& name, const std::optional<std::string>& typed) {
  VariableStore& vars = app().shell.Variables;
  const std::string key = text::ToLower(name);
  // Removing first means Add never meets an old entry under this key.
  vars.Remove(key);
  if (typed) vars.Add(key, *typed);
}

// "$", "@", "#": the variable, and for the last two the settings line.
void SettingForm(const std::string& target, const std::optional<std::string>& typed) {
  const std::string name = target.substr(1);
  if (name.empty()) return;
  SetVariable(name, typed);
  // For "@Volume" and the text "7" the variable is "volume", while the settings line "Volume=7"
  // keeps the name as written. Without a text box no line is saved.
  if (target[0] == '$' || !typed) return;
  const std::string file =
      target[0] == '@' ? std::string("dw") : paths::Join(paths::ToSlashes(app().shell.skinpath), "skin");
  Step("Exec", [&] { SaveToIni(name, name + "=" + *typed, file); });
}

// "!name;command": the command runs after the calling screen is back.
void CommandForm(const std::string& target, const std::optional<std::string>& typed) {
  const std::string rest = target.substr(1);
  const size_t semicolon = rest.find(';');
  // Only the first ";" splits: "!city;load;a.skin" gives the name "city" and the command
  // "load;a.skin". With no ";" substr takes the whole rest as the name.
  const std::string name = rest.substr(0, semicolon);
  if (!name.empty()) SetVariable(name, typed);
  if (semicolon == std::string::npos) return;
  app().command.CommandQueue.Add("\"" + rest.substr(semicolon + 1) + "\"");
}

StageResult Enter(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* screen = Screen.Get();
  const std::optional<std::string> typed = TypedText(screen);
  const std::string text = typed.value_or("");
  // A copy, so the chain compares the same purpose throughout even if a called function changes
  // OSKTarget.
  const std::string target = app().command.OSKTarget;
  CommandHooks& hooks = app().command.Hooks;
  if (target == "preset") {
    SelectPreset(text);
  } else if (target == "tune") {
    TuneTyped(text);
  } else if (target == "addpreset") {
    AddPresetTyped(text);
  } else if (target == "editpreset") {
    RenamePresetTyped(text);
  } else if (target == "savelist") {
    SavePlaylistTyped(text);
  } else if (target == "searchlist") {
    SearchListFor(text, screen);
    if (screen && screen->ShowPL) return StageResult::Done;
  } else if (target == "searchfiles") {
    app().command.CommandQueue.Add("\"searchfiles;" + text + "\"");
    if (screen && screen->ShowDL) return StageResult::Done;
  } else if (target == "weburl") {
    if (hooks.CloseBrowser) hooks.CloseBrowser();
    if (hooks.LaunchBrowser) hooks.LaunchBrowser(text);
  } else if (target == "renamefile") {
    RenameSelectedFile(text);
  } else if (target == "deletefile") {
    DeleteSelectedFile();
  } else if (target == "delete") {
    DeletePhoneEntry();
  } else if (target == "xmnewlist" || target == "srnewlist") {
    // Both words share the branch, so the first letter tells the receiver.
    NewFavouritesList(target[0] == 'x' ? Receiver::XM : Receiver::Sirius, text);
  } else if (target == "xmadd1" || target == "sradd1") {
    AddTypedFavourite(target[0] == 'x' ? Receiver::XM : Receiver::Sirius, text);
  } else if (target == "xmfavlist" || target == "srfavlist") {
    AddSelectedFavourite(target[0] == 'x' ? Receiver::XM : Receiver::Sirius, screen);
  } else if (target == "editcontact") {
    FillContactField(text);
  } else if (target == "editsms") {
    app().phone.EntryText = text;
  } else if (HandleMapPurpose(target, typed, screen, CallingScreen())) {
  } else if (!target.empty() && (target[0] == '$' || target[0] == '@' || target[0] == '#')) {
    SettingForm(target, typed);
  } else if (!target.empty() && target[0] == '!') {
    CommandForm(target, typed);
  }
  return StageResult::ExitPath;
}

}  // namespace

void RegisterKeyboardEnterWord(WordTable& ownWords) { ownWords.Add("enter", Enter); }

}  // namespace dw
