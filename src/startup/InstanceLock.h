#pragma once
// One running copy per user: an exclusive lock on a file in the user's
// runtime folder, held for as long as the process lives (a restart in the
// same process keeps it). The system frees the lock of a process that dies
// in any way, so a file left behind by a crash does not block a start.
#include <string>

namespace dw {

// The per-user runtime folder: $XDG_RUNTIME_DIR/dashwright, else
// /tmp/dashwright-<uid>. Made with mode 0700 when missing; none ("") when it
// cannot be made or is not a folder of this user's own.
std::string RuntimeFolder();

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock on path (made when missing). False when another process
  // (or another InstanceLock) holds it. A file that cannot be opened at all
  // counts as no other copy: the start goes on without the lock.
  bool Acquire(const std::string& path);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// The lock file of this user: RuntimeFolder() & "dashwright.lock".
std::string InstanceLockPath();

}  // namespace dw
