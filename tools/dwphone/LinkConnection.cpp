/*
 * Turns the link's byte stream into whole messages and queues what goes out. Read passes the bytes
 * to the log and cuts in_ at closing tags. Send frames a body onto out_ and Flush empties that as
 * far as the socket allows; the owner calls Flush again once the socket is writable. A failure or
 * the other side's end leads to Close, which leaves both buffers empty.
 */
#include "LinkConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "Framing.h"

namespace dwphone {
namespace {

// The link's messages are small; a longer one without its end is noise.
constexpr size_t kMaxMessage = size_t{1} << 20;
// What the link does not read is not kept for ever either.
constexpr size_t kMaxUnsent = size_t{16} << 20;

}  // namespace

LinkConnection::LinkConnection(int fd, MessageLog& log) : fd_(fd), log_(log) {}

LinkConnection::~LinkConnection() { Close(); }

void LinkConnection::Read(std::vector<std::string>& messages) {
  char buffer[65536];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    Close();
    return;
  }
  if (n < 0) return;
  log_.Take(buffer, static_cast<size_t>(n));
  in_.append(buffer, static_cast<size_t>(n));
  size_t start = 0;
  // Bytes between two messages, such as CR LF, stay in in_ and lead the next one; an unfinished
  // tail waits for the next Read.
  for (size_t close; (close = in_.find(kCloseTag, start)) != std::string::npos;) {
    messages.push_back(in_.substr(start, close + kCloseTag.size() - start));
    start = close + kCloseTag.size();
  }
  in_.erase(0, start);
  if (in_.size() > kMaxMessage) {
    log_.Note("(a message over 1 MiB without its end dropped)");
    in_.clear();
  }
}

void LinkConnection::Send(const std::string& body) {
  if (!Open()) return;
  log_.Note("sent: " + body);
  out_ += Framed(body);
  if (out_.size() > kMaxUnsent) {
    log_.Note("(the link reads nothing: connection ended)");
    Close();
    return;
  }
  Flush();
}

bool LinkConnection::Flush() {
  while (Open() && !out_.empty()) {
    const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    Close();
  }
  return Holding();
}

// May be called again, as the destructor does. Flushing the log writes out a message that was cut
// off.
void LinkConnection::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  log_.Flush();
  out_.clear();
  in_.clear();
}

}  // namespace dwphone
