#include "radio/RadioHooks.h"

#include "playback/mixer/SpeedMute.h"
#include "radio/RadioTuner.h"
#include "radio/device/RadioDeviceChoice.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Helpers.h"
#include "shell/Numbers.h"

namespace dw {

bool UsesTunerDevice(int16_t radiomode) { return radiomode == 1 || radiomode == 2 || radiomode == 7; }

RadioDevice* OpenTuner() {
  RadioDevice* device = app().radio.Device.get();
  return device && device->IsOpen() ? device : nullptr;
}

RadioDevice* TunerDevice() {
  RadioState& radio = app().radio;
  if (radio.Device) return radio.Device.get();
  const std::string& setting = app().shell.radiodevice;
  radio.Device = MakeRadioDevice(setting, radio.MissingDevice != setting);
  if (!radio.Device) radio.MissingDevice = setting;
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
  if ((lines[static_cast<size_t>(line)].Mute == 1) != mute) ApplySpeedMute(line);
}

namespace {

// The tuner devices only; a frequency the 16-bit value cannot hold is no
// frequency.
void TuneDevice(int32_t frequency, bool /*force*/) {
  if (!UsesTunerDevice(app().shell.radiomode) || frequency <= 0 || frequency > INT16_MAX) return;
  app().radio.RadioFreq = static_cast<int16_t>(frequency);
  if (RadioDevice* tuner = OpenTuner()) tuner->SetFrequency(RadioUnitsToHz(frequency));
}

void ToggleDeviceMute() {
  RadioState& radio = app().radio;
  if (!UsesTunerDevice(app().shell.radiomode)) return;
  radio.RadioMuted = !radio.RadioMuted;
  if (RadioDevice* tuner = OpenTuner()) tuner->SetMute(radio.RadioMuted);
}

// Line 1 of rcache.ini is the frequency last tuned; a line that is no
// 16-bit frequency leaves it as it is.
void ReadCachedFrequency() {
  const std::string line = ReadFileLine(CachePath("rcache.ini"), 1);
  const std::optional<double> value = num::StrictNumber(line);
  if (!value) return;
  if (const std::optional<int16_t> freq = num::ToInt16(*value); freq && *freq > 0) app().radio.RadioFreq = *freq;
}

}  // namespace

RadioHooks::RadioHooks()
    : RadioTune(TuneDevice),
      RadioToggleMute(ToggleDeviceMute),
      // Posted messages reach other programs with the tuning of their back ends.
      PostRadioMessage([](int32_t, int32_t) {}),
      LoadPresets(ReadCachedFrequency),
      // The preset file and list come with the presets.
      SavePresets([](const std::string&) {}),
      FillPresetList([](bool, bool) {}),
      // The programme types come with the RDS texts.
      FillPTYNames([] {}),
      // The radioSHARK program is not driven yet.
      SharkStart([] {}),
      SharkClose([] {}),
      // The HD Radio receiver's control is not built yet.
      HDOpenAndPowered([] { return false; }),
      HDPowered([] { return false; }),
      HDRadioTuned([] { return false; }),
      HDMuteOff([] {}),
      HDMuteOn([] {}) {}

}  // namespace dw
