/*
 * Hands the side work of a screen change to hooks held in the application's command state, nearly
 * all through StepCall. CopyCat and HideEx bracket the switch and share SnapshotShown, which
 * RunScreenTransition reads to see whether a still has to go although no effect applies.
 */
#include "command/words/ScreenChangeSteps.h"

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "skin/SkinLoader.h"

namespace dw {
namespace {

CommandHooks& Hooks() { return app().command.Hooks; }

constexpr std::string_view kScreenChangeStepsStep = "Exec";

}  // namespace

void SpeakText(const std::string& text, bool duck) { StepCall(kScreenChangeStepsStep, Hooks().SpeakText, text, duck); }

void BeforeScreenChange(ScreenHandle& oldScreen, const std::string& target) {
  StepCall(kScreenChangeStepsStep, Hooks().BeforeScreenChange, oldScreen, target);
}

void AfterScreenChange(ScreenHandle& oldScreen, const std::string& target, bool resizeMenus) {
  // The counts are zeroed before the hook runs, so it already sees the new screen's fresh values.
  if (SkinForm* shown = CurrentScreen()) {
    shown->IDLECount = 0;
    shown->TIMECount = 0;
  }
  app().screen.IdleFaded = false;
  StepCall(kScreenChangeStepsStep, Hooks().AfterScreenChange, oldScreen, target, resizeMenus);
}

bool LoadSkinFile(const std::string& folder, const std::string& file, SkinForm& screen, bool silent) {
  // Called directly because the caller needs the result. An installed hook replaces LoadSkin
  // entirely: when it returns false, LoadSkin is not tried.
  const auto& hook = Hooks().LoadSkin;
  return hook ? hook(folder, file, screen, silent) : LoadSkin(folder, file, screen, silent);
}

void CopyCat() {
  StepCall(kScreenChangeStepsStep, Hooks().CopyCat);
  app().command.SnapshotShown = true;
}

void HideEx(int16_t effect, double seconds) {
  StepCall(kScreenChangeStepsStep, Hooks().HideEx, effect, seconds);
  app().command.SnapshotShown = false;
}

void SetTopMost(uint64_t window) { StepCall(kScreenChangeStepsStep, Hooks().SetTopMost, window); }
void SetNotTopMost(uint64_t window) { StepCall(kScreenChangeStepsStep, Hooks().SetNotTopMost, window); }
void ShowAppWindow(const std::string& name, bool hide) { StepCall(kScreenChangeStepsStep, Hooks().ShowAppWindow, name, hide); }

void CloseAppWindow(const std::string& name) { StepCall(kScreenChangeStepsStep, Hooks().CloseAppWindow, name); }

void DetachIGuidance(const SkinForm& screen) {
  // AppName is the window field that a "load;" left on the screen, so "iGuidance" matches in any
  // letter case.
  if (app().shell.ignative && text::ToLower(screen.AppName) == "iguidance") StepCall(kScreenChangeStepsStep, Hooks().DetachIGuidance);
}

uint64_t WindowId(const SkinForm& screen) { return screen.hWnd().id; }

}  // namespace dw
