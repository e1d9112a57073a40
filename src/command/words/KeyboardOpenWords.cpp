#include "command/words/KeyboardOpenWords.h"

#include <string_view>
#include <utility>
#include <vector>

#include "command/CommandFields.h"
#include "platform/forms/TextBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kKeyboard = "menu;osk.skin";
constexpr std::string_view kNumericKeyboard = "menu;numosk.skin";

platform::TextBox* InputBox(const ScreenHandle& Screen) {
  const SkinForm* screen = Screen.Get();
  return screen && !screen->txt.empty() ? screen->txt[0] : nullptr;
}

// What "enter" does with the text is told by the marker before the name:
// "@" a dw.ini setting, "#" a skin.ini setting, "$" a variable.
char TargetMarker(std::string_view lowerVerb) {
  if (lowerVerb.ends_with("ini")) return '@';
  if (lowerVerb.ends_with("kin")) return '#';
  return '$';
}

StageResult OpenForTarget(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::string verb = text::ToLower(f[0]);
  if (f.size() > 1) app().command.OSKTarget = TargetMarker(verb) + f[1];
  Cmd = verb.starts_with("num") ? kNumericKeyboard : kKeyboard;
  return StageResult::Rerun;
}

// The dispatcher stored the command to run before the variables were
// expanded; only the keyboard is left to open.
StageResult OpenForCommand(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = text::ToLower(std::string_view(Cmd).substr(0, 3)) == "num" ? kNumericKeyboard : kKeyboard;
  return StageResult::Rerun;
}

StageResult KeyboardText(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  platform::TextBox* box = InputBox(Screen);
  if (f.size() > 1 && box) box->SetText(f[1]);
  return StageResult::None;
}

StageResult OpenForWord(std::string& Cmd, ScreenHandle, bool&) {
  app().command.OSKTarget = text::ToLower(Cmd);
  Cmd = kKeyboard;
  return StageResult::None;
}

// "apposk2" .. "apposk4": the outside program's keyboard in another layout.
StageResult OpenProgramKeyboard(std::string& Cmd, ScreenHandle, bool&) {
  app().command.OSKTarget = "apposk";
  Cmd = "menu;osk" + Cmd.substr(Cmd.size() - 1) + ".skin";
  return StageResult::None;
}

// A search box already on the screen searches at once with its text.
void OpenSearch(std::string& Cmd, const ScreenHandle& Screen) {
  const platform::TextBox* box = InputBox(Screen);
  Cmd = box && box->Visible() ? std::string("enter") : std::string(kKeyboard);
}

StageResult SearchList(std::string& Cmd, ScreenHandle Screen, bool&) {
  app().command.OSKTarget = "searchlist";
  OpenSearch(Cmd, Screen);
  return StageResult::None;
}

// A browser that shows a folder, or a library or player genre, artist or
// album row, searches the files; any other list searches its own rows.
bool SearchesFiles(const SkinForm* screen) {
  if (!screen || !screen->ShowDL || !screen->DL) return false;
  const TouchList& dl = *screen->DL;
  if (dl.path().size() >= 2) return true;
  const std::string type = dl.GetType(dl.Value());
  return !type.empty() && std::string_view("DBG, DBA, DBL, IPG, IPA, IPL").find(type) != std::string_view::npos;
}

StageResult SearchFiles(std::string& Cmd, ScreenHandle Screen, bool&) {
  app().command.OSKTarget = SearchesFiles(Screen.Get()) ? "searchfiles" : "searchlist";
  OpenSearch(Cmd, Screen);
  return StageResult::None;
}

StageResult Space(std::string& Cmd, ScreenHandle, bool&) {
  Cmd = " ";
  return StageResult::None;
}

}  // namespace

std::string KeyboardPrompt(std::string_view target) {
  static constexpr std::pair<std::string_view, std::string_view> kPrompts[] = {
      {"xmnewlist", "Name of the new list"}, {"srnewlist", "Name of the new list"},
      {"addpreset", "Name of the new preset"}, {"editpreset", "New name of the preset"},
      {"savelist", "Name of the play list"},   {"weburl", "Web address"},
      {"renamefile", "New name of the file"},  {"searchlist", "Search the list for"},
      {"searchfiles", "Search the files for"},
  };
  for (const auto& [word, prompt] : kPrompts)
    if (text::IEquals(target, word)) return std::string(prompt);
  if (target.size() > 1 && std::string_view("$@#").find(target.front()) != std::string_view::npos)
    return std::string(target.substr(1));
  return {};
}

void RegisterKeyboardOpenArgsWords(WordTable& verbs) {
  for (std::string_view verb : {"osktovar", "osktoini", "osktoskin", "numosktovar", "numosktoini", "numosktoskin"})
    verbs.Add(verb, OpenForTarget);
  verbs.Add("osktocmd", OpenForCommand);
  verbs.Add("numosktocmd", OpenForCommand);
  verbs.Add("osktext", KeyboardText);
}

void RegisterKeyboardOpenWords(WordTable& simpleWords) {
  for (std::string_view word :
       {"apposk", "addpreset", "editpreset", "savelist", "weburl", "renamefile", "xmnewlist", "srnewlist"})
    simpleWords.Add(word, OpenForWord);
  for (std::string_view word : {"apposk2", "apposk3", "apposk4"}) simpleWords.Add(word, OpenProgramKeyboard);
  simpleWords.Add("searchlist", SearchList);
  simpleWords.Add("searchfiles", SearchFiles);
  simpleWords.Add("space", Space);
}

}  // namespace dw
