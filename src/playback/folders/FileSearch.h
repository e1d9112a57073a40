#pragma once
// The file search: fills the shown screen's browser list with the files
// whose names hold a text, from the iPod or the media library when a row of
// theirs is selected, else from the folders below the list's folder.
#include <cstddef>
#include <functional>
#include <string>

#include "playback/folders/SubFolders.h"

namespace dw {

// The most rows one search puts in the list.
constexpr size_t kMaxSearchRows = 50000;

// Searches for text on the current screen's browser list; nothing on a
// screen without one. The list ends with no row selected.
void SearchFiles(const std::string& text);

// Hands take the full path of each file SearchMatches takes in the folders
// the walk listed, folder by folder in its order, names in byte order;
// afterFolder (when set) runs after each folder. Ends when take answers
// false.
void FindFilesIn(const SubFolders& walk, const std::string& text, const std::string& types,
                 const std::function<bool(const std::string& path)>& take, const std::function<void()>& afterFolder);

// Whether a file name is taken by the folder search: it holds a "." and the
// text (any case), and its extension occurs in types (any case), or it is
// a DVD's "VIDEO_TS.IFO".
bool SearchMatches(const std::string& name, const std::string& upperText, const std::string& upperTypes);

}  // namespace dw
