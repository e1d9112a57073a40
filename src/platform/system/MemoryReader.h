#pragma once
// The machine's memory status, read anew on each call. Counts are bytes in
// 64 bits: machines with more than 4 GB are the rule.
#include <cstdint>
#include <optional>

namespace dw::platform {

struct MemoryStatus {
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;      // what programs can still get without swapping
  uint64_t totalPageFile = 0;  // swap
  uint64_t availPageFile = 0;
};

class MemoryReader {
 public:
  virtual ~MemoryReader() = default;
  // nullopt when the system does not answer.
  virtual std::optional<MemoryStatus> Read() const = 0;
};

}  // namespace dw::platform
