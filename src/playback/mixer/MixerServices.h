#pragma once
// Puts the mixer's operations where the screens call them: the touch
// handling's mute toggle and line look-up, and the heartbeat's wave-out
// volume.
namespace dw {

void InstallMixerServices();

}  // namespace dw
