#pragma once
// The FM/AM radio's presets: four columns side by side from index 1 (entry 0
// holds none), the play list's PlaylistPaths (frequency as text, FM in
// 10 kHz, AM in kHz) and PlaylistTitles (name) while the radio plays, and
// the radio's PresetPICodes ("&H" and the RDS programme code, "&H0000" when
// unknown) and PresetExtras (further fields, each with its leading ",").
//
// The preset file (rcache.ini in the cache folder, and any list "loadlist"
// gives the radio): line 1 the frequency tuned (" 8750 "), then one line a
// preset, frequency "," name "," PI code and the extras; lines end in CR LF
// when written and at any line end when read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class SkinForm;

// The presets the columns hold (the columns' last index).
size_t PresetCount();
// Each column back to its empty entry 0.
void ClearPresets();
// Preset n leaves all four columns; those after it move up one place.
void RemovePreset(size_t n);
// A new last preset in all four columns.
void AppendPreset(const std::string& frequency, const std::string& name, const std::string& pi,
                  const std::string& extras);
// The frequency of preset n as a number (0 for none or no number), and as
// the whole number the tuner is given.
double PresetFrequency(size_t n);
int32_t PresetTuneFrequency(size_t n);

// Empties the columns, then reads the preset file (nothing more for "" or a
// missing file). Line 1 sets RadioFreq when it is a frequency (a whole
// number from 1 to 32767 once rounded); otherwise RadioFreq stays and the
// presets are read all the same.
void LoadPresets(const std::string& path);
// Writes the presets to the file; "" is rcache.ini in the cache folder.
// A failure is logged and leaves the old file as it was.
void SavePresets(const std::string& path);
// The file's text for the presets and frequency held now.
std::string PresetFileText();

// The loaded radio screen (radio_player.skin), or nullptr.
SkinForm* LoadedRadioScreen();
// Preset n's row in the play list: "1. 101.1 - Alpha" (FM above 1710 in
// MHz with one decimal as the locale writes it, AM as stored).
std::string PresetRow(size_t n);
// Fills the current screen's play list with the presets when it shows one.
// toEnd selects the last row; keepSelection leaves the selection alone;
// with neither, the selected row is chosen again (one row away and back,
// 50 ms apart, so the list tells its row once more).
void FillPresetList(bool toEnd, bool keepSelection);
// PresetIndex becomes the last preset on RadioFreq (none while AFLost or
// while another source plays), and its row is selected in the current
// screen's play list (not while the list shows programme types).
void SelectCurrentPreset();
// The next or previous preset is tuned; neither wraps.
void RadioNextPreset();
void RadioPrevPreset();

}  // namespace dw
