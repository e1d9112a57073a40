#pragma once
// The radio subsystem's share of the program-wide state: which radio source
// plays and the tuned frequency.
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct RadioState {
  // The FM/AM radio, XM or Sirius is the active source.
  bool RadioIsActive = false;
  bool XMIsActive = false;
  bool SRIsActive = false;
  // FM in 10 kHz units, AM in kHz; FM lies above 1710.
  int16_t RadioFreq = 0;
  // The preset table beside the play list's arrays while the FM/AM radio is
  // the active source, from index 1: the identification column ("&H" and
  // the RDS programme code) and the further columns; PresetIndex is the
  // preset number of the station tuned.
  std::vector<std::string> PresetFreqs{""};
  std::vector<std::string> PresetNames{""};
  int16_t PresetIndex = 0;
};

}  // namespace dw
