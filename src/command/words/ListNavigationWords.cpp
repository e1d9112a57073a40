#include "command/words/ListNavigationWords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "command/words/ListStepWords.h"
#include "command/words/ScreenChangeSteps.h"
#include "draw/Flash.h"
#include "draw/TouchWheel.h"
#include "platform/windows/WindowRegistry.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/DiskNames.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kListWordStep = "ListWord";
constexpr int kCtrlKey = 17;
constexpr int kLetterM = 77;

// ---- Which list has the focus ----

template <bool SkinForm::*Shown, TouchList* SkinForm::*List>
StageResult SelectList(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  // A screen without that list keeps its focus where it was.
  if (s && s->*Shown && s->*List) s->CurrControl = s->*List;
  return StageResult::Done;
}

// ---- Moving the focused list's selection ----

int32_t FirstRow(const TouchList&) { return 0; }
int32_t LastRow(const TouchList& l) { return l.Max(); }
// A page past either end is clamped by the list itself.
int32_t PageUp(const TouchList& l) {
  return static_cast<int32_t>(std::max<int64_t>(int64_t{l.Value()} - l.Lines(), INT32_MIN));
}
int32_t PageDown(const TouchList& l) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{l.Value()} + l.Lines(), INT32_MAX));
}

template <int32_t (*Target)(const TouchList&)>
StageResult SelectInFocusedList(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  if (s && s->CurrControl) Step(kListWordStep, [&] { s->CurrControl->SetValue(Target(*s->CurrControl)); });
  return StageResult::Done;
}

// ---- Running the selected row as a double tap would ----

StageResult PlayListExec(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  if (s && s->ShowPL && s->PL) Step(kListWordStep, [&] { s->PL_DBLClick(s->PL->Value()); });
  return StageResult::Done;
}

StageResult BrowserListExec(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  if (s && s->ShowDL && s->DL) Step(kListWordStep, [&] { s->DL_DBLClick(s->DL->Value()); });
  return StageResult::Done;
}

// ---- The browser list's folders ----

// The browser list the folder words work on; none on the launcher, whose
// list holds programs.
TouchList* BrowserList(SkinForm* s) {
  if (!s || s->Tag == "launch.skin" || !s->ShowDL) return nullptr;
  return s->DL;
}

// The jog wheel follows the list it drives.
void WheelFollows(SkinForm& s, const TouchList& dl) {
  if (!s.TW) return;
  Step(kListWordStep, [&] {
    s.TW->SetMax(dl.Max());
    s.TW->SetValue(dl.Value());
  });
}

// The screen's first Flash movie draws the list itself: it is handed every
// row.
void HandListToFlash(SkinForm& s, TouchList& dl) {
  Step(kListWordStep, [&] {
    if (s.SF.size() > 1 && s.SF[1]) s.SF[1]->SetVar("CUSTOMDL", dl.GetList());
  });
  dl.ListChanged = false;
}

// The list shows folder from its first row, unless it shows folder already
// and onlyWhenElsewhere.
void ShowHomeFolder(TouchList& dl, const std::string& folder, bool onlyWhenElsewhere) {
  if (onlyWhenElsewhere && dl.path() == FolderText(folder)) return;
  Step(kListWordStep, [&] { dl.SetPath(folder); });
  Step(kListWordStep, [&] { dl.SetValue(0); });
  Step(kListWordStep, [&] { dl.CenterList(); });
}

// "!browse" goes back to the list's home folder: the video or music folder
// on the browser screens, else the folder the skin gave the list.
void GoHome(const SkinForm& s, TouchList& dl) {
  const auto& settings = app().shell;
  if (s.Tag == "video_browser.skin") {
    ShowHomeFolder(dl, settings.videopath, true);
  } else if (s.Tag == "audio_browser.skin" || s.Tag == "search_browser.skin") {
    ShowHomeFolder(dl, settings.musicpath, true);
  } else if (!text::IEquals(dl.Tag, "DEFAULT")) {
    const std::string home = dl.Tag;
    ShowHomeFolder(dl, home, false);
  }
  // Selects the first row and reports it even when it was selected.
  Step(kListWordStep, [&] { dl.SetValue(-1); });
}

template <bool ToFlash>
StageResult Browse(std::string&, ScreenHandle Screen, bool& Repeat) {
  SkinForm* s = Screen.Get();
  TouchList* dl = BrowserList(s);
  if (!dl) return StageResult::Done;
  if (Repeat) {
    GoHome(*s, *dl);
  } else {
    bool opened = false;
    Step(kListWordStep, [&] { opened = dl->GoIn(); });
    if (opened) WheelFollows(*s, *dl);
  }
  if (ToFlash) HandListToFlash(*s, *dl);
  return StageResult::Done;
}

template <bool ToFlash>
StageResult NavigateBack(std::string&, ScreenHandle Screen, bool&) {
  SkinForm* s = Screen.Get();
  TouchList* dl = BrowserList(s);
  if (!dl) return StageResult::Done;
  bool left = false;
  Step(kListWordStep, [&] { left = dl->GoOut(); });
  if (!left) return StageResult::Done;
  WheelFollows(*s, *dl);
  if (ToFlash) HandListToFlash(*s, *dl);
  return StageResult::Done;
}

// ---- The folder step, always of the current screen ----

template <bool Down>
StageResult FolderStep(std::string&, ScreenHandle, bool&) {
  const ScreenHandle current = CurrentScreenHandle();
  if (!current) return StageResult::Done;
  if (const auto& step = app().command.Hooks.NextMusicFolder) Step(kListWordStep, [&] { step(Down, current); });
  return StageResult::Done;
}

// ---- The DVD program's root menu: Ctrl+M ----

StageResult RootMenu(std::string&, ScreenHandle Screen, bool&) {
  const SkinForm* s = Screen.Get();
  if (!s || (s->Tag != "windvd_player.skin" && s->Tag != "video_player.skin")) return StageResult::Done;
  const uint64_t program = app().command.ExtAppWnd;
  // Without the DVD program the keys would reach whatever is in front.
  if (!appwindows::WindowList().Alive(program)) return StageResult::Done;
  const uint64_t own = WindowId(*s);
  Step(kListWordStep, [&] { appwindows::SetForeground(program); });
  Step(kListWordStep, [] { appwindows::KeyEvent(kCtrlKey, true); });
  Step(kListWordStep, [] { appwindows::PressKey(kLetterM); });
  Step(kListWordStep, [] { appwindows::KeyEvent(kCtrlKey, false); });
  Step(kListWordStep, [&] { appwindows::SetForeground(own); });
  return StageResult::Done;
}

}  // namespace

void RegisterListNavigationWords(WordTable& words) {
  words.Add("selpl", SelectList<&SkinForm::ShowPL, &SkinForm::PL>);
  words.Add("seldl", SelectList<&SkinForm::ShowDL, &SkinForm::DL>);
  words.Add("selpb", SelectList<&SkinForm::ShowPB, &SkinForm::PB>);
  words.Add("selcl", SelectList<&SkinForm::ShowCL, &SkinForm::CL>);
  words.Add("plexec", PlayListExec);
  words.Add("dlexec", BrowserListExec);
  words.Add("gotofirst", SelectInFocusedList<FirstRow>);
  words.Add("gotolast", SelectInFocusedList<LastRow>);
  words.Add("up", UpWord);
  words.Add("down", DownWord);
  words.Add("rootmenu", RootMenu);
  words.Add("pgup", SelectInFocusedList<PageUp>);
  words.Add("pgdown", SelectInFocusedList<PageDown>);
  words.Add("back", NavigateBack<false>);
  words.Add("flashback", NavigateBack<true>);
  words.Add("browse", Browse<false>);
  words.Add("flashbrowse", Browse<true>);
  words.Add("prevdir", FolderStep<false>);
  words.Add("nextdir", FolderStep<true>);
}

}  // namespace dw
