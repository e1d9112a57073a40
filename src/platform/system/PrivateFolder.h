#pragma once
// Folders for files only their owner may read (the phone's lists): made
// with no access for anyone else, whatever the umask.
#include <string>

namespace dw::platform {

// Makes `folder` and every missing folder above it, each mode 0700; folders
// that exist are left as they are. True when the folder exists afterwards;
// otherwise `error` (when given) says why.
bool MakePrivateFolders(const std::string& folder, std::string* error = nullptr);

}  // namespace dw::platform
