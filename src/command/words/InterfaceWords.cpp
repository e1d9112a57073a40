#include "command/words/InterfaceWords.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "command/words/ScreenChangeSteps.h"
#include "platform/Runtime.h"
#include "platform/forms/PictureBox.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/MouseCursor.h"
#include "shell/Step.h"
#include "shell/StepCall.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A cursor service whose count never gets there must not hold the program:
// past this many requests the word goes on.
constexpr int kMaxCursorRequests = 64;

constexpr std::string_view kStep = "Exec";

ControlsHooks& Controls() { return app().command.Controls; }

// The pointer shown or hidden, unless it stays hidden all the time or there
// is no display (and so no pointer) to ask.
void StepPointer(bool show) {
  if (app().shell.hidemouse || !app().runtime) return;
  if (!StepMouseCursor(show, kMaxCursorRequests))
    WriteDebugLog(std::string("WARNING! ") + (show ? "showcontrols" : "hidecontrols") +
                  ": the pointer's show count did not follow " + std::to_string(kMaxCursorRequests) + " requests");
}

void MovePointer(int x, int y) {
  if (app().runtime) app().runtime->SetCursorPos(x, y);
}

const SkinForm* MainScreen() {
  const auto& screens = app().screen.Screens;
  return screens.empty() ? nullptr : screens.front().Get();
}

bool IsOutsideDvdScreen(const std::string& tag) {
  return tag == "external_dvd.skin" || tag == "powerdvd_player.skin" || tag == "windvd_player.skin";
}

void ShowControls(SkinForm& screen) {
  if (screen.Window().Visible()) return;
  StepPointer(true);
  screen.Window().Show();
  screen.ShowForm();
  SetTopMost(WindowId(screen));
  const std::string tag = text::ToLower(screen.Tag);
  if (tag == "video_player.skin") StepCall(kStep, Controls().VideoControlsShown);
  if (tag == "mappoint_gps.skin") StepCall(kStep, app().command.Hooks.ResetMapIdleCounter);
}

// The outside DVD program laid over the whole display area, which the main
// screen's place and size give.
void CoverDisplayWithDvd(SkinForm& screen) {
  StepCall(kStep, Controls().BackdropHidden);
  app().shell.videoautohide = true;
  if (const SkinForm* main = MainScreen()) {
    int32_t x = main->PosX, y = main->PosY, w = main->W, h = main->H;
    Step(kStep, [&] { appwindows::EmbedAppWindow(app().shell.dvdname, x, y, w, h, screen.hWnd().id); });
  }
  MovePointer(0, 0);
}

void HideControls(SkinForm& screen) {
  if (!screen.Window().Visible()) return;
  StepPointer(false);
  screen.Window().Hide();
  const std::string tag = text::ToLower(screen.Tag);
  const int hidden = app().shell.videohidetime + 1;
  if (tag == "video_player.skin") {
    // Just below the display area, where it covers nothing of the picture.
    if (const SkinForm* main = MainScreen()) MovePointer(0, main->H + 1);
    StepCall(kStep, Controls().VideoControlsHidden);
  }
  if (tag == "mappoint_gps.skin") StepCall(kStep, Controls().MapIdleCount, hidden);
  if (IsOutsideDvdScreen(tag)) CoverDisplayWithDvd(screen);
}

bool MapMonkeyLinked() {
  const auto& on = app().command.Hooks.MapMonkeyOn;
  return on && on();
}

void EmbedMapMonkey(SkinForm& screen) {
  if (!MapMonkeyLinked()) return;
  screen.LoadPic(5).SetVisible(true);
  StepCall(kStep, Controls().MapMonkeyPlace, &screen, false);
}

void DetachMapMonkey() {
  if (!MapMonkeyLinked()) return;
  StepCall(kStep, Controls().MapMonkeyPlace, nullptr, true);
}

// A word acting on the issuing screen, when there is one.
template <class F>
StageHandler OnScreen(F action) {
  return [action](std::string&, ScreenHandle screen, bool&) {
    if (SkinForm* s = screen.Get()) action(*s);
    return StageResult::Done;
  };
}

}  // namespace

void RegisterInterfaceWords(WordTable& words) {
  words.Add("showcontrols", OnScreen(ShowControls));
  words.Add("hidecontrols", OnScreen(HideControls));
  words.Add("mmembed", OnScreen(EmbedMapMonkey));
  words.Add("mmdetach", [](std::string&, ScreenHandle, bool&) {
    DetachMapMonkey();
    return StageResult::Done;
  });
  // For this run only: dw.ini keeps its own setting.
  words.Add("debugon", [](std::string&, ScreenHandle, bool&) {
    app().shell.debugmode = true;
    return StageResult::Done;
  });
  words.Add("debugoff", [](std::string&, ScreenHandle, bool&) {
    app().shell.debugmode = false;
    return StageResult::Done;
  });
}

}  // namespace dw
