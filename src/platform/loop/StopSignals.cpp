#include "platform/loop/StopSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace dw::platform {
namespace {

// Only what is safe inside a signal handler: a lock-free flag and a write
// to a pipe whose other end the loop watches.
std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
int g_wakeWrite = -1;
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void OnStopSignal(int sig) {
  const int saved = errno;
  g_signal.store(sig, std::memory_order_relaxed);
  g_stop.store(true, std::memory_order_relaxed);
  if (g_wakeWrite >= 0) {
    const char byte = 1;
    (void)!::write(g_wakeWrite, &byte, 1);  // a full pipe is already readable
  }
  errno = saved;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSet();
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int InstallStopSignals() {
  int fds[2] = {-1, -1};
  if (g_wakeWrite < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) g_wakeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  // Blocked by BlockStopSignals, or by whoever started us: they would never
  // arrive. Other threads keep them blocked, so this thread takes them.
  const sigset_t set = StopSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  return fds[0];
}

bool StopRequested() { return g_stop.load(std::memory_order_relaxed); }

int StopSignal() { return g_signal.load(std::memory_order_relaxed); }

void RequestStop() {
  g_signal.store(0, std::memory_order_relaxed);
  g_stop.store(true, std::memory_order_relaxed);
}

void ClearStopRequest() {
  g_signal.store(0, std::memory_order_relaxed);
  g_stop.store(false, std::memory_order_relaxed);
}

void DrainStopDescriptor(int fd) {
  char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace dw::platform
