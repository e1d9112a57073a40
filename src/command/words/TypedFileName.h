#pragma once
// A file name typed on the keyboard names a file inside the folder it is
// meant for: one holding "/", "\" or ".." would reach another folder.
#include <string_view>

namespace dw {

// True (after one "WARNING! " line naming the purpose) when the typed name
// would leave its folder. The typed text itself is not logged.
bool RefuseTypedFileName(std::string_view purpose, std::string_view typed);

}  // namespace dw
