#pragma once
// Speed-dependent volume: while driving, the master volume follows the GPS
// speed by the rule "speedattmode" names ("line", "curve" or "gain"),
// changed at most "speedattmaxstep" percent per refresh.
namespace dw {

// One refresh of the speed-dependent master volume. The screen refresh
// calls it while "speedatt" is on and the mute toggle has not suspended it.
void UpdateSpeedVolume();

// The screen's "master" slider: one volume step of the master line (down or
// up); then the "gain" rule waits three refreshes and resumes from the
// volume the user chose.
void MasterSliderStep(bool down);

}  // namespace dw
