#pragma once
// The automatic station search, which fills a new preset list from the
// bottom of the FM band up, and the scan mode, which steps on by itself
// every "scansecs" seconds.
//
// The search empties the presets, tunes the band's start and lends the
// screen heartbeat a one-second interval; every second in which the tuner
// stays on one frequency the heartbeat runs "next", and each "next" is one
// search step: the station found is stored when it lies at least 200 kHz
// above the last one and inside the band, then the tuner seeks on. At the
// band's top the search ends with the first preset tuned and the list saved;
// a search ended before that gives back the list and the frequency from
// before it and saves nothing, so a part of the band never replaces the
// stored presets.
#include <cstdint>

namespace dw {

// Steps in a row on one frequency after which a search ends: a tuner that
// does not move (none there, a dead one) would otherwise search for ever.
// A step that finds the tuner below the last one (a seek that wrapped round)
// ends it at once.
inline constexpr int32_t kSearchStillStepLimit = 10;

// "searchpresets": starts the search.
void StartPresetSearch();
// One search step ("next" while the search runs); true when the search came
// to its end (the word then ends without refreshing the screen).
bool PresetSearchStep();
// Another command while the search runs: a search that has found nothing
// and not moved from the band's start goes on; any other ends unsaved, with
// the list and the frequency from before it given back.
void StopRadioScan();
// The search has come to the band's end (its top, or a seek that came
// round past it): the first preset tuned, the scan interval given back, the
// list saved (not in local mode). One that stored nothing ends unsaved.
void FinishPresetSearch();
// Ends a running search unsaved, the list and the frequency from before it
// given back: before the radio stops and when the radio screen is left.
void EndPresetSearchForStop();

// The scan mode on or off ("scanmode"): PresetIndex 0, and the heartbeat's
// counter starts at "scansecs" − 1 (the first step comes after a second) or
// stops at -1. True when the scan is now on.
bool ToggleTrackScan();

}  // namespace dw
