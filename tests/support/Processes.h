#pragma once
// Child processes for tests: started with posix_spawn and a whole
// environment of the test's choosing (nothing of the developer's session
// leaks in), output to files, waited for with a limit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace dw::test {

// Starts path with args (args[0] is the program) and exactly env; stdout and
// stderr go to the given files ("" keeps /dev/null). The pid, or -1.
// heldFd, when given, is held by the child as its descriptor 3 (a listening
// socket it then shares with the test).
// With ownGroup the child leads a process group of its own, so that what
// it starts can be ended with it (EndGroup).
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& outFile = "", const std::string& errFile = "", int heldFd = -1,
                   bool ownGroup = false) {
  std::vector<std::string> a = args, e = env;
  std::vector<char*> av, ev;
  for (auto& s : a) av.push_back(s.data());
  for (auto& s : e) ev.push_back(s.data());
  av.push_back(nullptr);
  ev.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.empty() ? "/dev/null" : outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.empty() ? "/dev/null" : errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (heldFd >= 0) posix_spawn_file_actions_adddup2(&actions, heldFd, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  if (ownGroup) posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | (ownGroup ? POSIX_SPAWN_SETPGROUP : 0));
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, av[0], &actions, &attr, av.data(), ev.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

// The exit status once the child has ended, -1 after limit (the child then
// runs on) or when it was killed by a signal.
inline int WaitExit(pid_t pid, std::chrono::milliseconds limit, bool* ended = nullptr) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      if (ended) *ended = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) {
      if (ended) *ended = false;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace dw::test
