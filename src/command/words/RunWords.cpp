#include "command/words/RunWords.h"

#include "command/CommandFields.h"
#include "command/words/ScreenChangeSteps.h"
#include "platform/forms/Form.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/ProgramStarts.h"
#include "shell/Step.h"
#include "shell/Text.h"

namespace dw {
namespace {

void SetEnabled(const ScreenHandle& screen, bool on) {
  if (SkinForm* s = screen.Get()) s->Window().SetEnabled(on);
}

// The window named is the screen's program from now on: the screen goes
// behind it, and the window is fitted into the screen's program rectangle.
void EmbedNamedWindow(const ScreenHandle& screen, const std::string& name, bool show) {
  SkinForm* s = screen.Get();
  if (!s) return;
  s->AppName = name;
  Step("Exec", [&] { appwindows::PlaceBehindApp(WindowId(*s), name); });
  if (appwindows::FindAppWindow(name) != 0) {
    Step("Exec", [&] { PlaceAppWindow(*s); });
    if (show) Step("Exec", [&] { appwindows::ShowAppWindow(name, false); });
  }
  if (const auto& update = app().screen.Hooks.UpdateScreen; update && screen.Get())
    Step("Exec", [&] { update(*s); });
}

}  // namespace

int StartLogged(const std::string& shown, const ProgramLine& line, bool wait) {
  WriteDebugLog("Shell: " + shown);
  std::string why;
  const pid_t pid = StartProgramLine(line, &why);
  if (pid <= 0) {
    WriteDebugLog("ERROR: Shell: " + line.file + ": " + why);
    return -1;
  }
  if (wait) WaitForChild(pid);
  return pid;
}

StageResult RunCommand(std::string& Cmd, ScreenHandle Screen, bool&) {
  const std::vector<std::string> f = SplitFields(Cmd);
  const std::string word = text::ToLower(f[0]);
  SetEnabled(Screen, false);
  std::string program = f.size() > 1 ? f[1] : std::string();
  if (program.starts_with('!')) {
    if (SkinForm* s = Screen.Get()) s->Window().Hide();
    program.erase(0, 1);
  }
  if (f.size() >= 4) SpeakText(f[3], false);

  const bool named = f.size() >= 3 && !f[2].empty();
  if (!named || appwindows::FindAppWindow(f[2]) == 0) {
    // "runqw" waits only when no window is named; a named window is to be
    // embedded while the program runs.
    const bool wait = word == "runw" || (word == "runqw" && !named);
    StartLogged(QuotedCommandLine(program), ReadProgramLine(program), wait);
  }
  if (named) EmbedNamedWindow(Screen, f[2], word != "runq");

  SetEnabled(Screen, true);
  if (SkinForm* s = Screen.Get(); s && !s->Window().Visible()) Step("Exec", [&] { s->ShowForm(); });
  return StageResult::None;
}

}  // namespace dw
