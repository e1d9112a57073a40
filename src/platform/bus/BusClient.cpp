/*
 * Connects to a local socket that keeps packet boundaries, sends packets as bytes and decodes
 * those that arrive. Connect must succeed first: while fd_ is -1, SendRaw and Receive give up at
 * once. Receive notes a broken connection in hungUp_, which lets Request tell a hang-up from a
 * wait that brought nothing.
 */
#include "platform/bus/BusClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dw::platform {

BusClient::~BusClient() { Disconnect(); }

bool BusClient::Connect(const std::string& path, std::string* why) {
  Disconnect();
  hungUp_ = false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, so that the zero byte from addr{} still ends it.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    if (why) *why = "no usable socket path";
    return false;
  }
  std::memcpy(addr.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (why) *why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool BusClient::RefusedBusy() {
  // A zero timeout looks only at what has already arrived. A packet of another kind found here is
  // read and dropped.
  const std::optional<BusPacket> answer = Receive(std::chrono::milliseconds(0));
  return answer && answer->kind == BusKind::Ack && answer->number == kBusBusy;
}

void BusClient::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  // Back to -1, so that a second call, such as the destructor's, closes nothing.
  fd_ = -1;
}

bool BusClient::SendRaw(const std::string& bytes) {
  if (fd_ < 0) return false;
  ssize_t n;
  // MSG_NOSIGNAL makes a send to a closed peer fail with an error; without it SIGPIPE would end
  // the program by default.
  do n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(bytes.size());
}

std::optional<BusPacket> BusClient::Receive(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
  while (ready < 0 && errno == EINTR);
  if (ready <= 0) return std::nullopt;
  std::vector<char>& buffer = buffer_;
  // One byte more than the largest packet: recv cuts a longer packet to the buffer, and the extra
  // byte lets DecodeBusPacket see that it is too long instead of taking the cut one as whole.
  if (buffer.size() != kBusMaxPacket + 1) buffer.resize(kBusMaxPacket + 1);
  ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  // A program that closed the connection with packets of ours unread (the
  // "busy" refusal) makes the first read report a reset; the read after it
  // gets the packets it sent before closing, and then the end.
  if (n < 0 && errno == ECONNRESET) n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (n <= 0) {
    // EAGAIN and EINTR mean only that nothing was read this time; the connection still stands.
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) hungUp_ = true;
    return std::nullopt;
  }
  return DecodeBusPacket(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
}

}  // namespace dw::platform
