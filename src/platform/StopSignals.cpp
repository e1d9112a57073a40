#include "platform/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace dw::platform {
namespace {

// Only what is safe inside a signal handler: a lock-free flag and a write
// to a pipe whose other end the loop watches.
std::atomic<bool> g_stop{false};
int g_wakeWrite = -1;
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopSignal(int) {
  const int saved = errno;
  g_stop.store(true, std::memory_order_relaxed);
  if (g_wakeWrite >= 0) {
    const char byte = 1;
    (void)!::write(g_wakeWrite, &byte, 1);  // a full pipe is already readable
  }
  errno = saved;
}

}  // namespace

int InstallStopSignals() {
  int fds[2] = {-1, -1};
  if (g_wakeWrite < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) g_wakeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  // A signal blocked by whoever started us would never arrive.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  return fds[0];
}

bool StopRequested() { return g_stop.load(std::memory_order_relaxed); }

void RequestStop() { g_stop.store(true, std::memory_order_relaxed); }

void ClearStopRequest() { g_stop.store(false, std::memory_order_relaxed); }

void DrainStopDescriptor(int fd) {
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace dw::platform
