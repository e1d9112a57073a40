#pragma once
// A figure of a process's or a thread's status file under /proc
// ("RssAnon:" in kilobytes, "voluntary_ctxt_switches:"), for tests and
// benchmarks that watch the real program from outside.
#include <sys/types.h>

#include <fstream>
#include <string>

namespace dw::test {

// The number after key in the status file at path; -1 when unread.
inline long StatusFigureIn(const std::string& path, const std::string& key) {
  std::ifstream status(path);
  for (std::string word; status >> word;)
    if (word == key) {
      long n = -1;
      status >> n;
      return n;
    }
  return -1;
}

// Of the process pid.
inline long StatusFigure(pid_t pid, const std::string& key) {
  return StatusFigureIn("/proc/" + std::to_string(pid) + "/status", key);
}

// Of the process's first thread, the one that runs its event loop.
inline long MainThreadStatusFigure(pid_t pid, const std::string& key) {
  return StatusFigureIn("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status", key);
}

}  // namespace dw::test
