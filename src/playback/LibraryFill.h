#pragma once
// Fills the play list from what the media library's or the iPod's last
// filter kept: every file goes to the player and to the program's copy with
// the database's own title, after what the play list holds already.
#include <cstdint>
#include <string>

namespace dw {

class TouchList;

// source 1 the media library, 2 the iPod. Adding only (plus) names the
// play list "On-The-Fly Playlist" and starts nothing; otherwise a song row
// plays at its row number and any other row from the first entry, the play
// list named after the row.
void FillFromLibrary(const TouchList& dl, int16_t source, bool plus);

// The filters the library rows ask for: the media library's by column, the
// iPod's by track field; a refined filter that keeps nothing is run again
// over everything when fallBack.
void FilterLibraryRows(const char* column, const std::string& value, bool refine, bool fallBack);
void FilterIpodRows(int32_t field, const std::string& value, bool refine, bool fallBack);

// "back" and "flashback" empty the media library's selection: installs that
// into the dispatcher's hooks.
void InstallLibraryFilterReset();

}  // namespace dw
