// Leaving the FM/AM radio: the tuner off, or kept powered and muted for
// traffic announcements; the player's list given back to music.
#include "playback/playlist/Playlist.h"
#include "playback/source/LineInHandOver.h"
#include "radio/PresetScan.h"
#include "radio/Radio.h"
#include "radio/RadioTuner.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/Step.h"
#include "platform/windows/WindowRegistry.h"

namespace dw {
namespace {

constexpr std::string_view kStep = "StopRadio";

RadioHooks& SharedRadioHooks() { return app().radio.Hooks; }

// Asks the outside program's window to close (a window gone or never found
// is passed over).
void CloseRadioWindow() {
  const platform::WindowHandle window = app().radio.RadioWindow;
  if (window != 0) appwindows::WindowList().Close(window);
}

void StopHDRadio() {
  app().radio.HDRadioActive = false;
  WriteDebugLog("HD---> stopradio: HDRadioActive = false");
  bool powered = false;
  Step(kStep, [&] { powered = SharedRadioHooks().HDPowered(); });
  if (!powered || app().screen.Services.shell.Hibernated) return;
  Step(kStep, [] { SharedRadioHooks().HDMuteOn(); });
  WriteDebugLog("HD---> stopradio: HDRadioActive = false, frmCOM.oHD.MuteOn");
}

void StopBackEnd(int16_t mode) {
  switch (mode) {
    case 0:
    case 4:
    case 5: Step(kStep, CloseRadioWindow); break;
    case 1:
      Step(kStep, [] {
        if (RadioDevice* tuner = OpenTuner()) tuner->SetMute(true);
      });
      [[fallthrough]];
    case 2:
    case 7:
      Step(kStep, [] {
        if (RadioDevice* tuner = OpenTuner()) tuner->Close();
      });
      break;
    case 3:
      Step(kStep, [] { SharedRadioHooks().RadioToggleMute(); });
      Step(kStep, CloseRadioWindow);
      break;
    case 6: Step(kStep, [] { SharedRadioHooks().SharkClose(); }); break;
    case 8: StopHDRadio(); break;
    default: break;
  }
  app().radio.RadioPowered = false;
}

// The play list's arrays go back to music.
void GiveBackPlaylist() {
  auto& player = app().player;
  player.PlaylistStale = true;
  Step(kStep, [] { LoadPlaylistTitles(1); });
  player.PlaylistPaths.assign(1, "");
  player.PlaylistTitles.assign(1, "");
  player.PlaylistStale = true;
}

}  // namespace

void StopRadio(bool& PowerOff) {
  RadioState& r = app().radio;
  bool& rdsta = app().startup.RDSTA;
  const int16_t mode = app().shell.radiomode;
  // Only the card family with RDS keeps listening in the background.
  if (!PowerOff && mode != 2) {
    rdsta = false;
    PowerOff = true;
  }
  r.RDSPTY = false;
  r.PTYSearchFrom.reset();
  // A running search ends first, so what is saved is a whole list.
  Step(kStep, EndPresetSearchForStop);
  if (!r.LocalMode && r.RadioIsActive) Step(kStep, [] { SharedRadioHooks().SavePresets(""); });
  if (PowerOff || !rdsta)
    StopBackEnd(mode);
  else if (!r.RadioMuted)
    Step(kStep, [] { SharedRadioHooks().RadioToggleMute(); });
  Step(kStep, [] { SetRadioLineMute(true); });
  if (app().shell.uselineinplugin && r.RadioIsActive) Step(kStep, [] { HandPlayerBackFromLineIn(); });
  const bool wasActive = r.RadioIsActive;
  r.RadioIsActive = false;
  GiveBackPlaylist();
  app().startup.WasRadio = wasActive ? 1 : 0;
  r.AFWaitTicks = 0;
}

}  // namespace dw
