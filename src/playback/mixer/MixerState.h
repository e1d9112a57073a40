#pragma once
// The mixer subsystem's share of the program-wide state: the mixer table
// and what is derived from it, and the state of speed-dependent volume and
// loudness.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "playback/mixer/AlsaMixerBackend.h"
#include "playback/mixer/MixerBackend.h"
#include "playback/mixer/MixerLine.h"

namespace dw {

// What loudness remembers of one equaliser band between two calls.
struct LoudnessBand {
  // The boost now added, in parts of the full range (0 to 1).
  double applied = 0;
  // The band without the boost, and the value last written with it; none
  // before the first write.
  int32_t base = 0;
  std::optional<int32_t> written;
};

struct MixerState {
  // Position 0 the master, 1 to MixerLineCount the sources, then treble and
  // bass. Empty until the mixer is opened.
  std::vector<MixerLine> MixerLines;
  int32_t MixerLineCount = 0;
  // 0 to 100, 50 the centre; below 50 the right channel is quieter.
  int16_t Balance = 50;
  // The first source of each kind, as position; 0 = none.
  int16_t MixerLineInLine = 0;
  int16_t MixerSynthLine = 0;
  int16_t MixerCDLine = 0;
  int16_t MixerWaveLine = 0;
  int16_t MixerAuxLine = 0;
  // A treble or bass control was found: the tone entries are offered.
  bool ToneControls = false;
  // Names (built once) and volumes (every read) of the offered entries,
  // each followed by a carriage return.
  std::string MixerNames;
  std::string MixerVols;
  // The first read has ended: no more report lines.
  bool MixerReported = false;
  // The one "Mixer: " line saying why there is no mixer has been written.
  bool NoMixerReported = false;
  // There is no outside mixer object on Linux: always false.
  bool SonivelActive = false;
  // The master volume last handed to loudness by a read.
  int32_t LoudnessVolume = 0;

  // The open device; none before OpenMixer or after CloseMixer.
  std::shared_ptr<MixerBackend> Backend;
  // How the device is opened: ALSA unless a test puts another in.
  MixerBackendOpener OpenBackend = OpenAlsaMixer;

  // Speed-dependent volume: the mute toggle has unmuted the master and
  // suspended the speed rule.
  bool SpeedMuted = false;
  // The last warning the speed rule wrote, so a wrong setting is reported
  // once and not on every refresh.
  std::string SpeedWarning;

  std::array<LoudnessBand, 10> Loudness{};
};

}  // namespace dw
