#pragma once
// What /proc tells about a child we started: its blocked signals, its open
// descriptors, its working folder, whether it is a zombie; and small script
// programs for the tests to start.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Patience.h"
#include "support/TempDir.h"

namespace dw::test {

// A line's value of /proc/<pid>/status ("SigBlk" ...); "" when missing.
inline std::string ProcStatus(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + ":")) {
      std::string value = line.substr(key.size() + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  return "";
}

inline std::vector<int> OpenDescriptors(pid_t pid) {
  std::vector<int> out;
  DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') out.push_back(std::stoi(e->d_name));
  ::closedir(d);
  return out;
}

inline std::string WorkingFolder(pid_t pid) {
  char buffer[4096];
  const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/cwd").c_str(), buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

inline std::string CommandLine(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The children of parent ("Z" state: only those that ended and wait to be
// reaped; "" any).
inline std::vector<pid_t> ChildrenOf(pid_t parent, const std::string& onlyState = "") {
  std::vector<pid_t> out;
  DIR* d = ::opendir("/proc");
  if (!d) return out;
  const std::string self = std::to_string(parent);
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string stat;
    std::getline(in, stat);
    // "pid (name) S ppid ...": the name may hold blanks, so read after ")".
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if ((onlyState.empty() || state == onlyState) && ppid == self) out.push_back(std::stoi(e->d_name));
  }
  ::closedir(d);
  return out;
}

// Our children that have ended and wait to be reaped.
inline std::vector<pid_t> ZombieChildren() { return ChildrenOf(::getpid(), "Z"); }

// Polls until done answers true or limit has passed (real time).
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = Patience()) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Waits until the child sleeps in its own code: past the exec and the
// dynamic loader, which opens the libraries (on descriptors of its own)
// while the new command line already shows.
inline bool WaitUntilAsleep(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  return WaitFor(
      [&] {
        if (!ProcStatus(pid, "State").starts_with("S")) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ProcStatus(pid, "State").starts_with("S");
      },
      limit);
}

// An executable script at dir/name.
inline std::string WriteScript(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace dw::test
