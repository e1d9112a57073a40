#pragma once
// The real program as a child process: started with an environment of the
// test's own (never the developer's display or home), its stderr kept in a
// file, signalled and waited for with a deadline.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/Processes.h"

namespace dw::test {

class ProgramProcess {
 public:
  ProgramProcess() = default;
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  // A child still running when the test ends is killed, never left behind.
  ~ProgramProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Starts argv[0] with exactly env; stderr goes to stderrFile ("" keeps it).
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& stderrFile = "") {
    pid_ = Spawn(argv, env, "", stderrFile);
    return pid_ > 0;
  }

  pid_t Pid() const { return pid_; }
  // Bytes the child has read so far (the rchar of /proc/<pid>/io); -1 when
  // it cannot be told.
  long long BytesRead() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return -1;
  }

  bool Signal(int sig) const { return pid_ > 0 && ::kill(pid_, sig) == 0; }

  // The wait status once the child has ended within the limit, else nullopt.
  std::optional<int> WaitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) status_ = status;
      else if (done < 0 || std::chrono::steady_clock::now() >= end) break;
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace dw::test
