/*
 * Keeps a table of child processes and drops each one once a waitpid that does not block shows it
 * is gone. The loop's pidfd watch, Running() and Reap() all make that check through ReapOne, and
 * Forget then ends the watch, closes the descriptor and erases the entry.
 */
#include "platform/loop/ChildTable.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace dw::platform {
namespace {

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

ChildTable::~ChildTable() {
  // The children go on running; only our watches and descriptors end.
  for (auto& [pid, child] : children_) {
    if (loop_ && child.watch) loop_->Unwatch(child.watch);
    if (child.pidfd >= 0) ::close(child.pidfd);
  }
}

void ChildTable::Add(pid_t pid) {
  if (pid <= 0 || children_.contains(pid)) return;
  // Ended children without a watch are cleared at each new start, so they do not pile up between
  // calls to Reap().
  Reap();
  Child child;
  child.pidfd = OpenPidFd(pid);
  if (loop_ && child.pidfd >= 0)
    child.watch = loop_->WatchFd(child.pidfd, POLLIN, [this, pid](short) { ReapOne(pid); });
  children_.emplace(pid, child);
}

bool ChildTable::Running(pid_t pid) {
  if (!children_.contains(pid)) return false;
  return !ReapOne(pid);
}

void ChildTable::Reap() {
  std::vector<pid_t> pids;
  pids.reserve(children_.size());
  // The pids are copied first because ReapOne may erase entries, which would break a walk over the
  // map itself.
  for (const auto& entry : children_) pids.push_back(entry.first);
  for (pid_t pid : pids) ReapOne(pid);
}

bool ChildTable::ReapOne(pid_t pid) {
  if (!children_.contains(pid)) return true;
  int status = 0;
  const pid_t done = ::waitpid(pid, &status, WNOHANG);
  // 0: still running. -1 with ECHILD: someone else reaped it; it is gone all
  // the same.
  if (done == 0 || (done < 0 && errno != ECHILD && errno != EINVAL)) return false;
  Forget(pid);
  return true;
}

void ChildTable::Forget(pid_t pid) {
  auto it = children_.find(pid);
  if (it == children_.end()) return;
  // The watch ends before its descriptor is closed, so the loop is not left polling a closed or
  // reused number.
  if (loop_ && it->second.watch) loop_->Unwatch(it->second.watch);
  if (it->second.pidfd >= 0) ::close(it->second.pidfd);
  children_.erase(it);
}

}  // namespace dw::platform
