#pragma once
// The rows a folder listing is made of: the shortcuts of the folder's
// browse.dwl and the folder's own entries. Unreadable parts are skipped:
// the rows read before a failure are kept.
#include <cstdint>
#include <string>
#include <vector>

#include "touchlist/FileTypeFilter.h"

namespace dw {

// One "BRW" row per line of folder's browse.dwl that holds a ";": the target
// folder before it ("\" and drive letters mapped), a line feed and the name
// after it. None when the folder has no such file.
std::vector<std::string> ShortcutRows(const std::string& folder);

// Appends a row per entry of folder: "DIR" & name for sub-folders, "SNG" &
// name for the files (and folders) whose names the filter shows; names
// re-cased for showing. Names without "." are folders or nothing. Hidden
// entries (names starting with ".") and names holding a line break are left
// out. Adds the number of "DIR" rows to dirCount.
void AddEntryRows(const std::string& folder, const FileTypeFilter& filter, std::vector<std::string>& rows,
                  int32_t& dirCount);

}  // namespace dw
