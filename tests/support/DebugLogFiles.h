#pragma once
// Tests that start the debug log afresh remove debug.txt and let the open
// file go, as the program's own rotation does.
#include <filesystem>

#include "shell/DebugLog.h"

namespace dw::test {

inline void RemoveDebugLog(const std::filesystem::path& file) {
  CloseDebugLog();
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace dw::test
