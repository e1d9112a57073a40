#pragma once
// Editing the music play list from the list screens. The play list lives in
// two places that these keep in step: the player's own list (with its play
// list file, WinampPlaylistPath) and the program's copy, PlaylistPaths and
// PlaylistTitles, from which the screens' play lists are drawn. Each works
// on the screen that issued the command; every step runs on its own, so a
// missing player, list or file costs only that step.
#include <optional>
#include <string>

namespace dw {

class SkinForm;

// Adds the browser list's selected row to the play list and selects the
// next row; at the last row the row stays selected and a beep sounds.
// Nothing on a screen without a browser list or on a library entry row.
void AddBrowserRow(SkinForm& screen);
// Adds one file with the given title, else its own title; starts nothing
// and leaves the play list's name and staleness as they were.
void AddFileToPlaylist(SkinForm* screen, const std::string& path, const std::optional<std::string>& title);
// Removes the play list's selected entry; when it plays, playback first
// moves to the next entry (the one before it for the last).
void RemoveSelectedEntry(SkinForm& screen);
// Stops, empties the play list to one empty entry and forgets the resume
// place.
void ClearPlaylistWord(SkinForm* screen);
// Has the copy rebuilt at the next show: from the player ("reloadlist"), or
// from the player's play list file with its "#EXTINF" titles (fromFile).
void ReloadPlaylist(SkinForm* screen, bool fromFile);
// The play list's title format ("id3listformat") becomes format exactly as
// given; the copy is rebuilt and a shown play list reworded.
void SetPlaylistFormat(SkinForm* screen, const std::string& format);

}  // namespace dw
