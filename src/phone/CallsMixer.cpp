#include "phone/CallsMixer.h"

#include <optional>
#include <string>

#include "phone/CallsScreens.h"
#include "phone/PhonePlayback.h"
#include "playback/mixer/AudioPreset.h"
#include "playback/mixer/Mixer.h"
#include "playback/mixer/PresetCommand.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {
namespace {

// A mixer volume (0..65535) divided by this is the volume in percent.
constexpr int32_t kMixerPerPercent = 655;
constexpr const char* kSavedMixerPreset = "CALLTMP";

void RememberMasterVolume() {
  const std::optional<int32_t> volume = GetSourceVolume(MasterPosition());
  if (!volume) return;
  app().phone.VolumeRampTarget = static_cast<int16_t>(*volume / kMixerPerPercent);
}

void IssueMixerPreset(const std::string& name) { IssueCallCommand("-preset;" + name + ";mixer-"); }

}  // namespace

void PausePlayerForCall() {
  if (!IsPlayerPlaying()) return;
  Step("PausePlayerForCall", RememberMasterVolume);
  IssueCallCommand("-PAUSE-");
}

void ResumePlayerAfterCall() {
  PhoneState& phone = app().phone;
  if (phone.PlayerWasPlaying) {
    IssueCallCommand("-setvol;master;0-");
    phone.VolumeRampActive = true;
    IssueCallCommand("-RESUME-");
  }
  phone.PlayerWasPlaying = false;
}

void ApplyCallMixerPreset() {
  PhoneState& phone = app().phone;
  if (!phone.CallPresetSaved.empty() || phone.CallPresetName.empty()) return;
  phone.CallPresetSaved = kSavedMixerPreset;
  const std::optional<std::string> path = PresetFilePath(kSavedMixerPreset);
  if (!path) return;
  SaveAudioPreset(*path);
  IssueMixerPreset(phone.CallPresetName);
}

void RestoreCallMixerPreset() {
  PhoneState& phone = app().phone;
  if (phone.CallPresetSaved.empty() || phone.CallPresetName.empty()) return;
  IssueMixerPreset(phone.CallPresetSaved);
  phone.CallPresetSaved.clear();
}

}  // namespace dw
