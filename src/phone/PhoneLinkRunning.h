#pragma once
// The work the link does on each tick while it runs: the ring of a call
// coming in, the volume climbing back after a call, and the watchdog that
// clears the phone's status after 30 silent ticks.

namespace dw {

// The link ticks once a second while it runs, so ticks here are seconds.
inline constexpr int kPhoneRingRepeatTicks = 3;
inline constexpr int kPhoneSilentTicksLost = 30;
// Percent points the master volume climbs each tick after a call.
inline constexpr int kPhoneVolumeRampStep = 10;

// One running tick, in this order: a call announced shows its call screen
// and is logged on its second tick; a ringing call plays "ringtone" on its
// third tick and every third after, unless silenced; the volume ramp; the
// watchdog (never with "motophone").
void RunPhoneLinkWork();

}  // namespace dw
