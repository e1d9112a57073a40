/*
 * Finds, opens and mutes the tuner device, and fills the table of operations through which the
 * radio's start and stop reach its other parts. TunerDevice makes the device on first need and
 * keeps it in the radio state; OpenTunerDevice opens it, and OpenTuner hands it out only while it
 * is open. The constructor's lambdas look up the program state when called, so a window or
 * receiver that appears later is still found.
 */
#include "radio/RadioHooks.h"

#include "playback/mixer/SpeedMute.h"
#include "radio/Presets.h"
#include "radio/ProgrammeTypes.h"
#include "radio/RadioTuner.h"
#include "radio/RdsDecoder.h"
#include "radio/SharkTuner.h"
#include "radio/Tuning.h"
#include "platform/windows/WindowRegistry.h"
#include "shell/AppWindows.h"
#include "radio/device/RadioDeviceChoice.h"
#include "radio/receivers/HDRadio.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"

namespace dw {

// These are the modes whose start opens the device and whose stop closes it; the three places have
// to agree.
bool UsesTunerDevice(int16_t radiomode) { return radiomode == 1 || radiomode == 2 || radiomode == 7; }

RadioDevice* OpenTuner() {
  RadioDevice* device = app().radio.Device.get();
  return device && device->IsOpen() ? device : nullptr;
}

RadioDevice* TunerDevice() {
  RadioState& radio = app().radio;
  if (radio.Device) return radio.Device.get();
  const std::string& setting = app().shell.radiodevice;
  // The second argument is true until this same setting has failed once; a changed setting counts
  // as new. The making itself is tried again on each call while there is no device.
  radio.Device = MakeRadioDevice(setting, radio.MissingDevice != setting);
  if (!radio.Device) radio.MissingDevice = setting;
  if (radio.Device) ConnectRdsDecoder(radio, *radio.Device);
  return radio.Device.get();
}

bool OpenTunerDevice() {
  RadioDevice* device = TunerDevice();
  return device && device->Open();
}

void SetRadioLineMute(bool mute) {
  const int16_t line = app().shell.radioline;
  const auto& lines = app().mixer.MixerLines;
  if (line <= 0 || static_cast<size_t>(line) >= lines.size()) return;
  // The call carries only the line, not the state wanted, so it is made only when the two differ.
  // Asking for the same state twice changes nothing.
  if ((lines[static_cast<size_t>(line)].Mute == 1) != mute) ApplySpeedMute(line);
}

RadioHooks::RadioHooks()
    : RadioTune(dw::RadioTune),
      RadioToggleMute(dw::RadioToggleMute),
      PostRadioMessage([](int32_t message, int32_t wParam) {
        appwindows::WindowList().PostMessage(app().radio.RadioWindow, message, wParam);
      }),
      LoadPresets([] { dw::LoadPresets(CachePath("rcache.ini")); }),
      SavePresets(dw::SavePresets),
      FillPresetList(dw::FillPresetList),
      // The programme types come with the RDS texts.
      FillPTYNames([] { dw::FillPTYNames(); }),
      // The radioSHARK tuner through its dial.
      SharkStart(dw::SharkStart),
      SharkClose(dw::SharkClose),
      SharkTune(dw::SharkTune),
      SharkTuneStep(dw::SharkTuneStep),
      SharkSeek(dw::SharkSeek),
      SharkMute(dw::SharkMute),
      // The HD Radio receiver: whatever MainWindow.oHD holds (nothing before
      // its first power-on).
      HDOpenAndPowered([] {
        HDRadioControl* hd = HDRadio();
        return hd && hd->IsOpen() && hd->IsPowered();
      }),
      HDPowered([] {
        HDRadioControl* hd = HDRadio();
        return hd && hd->IsPowered();
      }),
      HDRadioTuned([] { return app().radio.HDRadioTuned; }),
      HDMuteOff([] {
        if (HDRadioControl* hd = HDRadio()) hd->MuteOff();
      }),
      HDMuteOn([] {
        if (HDRadioControl* hd = HDRadio()) hd->MuteOn();
      }),
      HDTune([](const std::string& text) {
        if (HDRadioControl* hd = HDRadio()) hd->Tune(text);
      }),
      HDSeek([](bool up) {
        if (HDRadioControl* hd = HDRadio()) up ? hd->SeekUp(0) : hd->SeekDown(0);
      }) {}

}  // namespace dw
