#pragma once
// Handing the player to a receiver's line input and back (the FM/AM radio,
// the satellite receivers). The player's list is written to its play list
// file and that file is set aside beside it before the line-input item takes
// the list's place; the hand-back puts the file back as it was before
// loading it, so whatever the player writes meanwhile, the user's play list
// is never lost.
#include <string>

namespace dw {

// Saves the list to the play list file, sets that file aside, then stops,
// clears the list, adds item and plays it.
void HandPlayerToLineIn(const std::string& item);
// Stops, clears the list, puts the set-aside play list file back, adds it,
// lets pending work run once and selects the entry line 1 of resume.ini
// names.
void HandPlayerBackFromLineIn();

// Where the play list file is set aside.
std::string LineInSavedListPath();

}  // namespace dw
