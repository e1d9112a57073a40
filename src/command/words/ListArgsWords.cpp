#include "command/words/ListArgsWords.h"

#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kListArgsWordsStep = "ListVerb";

}  // namespace

StageResult SetListCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  SkinForm* s = Screen.Get();
  if (f.size() < 2 || !s || !s->CurrControl) return StageResult::None;
  // Rows count from 1; a text that is no number counts as 0, and a row past
  // either end is clamped by the list. A number too large for a row is not
  // one.
  if (const auto row = num::ToInt32(num::LeadingNumber(f[1]) - 1))
    Step(kListArgsWordsStep, [&] { s->CurrControl->SetValue(*row); });
  return StageResult::None;
}

StageResult DlFormatCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  app().shell.id3browseformat = f[1];
  SkinForm* s = Screen.Get();
  if (!s || !s->ShowDL || !s->DL) return StageResult::None;
  TouchList& dl = *s->DL;
  // Showing its own folder again rewords every row.
  const std::string folder = dl.path();
  Step(kListArgsWordsStep, [&] { dl.SetPath(folder); });
  Step(kListArgsWordsStep, [&] { dl.CenterList(); });
  return StageResult::None;
}

StageResult SearchFilesCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  if (const auto& search = app().command.Hooks.SearchFiles) Step(kListArgsWordsStep, [&] { search(f[1]); });
  return StageResult::None;
}

StageResult WebUrlCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  const CommandHooks& hooks = app().command.Hooks;
  // A refused address leaves the browser that is open as it is.
  bool allowed = true;
  if (hooks.BrowserAddressAllowed) Step(kListArgsWordsStep, [&] { allowed = hooks.BrowserAddressAllowed(f[1]); });
  if (!allowed) return StageResult::None;
  if (hooks.CloseBrowser) Step(kListArgsWordsStep, hooks.CloseBrowser);
  if (hooks.LaunchBrowser) Step(kListArgsWordsStep, [&] { hooks.LaunchBrowser(f[1]); });
  return StageResult::None;
}

}  // namespace dw
