#pragma once
// Memory figures of this machine: totals and swap from sysinfo(2), the
// available physical memory from MemAvailable in /proc/meminfo (free memory
// alone leaves out the page cache the kernel gives back on demand).
#include <string>

#include "platform/system/MemoryReader.h"

namespace dw::platform {

class SystemMemoryReader : public MemoryReader {
 public:
  explicit SystemMemoryReader(std::string meminfoPath = "/proc/meminfo") : meminfo_(std::move(meminfoPath)) {}
  std::optional<MemoryStatus> Read() const override;

 private:
  std::string meminfo_;
};

// The "MemAvailable:" figure of a /proc/meminfo text in bytes; nullopt when
// the line is missing or its number is broken or out of range.
std::optional<uint64_t> ParseMemAvailable(const std::string& meminfoText);

}  // namespace dw::platform
