/*
 * Finds a folder private to the user, builds the lock and socket paths inside it, and holds the
 * lock as an open descriptor. Each path call checks the candidates afresh, and an empty folder
 * name travels on as an empty path, which the lock reports as unusable.
 */
#include "startup/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/MainWindowHook.h"

namespace dw {
namespace {

// A folder owned by this user and closed to others, made when missing.
bool PrivateFolder(const std::string& path) {
  // A folder that exists already goes on to the checks below, since someone else may have made it.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat does not follow a symbolic link, so a link fails the folder test.
  if (::lstat(path.c_str(), &st) != 0) return false;
  // Mode 0700 leaves 0 under the mask; 0750 leaves 050 and is refused.
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::vector<std::string> RuntimeFolderCandidates() {
  auto base = [](const char* name) {
    std::string folder = std::getenv(name) ? std::getenv(name) : "";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  };
  std::vector<std::string> folders;
  if (const std::string xdg = base("XDG_RUNTIME_DIR"); !xdg.empty()) folders.push_back(xdg + "/dashwright");
  std::string tmp = base("TMPDIR");
  if (tmp.empty()) tmp = "/tmp";
  folders.push_back(tmp + "/dashwright-" + std::to_string(::getuid()));
  return folders;
}

std::string RuntimeFolder() {
  for (const std::string& folder : RuntimeFolderCandidates())
    if (PrivateFolder(folder)) return folder + "/";
  return {};
}

// Beside the instance lock, so that the bus's clients find the socket
// without the rest of the program.
std::string BusSocketPath() {
  const std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + "bus";
}

std::string InstanceLockPath() {
  const std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + "dashwright.lock";
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::TryAcquire(const std::string& path, std::string* why) {
  // flock counts each open separately, so a lock still held here would refuse the new one.
  Release();
  auto unusable = [&](const std::string& reason) {
    if (why) *why = reason;
    return Result::Unusable;
  };
  if (path.empty()) return unusable("no private runtime folder");
  // Without O_CLOEXEC a program started from here would inherit the descriptor and could keep the
  // lock after this process ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return unusable("cannot open " + path + ": " + std::strerror(errno));
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Kept because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldElsewhere;
    return unusable("cannot lock " + path + ": " + std::strerror(err));
  }
  fd_ = fd;
  return Result::Taken;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor frees the lock
  fd_ = -1;
}

}  // namespace dw
