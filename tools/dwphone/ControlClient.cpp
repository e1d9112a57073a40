/*
 * Delivers one command to the phone over a Unix socket and turns the answer into an exit status.
 * The command is written as its line and parsed back before a socket is opened; then the path is
 * looked up, the peer checked, the line sent and one answer line read.
 */
#include "ControlClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#include "ControlFolder.h"

namespace dwphone {
namespace {

constexpr int kAnswerWaitMs = 5000;

int NoPhone() {
  std::cerr << "dwphone: no simulated phone is running\n";
  return 1;
}

int Connected(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its ending NUL, as the copy below takes size() + 1 bytes.
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  // Only a phone of this user's own is told anything.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The phone's answer line, "" when none came in time.
std::string AnswerFrom(int fd) {
  std::string answer;
  // An answer may arrive in pieces, so reading goes on until an LF, 512 bytes, a hang-up or an
  // error. The time limit holds for each wait, not for the whole answer.
  while (answer.find('\n') == std::string::npos && answer.size() < 512) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kAnswerWaitMs) <= 0) break;
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer.substr(0, answer.find('\n'));
}

}  // namespace

int SendControlCommand(const ControlCommand& command) {
  const std::string line = ControlLine(command);
  std::string why;
  // The parser takes the line without its LF. An LF inside a text is refused here as a control
  // character, so one command cannot reach the phone as two lines.
  if (!ParseControlLine(std::string_view(line).substr(0, line.size() - 1), &why)) {
    std::cerr << "dwphone: refused: " << why << "\n";
    return 2;
  }
  const std::string path = ControlSocketPath(false, &why);
  if (path.empty()) return NoPhone();
  const int fd = Connected(path);
  if (fd < 0) return NoPhone();
  const bool sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
  const std::string answer = sent ? AnswerFrom(fd) : "";
  ::close(fd);
  if (answer == "ok") return 0;
  if (answer.rfind("refused ", 0) == 0) {
    std::cerr << "dwphone: refused: " << answer.substr(8) << "\n";
    return 2;
  }
  std::cerr << "dwphone: the simulated phone did not answer\n";
  return 1;
}

}  // namespace dwphone
