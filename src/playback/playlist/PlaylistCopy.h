#pragma once
// Small steps on the program's copy of the play list (PlaylistPaths and
// PlaylistTitles) and the player's play list file that the play list words
// share.
#include <cstdint>
#include <string>

namespace dw {

class SkinForm;
class PlayerAdapter;

// The copy of an empty play list: one slot, empty.
bool PlaylistCopyIsEmpty();
// Both arrays become the one empty slot of an empty play list.
void EmptyPlaylistCopy();
// The index the next appended entry takes: 0 while the copy is empty (its
// one empty slot is filled), else the end.
int32_t NextPlaylistCopyIndex();
// The copy's file at a player position; "" outside the copy.
std::string PlaylistCopyFileAt(int32_t position);
// Appends an entry at NextPlaylistCopyIndex.
void AppendToPlaylistCopy(const std::string& path, const std::string& title);

// The player writes its list to its play list file.
void SavePlayerPlaylistFile(PlayerAdapter& player);
// PlaylistFileTime becomes the play list file's time now, so the screen
// refresh does not read back what was just written; kept while the file
// is missing.
void NotePlaylistFileTime();
// Deletes a file of the cache folder ("resume.ini", "tagcache.ini"); a
// missing one is no failure.
void DeleteCacheFile(const std::string& name);

// Shows the screen again when it has a play list, so the list is redrawn
// from the copy.
void ShowPlayListScreen(SkinForm* screen, bool selectCurrent = true);

}  // namespace dw
