#pragma once
// A private system bus with the fake login manager on it, for tests of
// power and sleep: dbus-daemon with a configuration written here (one
// listening socket in the test's folder, EXTERNAL authentication, every
// name may be owned and every message sent, no service folders), then
// dw-fake-logind, waited for until it owns org.freedesktop.login1. Nothing
// reaches the machine's own system bus.
//
//   FakeLogind logind(dir.Path());
//   ASSERT_TRUE(logind.Start());
//   options.env = {"DBUS_SYSTEM_BUS_ADDRESS=" + logind.Address()};
//   logind.Send("shutdown");
//   logind.WaitForLog("Reboot interactive=false");
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Processes.h"

namespace dw::test {

class FakeLogind {
 public:
  explicit FakeLogind(std::string folder) : folder_(std::move(folder)) {}
  FakeLogind(const FakeLogind&) = delete;
  FakeLogind& operator=(const FakeLogind&) = delete;
  ~FakeLogind() {
    if (input_ >= 0) ::close(input_);
    Stop(fake_);
    Stop(daemon_);
  }

  std::string Address() const { return "unix:path=" + Socket(); }
  std::string LogFile() const { return folder_ + "/logind.log"; }

  // The fake's InhibitDelayMaxUSec (5 s unless set before Start).
  void SetInhibitDelay(std::chrono::microseconds delay) { inhibitDelay_ = delay; }

  // Starts the bus and the fake; true once the fake has said "ready".
  bool Start(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n  <listen>unix:path="
                          << Socket()
                          << "</listen>\n  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow receive_sender=\"*\"/>\n  </policy>\n</busconfig>\n";
    daemon_ = Spawn({"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"}, {"PATH=/usr/bin:/bin"},
                    "", folder_ + "/dbus-daemon.err");
    if (daemon_ <= 0 || !WaitFor([&] { return std::filesystem::exists(Socket()); }, limit)) return false;
    std::vector<std::string> args = {DW_FAKE_LOGIND};
    if (inhibitDelay_) args.insert(args.end(), {"--inhibit-delay", std::to_string(inhibitDelay_->count())});
    args.insert(args.end(), {Address(), LogFile()});
    fake_ = SpawnWithInput(args, folder_ + "/fake-logind.out");
    if (fake_ <= 0) return false;
    return WaitFor([&] { return Read(folder_ + "/fake-logind.out").find("ready") != std::string::npos; }, limit);
  }

  // One line on the fake's standard input ("shutdown", "refuse Reboot" ...).
  void Send(const std::string& line) {
    const std::string bytes = line + "\n";
    (void)!::write(input_, bytes.data(), bytes.size());
  }

  // The next call of method answers an error; true once the fake has read
  // that (it reads its input between bus messages, at its own pace).
  bool Refuse(const std::string& method, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    Send("refuse " + method);
    return WaitForLog("will refuse " + method, limit);
  }

  std::string Log() const { return Read(LogFile()); }
  // The log's lines that begin with prefix.
  std::vector<std::string> LogStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  bool WaitForLog(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
    return WaitFor([&] { return Log().find(text) != std::string::npos; }, limit);
  }

 private:
  std::string Socket() const { return folder_ + "/system_bus_socket"; }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  template <class Done>
  static bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  static void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    bool ended = false;
    WaitExit(pid, std::chrono::seconds(5), &ended);
    if (!ended) {
      ::kill(pid, SIGKILL);
      WaitExit(pid, std::chrono::seconds(5));
    }
  }
  // Like Spawn, with standard input from a pipe this object writes to.
  pid_t SpawnWithInput(const std::vector<std::string>& args, const std::string& outFile) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> a = args;
    std::vector<char*> av;
    for (auto& s : a) av.push_back(s.data());
    av.push_back(nullptr);
    char* env[] = {nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (outFile + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, av[0], &actions, nullptr, av.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    input_ = fds[1];
    return rc == 0 ? pid : -1;
  }

  std::string folder_;
  std::optional<std::chrono::microseconds> inhibitDelay_;
  pid_t daemon_ = -1;
  pid_t fake_ = -1;
  int input_ = -1;
};

}  // namespace dw::test
