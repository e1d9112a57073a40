#pragma once
// One entry of the mixer table: a line of the sound card's playback mixer.
#include <cstdint>
#include <string>

namespace dw {

struct MixerLine {
  // 1 mono, 2 stereo.
  int32_t Channels = 0;
  // Channel volumes, 0 to 65535.
  int32_t Left = 0;
  int32_t Right = 0;
  // The line's volume, 0 to 65535: after a read the larger channel (or, on
  // the master's line, the louder side of the balance).
  int32_t Volume = 0;
  // The back end's id of the volume control (treble or bass in the tone
  // entries); 0 = none.
  int32_t VolumeControl = 0;
  // 1 muted, 0 not.
  int32_t Mute = 0;
  int32_t MuteControl = 0;
  // The master's on/off control (no such control on ALSA: stays 0).
  int32_t OnOff = 0;
  int32_t OnOffControl = 0;
  std::string Name;
};

}  // namespace dw
