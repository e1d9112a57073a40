#pragma once
// A file of a skin folder as the skin loader looks for it.
#include <optional>
#include <string>

namespace dw {

// The file name names in folder, found without regard to case; nothing when
// there is none or the name would leave the folder.
std::optional<std::string> FileInFolder(const std::string& folder, const std::string& name);

}  // namespace dw
