/*
 * Drives one socket in poll slices of at most 100 ms, so a stop request is noticed between them.
 * Listen, Send and Expect hand what arrives to the log through ReadSome. End closes the socket and
 * sets fd_ to -1, which makes Open false and ends the running loop.
 */
#include "ScriptedConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "StopSignal.h"

namespace dwphone {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollSliceMs = 100;

}  // namespace

ScriptedConnection::~ScriptedConnection() {
  if (fd_ >= 0) ::close(fd_);
  log_.Flush();
}

bool ScriptedConnection::Open() const { return fd_ >= 0 && !StopRequested(); }

void ScriptedConnection::Listen(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Open()) {
    // With ms = 250 the waits are about 100, 100 and 50 ms; a negative ms keeps full slices.
    int slice = kPollSliceMs;
    if (ms >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      slice = static_cast<int>(std::min<long long>(left, kPollSliceMs));
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, slice) > 0) ReadSome();
  }
}

void ScriptedConnection::Send(std::string_view bytes) {
  size_t done = 0;
  while (Open() && done < bytes.size()) {
    pollfd p{fd_, POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
    if (p.revents & POLLIN) ReadSome();
    // ReadSome may have closed the socket, so Open is asked again.
    if (!Open() || !(p.revents & POLLOUT)) continue;
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) done += static_cast<size_t>(n);
    else if (n < 0 && errno != EAGAIN && errno != EINTR) End();
  }
}

void ScriptedConnection::Expect(std::string_view text, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  // The log is asked before the first wait, so text logged by an earlier step can end this at
  // once.
  while (Open() && !log_.TakeUntil(text) && Clock::now() < end) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, kPollSliceMs) > 0) ReadSome();
  }
}

void ScriptedConnection::Reset() {
  // Linger on with zero seconds makes close send a reset, so it must be set before End.
  linger l{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  End();
}

void ScriptedConnection::Silent() {
  while (Open()) {
    // Asking for POLLIN here would make poll return at once for the unread data and spin the loop.
    pollfd p{fd_, POLLRDHUP, 0};
    if (::poll(&p, 1, kPollSliceMs) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) End();
  }
}

void ScriptedConnection::ReadSome() {
  char buffer[65536];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n > 0) log_.Take(buffer, static_cast<size_t>(n));
  else if (n == 0 || (errno != EAGAIN && errno != EINTR)) End();
}

void ScriptedConnection::End() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace dwphone
