#pragma once
// The FM/AM tuner's values on the screens: the label codes of frequency,
// band, preset, RDS texts and programme type, of the radioSHARK program and
// of the HD Radio receiver (artist, title and track per sub-channel),
// and what the radio's indicators and signal slider read.
#include <cstdint>
#include <string>

namespace dw {

class LabelFamilies;

void RegisterRadioCodes(LabelFamilies& families);

// Installs the radio's slider and indicator services (signal, scan, local
// list, stereo, traffic programme, the AF and TA switches, the radioSHARK
// buttons' texts).
void InstallRadioValues();

}  // namespace dw
