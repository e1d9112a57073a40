#pragma once
// What this test process holds now, for tests that show a piece gives back
// its descriptors and threads.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace dw::test {

inline size_t EntriesIn(const char* folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}
inline size_t OpenDescriptorCount() { return EntriesIn("/proc/self/fd"); }
inline size_t ThreadCount() { return EntriesIn("/proc/self/task"); }

// The ids of this process's threads now.
inline std::set<std::string> ThreadIds() {
  std::set<std::string> ids;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(e.path().filename());
  return ids;
}
// How many threads run now that did not run at before: those a piece made
// since and left behind. A thread of the process that ends meanwhile (a
// library's idle helper) does not count against it, as it would in a
// comparison of the whole process's count.
inline size_t ThreadsBornSince(const std::set<std::string>& before) {
  size_t born = 0;
  for (const std::string& id : ThreadIds()) born += before.count(id) == 0 ? 1 : 0;
  return born;
}
// Their names ("mpv/demux ao"), for a failure's message.
inline std::string NamesOfThreadsBornSince(const std::set<std::string>& before) {
  std::string names;
  for (const std::string& id : ThreadIds()) {
    if (before.count(id) != 0) continue;
    std::ifstream comm("/proc/self/task/" + id + "/comm");
    std::string name;
    std::getline(comm, name);
    names += (names.empty() ? "" : ", ") + name;
  }
  return names;
}

}  // namespace dw::test
