#pragma once
// The cover picture of a music folder: the first file of the folder whose
// name matches the screen's cover pattern ("*.jpg", "folder.*"; "*" and "?"
// as wildcards, letters of any case). Several matches: the first in
// case-insensitive name order, so the choice does not depend on the order
// the file system lists them in. Hidden files count.
#include <optional>
#include <string>

namespace dw {

// The file's name (not its path); nullopt when the folder cannot be read,
// holds no match, or the pattern is empty.
std::optional<std::string> FirstCoverFile(const std::string& folder, const std::string& pattern);

}  // namespace dw
