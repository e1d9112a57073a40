#pragma once
// Runs a piece of a test in a forked child, for limits that must not touch
// the test process itself: no power to write past file modes (root has it,
// so a read-only folder would not stop it) and a cap on file size.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dw::test {

// Clears the capabilities that let a process ignore file modes; a process
// without them (any ordinary user) keeps what it has.
inline bool DropFileModeOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

struct ChildLimits {
  bool obeyFileModes = false;  // as an ordinary user would
  long maxFileBytes = -1;      // a write past this fails (EFBIG), -1 for none
};

// The child's exit code, or -1 when it did not exit normally.
inline int RunInChild(const ChildLimits& limits, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (limits.obeyFileModes && !DropFileModeOverride()) ::_exit(120);
    if (limits.maxFileBytes >= 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit cap{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
      if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(121);
    }
    const int code = body();
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dw::test
