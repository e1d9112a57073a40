/*
 * Turns commands into calls on other programs' windows, which are looked up by the text in field
 * 1. A command lacking a field it needs returns without acting. The key verb works on the raw
 * command text instead of fields and decodes it with SendKeyText before sending. Activating a
 * window also stores its handle in app().command.ExtAppWnd, where it stays after the command.
 */
#include "command/words/WindowWords.h"

#include <optional>
#include <vector>

#include "command/CommandFields.h"
#include "command/words/ScreenChangeSteps.h"
#include "playback/EmbeddedApps.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/MainWindowHook.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// "sendkey;" is eight characters: the keys are what follows.
constexpr std::size_t kSendKeyPrefix = 8;

// Gives nullopt both for a missing field and for text that is no switch; the callers decide what
// that means: showwindow does nothing, settopmost takes true and transparent takes false.
std::optional<bool> SwitchField(const std::vector<std::string>& f, std::size_t i) {
  if (i >= f.size()) return std::nullopt;
  return num::ParseSwitch(f[i], app().shell.DecimalComma);
}

}  // namespace

std::string SendKeyText(std::string_view keys) {
  std::string out;
  out.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size();) {
    // Near the end of the text this piece is shorter than four characters and matches no token, so
    // an unfinished "{SC" is copied as it stands.
    const std::string_view four = keys.substr(i, 4);
    if (text::IEquals(four, "{SC}") || text::IEquals(four, "{CM}") || text::IEquals(four, "{QT}")) {
      // The second character alone tells the three tokens apart. Replaced text is not scanned
      // again: "{sc}x{CM}" becomes ";x,".
      const char c = text::ToLowerAscii(four[1]);
      out += c == 's' ? ';' : c == 'c' ? ',' : '"';
      i += 4;
    } else {
      out += keys[i++];
    }
  }
  return out;
}

StageResult SendMsgCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  // An empty text sends nothing.
  SendCopyData(f[1], RawRestAfterField1(Cmd, f));
  return StageResult::None;
}

StageResult ShowWindowCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::optional<bool> show = SwitchField(f, 2);
  // A readable switch in field 2 also proves that field 1 exists, so f[1] needs no check of its
  // own. ShowAppWindow takes the switch inverted.
  if (!show) return StageResult::None;
  appwindows::ShowAppWindow(f[1], !*show);
  return StageResult::None;
}

StageResult ActivateCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  app().command.ExtAppWnd = appwindows::FindAppWindow(f[1]);
  appwindows::SetForeground(app().command.ExtAppWnd);
  return StageResult::None;
}

StageResult SetTopMostCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  platform::WindowHandle window = 0;
  if (text::ToLower(f[1]) == "dw") {
    // "dw" in any case means the issuing screen's own window; if that screen is already unloaded,
    // the handle stays 0.
    if (const SkinForm* issuing = Screen.Get()) window = WindowId(*issuing);
  } else {
    window = appwindows::FindAppWindow(f[1]);
  }
  // A missing or unreadable switch counts as true.
  if (SwitchField(f, 2).value_or(true))
    appwindows::SetTopMost(window);
  else
    appwindows::SetNotTopMost(window);
  return StageResult::None;
}

StageResult TransparentCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 3) return StageResult::None;
  const std::optional<double> number = num::StrictNumber(f[2], app().shell.DecimalComma);
  // Text that is not wholly a number, or a number ToInt32 cannot convert, leaves percent empty and
  // the window untouched. No range is checked here, so 150 is passed on as it is.
  const std::optional<int32_t> percent = number ? num::ToInt32(*number) : std::nullopt;
  if (!percent) return StageResult::None;
  appwindows::SetWindowOpacity(appwindows::FindAppWindow(f[1]), *percent, SwitchField(f, 3).value_or(false));
  return StageResult::None;
}

StageResult SendKeyCommand(std::string& Cmd, ScreenHandle, bool&) {
  // "sendkey;" with nothing behind it ends here, which also keeps substr within the text.
  if (Cmd.size() <= kSendKeyPrefix) return StageResult::None;
  SendKeysToApp(SendKeyText(std::string_view(Cmd).substr(kSendKeyPrefix)));
  return StageResult::None;
}

StageResult CloseWindowCommand(std::string& Cmd, ScreenHandle, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  if (f.size() < 2) return StageResult::None;
  appwindows::CloseAppWindow(f[1]);
  return StageResult::None;
}

}  // namespace dw
