#pragma once
// Where the fuzz targets keep the files an input becomes. The writers flush
// what they save to the disk, and on a disk each flush costs more than the
// rest of an input; a folder in memory (/dev/shm) makes it free. Elsewhere
// the system's temporary folder serves.
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace dw::fuzz {

inline std::filesystem::path ScratchParent() {
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0) return memory;
  return std::filesystem::temp_directory_path();
}

}  // namespace dw::fuzz
