// The radio's tables set at start-up, its outside window, the "radioreset"
// word and the hooks through which the rest of the system reaches the radio.
#include "radio/Radio.h"
#include "radio/ProgrammeTypeMode.h"
#include "radio/RadioWords.h"
#include "radio/RdsValues.h"
#include "radio/SharkTuner.h"
#include "radio/receivers/HDRadio.h"
#include "radio/receivers/SatelliteRadio.h"
#include "radio/satellite/SatelliteChannels.h"
#include "platform/windows/WindowRegistry.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"
#include "shell/Step.h"

namespace dw {

void InitRadioTables() {
  RadioState& r = app().radio;
  r.RadioIOPath = AppPath("radio_IO.dll");
  const std::string presets = app().shell.Variables.Get("presetspath").value_or("");
  // The path is simply put in front of the name, so "presetspath" must end in its own separator.
  // The file is looked for only here; one added later goes unnoticed until this runs again.
  r.TAPreset = paths::Resolve(paths::ToSlashes(presets + "TA.pst")) ? "TA" : "";
  r.TAPresetTmp = "";
  Step("InitRadioTables", [&] { r.Hooks.FillPTYNames(); });
}

void HideRadioWindow() {
  const platform::WindowHandle window = app().radio.RadioWindow;
  if (window != 0) appwindows::WindowList().Hide(window);
}

void RadioReset() {
  if (!app().radio.RadioIsActive) return;
  // StopRadio may raise this flag itself. Left false, radio mode 2 with RDSTA on is only muted and
  // stays powered, so the start that follows skips the card reset and the back end; the other
  // modes go fully off and on.
  bool powerOff = false;
  StopRadio(powerOff);
  bool taOnly = false;
  StartRadio(taOnly);
}

void RegisterRadioWords(WordTable& words) {
  words.Add("radioreset", [](std::string&, ScreenHandle, bool&) {
    Step("Exec", [] { RadioReset(); });
    return StageResult::Done;
  });
  RegisterTuningWords(words);
  RegisterPresetWords(words);
  RegisterProgrammeTypeWords(words);
  RegisterRdsSwitchWords(words);
  RegisterSharkWords(words);
  RegisterSatelliteWords(words);
  RegisterFavouriteWords(words);
}

void InstallRadio() {
  // StopRadio wants a variable it can change, so the flag is taken by value here and the change
  // does not reach the caller.
  app().shutdown.Hooks.StopRadio = [](bool off) { StopRadio(off); };
  app().screen.Services.radio.HideRadioWindow = [] { HideRadioWindow(); };
  InstallTuning();
  InstallPresets();
  InstallRds();
  InstallProgrammeTypeMode();
  InstallHDRadio();
  InstallShark();
  InstallSatelliteRadios();
  InstallSatelliteChannels();
}

}  // namespace dw
