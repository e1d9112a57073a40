#include "phone/PhoneLinkRunning.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "command/Exec.h"
#include "phone/PhoneLink.h"
#include "phone/PhoneListReload.h"
#include "phone/PhonePlayback.h"
#include "playback/mixer/Mixer.h"
#include "shell/App.h"
#include "shell/StepCall.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// A tick's mixer value is 0..65535; this many make one percent point here.
constexpr int32_t kMixerPerPercentPoint = 655;

// The call was announced on the tick before: it rings from now on, its call
// screen shows and the call log gets it.
void AnnouncedPhoneCall() {
  PhoneState& phone = app().phone;
  if (phone.CallState != 1) return;
  if (phone.RingTicks < 1) {
    ++phone.RingTicks;
    return;
  }
  const PhoneLinkHooks& hooks = phone.Link.Hooks;
  phone.RingSilenced = false;
  phone.CallState = 2;
  phone.CallStateText = phone.CallCaptions[1];
  StepCall("ShowCallScreen", hooks.ShowCallScreen, std::string("callin"));
  StepCall("AddCallLogEntry", hooks.AddCallLogEntry, phone.CallName, phone.CallNumber, std::string("in"));
}

// The tone one tick after the call screen, then every third tick.
void RingingPhoneCall() {
  PhoneState& phone = app().phone;
  if (phone.CallState != 2 || phone.RingSilenced) return;
  if (phone.RingTicks < kPhoneRingRepeatTicks - 1) {
    ++phone.RingTicks;
    return;
  }
  phone.RingTicks = 0;
  PlayPhoneSound(app().shell.ringtone);
}

void SetMasterVolumeAfterCall(int32_t percent) {
  Exec("-setvol;master;" + std::to_string(percent) + "-", CurrentScreenHandle());
}

// Raises the master line by 10 points of its current value each tick until
// the volume from before the call is reached, which is then set exactly.
void CallVolumeRamp() {
  PhoneState& phone = app().phone;
  if (!phone.VolumeRampActive) return;
  const std::optional<int32_t> volume = GetSourceVolume(MasterPosition());
  // Without a master line there is nothing to climb from: the volume before
  // the call is set at once.
  const int32_t next = volume ? *volume / kMixerPerPercentPoint + kPhoneVolumeRampStep : phone.VolumeRampTarget;
  if (volume && next < phone.VolumeRampTarget) {
    SetMasterVolumeAfterCall(next);
    return;
  }
  phone.VolumeRampActive = false;
  SetMasterVolumeAfterCall(phone.VolumeRampTarget);
}

// 30 ticks without a sign of life from the phone: its status is cleared and
// a call in progress ended; the link stays running with its socket, and the
// next sign of life raises it again. A "motophone" never counts silence.
void PhoneWatchdog() {
  PhoneState& phone = app().phone;
  if (app().shell.motophone) return;
  if (phone.PhoneSilentTicks < kPhoneSilentTicksLost) ++phone.PhoneSilentTicks;
  if (phone.PhoneSilentTicks < kPhoneSilentTicksLost) return;
  ClearPhoneStatus();
  phone.PhoneSilentTicks = 0;
}

}  // namespace

void RunPhoneLinkWork() {
  Step("PhoneLinkWork", AnnouncedPhoneCall);
  Step("PhoneLinkWork", RingingPhoneCall);
  Step("PhoneLinkWork", CallVolumeRamp);
  Step("PhoneLinkWork", PhoneWatchdog);
  Step("PhoneLinkWork", EndShownLoading);
}

}  // namespace dw
