#pragma once
// The radioSHARK back end's own state (its skin texts are the radio's:
// SharkStatusText, SharkVolumeText, SharkRecText, SharkMuteText).
#include <cstdint>
#include <memory>
#include <string>

namespace dw {

class SharkRecorder;

struct SharkState {
  // The back end was started and not closed since: nothing is done before.
  bool Started = false;
  // "FM", "AM" or "" as the last poll read it; a tune compares with this,
  // not with the tuner, to decide whether the band switches first.
  std::string SharkCurrentBand;
  // The dial position each band was last tuned to: the band switch goes
  // back there (87.9 MHz and 530 kHz before the first).
  int16_t FmPosition = 0;
  int16_t AmPosition = 0;
  // The recording; none, or one that ended, while the lamp is off.
  std::shared_ptr<SharkRecorder> Recorder;
};

}  // namespace dw
