#pragma once
// The other end of a socket under test: a loopback listener on a free port
// and the connections it accepts, all plain blocking-free descriptors that
// the test drives by hand between turns of the event loop.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace dw::test {

class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return port_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // The next connection within a second, non-blocking; -1 when none came.
  int Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

namespace detail {

// The first port of the kernel's ephemeral range.
inline int EphemeralLow() {
  int low = 32768;
  if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (std::fscanf(f, "%d", &low) != 1) low = 32768;
    std::fclose(f);
  }
  return low;
}

// The port's lock file, locked for this process; -1 when another holds it.
inline int LockPort(int port) {
  const std::string locks = "/tmp/dwtest-ports-" + std::to_string(::getuid());
  ::mkdir(locks.c_str(), 0700);
  const int lock = ::open((locks + "/" + std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock);
    return -1;
  }
  return lock;
}

// Whether a program could listen on the port on loopback now.
inline bool FreeOnLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return free;
}

}  // namespace detail

// A port on which nothing listens, this test process's own until it ends.
// A port the kernel hands out for a bind to port 0 and then released may be
// handed to a test running beside this one a moment later (two phone tests
// once got the same port and took each other's phone). So the port comes
// from below the kernel's ephemeral range, which neither a bind to port 0
// nor an outgoing connection ever uses, and a lock file held until the
// process ends keeps every other test process off it.
inline int ClosedLoopbackPort() {
  static int chosen = 0;  // ports chosen so far: the next looks further on
  const int high = detail::EphemeralLow();
  const int low = std::max(1024, high - 8192);
  const int span = std::max(1, high - low);
  const int start = static_cast<int>((static_cast<unsigned>(::getpid()) * 2654435761u + chosen * 97u) % span);
  for (int i = 0; i < span; ++i) {
    const int port = low + (start + i) % span;
    const int lock = detail::LockPort(port);
    if (lock < 0) continue;
    if (!detail::FreeOnLoopback(port)) {
      ::close(lock);
      continue;
    }
    ++chosen;  // the lock stays open until the process ends
    return port;
  }
  LoopbackListener l;  // every port below the range is taken: the old way
  return l.Port();
}

// Everything readable on fd now, without waiting.
inline std::string ReadAvailable(int fd, std::size_t max = std::size_t{1} << 20) {
  std::string out;
  char buf[65536];
  while (out.size() < max) {
    const ssize_t n = ::recv(fd, buf, std::min(sizeof buf, max - out.size()), MSG_DONTWAIT);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

inline void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
}

// A close that the other side sees as a reset, not an orderly end.
inline void ResetClose(int fd) {
  linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(fd);
}

}  // namespace dw::test
