#pragma once
// The small files the start-up reads besides dw.ini (DynEQ.ini,
// ScreenSaver.ini and voltable.ini in the config folder), the registry
// touches of the start-up, and the time-zone offset. Every file may end its
// lines in CR LF, CR or LF.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace dw {

// Fills eqboost, maxvol, minvol and the band table from DynEQ.ini; a missing
// file leaves them. Lines "key=value": "#" lines and blank lines are skipped;
// the key is not trimmed, so "maxvol = 60" matches nothing.
void LoadDynEQ();
// Gives the DynEQ values their defaults (right before LoadDynEQ).
void SetDynEQDefaults();

// Fills the idle fade's values from ScreenSaver.ini (when it exists), then
// works out FadeSteps and IdleOpacity; a division by zero or a value out of
// range leaves the old one.
void LoadScreenSaverSettings();

// Rebuilds the volume step table from voltable.ini: one column (0, 0) when
// the file is missing or holds no pair; the reading ends at a line without
// "=" or with a number that does not convert, keeping the pairs before it.
// A table in use without a row above 100 percent is warned of in the log.
void LoadVolumeTable();

// Hours to add to local time at `at` to get UTC (TZ honoured): 5 for a zone
// five hours behind UTC in winter, 4 in its summer.
float GetTimeZoneOffsetHours(std::time_t at);
float GetTimeZoneOffsetHours();
// A number as the user writes it: "5", "5.5" (or "5,5" with decimalComma).
std::string NumberText(float value, bool decimalComma);

// The wave-out volume as the start-up keeps it: the reading's low 16 bits
// as a signed number (0xFFFF gives -1, 0x7FFF gives 32767).
int32_t WaveVolumeFromReading(uint32_t reading);

// The locale the user chose writes one half with a decimal comma.
bool LocaleUsesDecimalComma();

// The player's folder from the registry: there is no registry of installed
// programs here, so none is found (the empty text).
std::string FindWinampPath();
// The text up to its first NUL character, or the whole text.
std::string TrimAtNul(std::string_view text);

// Writes the automation classes' two name keys so other programs can create
// them by name.
void WriteProgIdKeys();

}  // namespace dw
