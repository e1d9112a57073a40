#pragma once
// Audio presets (".pst" files): the player's volume, pre-amp and ten
// equaliser bands, the balance and every mixer entry's volume, one decimal
// number per line, lines ending in CR LF:
//   1       the player's volume (0 to 255)
//   2       the player's pre-amp (0 to 63)
//   3..12   bands 0 to 9 (0 to 63)
//   13      the balance (0 to 100)
//   14..    the Volume of mixer entries 0, 1, 2 ... (master, sources, treble,
//           bass), whether or not the card has tone controls
// A value that cannot be had is written as an empty line, so every later
// value keeps its line; a reader skips a line that holds no number.
#include <cstdint>
#include <string>
#include <string_view>

namespace dw {

// Which parts of a preset file a load applies.
enum class PresetLoadMode : int16_t {
  All = 0,            // player, balance and every mixer entry
  Mixer = 1,          // balance and every mixer entry
  Player = 2,         // player volume, pre-amp and bands
  MixerNoMaster = 3,  // every mixer entry but the master; no balance
  Bands = 4,          // the ten bands only
};

// The mode a load command's word names, in any case: "mixer", "winamp" or
// "player", "mixernomaster", "eq"; any other word All.
PresetLoadMode PresetLoadModeFromWord(std::string_view word);

// Writes the current state as a preset file, replacing any file there. The
// mixer table is written as it stands, not read from the card first.
void SaveAudioPreset(const std::string& path);

// Applies the parts of the file that the mode selects; a missing file
// changes nothing. Each mixer entry read is written to the card at once
// (the master after the balance); the table is not read back afterwards.
void LoadAudioPreset(const std::string& path, PresetLoadMode mode);

}  // namespace dw
