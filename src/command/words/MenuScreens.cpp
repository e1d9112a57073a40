/*
 * Opens a menu or an on-screen keyboard over the issuing screen. MenuCommand first has any menu
 * already on top cancelled by restarting the command, then finds or loads the skin, makes it the
 * current screen, places it, fills in a keyboard's text and only then shows it. A keyboard that
 * types into an outside program is made topmost above that program's window; other menus are shown
 * with an owner form where there is one. OSKTarget links these steps, as it picks both the
 * starting text and the way of showing.
 */
#include "command/words/MenuScreens.h"

#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "command/CommandText.h"
#include "command/words/ScreenChangeSteps.h"
#include "command/words/ScreenLoading.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/MenuAndDimmer.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// A menu is on top when the newest history entry was opened by "menu...".
bool MenuOnTop() {
  // A command shorter than four characters yields a shorter piece, so an empty one counts as no
  // menu.
  const std::string& top = app().command.History.Top().Command;
  return text::ToLower(std::string_view(top).substr(0, 4)) == "menu";
}

SkinForm* LoadedScreen(std::string_view tag) {
  const int slot = FindScreen(tag);
  return slot < 0 ? nullptr : app().screen.Screens[static_cast<size_t>(slot)].Get();
}

platform::TextBox* Box(const SkinForm* screen, int index) {
  if (!screen || index < 0 || static_cast<size_t>(index) >= screen->txt.size()) return nullptr;
  return screen->txt[static_cast<size_t>(index)];
}

// The text the box of another screen holds that the keyboard edits.
std::optional<std::string> LastBoxText(std::string_view tag) {
  const SkinForm* screen = LoadedScreen(tag);
  if (!screen || screen->LastTextbox < 0) return std::nullopt;
  const platform::TextBox* box = Box(screen, screen->LastTextbox);
  return box ? std::optional(box->Text()) : std::nullopt;
}

// The selected radio preset's name.
std::optional<std::string> SelectedPresetTitle() {
  const SkinForm* radio = LoadedScreen("radio_player.skin");
  if (!radio || !radio->PL) return std::nullopt;
  const std::vector<std::string>& titles = app().player.PlaylistTitles;
  // Titles are read one place past the list's value: value 0 gives titles[1], and with 3 titles
  // value 2 makes index 3, which is out of range and gives none.
  const size_t index = static_cast<size_t>(radio->PL->Value()) + 1;
  if (index >= titles.size()) return std::nullopt;
  return titles[index];
}

// The starting text by purpose; nullopt keeps the box's last text.
std::optional<std::string> KeyboardText(const SkinForm* issuing) {
  // Compared in exact case, whereas TypesIntoProgram folds case. A target not named below starts
  // with empty text.
  const std::string& target = app().command.OSKTarget;
  if (target == "editpreset") return SelectedPresetTitle();
  if (target == "weburl") return std::string();
  if (target == "renamefile") {
    if (!issuing || !issuing->DL) return std::nullopt;
    return issuing->DL->GetItem(issuing->DL->Value());
  }
  if (target == "editcontact") return LastBoxText("contactdetails.skin");
  if (target == "searchlist") return std::nullopt;
  if (target == "editsms") {
    const platform::TextBox* box = Box(LoadedScreen("smsoutdetails.skin"), 0);
    return box ? std::optional(box->Text()) : std::nullopt;
  }
  return std::string();
}

// The numeric keyboard starts empty, except for a contact's field.
void PrefillNumericKeyboard(SkinForm& keyboard) {
  platform::TextBox* box = Box(&keyboard, 0);
  if (!box) return;
  // When the contact screen is loaded but has no box text to offer, the keyboard keeps its text;
  // only the other branch empties it.
  if (app().command.OSKTarget == "editcontact" && FindScreen("contactdetails.skin") > 0) {
    if (std::optional<std::string> text = LastBoxText("contactdetails.skin")) box->SetText(*text);
  } else {
    box->SetText("");
  }
}

// A keyboard that types into an outside program floats above its window.
bool TypesIntoProgram(const SkinForm& menu) {
  if (!menu.Tag.starts_with("osk")) return false;
  // The target is looked for inside the list, so a part of an entry matches too, and so does an
  // empty target.
  return text::ToLower("apposk, weburl, searchfiles").find(text::ToLower(app().command.OSKTarget)) !=
         std::string::npos;
}

void HideScreen(SkinForm* screen) {
  if (screen) Step("Exec", [&] { screen->Window().Hide(); });
}

void ShowKeyboardOverProgram(SkinForm& menu, SkinForm* issuing) {
  if (app().command.OSKTarget != "searchfiles") HideScreen(issuing);
  if (app().shell.transition >= 0) CopyCat();
  Step("Exec", [&] { menu.ShowForm(nullptr, true); });
  RunScreenTransition(menu, &menu);
  menu.AppWindow.clear();
  if (issuing) menu.AppName = issuing->AppName;
  // The outside window gives up its topmost place before the keyboard takes it, so the keyboard
  // ends up above.
  SetNotTopMost(static_cast<uint64_t>(app().command.ExtAppWnd));
  SetTopMost(WindowId(menu));
}

platform::Form* OwnerForm(const std::function<platform::Form*()>& hook) {
  platform::Form* owner = nullptr;
  if (hook) Step("Exec", [&] { owner = hook(); });
  return owner;
}

void ShowOwnedMenu(SkinForm& menu, SkinForm* issuing) {
  // On the video and map screens the form from the hook replaces this owner, since the issuing
  // screen has just been hidden; with no hook set the menu has no owner.
  platform::Form* owner = issuing ? &issuing->Window() : nullptr;
  if (issuing && issuing->Tag == "video_player.skin") {
    HideScreen(issuing);
    owner = OwnerForm(app().command.Hooks.VideoForm);
  } else if (issuing && issuing->Tag == "mappoint_gps.skin") {
    HideScreen(issuing);
    owner = OwnerForm(app().command.Hooks.MapForm);
  }
  if (issuing && !issuing->AppName.empty()) ShowAppWindow(issuing->AppName, true);
  // Read once, so the steps before and after showing go by the same value.
  const int16_t transition = app().shell.transition;
  if (transition >= 0) CopyCat();
  Step("Exec", [&] { menu.ShowForm(owner, true); });
  // Our windows have no owner to keep a menu above its screen: a menu shown
  // again (kept loaded since last time) comes to the front itself, or it
  // would stay behind the screen that was raised since.
  Step("Exec", [&] { menu.Window().ZOrder(); });
  // Transition 0 takes the issuing screen off the topmost level before the transition runs; for
  // other values only the call after it does.
  if (transition == 0 && issuing) SetNotTopMost(WindowId(*issuing));
  RunScreenTransition(menu, &menu);
  if (issuing) SetNotTopMost(WindowId(*issuing));
  if (app().skin.dimmerlevel > 0) Step("Exec", [] { app().draw.Dimmer.SetTopMost(); });
}

}  // namespace

void PrefillKeyboard(SkinForm& keyboard, const SkinForm* issuing) {
  platform::TextBox* box = Box(&keyboard, 0);
  if (!box) return;
  std::optional<std::string> text;
  Step("Exec", [&] { text = KeyboardText(issuing); });
  if (text) box->SetText(*text);
  // The caret is set even when the old text was kept, and counted by CharCount rather than by the
  // string's size.
  box->SetSelStart(static_cast<int>(text::CharCount(box->Text())));
}

StageResult MenuCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() > 2) SpeakText(f[2], false);
  if (MenuOnTop()) {
    // Nothing is loaded or recorded yet, so the command can run again from its start once the
    // cancel has taken the menu off the history.
    Cmd = text::Quoted("cancel||" + Cmd);
    return StageResult::Restart;
  }
  const std::string name = f.size() > 1 ? text::ToLower(f[1]) : std::string();
  int index = FindScreen(name);
  // A skin already in the list is reused, not loaded again, so a keyboard may still hold its last
  // text here.
  if (index == -1) index = LoadScreenIntoList(name, false, Screen);
  if (index < 0) {
    WriteDebugLog("Invalid Skin file: " + name);
    return StageResult::Done;
  }
  const ScreenHandle handle = app().screen.Screens[static_cast<size_t>(index)];
  SkinForm& menu = *handle;

  QueueScreenChange();
  app().screen.CurScreen = name;
  app().skin.ResizeMenus = true;
  RecordScreenHistory(name, menu, Cmd);
  Step("Exec", [&] { PlaceMenuForm(app().skin.ResizeMenus, menu); });
  // "numosk.skin" does not begin with "osk", so a keyboard gets one of the two fillings, not both.
  // Both come before showing, so the text is in place when it appears.
  if (menu.Tag.starts_with("osk")) PrefillKeyboard(menu, Screen.Get());
  if (menu.Tag == "numosk.skin") PrefillNumericKeyboard(menu);
  if (TypesIntoProgram(menu))
    ShowKeyboardOverProgram(menu, Screen.Get());
  else
    ShowOwnedMenu(menu, Screen.Get());
  return StageResult::None;
}

}  // namespace dw
