#include "playback/source/VideoSetups.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include "command/words/ScreenChangeSteps.h"
#include "platform/system/AtomicFile.h"
#include "platform/loop/EventLoop.h"
#include "platform/Runtime.h"
#include "playback/source/ScreenChangeParts.h"
#include "playback/video/MpvOutsidePlayer.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Paths.h"
#include "shell/ProgramLine.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw::sources {
namespace {

constexpr auto kPlayerWindowWait = std::chrono::seconds(5);
constexpr auto kDvdWindowWait = std::chrono::seconds(20);
constexpr auto kDvdWindowLook = std::chrono::milliseconds(100);
// The DVD window is looked for at most this often, even on a clock that
// does not move.
constexpr int kDvdWindowLooks = 200;

// A wait lets other handlers run; one of them may change screens again.
// That change does not wait a second time inside the first wait.
bool waiting = false;

struct WaitGuard {
  WaitGuard() { waiting = true; }
  ~WaitGuard() { waiting = false; }
};

// True when the outside player's DVD (or film) set-up may run: no second
// monitor, no menu shown and not back from a screen that belongs to the
// video; or on a second monitor, coming from a music or radio screen, or
// with that kind of playback not on yet.
bool PlaybackMayStart(const std::string& oldTag, bool menu, bool alreadyOn) {
  if (!app().shell.usedualmon)
    return !menu && !OneOf(oldTag, {"video_browser.skin", "mixer.skin", "call_in.skin", "call_out.skin"});
  return OneOf(text::ToLower(oldTag), {"audio_player.skin", "radio_player.skin", "xm.skin", "sirius.skin"}) ||
         !alreadyOn;
}

// The outside player with our options; its settings are mpc.ini, which
// it reads from the config folder itself.
void StartPlayer(const std::vector<std::string>& files) {
  Call(Neighbours().StartProgram, "\"" + OutsidePlayerProgram() + "\"", OutsidePlayerLine(files));
}

// Up to 5 s for the outside player's window to be attached to the video form.
void WaitForPlayerWindow() {
  platform::Runtime* runtime = app().runtime;
  if (!runtime || waiting) return;
  WaitGuard guard;
  runtime->Loop().RunUntil([] { return app().screen.frmMP.Attached; }, kPlayerWindowWait);
}

// Up to 20 s for the DVD program's window to reach the left edge, with the
// key "Z" sent every look (full screen in those programs).
void WaitForDvdWindow() {
  WorkRectangle& rect = app().screen.WorkRect;
  rect.Left = 10;
  platform::Runtime* runtime = app().runtime;
  if (!runtime || waiting) return;
  WaitGuard guard;
  ScreenChangeHooks& n = Neighbours();
  const platform::SteadyTime end = runtime->GetClock().Now() + kDvdWindowWait;
  for (int look = 0; look < kDvdWindowLooks && rect.Left > 1; ++look) {
    if (runtime->GetClock().Now() >= end) return;
    uint64_t& window = app().command.ExtAppWnd;
    if (n.FindAppWindow) Guard([&] { window = n.FindAppWindow(app().shell.dvdname); });
    runtime->Loop().PumpFor(kDvdWindowLook);
    Call(n.SendKeysToApp, std::string("Z"));
    if (!n.WindowRect) continue;
    Guard([&] {
      if (const std::optional<platform::Rect> r = n.WindowRect(window)) {
        rect.Left = r->x;
        rect.Top = r->y;
        rect.Right = r->x + r->w;
        rect.Bottom = r->y + r->h;
      }
    });
  }
}

std::string ResumeLine(const char* file) { return ReadFileLine(CachePath(file), 1); }

}  // namespace

void SetUpDvd(const std::string& oldTag, bool menu) {
  PlayerState& p = app().player;
  if (!PlaybackMayStart(oldTag, menu, p.MPCDVDOn)) return;
  p.MPCVideoOn = false;
  p.MPCDVDOn = true;
  StartPlayer({});
  WaitForPlayerWindow();
  Call(Neighbours().SendDvdKey);
  Guard([] { app().screen.frmMP.ResumeMPC(ResumeLine("dvd.ini")); });
}

void SetUpVideo(const std::string& oldTag, bool menu) {
  PlayerState& p = app().player;
  VideoForm& form = app().screen.frmMP;
  if (PlaybackMayStart(oldTag, menu, p.MPCVideoOn)) {
    p.MPCVideoOn = true;
    p.MPCDVDOn = false;
    form.Position = "00:00:00";
    const std::string list = CachePath("videos.m3u");
    if (!paths::Resolve(list)) {
      const int slot = FindScreen("video_player.skin");
      const auto& play = Neighbours().PlayVideos;
      if (slot >= 0 && play)
        Guard([&] {
          const ScreenHandle played = play(app().screen.Screens[static_cast<size_t>(slot)], false);
          std::vector<ScreenHandle>& slots = app().screen.Screens;
          if (played && static_cast<size_t>(slot) < slots.size()) slots[static_cast<size_t>(slot)] = played;
        });
    } else if (app().shell.builtinvideo) {
      Guard([&] { form.LoadMovie(); });
      Guard([&] { form.ResumeMPC(ResumeLine("video.ini")); });
    } else {
      StartPlayer({list});
      WaitForPlayerWindow();
      Guard([&] { form.ResumeMPC(ResumeLine("video.ini")); });
    }
  }
  if (app().shell.nozoom) Guard([&] { form.ChangeZoom(false); });
}

void SetUpOutsideDvd(const std::string& newName) {
  StopPlayer();
  app().player.ExtDVDOn = true;
  Guard(WaitForDvdWindow);
  SkinForm* screen = LoadedScreen(newName);
  if (screen) SetTopMost(WindowId(*screen));
  ShowScreenAgain(newName);
  Call(Neighbours().HideBackdrop);
  const std::string program = app().shell.dvdname;
  ShowAppWindow(program, false);
  const SkinForm* mainMenu = app().screen.Screens.empty() ? nullptr : app().screen.Screens[0].Get();
  if (mainMenu && screen)
    Call(Neighbours().EmbedAppWindow, program, mainMenu->PosX, mainMenu->PosY, mainMenu->W, mainMenu->H,
         WindowId(*screen));
  ShowPointer();
}

}  // namespace dw::sources
