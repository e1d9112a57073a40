#pragma once
// The link's end of a conversation with dwphone acting as a phone, for
// tests: dwphone started in a scratch folder of its own (runtime folder
// 0700, its own port and log), a TCP connection as the program's link
// makes, the phone's messages collected in order, and its control options
// run as a user runs them.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Processes.h"
#include "support/SocketPeer.h"
#include "support/TempDir.h"

namespace dw::test {

class SimulatedPhoneLink {
 public:
  SimulatedPhoneLink() {
    std::filesystem::create_directories(dir / "run");
    std::filesystem::create_directories(dir / "tmp");
    ::chmod((dir / "run").c_str(), 0700);
    port = ClosedLoopbackPort();
  }
  ~SimulatedPhoneLink() {
    Disconnect();
    Kill();
  }
  SimulatedPhoneLink(const SimulatedPhoneLink&) = delete;
  SimulatedPhoneLink& operator=(const SimulatedPhoneLink&) = delete;

  std::vector<std::string> Environment() const {
    return {"XDG_RUNTIME_DIR=" + dir / "run", "TMPDIR=" + dir / "tmp", "DW_PHONE_PORT=" + std::to_string(port),
            "DWPHONE_LOG=" + dir / "phone.log", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
  }
  std::string SocketPath() const { return dir / "run/dwphone.sock"; }

  // Starts dwphone as the link starts a phone program and waits (5 s) until
  // it takes connections and control commands (its socket at socketPath,
  // by default in the runtime folder).
  bool Start(const std::string& socketPath = "") {
    const std::string socket = socketPath.empty() ? SocketPath() : socketPath;
    pid = Spawn({std::string(DW_BINARY_DIR) + "/dwphone", "-remote"}, Environment(), dir / "phone.out",
                dir / "phone.err");
    for (int i = 0; i < 500 && pid > 0; ++i) {
      if (Answers(socket)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Whether a phone takes connections on the control socket at path (a
  // socket file alone may be one a killed phone left).
  static bool Answers(const std::string& path) {
    const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const bool answers = ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(c);
    return answers;
  }
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    WaitExit(pid, std::chrono::seconds(5));
    pid = -1;
  }

  // Connects as the link does; false when nothing took the connection.
  bool Connect() {
    Disconnect();
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  void Disconnect() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    held.clear();
    messages.clear();
  }
  // Sends body framed as the link frames it.
  void Send(const std::string& body) { SendAll(fd, "<PhoneControl.NET>" + body + "</PhoneControl.NET>\r"); }

  // The next message from the phone (its body) within limit; "" when none.
  std::string Next(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (messages.empty()) {
      pollfd p{fd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
      const std::string got = ReadAvailable(fd);
      if (got.empty()) return "";
      held += got;
      Split();
    }
    std::string body = messages.front();
    messages.pop_front();
    return body;
  }
  // Skips messages until one holds text (within limit); that message, or "".
  std::string NextWith(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return "";
      const std::string body = Next(left);
      if (body.empty() || body.find(text) != std::string::npos) return body;
    }
  }
  // Everything the phone says within window.
  std::vector<std::string> During(std::chrono::milliseconds window) {
    std::vector<std::string> out;
    const auto end = std::chrono::steady_clock::now() + window;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return out;
      const std::string body = Next(left);
      if (!body.empty()) out.push_back(body);
    }
  }
  // The link's first two messages, and the phone's ready reports and lists
  // that answer them (the received messages come last).
  bool Initialise() {
    if (!Connect()) return false;
    Send("<Hide/>");
    Send("<ReInit/>");
    return !NextWith("<AllSMS>").empty();
  }

  // Runs "dwphone" with args as a user does: its exit status; its stderr to
  // *err when given.
  int Control(const std::vector<std::string>& args, std::string* err = nullptr, std::string* out = nullptr) {
    std::vector<std::string> a = {std::string(DW_BINARY_DIR) + "/dwphone"};
    a.insert(a.end(), args.begin(), args.end());
    const pid_t child = Spawn(a, Environment(), dir / "control.out", dir / "control.err");
    const int status = WaitExit(child, std::chrono::seconds(20));
    if (err) *err = dir.Read("control.err");
    if (out) *out = dir.Read("control.out");
    return status;
  }
  // Writes bytes to the control socket as any program may; the answer line.
  std::string RawControl(const std::string& bytes) {
    const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, SocketPath().c_str(), sizeof a.sun_path - 1);
    if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(c);
      return "no connection";
    }
    SendAll(c, bytes);
    std::string answer;
    for (int i = 0; i < 300 && answer.find('\n') == std::string::npos; ++i) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        const std::string got = ReadAvailable(c);
        if (got.empty()) break;
        answer += got;
      }
    }
    ::close(c);
    return answer;
  }

  TempDir dir;
  int port = 0;
  pid_t pid = -1;
  int fd = -1;

 private:
  void Split() {
    static const std::string kOpen = "<PhoneControl.NET>", kClose = "</PhoneControl.NET>";
    for (size_t close; (close = held.find(kClose)) != std::string::npos;) {
      const size_t open = held.find(kOpen);
      if (open != std::string::npos && open < close)
        messages.push_back(held.substr(open + kOpen.size(), close - open - kOpen.size()));
      held.erase(0, close + kClose.size());
    }
  }

  std::string held;
  std::deque<std::string> messages;
};

}  // namespace dw::test
