/*
 * Takes one command line from each local peer over a Unix socket and answers with one line. The
 * owner calls Open once, then AddPollFds, poll and Serve in each round of its loop. Serve reads
 * the ready peers, drops the late ones, closes all that are finished and only then accepts a new
 * one. Read gathers a peer's bytes until a line is complete, has it parsed and passes the
 * handler's result to Answer. peers_ holds a peer and its descriptor from Accept until Serve
 * erases it.
 */
#include "ControlSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dwphone {
namespace {

using Clock = std::chrono::steady_clock;

// Counted from the accept; bytes that arrive later do not extend it.
constexpr auto kPeerPatience = std::chrono::seconds(2);
// Peers served at once; more are turned away.
constexpr size_t kMaxPeers = 16;

// False when path and its closing NUL do not fit: Linux has 108 bytes in sun_path, so 107
// characters are the most.
bool AddressFor(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whether a program answers at path.
bool SomeoneListens(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

bool PeerIsUs(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

ControlSocket::~ControlSocket() {
  for (const Peer& peer : peers_) ::close(peer.fd);
  if (listener_ < 0) return;
  ::close(listener_);
  // Only our own socket goes; one another phone put there since stays.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.c_str());
}

bool ControlSocket::Open(const std::string& path, std::string* why) {
  sockaddr_un address{};
  if (!AddressFor(path, address)) {
    *why = "the path " + path + " is too long for a socket";
    return false;
  }
  struct stat st {};
  // lstat does not follow links, so a symbolic link at path counts as no socket and is left alone.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *why = path + " is there and is no socket";
      return false;
    }
    // bind fails on a name that exists, so a leftover socket has to be unlinked first; the trial
    // connect tells it from a live one.
    if (SomeoneListens(address)) {
      *why = "another simulated phone answers at " + path;
      return false;
    }
    ::unlink(path.c_str());  // left by a phone that did not end in order
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Made 0600 from the start: no moment in which others could connect.
  const mode_t old = ::umask(0177);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(old);
  // st is filled again here, now for the new socket, so that the destructor can know its own file
  // by inode_.
  if (!bound || ::listen(fd, 8) != 0 || ::lstat(path.c_str(), &st) != 0) {
    *why = std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Set only after every step worked: after a failed first Open listener_ is still -1 and the
  // destructor unlinks nothing.
  listener_ = fd;
  path_ = path;
  inode_ = st.st_ino;
  return true;
}

// The listener must come first: Serve takes entry 0 for it and the rest for peers. While there is
// no listener, poll skips its -1.
void ControlSocket::AddPollFds(std::vector<pollfd>& fds) const {
  fds.push_back({listener_, POLLIN, 0});
  for (const Peer& peer : peers_) fds.push_back({peer.fd, POLLIN, 0});
}

void ControlSocket::Serve(const pollfd* ready, size_t count, const Handler& handler) {
  if (listener_ < 0) return;
  std::vector<int> done;
  for (size_t i = 1; i < count; ++i) {
    if (!ready[i].revents) continue;
    auto peer = std::find_if(peers_.begin(), peers_.end(), [&](const Peer& p) { return p.fd == ready[i].fd; });
    if (peer != peers_.end() && Read(*peer, handler)) done.push_back(peer->fd);
  }
  const auto now = Clock::now();
  for (const Peer& peer : peers_)
    if (peer.deadline <= now && std::find(done.begin(), done.end(), peer.fd) == done.end()) {
      log_.Note("control: a peer that said nothing was dropped");
      done.push_back(peer.fd);
    }
  // Closing waits until here because Read works on references into peers_. It comes before Accept,
  // which may be given the same descriptor number again.
  std::erase_if(peers_, [&](const Peer& p) {
    const bool gone = std::find(done.begin(), done.end(), p.fd) != done.end();
    if (gone) ::close(p.fd);
    return gone;
  });
  if (count > 0 && (ready[0].revents & POLLIN)) Accept();
}

void ControlSocket::Accept() {
  const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  if (!PeerIsUs(fd)) {
    log_.Note("control: a peer of another user refused");
    ::close(fd);
    return;
  }
  if (peers_.size() >= kMaxPeers) {
    log_.Note("control: too many peers at once, one turned away");
    ::close(fd);
    return;
  }
  peers_.push_back({fd, {}, Clock::now() + kPeerPatience});
}

bool ControlSocket::Read(Peer& peer, const Handler& handler) {
  char buffer[kMaxControlLine + 1];
  // Never 0, since a recv of 0 bytes returns 0 and would look like a peer that ended. With nothing
  // held there is room for kMaxControlLine bytes and the line end; with 10 bytes held it is
  // kMaxControlLine - 9.
  const size_t room = kMaxControlLine + 1 - std::min(peer.line.size(), kMaxControlLine);
  const ssize_t n = ::recv(peer.fd, buffer, room, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  const bool ended = n <= 0;
  if (n > 0) peer.line.append(buffer, static_cast<size_t>(n));
  const size_t lineEnd = peer.line.find('\n');
  if (lineEnd == std::string::npos && peer.line.size() >= kMaxControlLine) {
    log_.Note("control: a line over 4 KiB refused");
    Answer(peer, "the line is too long");
    return true;
  }
  // Without a line end the peer is kept for more, unless it has ended: then what it sent counts as
  // the line, and a peer that sent nothing gets no answer.
  if (lineEnd == std::string::npos && !ended) return false;
  if (lineEnd == std::string::npos && peer.line.empty()) return true;
  std::string why;
  const std::optional<ControlCommand> command =
      ParseControlLine(std::string_view(peer.line).substr(0, std::min(lineEnd, peer.line.size())), &why);
  if (!command) {
    log_.Note("control: a line that is no command refused");
    Answer(peer, why);
    return true;
  }
  Answer(peer, handler(*command));
  return true;
}

void ControlSocket::Answer(Peer& peer, const std::string& why) {
  const std::string answer = why.empty() ? "ok\n" : "refused " + why + "\n";
  ::send(peer.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace dwphone
