#pragma once
// One running copy per user: an exclusive lock on a file in the user's
// runtime folder, held for as long as the process lives (a restart in the
// same process keeps it). The system frees the lock of a process that dies
// in any way, so a file left behind by a crash does not block a start.
#include <string>
#include <vector>

namespace dw {

// The folders tried for the per-user runtime folder, in order:
// $XDG_RUNTIME_DIR/dashwright (when that is set), then
// ${TMPDIR:-/tmp}/dashwright-<uid>.
std::vector<std::string> RuntimeFolderCandidates();

// The first candidate that is, or can be made, a folder of this user's own
// closed to others (mode 0700 when made); none ("") when no candidate can.
// A folder that others may open is never used: another user could take the
// lock or the socket in it.
std::string RuntimeFolder();

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { Taken, HeldElsewhere, Unusable };
  // Takes the lock on path (made when missing, never through a symbolic
  // link). HeldElsewhere when another process (or another InstanceLock)
  // holds it; Unusable, with `why`, when there is no path or the file cannot
  // be opened or locked, which must not be mistaken for "no other copy".
  Result TryAcquire(const std::string& path, std::string* why = nullptr);
  // True only when the lock was taken.
  bool Acquire(const std::string& path) { return TryAcquire(path) == Result::Taken; }
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// The lock file of this user: RuntimeFolder() & "dashwright.lock".
std::string InstanceLockPath();

}  // namespace dw
