/*
 * Resolves the name inside the folder, then accepts the result only if that file exists.
 */
#include "skin/FileInFolder.h"

#include "shell/Paths.h"

namespace dw {

std::optional<std::string> FileInFolder(const std::string& folder, const std::string& name) {
  auto found = paths::Resolve(name, folder, true);
  if (!found || !paths::FileExists(*found)) return std::nullopt;
  return found;
}

}  // namespace dw
