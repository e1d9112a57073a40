#include "command/words/ListVerbs.h"

#include <string_view>
#include <vector>

#include "command/CommandFields.h"
#include "screen/frmSkin.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kListVerbsStep = "ListVerb";

}  // namespace

StageResult SetListCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  frmSkin* s = Screen.Get();
  if (f.size() < 2 || !s || !s->CurrControl) return StageResult::None;
  // Rows count from 1; a text that is no number counts as 0, and a row past
  // either end is clamped by the list. A number too large for a row is not
  // one.
  if (const auto row = num::ToInt32(num::LeadingNumber(f[1]) - 1))
    Step(kListVerbsStep, [&] { s->CurrControl->SetValue(*row); });
  return StageResult::None;
}

StageResult DlFormatCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  app().shell.id3browseformat = f[1];
  frmSkin* s = Screen.Get();
  if (!s || !s->ShowDL || !s->DL) return StageResult::None;
  TouchList& dl = *s->DL;
  // Showing its own folder again rewords every row.
  const std::string folder = dl.path();
  Step(kListVerbsStep, [&] { dl.SetPath(folder); });
  Step(kListVerbsStep, [&] { dl.CenterList(); });
  return StageResult::None;
}

StageResult SearchFilesCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  if (const auto& search = app().command.Hooks.SearchFiles) Step(kListVerbsStep, [&] { search(f[1]); });
  return StageResult::None;
}

StageResult WebUrlCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  const CommandHooks& hooks = app().command.Hooks;
  // A refused address leaves the browser that is open as it is.
  bool allowed = true;
  if (hooks.BrowserAddressAllowed) Step(kListVerbsStep, [&] { allowed = hooks.BrowserAddressAllowed(f[1]); });
  if (!allowed) return StageResult::None;
  if (hooks.CloseBrowser) Step(kListVerbsStep, hooks.CloseBrowser);
  if (hooks.LaunchBrowser) Step(kListVerbsStep, [&] { hooks.LaunchBrowser(f[1]); });
  return StageResult::None;
}

}  // namespace dw
