/*
 * Answers the player words' questions about which source plays and carries out the steps several
 * of them share. The tests read the flags in app() afresh at each call and keep nothing, so their
 * answers can change as soon as the loop handles events. Key sending and window changes are split
 * into separate guarded steps, so one that fails does not stop the next.
 */
#include "playback/transport/TransportSources.h"

#include "command/words/ScreenChangeSteps.h"
#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "playback/mixer/VolumeArgsWords.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/Step.h"
#include "shell/StepCall.h"

namespace dw::transport {
namespace {
constexpr std::string_view kStep = "Exec";
}  // namespace

// The noted window counts only while video is the source; a number left from earlier then reads as
// 0.
uint64_t OutsidePlayerWindow() { return app().touchlist.VideoIsActive ? app().command.VideoWindow : 0; }

bool BuiltInVideo() { return app().shell.builtinvideo && app().touchlist.VideoIsActive; }

std::string PlayerStatus() {
  std::string status;
  WithPlayer([&](PlayerAdapter& p) { status = p.Status(); });
  return status;
}

TouchList* PlayList(const ScreenHandle& screen) {
  const SkinForm* form = screen.Get();
  // A list that exists but is not shown also answers nullptr, so callers need only one test.
  return form && form->ShowPL ? form->PL : nullptr;
}

void VideoControlsUsed() {
  VideoForm& video = app().screen.frmMP;
  Step(kStep, [&] { video.SetHandles(); });
  video.SC = 0;
}

void KeyToPlayerWindow(uint64_t video, int virtualKey, bool toFront) {
  if (toFront) Step(kStep, [&] { appwindows::SetForeground(video); });
  Step(kStep, [&] { appwindows::PostKey(video, virtualKey); });
  // PostKey only queues the key. Running the loop here lets it be handled before the caller goes
  // on, but other events are handled too, so a screen may close meanwhile.
  Step(kStep, [] {
    if (app().runtime) app().runtime->Loop().DoEvents();
  });
}

void KeyToOutsidePlayer(int virtualKey, bool toFront) {
  KeyToPlayerWindow(OutsidePlayerWindow(), virtualKey, toFront);
}

void ScreenToFront(const ScreenHandle& screen) {
  if (const SkinForm* form = screen.Get()) Step(kStep, [&] { appwindows::SetForeground(WindowId(*form)); });
}

StageResult Refreshed(const ScreenHandle& screen) {
  RefreshIssuingScreen(screen);
  return StageResult::Done;
}

}  // namespace dw::transport
