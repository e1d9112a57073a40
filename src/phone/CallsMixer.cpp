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

// A call that begins while the volume still climbs back after the call
// before ends the climb at the volume from before that call, set at once:
// the ring is heard, the volume buttons act on the volume the driver chose,
// and that volume (not the climb's low start) is the one to return to.
// Returns whether the volume climbed.
bool EndVolumeRampForCall() {
  PhoneState& phone = app().phone;
  if (!phone.VolumeRampActive) return false;
  phone.VolumeRampActive = false;
  IssueCallCommand("-setvol;master;" + std::to_string(phone.VolumeRampTarget) + "-");
  return true;
}

}  // namespace

void PausePlayerForCall() {
  const bool climbing = EndVolumeRampForCall();
  if (!IsPlayerPlaying()) return;
  if (!climbing) Step("PausePlayerForCall", RememberMasterVolume);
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
