// Bringing the FM/AM radio up: the active source, or only a tuner powered
// in the background to listen for traffic announcements.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/Runtime.h"
#include "platform/forms/TimerControl.h"
#include "platform/loop/EventLoop.h"
#include "playback/TagCache.h"
#include "playback/source/LineInHandOver.h"
#include "radio/RadiatorIni.h"
#include "radio/Presets.h"
#include "radio/Radio.h"
#include "radio/RadioPrograms.h"
#include "radio/RadioTuner.h"
#include "radio/RadioCardReset.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/MainWindowHook.h"
#include "shell/Step.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

constexpr std::string_view kRadioStartStep = "StartRadio";

RadioHooks& Hooks() { return app().radio.Hooks; }

// The current screen's heartbeat, held off while the radio starts.
void CurrentHeartbeat(bool on) {
  // A missing screen, or one without the timer, is passed over.
  Step(kRadioStartStep, [on] {
    SkinForm* screen = CurrentScreen();
    if (screen && screen->TimerUpdate) screen->TimerUpdate->SetEnabled(on);
  });
}

// The frequency a back end is tuned to first: the one remembered, else the
// FM band's start.
int32_t FirstFrequency() {
  const RadioState& r = app().radio;
  return r.RadioFreq != 0 ? r.RadioFreq : r.FMMinFreq;
}

// A number written with "." as the locale writes it.
std::string InLocale(std::string number) {
  if (app().shell.DecimalComma)
    for (char& c : number)
      if (c == '.') c = ',';
  return number;
}

// The frequency in MHz as the locale writes numbers: 10110 gives "101.1".
std::string MegahertzText(int32_t frequency) {
  char text[32];
  // The %g form drops trailing zeros: 8750 gives "87.5" and 10000 gives "100".
  std::snprintf(text, sizeof text, "%g", frequency / 100.0);
  return InLocale(text);
}

bool PresetListEmpty() {
  const auto& paths = app().player.PlaylistPaths;
  // Presets count from index 1 and entry 0 is a blank placeholder, so {""} is empty while {"",
  // "8750"} is not. A lone entry 0 with text in it also counts as filled.
  return paths.size() <= 1 && (paths.empty() || paths[0].empty());
}

void StartRadiator(bool emptyList) {
  RadioState& r = app().radio;
  const std::string ini = app().shell.radiatorpath + "radiator.ini";
  Step(kRadioStartStep, [&] {
    // This return leaves only the step: the program is still started below when its ini cannot be
    // read.
    if (!ReadRadiatorIni(ini)) return;
    if (emptyList) AppendRadiatorPresets();
  });
  Step(kRadioStartStep, [] { StartRadioProgram(app().shell.radiatorpath + "radiator.exe", {}); });
  // The window has to be looked for before the message below, because the posting hook sends to
  // whatever RadioWindow holds at that moment.
  Step(kRadioStartStep, [&] { r.RadioWindow = WaitForRadioWindow("!TMainRadioForm"); });
  if (r.RadioFreq != 0) Step(kRadioStartStep, [&] { Hooks().PostRadioMessage(2034, r.RadioFreq); });
}

// Back ends 3, 4 and 5: a program whose window is found by its title.
void StartWindowProgram(int16_t mode) {
  RadioState& r = app().radio;
  std::string title;
  Step(kRadioStartStep, [&] {
    switch (mode) {
      case 3:
        StartRadioProgram(app().shell.radiatorpath + "radio.exe", {MegahertzText(r.RadioFreq)});
        title = "WinTV Radio";
        break;
      case 4:
        StartRadioProgram(AppPath("HQCT\\DWHQCT.EXE"), {});
        title = "DWHQCT";
        break;
      default:
        StartRadioProgram(AppPath("Blaupunkt\\Blaupunkt.exe"), {});
        title = "Blaupunkt";
        break;
    }
  });
  Step(kRadioStartStep, [&] { r.RadioWindow = WaitForRadioWindow(title); });
  // Forced, so the program just started is tuned even if the radio already counts this frequency
  // as the tuned one.
  Step(kRadioStartStep, [] { Hooks().RadioTune(FirstFrequency(), true); });
  if (mode == 3) {
    Step(kRadioStartStep, [&] {
      const auto& read = app().screen.Services.radio.GetRadioWindowFrequency;
      platform::EventLoop* loop = app().runtime ? &app().runtime->Loop() : nullptr;
      if (!read || !loop) return;
      // Gives the program up to a second to show the frequency asked, reading it every 50 ms.
      // Unlike the wait for the window, this one does not run the loop's events in between.
      const platform::SteadyTime start = loop->Now();
      while (read() != r.RadioFreq && loop->Now() - start < std::chrono::seconds(1)) loop->Sleep(std::chrono::milliseconds(50));
    });
    Step(kRadioStartStep, [] {
      const ScreenHandle current = CurrentScreenHandle();
      // Done after the wait, so that the current screen ends up in front once the outside program
      // has settled.
      const auto& foreground = app().screen.Services.shell.SetForeground;
      if (current && current.Loaded() && foreground) foreground(current->hWnd());
    });
  }
  if (mode == 4 && !app().shell.allowallfreqs) Step(kRadioStartStep, [] { SendCopyData("DWHQCT", "step;20"); });
}

void StartHDRadio() {
  RadioState& r = app().radio;
  // Replaces the 8750 that StartRadio set just before. FirstFrequency reads it, so with no
  // frequency remembered this back end begins at 8790.
  r.FMMinFreq = 8790;
  r.HDRadioActive = true;
  WriteDebugLog("HD---> startradio: HDRadioActive = True");
  // Starts as false, so the receiver counts as usable only if the hook really said so.
  // HDRadioActive stays set either way.
  bool usable = false;
  Step(kRadioStartStep, [&] { usable = Hooks().HDOpenAndPowered(); });
  if (!usable) return;
  bool tuned = false;
  Step(kRadioStartStep, [&] { tuned = Hooks().HDRadioTuned(); });
  // A receiver that has already reported a station keeps it and is only unmuted.
  if (!tuned) Step(kRadioStartStep, [] { Hooks().RadioTune(FirstFrequency(), true); });
  Step(kRadioStartStep, [] { Hooks().HDMuteOff(); });
  WriteDebugLog("HD---> startradio: HDRadioActive = True, frmCOM.oHD.MuteOff");
}

void StartBackEnd(int16_t mode, bool emptyList) {
  RadioState& r = app().radio;
  switch (mode) {
    case 0: StartRadiator(emptyList); break;
    case 1:
      // The card is tuned in steps of 50 kHz.
      Step(kRadioStartStep, [&] {
        if (!OpenTunerDevice()) return;
        RadioDevice* tuner = OpenTuner();
        tuner->SetMute(false);
        const int64_t hz = RadioUnitsToHz(r.RadioFreq);
        // Adding half a step before the whole-number division rounds to the nearest 50 kHz: 10113
        // is 101,130,000 Hz, which becomes 101,155,000, then 2023 steps, then 101,150,000 Hz. AM,
        // at 1710 and below, goes through unrounded.
        tuner->SetFrequency(r.RadioFreq > 1710 ? (hz + 25'000) / 50'000 * 50'000 : hz);
      });
      break;
    case 2:
      Step(kRadioStartStep, [] { OpenTunerDevice(); });
      Step(kRadioStartStep, [] { Hooks().RadioTune(FirstFrequency(), true); });
      break;
    case 3:
    case 4:
    case 5: StartWindowProgram(mode); break;
    case 6: Step(kRadioStartStep, [] { Hooks().SharkStart(); }); break;
    case 7: Step(kRadioStartStep, [] { OpenTunerDevice(); }); break;
    case 8: StartHDRadio(); break;
    default: break;
  }
  // Set whatever the steps above achieved. While it is set, StartRadio leaves out the card reset
  // and the back end's start; StopBackEnd clears it.
  r.RadioPowered = true;
}

// The presets as the rows of the current screen's list, the tuned one
// selected.
void ShowPresetRows() {
  const ScreenHandle current = CurrentScreenHandle();
  if (!current || !current.Loaded() || !current->ShowPL || !current->PL) return;
  TouchList& pl = *current->PL;
  RadioState& r = app().radio;
  const auto& paths = app().player.PlaylistPaths;
  pl.Clear();
  for (size_t n = 1; n < paths.size(); ++n) {
    pl.AddItem(PresetRow(n));
    // The presets' frequencies stand as text in the path column. If two presets share the tuned
    // frequency the last one wins, and if none matches PresetIndex keeps its earlier value.
    if (paths[n] == std::to_string(r.RadioFreq)) r.PresetIndex = static_cast<int16_t>(n);
  }
  pl.CenterList();
  // Rows count from 0 and presets from 1, so preset 3 is row 2.
  if (r.PresetIndex > 0) pl.SetValue(r.PresetIndex - 1);
}

}  // namespace

// Makes the radio the active source, or with TAOnly powers the tuner and leaves it muted without
// touching RadioIsActive. If the radio is already active, only a lost tuner is reopened and the
// preset list refilled.
void StartRadio(bool& TAOnly) {
  RadioState& r = app().radio;
  const int16_t mode = app().shell.radiomode;
  // Only the card family with RDS listens in the background.
  if (TAOnly && mode != 2) {
    app().startup.RDSTA = false;
    return;
  }
  r.RDSPTY = false;
  r.PTYSearchFrom.reset();
  if (r.RadioIsActive) {
    Step(kRadioStartStep, [mode] { ReopenLostTuner(mode); });
    Step(kRadioStartStep, [] { Hooks().FillPresetList(false, true); });
    return;
  }
  r.FMMinFreq = 8750;
  r.FMMaxFreq = 10790;
  // Only a starting value: it is set before LoadPresets, which reads the remembered frequency from
  // the cache.
  r.RadioFreq = 8750;
  // Both ways out below switch the heartbeat on again; a new early return has to do the same or
  // the screen's timer stays off.
  CurrentHeartbeat(false);
  // A tuner already listening in the background is neither reset nor started again.
  if (!r.RadioPowered) Step(kRadioStartStep, [mode] { CardReset(mode); });
  // The play list's arrays hold the presets from here on.
  Step(kRadioStartStep, [] { SaveTagCache(); });
  Step(kRadioStartStep, [] { Hooks().LoadPresets(); });
  // Taken before the back end starts, since back end 0 adds the Radiator program's stations only
  // to an empty list.
  const bool emptyList = PresetListEmpty();
  if (!r.RadioPowered) StartBackEnd(mode, emptyList);
  if (TAOnly) {
    // The hook inverts the mute rather than setting it, so RadioMuted has to be tested first, here
    // and in the opposite case below.
    if (!r.RadioMuted) Step(kRadioStartStep, [] { Hooks().RadioToggleMute(); });
    CurrentHeartbeat(true);
    return;
  }
  if (r.RadioMuted) Step(kRadioStartStep, [] { Hooks().RadioToggleMute(); });
  Step(kRadioStartStep, [] { ShowPresetRows(); });
  r.RadioIsActive = true;
  Step(kRadioStartStep, [] { SetRadioLineMute(false); });
  if (app().shell.uselineinplugin) Step(kRadioStartStep, [] { HandPlayerToLineIn(app().shell.lineinpar); });
  CurrentHeartbeat(true);
}

}  // namespace dw
