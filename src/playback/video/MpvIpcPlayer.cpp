/*
 * Talks to an mpv process over a Unix socket without blocking. Outgoing lines gather in one buffer
 * and leave as fast as the socket takes them; incoming bytes are cut into lines and matched to
 * their questions by id. Pump opens, flushes, reads and then looks for overdue answers. Sending
 * and reading can both end in Close, which drops buffers, questions and values together, so fd_ is
 * tested again after them. Held commands, the id counter and the time of the last warning outlive
 * a connection.
 */
#include "playback/video/MpvIpcPlayer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/Runtime.h"
#include "playback/video/MpvIpcLine.h"
#include "shell/App.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

constexpr size_t kMaxHeldCommands = 16;
// Reading stops after this much in one pump, so a flooding peer cannot
// hold the loop.
constexpr size_t kMaxReadPerPump = 256 * 1024;
constexpr const char* kAskedProperties[] = {"time-pos", "duration", "path", "media-title"};

}  // namespace

MpvIpcPlayer::MpvIpcPlayer(std::string socketPath) : path_(std::move(socketPath)) {}

MpvIpcPlayer::~MpvIpcPlayer() { Close(); }

// Only differences between these times are used, so the clock's starting point does not matter.
int64_t MpvIpcPlayer::NowMs() const {
  using namespace std::chrono;
  if (app().runtime) return duration_cast<milliseconds>(app().runtime->GetClock().Now().time_since_epoch()).count();
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void MpvIpcPlayer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_.clear();
  out_.clear();
  asked_.clear();
  values_.clear();
  answered_ = false;
}

// Only a socket of our own user is spoken to: the folder is ours, and the
// peer's credentials are checked as well.
bool MpvIpcPlayer::Open() {
  if (path_.empty()) return false;
  sockaddr_un addr{};
  // The >= leaves room for the closing zero byte, which the zeroed addr already holds.
  if (path_.size() >= sizeof(addr.sun_path)) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path_.data(), path_.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Failing here is quiet, as the player may not have made its socket yet; the next pump tries
  // again.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return false;
  }
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
    ::close(fd);
    Fail("the player's socket belongs to another user");
    return false;
  }
  // Set before the held commands go out, because Send ignores lines while there is no socket.
  fd_ = fd;
  for (const std::vector<std::string>& args : held_) Send(MpvIpcCommandLine(args, nextId_++));
  held_.clear();
  return true;
}

void MpvIpcPlayer::Fail(const std::string& why) {
  Close();
  const int64_t now = NowMs();
  // The first failure is logged at once; others within the next 60 s still drop the connection but
  // write nothing.
  if (!lastWarnMs_ || now - *lastWarnMs_ >= kWarnEveryMs) {
    WriteDebugLog("WARNING! Video: the player's socket " + path_ + " " + why + ": it is opened again");
    lastWarnMs_ = now;
  }
}

void MpvIpcPlayer::Send(const std::string& line) {
  if (fd_ < 0) return;
  // The limit counts bytes not yet sent: with 65000 waiting, a line of 600 would pass 65536 and
  // drops the connection.
  if (out_.size() + line.size() > kMaxLine) {
    Fail("takes no more commands");
    return;
  }
  out_ += line;
  Flush();
}

void MpvIpcPlayer::Flush() {
  while (fd_ >= 0 && !out_.empty()) {
    // Without MSG_NOSIGNAL, writing to a player that has quit would raise SIGPIPE, which by
    // default ends the program.
    const ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // A send may take only part of the buffer; the rest stays in front, so lines keep their
      // order.
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    // The player went away; it may be started again.
    Close();
    return;
  }
}

void MpvIpcPlayer::Read() {
  char buffer[16 * 1024];
  size_t total = 0;
  while (fd_ >= 0 && total < kMaxReadPerPump) {
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), MSG_DONTWAIT);
    // Zero bytes means the player closed its end.
    if (n == 0) {
      Close();
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) Close();
      return;
    }
    total += static_cast<size_t>(n);
    in_.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    // Answer may close the connection and so empty in_, hence fd_ is tested before in_ is searched
    // again.
    for (size_t nl; fd_ >= 0 && (nl = in_.find('\n', start)) != std::string::npos; start = nl + 1) {
      if (nl - start > kMaxLine) return Fail("sent a line over 64 KiB");
      Answer(std::string_view(in_).substr(start, nl - start));
    }
    if (fd_ < 0) return;
    // The unfinished tail stays for the next bytes to complete.
    in_.erase(0, start);
    if (in_.size() > kMaxLine) return Fail("sent a line over 64 KiB");
  }
}

void MpvIpcPlayer::Answer(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;
  const std::optional<MpvIpcAnswer> answer = ReadMpvIpcLine(line);
  if (!answer) return Fail("sent a line that is not an answer");
  answered_ = true;
  // Events carry no id, yet they have already marked the player as answering.
  if (!answer->requestId) return;
  const auto asked = asked_.find(*answer->requestId);
  // Replies to plain commands end here, since only Refresh records its ids.
  if (asked == asked_.end()) return;
  Value& value = values_[asked->second.property];
  // Cleared first, so an error reply such as "property unavailable" makes the value unknown
  // instead of leaving the old one.
  value = {};
  if (answer->error == "success") {
    value.number = answer->number;
    value.text = answer->text;
  }
  asked_.erase(asked);
}

void MpvIpcPlayer::Pump() {
  if (fd_ < 0 && !Open()) return;
  Flush();
  Read();
  if (fd_ < 0) return;
  const int64_t now = NowMs();
  // Checked after reading, so an answer that came in this pump still counts. Fail empties asked_,
  // so the loop must be left at once.
  for (const auto& [id, question] : asked_) {
    if (now - question.sentMs >= kAnswerMs) return Fail("gave no answer within 1 s");
  }
}

void MpvIpcPlayer::Refresh() {
  // A new round waits until the whole previous one is answered, which keeps questions from piling
  // up on a slow player.
  if (fd_ < 0 || !asked_.empty()) return;
  const int64_t now = NowMs();
  for (const char* property : kAskedProperties) {
    const int64_t id = nextId_++;
    // Noted before sending: a failed send clears asked_, and an entry added afterwards would
    // survive into the next connection.
    asked_[id] = Question{property, now};
    Send(MpvIpcCommandLine({"get_property", property}, id));
    if (fd_ < 0) return;
  }
}

void MpvIpcPlayer::Command(const std::vector<std::string>& args) {
  if (fd_ < 0) {
    // Once the list is full, newer commands are dropped and the oldest kept.
    if (held_.size() < kMaxHeldCommands) held_.push_back(args);
    return;
  }
  Send(MpvIpcCommandLine(args, nextId_++));
}

std::optional<double> MpvIpcPlayer::Number(const std::string& property) const {
  if (!Ready()) return std::nullopt;
  const auto it = values_.find(property);
  return it == values_.end() ? std::nullopt : it->second.number;
}

std::optional<std::string> MpvIpcPlayer::Text(const std::string& property) const {
  if (!Ready()) return std::nullopt;
  const auto it = values_.find(property);
  return it == values_.end() ? std::nullopt : it->second.text;
}

}  // namespace dw
