/*
 * Opens the local TCP listener and turns a text into a port number.
 */
#include "Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace dwphone {

int ListenOnLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // port must already lie in 0..65535; the cast would turn 65536 into 0.
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortFrom(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  // The whole text must be the number: "80x" stops at the "x" and gives -1, as do "0" and "70000".
  return *end == '\0' && port >= 1 && port <= 65535 ? static_cast<int>(port) : -1;
}

}  // namespace dwphone
