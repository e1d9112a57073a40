#pragma once
// The media library the whole program shares: the loaded database and its
// current record set, and how its index file's modification time is read.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "media/LibraryDatabase.h"

namespace dw {

struct LibraryState {
  LibraryDatabase NDE;
  // The modification time of a file; nullopt when it cannot be read. The
  // file system's by default; a test may make it fail.
  std::function<std::optional<std::filesystem::file_time_type>(const std::string& path)> ModifiedTime;

  LibraryState();
};

}  // namespace dw
