#pragma once
// Reading a file that may turn out to be a FIFO or a device: such a path
// would block the one thread on open or read, so only ordinary files are
// read, and never more than a bound.
#include <cstddef>
#include <optional>
#include <string>

namespace dw::platform {

struct RegularFileRead {
  enum class Outcome {
    Read,     // bytes hold the whole file
    Missing,  // no file under that name (a dangling link counts as none)
    Refused,  // a folder, FIFO, device, unreadable, or larger than the bound
  };
  Outcome outcome = Outcome::Refused;
  std::string bytes;
};

// Opens without blocking, checks that it is an ordinary file (a symbolic
// link is followed) and reads it whole when it holds at most maxBytes.
RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes);

// An ordinary file that may be changed: its permission bits allow writing
// for someone and the process may write it. False for a missing file.
bool IsWritableRegularFile(const std::string& path);

}  // namespace dw::platform
