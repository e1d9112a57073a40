#pragma once
// The two writers of M3U play lists: the program's copy of the play list
// saved to a named file, and the player's play list file built from a
// browser list's folder.
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

class SkinForm;
class TouchList;

// Where a file named by a command (a list file, a media file) lies on
// disk: "\" and drive letters mapped, an existing file of another letter
// case found; no folder is put before a relative name.
std::string NamedFileOnDisk(const std::string& name);

// Writes PlaylistPaths and PlaylistTitles as an M3U list to filePath.
// A name that does not end in ".m3u" (any case) gets ".m3u" appended, and
// the caller's variable holds the new name. An empty name writes nothing.
// skipIndex -1 writes every entry; an index of the list leaves that entry
// out of the file and out of both arrays (the arrays change also when the
// file cannot be written; the only entry stays in the arrays). An index
// past the list writes every entry and removes nothing.
void SavePlaylistM3U(std::string& filePath, int32_t skipIndex);

// The play list a browser list's folder gives: the list's file rows from
// the top file down (playlist files left out), then its folder rows other
// than "..", shortcuts and library entries, each as the list's folder
// followed by the row's name as it is on disk; and the selected row's place
// among the file rows (0 for the first), 0 when the selection is no such
// row. No rows without a browser list.
struct DirListPlaylist {
  std::vector<std::string> paths;
  int32_t place = 0;
};
DirListPlaylist PlaylistOfDirList(const SkinForm& screen);

// Writes the player's play list file from the screen's browser list (the
// paths of PlaylistOfDirList, one a line); answers the selected row's place.
int32_t PlaylistFromDirList(SkinForm& screen);

// Whether the play list PlaylistFromDirList would write gives the player
// something to play: a file row of a kind in `audiofiles`, or a folder row
// holding such a file of its own.
bool DirListHoldsAudio(const TouchList& dl);

}  // namespace dw
