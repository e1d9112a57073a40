#pragma once
// Renaming and deleting a user's files by hand (the keyboard's "renamefile"
// and "deletefile"): a rename never replaces a file already there, and only
// files and links are deleted, never a folder.
#include <string>

namespace dw::platform {

enum class RenameOutcome {
  Renamed,
  TargetExists,  // a file or folder already has the new name: both kept
  Failed,        // no such file, no permission, another file system ...
};

// Renames from to to in one step when to does not exist yet.
RenameOutcome RenameNoReplace(const std::string& from, const std::string& to);

// Removes an ordinary file or a symbolic link (not what it points to);
// false for a folder, anything else, or a failure.
bool DeleteFileOrLink(const std::string& path);

}  // namespace dw::platform
