/*
 * Walks /proc to find, identify and end processes of the current user. An entry's name becomes a
 * pid, the owner of its folder is compared with our real user id, and only then is the exe link
 * read or a signal sent. No state is kept between calls, so each call checks the owner afresh.
 */
#include "platform/system/ProcessList.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/system/AsciiCase.h"

namespace dw::platform {
namespace {

constexpr std::string_view kReplacedMark = " (deleted)";

// A /proc entry's pid, or 0 for the entries that are no process.
pid_t PidOfProcEntry(const char* name) {
  // strtol would accept leading spaces, a sign or zeros; the first character rules them out.
  if (!name || *name < '1' || *name > '9') return 0;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(name, &end, 10);
  if (errno != 0 || *end != '\0' || value <= 0 || value > INT_MAX) return 0;
  return static_cast<pid_t>(value);
}

bool RunsAsUs(pid_t pid) {
  struct stat st {};
  const std::string folder = "/proc/" + std::to_string(pid);
  return ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

std::string ReadExeLink(pid_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  // readlink cuts a long path without an error, so a full buffer counts as cut off.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
  std::string path(buffer, static_cast<size_t>(n));
  if (path.ends_with(kReplacedMark)) path.resize(path.size() - kReplacedMark.size());
  return path;
}

std::string_view LastPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

pid_t FindOwnProcessByExeName(std::string_view name) {
  if (name.empty()) return 0;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
  if (!proc) return 0;
  pid_t found = 0;
  while (const dirent* entry = ::readdir(proc.get())) {
    const pid_t pid = PidOfProcEntry(entry->d_name);
    // Keeps the lowest pid in whatever order readdir answers: after 300 is found, 412 is skipped
    // before its stat and 120 is still examined.
    if (pid == 0 || (found != 0 && pid > found) || !RunsAsUs(pid)) continue;
    const std::string exe = ReadExeLink(pid);
    if (!exe.empty() && EqualsFolded(LastPart(exe), name)) found = pid;
  }
  return found;
}

std::string OwnProcessExePath(pid_t pid) {
  if (pid <= 0 || !RunsAsUs(pid)) return {};
  return ReadExeLink(pid);
}

bool AskProcessToEnd(pid_t pid) {
  if (pid <= 0 || !RunsAsUs(pid)) return false;
  return ::kill(pid, SIGTERM) == 0;
}

}  // namespace dw::platform
