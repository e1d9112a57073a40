#pragma once
// The radio subsystem's share of the program-wide state: which radio source
// plays and the tuned frequency.
#include <cstdint>

namespace dw {

struct RadioState {
  // The FM/AM radio, XM or Sirius is the active source.
  bool RadioIsActive = false;
  bool XMIsActive = false;
  bool SRIsActive = false;
  // FM in 10 kHz units, AM in kHz; FM lies above 1710.
  int16_t RadioFreq = 0;
};

}  // namespace dw
