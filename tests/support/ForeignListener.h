#pragma once
// A program of another user listening on a loopback port: a child that
// gives up root for the "nobody" user, listens, accepts what comes and
// reports each connection and each read of bytes to the test. Needs root
// (Usable() tells).
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace dw::test {

class ForeignListener {
 public:
  static constexpr uid_t kUser = 65534;

  static bool Usable() { return ::geteuid() == 0; }

  ForeignListener() {
    int ready[2], events[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(events, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) Serve(ready[1], events[1]);
    ::close(ready[1]);
    ::close(events[1]);
    events_ = events[0];
    uint16_t port = 0;
    if (pid_ > 0 && ::read(ready[0], &port, sizeof port) == sizeof port) port_ = port;
    ::close(ready[0]);
  }
  ~ForeignListener() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (events_ >= 0) ::close(events_);
  }
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  int Port() const { return port_; }
  // What it has seen so far: "c" for each connection, "b" for each read of
  // bytes.
  std::string Seen() {
    char buffer[256];
    for (ssize_t n; (n = ::read(events_, buffer, sizeof buffer)) > 0;) seen_.append(buffer, static_cast<size_t>(n));
    return seen_;
  }

 private:
  [[noreturn]] static void Serve(int ready, int events) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    uint16_t port = 0;
    // The socket is made as that user: the kernel's table names its maker.
    if (::setresgid(kUser, kUser, kUser) != 0 || ::setresuid(kUser, kUser, kUser) != 0) ::_exit(1);
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listener, 8) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    (void)!::write(ready, &port, sizeof port);
    std::vector<pollfd> fds = {{listener, POLLIN, 0}};
    for (;;) {
      if (::poll(fds.data(), fds.size(), -1) <= 0) continue;
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        if (::read(fds[i].fd, buffer, sizeof buffer) > 0) (void)!::write(events, "b", 1);
        else fds[i].events = 0;
      }
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          (void)!::write(events, "c", 1);
          fds.push_back({fd, POLLIN, 0});
        }
      }
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  int events_ = -1;
  std::string seen_;
};

}  // namespace dw::test
