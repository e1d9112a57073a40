#pragma once
// What this test process holds now, for tests that show a piece gives back
// its descriptors and threads.
#include <cstddef>
#include <filesystem>

namespace dw::test {

inline size_t EntriesIn(const char* folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}
inline size_t OpenDescriptorCount() { return EntriesIn("/proc/self/fd"); }
inline size_t ThreadCount() { return EntriesIn("/proc/self/task"); }

}  // namespace dw::test
