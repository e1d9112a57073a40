/*
 * Searches the typed text alone and never touches the disk, so "a..b" is refused as well, while an
 * empty name passes.
 */
#include "command/words/TypedFileName.h"

#include <string>

#include "shell/DebugLog.h"

namespace dw {

bool RefuseTypedFileName(std::string_view purpose, std::string_view typed) {
  if (typed.find_first_of("/\\") == std::string_view::npos && typed.find("..") == std::string_view::npos) return false;
  WriteDebugLog("WARNING! " + std::string(purpose) + ": a typed file name may not hold \"/\", \"\\\" or \"..\"");
  return true;
}

}  // namespace dw
