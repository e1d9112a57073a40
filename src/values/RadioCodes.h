#pragma once
// The FM/AM tuner's values on the screens: the label codes of frequency,
// band, preset, RDS texts and programme type and of the radioSHARK program,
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

// "frequence": AM (1710 and below) in kHz as a whole number, FM in MHz with
// two decimals and the locale's separator: 8750 "87.50".
std::string FrequenceText(int32_t frequency, bool decimalComma);

}  // namespace dw
