#include "playback/source/ScreenChangeParts.h"

#include <utility>

#include "command/words/ScreenChangeSteps.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"

namespace dw::sources {

void Guard(const std::function<void()>& step) { Step("ScreenChange", step); }

ScreenChangeHooks& Neighbours() { return app().player.ScreenChange; }

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

SkinForm* LoadedScreen(std::string_view name) {
  const int slot = FindScreen(name);
  return slot < 0 ? nullptr : app().screen.Screens[static_cast<size_t>(slot)].Get();
}

void CloseDvdProgram() {
  app().player.ExtDVDOn = false;
  const std::string program = app().shell.dvdname;
  Guard([&] { CloseAppWindow(program); });
  Call(Neighbours().UnloadBackdrop);
  ShowPointer();
}

void ShowPointer() {
  if (!app().shell.hidemouse) Call(Neighbours().ShowMouseCursor);
}

void StopPlayer() {
  PlayerAdapter* player = app().player.Player.get();
  if (!player) return;
  std::string status;
  if (!Step("ScreenChange", [&] { status = player->Status(); })) return;
  if (status == "STOPPED") return;
  Call(Neighbours().SaveResume, false, false);
  Call(Neighbours().StopTrack);
}

namespace {
// A screen change asked for the music back while the film's form was still
// up. One program, one loop thread, one screen change at a time: one flag,
// cleared by the change that set it.
bool resumeAfterVideo = false;
}  // namespace

void ResumeCheck(const std::string& oldTag) {
  if (oldTag == "exit_menu.skin" || app().shell.resumemusic < 2) return;
  // The film still counts as the source until its form goes, later in this
  // change: the check would find it and leave the music stopped.
  if (app().touchlist.VideoIsActive) {
    resumeAfterVideo = true;
    return;
  }
  Call(Neighbours().CheckResume);
}

bool TakeResumeAfterVideo() { return std::exchange(resumeAfterVideo, false); }

void ShowScreenAgain(std::string_view name) {
  if (SkinForm* screen = LoadedScreen(name)) Guard([&] { screen->ShowForm(nullptr, true); });
}

}  // namespace dw::sources
