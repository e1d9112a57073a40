/*
 * Connects the screen-change steps to the rest of the program in both directions. The constructor
 * fills the table of functions those steps call out to, and InstallScreenChange gives the
 * dispatcher the two entry points that run them, before and after the new screen is shown. Player,
 * form and start-up state is looked up when a hook is called, not when the table is built.
 */
#include "playback/source/ScreenChangeHooks.h"

#include "command/CommandHooks.h"
#include "command/words/RunWords.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/source/ActiveSource.h"
#include "playback/EmbeddedApps.h"
#include "playback/source/EnteringScreen.h"
#include "playback/source/LeavingScreen.h"
#include "playback/Resume.h"
#include "playback/source/SourceVolume.h"
#include "playback/tv/TvMode.h"
#include "playback/video/VideoList.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/MouseCursor.h"

namespace dw {

// Inside the constructor a bare SaveResume would name the member being filled, so dw:: is needed
// to reach the free function of that name.
ScreenChangeHooks::ScreenChangeHooks()
    : SaveResume([](bool keepPosition, bool fromAdapter) { dw::SaveResume(keepPosition, fromAdapter); }),
      StopTrack([] {
        // Without a player there is nothing to stop, and the call does nothing.
        if (auto& player = app().player.Player) player->StopTrack();
      }),
      CheckResume([] {
        // Passes on to the start-up hook as it is at the time of the call; while that one is
        // unset, nothing is resumed.
        if (const auto& resume = app().startup.Hooks.CheckResume) resume();
      }),
      SetActiveSourceVolume([](int32_t volume, bool includeResume) { dw::SetActiveSourceVolume(volume, includeResume); }),
      UpdateActiveSource([] { dw::UpdateActiveSource(); }),
      ReadWaveVolume([] { return dw::ReadWaveVolume(); }),
      StartProgram([](const std::string& shown, const ProgramLine& line) { StartLogged(shown, line, false); }),
      FindAppWindow([](const std::string& spec) -> uint64_t { return appwindows::FindAppWindow(spec); }),
      WindowRect([](uint64_t window) { return appwindows::WindowList().Bounds(window); }),
      EmbedAppWindow([](const std::string& spec, int32_t x, int32_t y, int32_t w, int32_t h, uint64_t parent) {
        appwindows::EmbedAppWindow(spec, x, y, w, h, parent);
      }),
      SendKeysToApp([](const std::string& keys) { dw::SendKeysToApp(keys); }),
      SendDvdKey([] {
        if (const auto& load = app().screen.frmMP.Outside.LoadDvd) load();
      }),
      ShowMouseCursor([] { dw::ShowMouseCursor(); }),
      TVExit([](SkinForm& screen) { dw::TVExit(screen); }),
      UnloadOSD([] { app().player.frmOSD.Unload(); }),
      PlayVideos([](ScreenHandle screen, bool append) { return dw::PlayVideos(screen, append); }) {}

void InstallScreenChange() {
  CommandHooks& hooks = app().command.Hooks;
  // The handle goes through by reference because leaving a menu overlay replaces it with the
  // screen underneath, and the dispatcher must see that change.
  hooks.BeforeScreenChange = [](ScreenHandle& oldScreen, const std::string& target) {
    sources::BeforeScreenChange(oldScreen, target);
  };
  hooks.AfterScreenChange = [](ScreenHandle& oldScreen, const std::string& target, bool menu) {
    sources::AfterScreenChange(oldScreen, target, menu);
  };
  // Read afresh on each call, since leaving the video screen can clear both flags.
  hooks.MPCVideoOn = [] { return app().player.MPCVideoOn; };
  hooks.MPCDVDOn = [] { return app().player.MPCDVDOn; };
  // A menu opened over the video screen belongs to the video form.
  hooks.VideoForm = [] { return app().screen.frmMP.Window(); };
}

}  // namespace dw
