#pragma once
// The media library and the iPod database the whole program shares: the
// loaded databases and their current sets, and how its index file's modification time is read.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "media/ItunesDatabase.h"
#include "media/LibraryDatabase.h"

namespace dw {

struct LibraryState {
  LibraryDatabase NDE;
  // The iPod's database and its track set.
  ItunesDatabase iPod;
  // The modification time of a file; nullopt when it cannot be read. The
  // file system's by default; a test may make it fail.
  std::function<std::optional<std::filesystem::file_time_type>(const std::string& path)> ModifiedTime;

  LibraryState();
};

}  // namespace dw
