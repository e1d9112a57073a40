#pragma once
// What "enter" does with a typed file name: save the playlist under it, or
// give it to the file selected in the calling screen's browser list; and
// deleting that file once the user confirmed it.
#include <string>

namespace dw {

// The whole playlist goes to an M3U file of that name in the playlist
// folder.
void SavePlaylistTyped(const std::string& typed);

// The selected file of the calling screen's browser list gets the typed
// name in its folder; a file already of that name is never replaced.
void RenameSelectedFile(const std::string& typed);

// The selected file (or link) of the calling screen's browser list is
// deleted; a folder is kept.
void DeleteSelectedFile();

}  // namespace dw
