#pragma once
// The Radiator program's station table (radiator.ini in its folder): a
// "[Frequency]" section of "n=MHz" lines (101.10) and a "[Station Name]"
// section of "n=name" lines, n from 1 to 24.
#include <string>
#include <string_view>

namespace dw {

// Fills RadiatorStations from the file; false (the table as it was) when
// there is no such file.
bool ReadRadiatorIni(const std::string& path);
// Reads the text into RadiatorStations; lines that are no entry are passed
// over.
void ReadRadiatorStations(std::string_view text);
// Appends a preset for each station, 1 to 24, that has a name and a
// frequency, with no programme code ("&H0000").
void AppendRadiatorPresets();

}  // namespace dw
