#pragma once
// The volume of the active source, whatever device carries it: the player
// (0 to 255), or the mixer line a radio or receiver is wired to (0 to
// 65535); and the slow fade-in that raises it after start-up, resume and a
// change of source.
#include <cstdint>

namespace dw {

// The volume in the carrying device's scale; -1 when the source is wired to
// no mixer line (its line setting is below 1), 0 when the read fails. With
// includeResume the source to resume counts as well as the active one.
int32_t GetActiveSourceVolume(bool includeResume);
// Sets it. A receiver wired to nothing cannot be set: it is unmuted instead
// when the volume differs from the fade's target.
void SetActiveSourceVolume(int32_t volume, bool includeResume);

// One step of the pending fade-in: the source gains a fiftieth of the
// target, and the fade ends once the target is reached (at once for a
// source without a readable volume).
void FadeInVolumeStep();

// Makes FadeInVolumeStep the screen heartbeat's fade-in step.
void InstallFadeIn();

}  // namespace dw
