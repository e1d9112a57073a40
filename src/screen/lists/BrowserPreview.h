#pragma once
// What the browser list shows beside a selected row: the text file that
// describes a folder, and the row's cover picture. Folders end in "/";
// names given by a row are matched to the names on disk.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// folder & value as it lies on disk (exact name, any case, re-cased name);
// folder & value as given when nothing matches.
std::string RowPath(const std::string& folder, std::string_view value);

// The first file matching pattern (hidden files count; several: the first
// in case-insensitive name order) in folder & row as a sub-folder; when that
// sub-folder is missing or cannot be listed (a file row, for one), in
// folder itself. A sub-folder that is there but holds no match gives "".
// A pattern holding "/" or "\" matches nothing.
std::string FindPreviewText(const std::string& folder, std::string_view row, const std::string& pattern);

// The largest part of a preview file that is read: a label shows at most a
// few thousand characters, so a huge file costs no more than a small one.
inline constexpr size_t kPreviewBytes = 64 * 1024;

// The first maxBytes of a text file, decoded as UTF-8 (Windows-1252 when it
// is not valid UTF-8); a character cut by the limit is dropped. nullopt when
// the file cannot be read.
std::optional<std::string> ReadPreviewText(const std::string& path, size_t maxBytes = kPreviewBytes);

// The cover picture of a browser list row; the first rule that finds a
// file wins:
//  1. listPath & text & ".jpg" (with a list folder);
//  2. for a folder row, a file matching pattern inside folder & text;
//  3. a file matching pattern in folder;
//  4. one in folder's parent.
// "" when none does. A folder that cannot be listed counts as holding none.
struct CoverQuery {
  std::string listPath;  // the folder the list shows
  std::string folder;    // where the row's files lie (the song's folder for a library row)
  std::string text;      // the selected row's value
  bool folderRow = false;
  std::string pattern;   // the screen's cover picture pattern
};
std::string FindBrowserCover(const CoverQuery& query);

}  // namespace dw
