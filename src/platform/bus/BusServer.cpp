/*
 * Serves a listening Unix socket from the event loop: a wake there accepts connections into a
 * table keyed by peer id, and a wake on a connection reads one packet, decodes it and runs the
 * matching handler. What goes out to a served peer passes through one non-blocking send, which
 * drops a peer whose socket will not take it. Sending a text polls that peer's socket until the
 * ack arrives and queues whatever else comes in, to run ahead of newer packets. Handlers may close
 * peers or destroy the server, so ids are looked up again and a shared alive flag is tested after
 * one returns.
 */
#include "platform/bus/BusServer.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/system/SpareRoom.h"

namespace dw::platform {
namespace {

// What the packets a peer sent while a text waited for its answer take.
std::size_t HeldBytes(const std::deque<BusPacket>& held) {
  std::size_t bytes = 0;
  for (const BusPacket& packet : held) bytes += packet.title.size() + packet.caption.size() + packet.bytes.size();
  return bytes;
}

constexpr const char* kError = "ERROR: Bus: ";
// Connections taken per wake of the listening socket.
constexpr int kAcceptsPerWake = 128;
// Packets read from one peer per wake: one, so a busy peer cannot starve the
// others and no read is spent finding its queue empty (the loop comes back
// while more is waiting).
constexpr int kPacketsPerWake = 1;

// Folds only the ASCII letters A to Z, byte by byte and without the locale: "Main" equals "MAIN",
// while an accented letter in UTF-8 matches only its own exact bytes.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

BusServer::BusServer(EventLoop& loop, std::string path, Handlers handlers, Options options)
    : loop_(loop), path_(std::move(path)), handlers_(std::move(handlers)), options_(options) {}

std::unique_ptr<BusServer> BusServer::Open(EventLoop& loop, const std::string& path, Handlers handlers,
                                           Options options, std::string* why) {
  auto fail = [&](std::string text) -> std::unique_ptr<BusServer> {
    if (why) *why = std::move(text);
    return nullptr;
  };
  // Zeroed first, so the path copied in below stays terminated: the size check leaves at least one
  // byte over. With Linux's 108-byte sun_path, a path of 107 bytes fits and one of 108 is refused.
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Never truncated: a shortened path would be another file.
  if (path.empty() || path.size() >= sizeof addr.sun_path)
    return fail("the socket path \"" + path + "\" is " + std::to_string(path.size()) + " bytes, more than a socket address holds (" +
                std::to_string(sizeof addr.sun_path - 1) + ")");
  std::memcpy(addr.sun_path, path.data(), path.size());

  // A socket left by a copy that died: only the lock holder gets here.
  struct stat st {};
  // lstat does not follow a symbolic link, and only a socket is removed. An ordinary file or a
  // link at this path stays where it is, and bind then fails with an error.
  if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());

  // Non-blocking, because AcceptAll calls accept until it fails; on a blocking socket the call
  // after the last waiting connection would stop the whole loop.
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(std::string("no socket: ") + std::strerror(errno));
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    return fail("cannot listen at \"" + path + "\": " + std::strerror(err));
  }
  // The constructor is private, so std::make_unique could not reach it. From here on the server
  // owns the descriptor, and its destructor closes it.
  std::unique_ptr<BusServer> server(new BusServer(loop, path, std::move(handlers), options));
  server->listenFd_ = fd;
  // Remembers which file this server's bind created, so the destructor can tell it from a socket
  // that another process has since put at the same path.
  if (::lstat(path.c_str(), &st) == 0) server->inode_ = st.st_ino;
  // The raw pointer stays valid for as long as the watch exists, since the destructor removes the
  // watch.
  server->listenWatch_ = loop.WatchFd(fd, POLLIN, [s = server.get()](short) { s->AcceptAll(); });
  return server;
}

BusServer::~BusServer() {
  *alive_ = false;
  for (auto& [id, peer] : peers_) {
    // Unwatched before the close: the system may hand a closed descriptor's number out again at
    // once, and a watch left behind would then be on somebody else's file.
    loop_.Unwatch(peer.watch);
    ::close(peer.fd);
  }
  peers_.clear();
  loop_.Unwatch(listenWatch_);
  if (listenFd_ >= 0) ::close(listenFd_);
  // Only our own socket: a later copy may have bound the path since.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_) ::unlink(path_.c_str());
}

void BusServer::Log(const std::string& line) const {
  if (handlers_.Log) handlers_.Log(line);
}

// Walks the peers in id order, so when two windows carry the same caption the earlier connection
// wins, even if it announced later. Ids start at 1, which leaves 0 free to mean none.
uint64_t BusServer::FindWindow(std::string_view caption) const {
  for (auto& [id, peer] : peers_)
    if (peer.announced && SameText(peer.caption, caption)) return id;
  return 0;
}

std::string BusServer::WindowClass(uint64_t id) const {
  auto it = peers_.find(id);
  return it == peers_.end() ? std::string() : it->second.className;
}

std::string BusServer::WindowCaption(uint64_t id) const {
  auto it = peers_.find(id);
  return it == peers_.end() ? std::string() : it->second.caption;
}

bool BusServer::IsWindow(uint64_t id) const {
  auto it = peers_.find(id);
  return it != peers_.end() && it->second.announced;
}

std::vector<uint64_t> BusServer::Windows() const {
  // Pairs sort by announcement number first: if peer 7 announced first and peer 4 second, the
  // pairs (1, 7) and (2, 4) give 7, 4, although the map holds 4 before 7.
  std::vector<std::pair<uint64_t, uint64_t>> order;
  for (auto& [id, peer] : peers_)
    if (peer.announced) order.emplace_back(peer.announcedAs, id);
  std::sort(order.begin(), order.end());
  std::vector<uint64_t> out;
  out.reserve(order.size());
  for (auto& [seq, id] : order) out.push_back(id);
  return out;
}

bool BusServer::SendAction(uint64_t id, std::string_view text) {
  if (!IsWindow(id)) return false;
  const BusPacket packet = MakeAction(text);
  // Checked before sending, so an oversized action costs the window one log line and not its
  // connection.
  if (EncodeBusPacket(packet).size() > kBusMaxPacket) {
    Log(std::string(kError) + "an action of " + std::to_string(text.size()) + " bytes does not fit in one packet; not sent");
    return false;
  }
  return SendTo(id, packet, "telling a window what was done to it");
}

void BusServer::AcceptAll() {
  for (int i = 0; i < kAcceptsPerWake; ++i) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // EAGAIN: none waiting; anything else: try on the next wake
    // The kernel fills in these credentials for the connecting process, so the user id is not
    // something the peer states about itself.
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      ::close(fd);
      Log(std::string(kError) + "refused a program of user id " + std::to_string(cred.uid) + " (pid " +
          std::to_string(cred.pid) + "): only this user's programs may connect");
      continue;
    }
    // The order matters: connections that have already hung up are let go first, and a live but
    // idle one is closed only when that freed nothing. If neither made room, the newcomer is
    // refused.
    if (peers_.size() >= options_.maxPeers && !DropHungUpPeers() && !CloseIdlePeer()) {
      RefuseBusy(fd);
      continue;
    }
    // Ids count up and are not given out again, so one kept by a handler or a posted task finds
    // nothing after its peer is gone, rather than a newer connection.
    const uint64_t id = nextPeer_++;
    Peer& peer = peers_[id];
    peer.fd = fd;
    peer.lastHeard = loop_.Now();
    // Captures the id and not the Peer, because the entry may be erased while the callback still
    // exists.
    peer.watch = loop_.WatchFd(fd, POLLIN, [this, id](short revents) { ReadPeer(id, revents); });
  }
}

bool BusServer::DropHungUpPeers() {
  std::vector<pollfd> fds;
  std::vector<uint64_t> ids;
  for (const auto& [id, peer] : peers_) {
    if (!peer.held.empty()) continue;  // packets of its still to run
    // The ids are copied out beside the descriptors because ClosePeer erases from the map below.
    // POLLHUP is reported without being asked for, and the zero timeout makes the poll a mere
    // look.
    fds.push_back(pollfd{peer.fd, POLLIN, 0});
    ids.push_back(id);
  }
  if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return false;
  bool dropped = false;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!(fds[i].revents & POLLHUP)) continue;
    // Whatever it sent before hanging up is read and run as usual.
    int waiting = 0;
    if (::ioctl(fds[i].fd, FIONREAD, &waiting) != 0 || waiting > 0) continue;
    ClosePeer(ids[i], std::string());
    dropped = true;
  }
  return dropped;
}

bool BusServer::CloseIdlePeer() {
  const SteadyTime now = loop_.Now();
  auto idlest = peers_.end();
  for (auto it = peers_.begin(); it != peers_.end(); ++it) {
    const Peer& peer = it->second;
    // Window owners are spared however long they are silent. With the default limit of 10000 ms, a
    // peer silent for 9.9 s keeps its place and one silent for exactly 10 s may lose it.
    if (peer.announced || now - peer.lastHeard < options_.idleLimit) continue;
    if (idlest == peers_.end() || peer.lastHeard < idlest->second.lastHeard) idlest = it;
  }
  if (idlest == peers_.end()) return false;
  // Worked out before ClosePeer, which erases the entry that idlest points to.
  const auto silent = std::chrono::duration_cast<std::chrono::seconds>(now - idlest->second.lastHeard);
  ClosePeer(idlest->first, std::string());
  Log("Bus: closed a connection that sent nothing for " + std::to_string(silent.count()) + " s to make room for a new one");
  return true;
}

void BusServer::RefuseBusy(int fd) {
  // Whatever the program sent first is dropped with the connection.
  const std::string busy = EncodeBusPacket(MakeAck(kBusBusy));
  (void)!::send(fd, busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::close(fd);
  // One line a second at most, however many knock.
  const SteadyTime now = loop_.Now();
  // The time moves on only when a line is written: refusals at 0, 0.4 and 1.1 s log the first and
  // the third. The flag lets the first one through whatever the clock reads.
  if (!refusedBefore_ || now - lastRefusal_ >= std::chrono::seconds(1)) {
    refusedBefore_ = true;
    lastRefusal_ = now;
    Log(std::string(kError) + "refused a program: " + std::to_string(options_.maxPeers) +
        " are connected already, none of them idle");
  }
}

// Removes the peer from the loop, the system and the table; an id already gone is ignored. An
// empty error closes without a line, as for a normal hang-up. Iterators and references to this
// peer are invalid afterwards, so callers must return or look the id up again.
void BusServer::ClosePeer(uint64_t id, const std::string& error) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // The caption is copied into the log text now, since the entry is erased before the line is
  // written.
  std::string who = it->second.announced ? " (window \"" + QuotedForLog(it->second.caption) + "\")" : "";
  const bool manyHeld = HeldBytes(it->second.held) > kKeptBufferRoom;
  loop_.Unwatch(it->second.watch);
  ::close(it->second.fd);
  peers_.erase(it);
  if (manyHeld) GiveFreedMemoryBack();
  if (!error.empty()) Log(std::string(kError) + error + who + "; the program's connection is closed");
}

bool BusServer::SendTo(uint64_t id, const BusPacket& packet, const char* what) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return false;
  // A SEQPACKET message goes out whole or not at all, so there is no remainder to keep.
  // MSG_NOSIGNAL turns writing to a closed peer into an error; otherwise SIGPIPE could end the
  // program.
  const std::string bytes = EncodeBusPacket(packet);
  ssize_t n;
  do n = ::send(it->second.fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(bytes.size())) return true;
  const int err = errno;
  ClosePeer(id, std::string(what) + " would block or failed (" +
                    (err == EAGAIN ? std::string("the program reads none of its answers") : std::strerror(err)) + ")");
  return false;
}

int BusServer::ReceiveOne(uint64_t id, BusPacket& packet, short revents) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return -1;
  // One byte more than a packet may have, so an oversized one shows.
  std::vector<char>& buffer = buffer_;
  // Resizes on the first read only. The buffer can be shared by nested reads, as when a handler
  // calls SendCopyData, because the decoded packet holds its own strings.
  if (buffer.size() != kBusMaxPacket + 1) buffer.resize(kBusMaxPacket + 1);
  iovec iov{buffer.data(), buffer.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  ssize_t n;
  do n = ::recvmsg(it->second.fd, &msg, MSG_DONTWAIT);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    ClosePeer(id, std::string("reading failed: ") + std::strerror(errno));
    return -1;
  }
  if (n == 0) {
    // SEQPACKET gives 0 both for an empty packet and for the end: a peer
    // that hung up goes quietly, a live one sent an empty packet.
    pollfd p{it->second.fd, POLLIN, 0};
    // The events passed in may be stale or 0, as in a read posted by SendCopyData, so without a
    // hang-up in them the socket is asked again.
    const bool hungUp = (revents & (POLLHUP | POLLRDHUP)) || (::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP));
    ClosePeer(id, hungUp ? std::string() : std::string("an empty packet"));
    return -1;
  }
  // With the limit at 65536 the buffer holds 65537 bytes: a packet of exactly 65537 arrives whole
  // and fails the size test, and one of 70000 is cut and carries MSG_TRUNC.
  if ((msg.msg_flags & MSG_TRUNC) || static_cast<std::size_t>(n) > kBusMaxPacket) {
    ClosePeer(id, "a packet over " + std::to_string(kBusMaxPacket) + " bytes");
    return -1;
  }
  std::string why;
  auto decoded = DecodeBusPacket(std::string_view(buffer.data(), static_cast<std::size_t>(n)), &why);
  if (!decoded) {
    ClosePeer(id, why);
    return -1;
  }
  packet = std::move(*decoded);
  // Only a well-formed packet counts as a sign of life for CloseIdlePeer.
  it->second.lastHeard = loop_.Now();
  return 1;
}

void BusServer::ReadPeer(uint64_t id, short revents) {
  const auto alive = alive_;
  const auto peer = peers_.find(id);
  // Measured before the loop below drains the queue; afterwards there would be nothing left to
  // measure.
  const bool manyHeld = peer != peers_.end() && HeldBytes(peer->second.held) > kKeptBufferRoom;
  // Packets held while a text waited for its answer go first, all of them.
  bool goOn = true;
  for (;;) {
    auto it = peers_.find(id);
    if (it == peers_.end() || it->second.held.empty()) {
      goOn = it != peers_.end();
      break;
    }
    // Taken off the queue before it runs: its handler may close the peer, or call SendCopyData,
    // which appends to this same queue.
    BusPacket packet = std::move(it->second.held.front());
    it->second.held.pop_front();
    if (!HandlePacket(id, packet) || !*alive) {
      goOn = false;
      break;
    }
  }
  // Up to 1024 packets of 64 KiB waited: once they ran, their memory goes
  // back to the system, not only to the allocator.
  if (manyHeld && *alive) GiveFreedMemoryBack();
  if (!goOn) return;
  for (int i = 0; i < kPacketsPerWake; ++i) {
    BusPacket packet;
    if (ReceiveOne(id, packet, i == 0 ? revents : 0) <= 0) return;
    if (!HandlePacket(id, packet) || !*alive) return;
  }
}

bool BusServer::HandlePacket(uint64_t id, const BusPacket& packet) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return false;
  switch (packet.kind) {
    case BusKind::Ack:
      // An answer nobody waits for (its wait ran out): nothing to do.
      return true;
    case BusKind::Announce:
      it->second.className = packet.title;
      it->second.caption = packet.caption;
      // A repeated announcement replaces class and caption but keeps the window's first place in
      // the order Windows gives.
      if (!it->second.announced) it->second.announcedAs = nextAnnouncement_++;
      it->second.announced = true;
      return SendTo(id, MakeAck(kBusAnswered), "the answer to an announcement");
    case BusKind::CopyData: {
      // The sender is released before anything runs.
      if (!SendTo(id, MakeAck(kBusAnswered), "the answer to a text")) return false;
      // A local copy of the shared flag outlives the server. If the handler destroys the server,
      // the flag reads false and the return stops there, before touching peers_, which is gone by
      // then.
      const auto alive = alive_;
      if (handlers_.CopyData) handlers_.CopyData(id, packet);
      return *alive && peers_.count(id);
    }
    case BusKind::Close: {
      if (!SendTo(id, MakeAck(kBusAnswered), "the answer to a close request")) return false;
      const auto alive = alive_;
      if (handlers_.Close) handlers_.Close();
      return *alive && peers_.count(id);
    }
    case BusKind::Input: {
      if (!options_.allowInput) {
        ClosePeer(id, "input refused: the program was not started with DW_BUS_INPUT=1");
        return false;
      }
      if (!SendTo(id, MakeAck(kBusAnswered), "the answer to input")) return false;
      const auto alive = alive_;
      if (handlers_.Input) handlers_.Input(packet);
      return *alive && peers_.count(id);
    }
    case BusKind::Call: {
      const auto alive = alive_;
      // No ack goes out here: the caller waits for a single reply, which the handler may send
      // later using the id.
      if (handlers_.Call) handlers_.Call(id, packet);
      else SendReply(id, MakeReply(5, "Invalid procedure call"));
      return *alive && peers_.count(id);
    }
    case BusKind::Action:
      ClosePeer(id, "an action packet, which only the program sends");
      return false;
    case BusKind::Reply:
      ClosePeer(id, "a reply packet, which only the program sends");
      return false;
  }
  return true;
}

bool BusServer::SendReply(uint64_t id, const BusPacket& reply) {
  if (!peers_.count(id)) return false;
  if (EncodeBusPacket(reply).size() > kBusMaxPacket) {
    // The caller still gets its one answer: the value was too big to hand over.
    Log(std::string(kError) + "a result of " + std::to_string(reply.bytes.size()) +
        " bytes does not fit in one packet; the call is answered \"Overflow\"");
    return SendTo(id, MakeReply(6, "Overflow"), "the answer to a call");
  }
  return SendTo(id, reply, "the answer to a call");
}

BusServer::SendResult BusServer::SendCopyData(uint64_t id, std::string_view title, int32_t dwData,
                                              std::string_view bytes) {
  if (!peers_.count(id)) return SendResult::NoPeer;
  const BusPacket packet = MakeCopyData(title, dwData, bytes);
  if (EncodeBusPacket(packet).size() > kBusMaxPacket) {
    Log(std::string(kError) + "a text of " + std::to_string(bytes.size()) + " bytes for \"" + QuotedForLog(title) +
        "\" does not fit in one packet; not sent");
    return SendResult::TooLong;
  }
  if (!SendTo(id, packet, "sending a text")) return SendResult::Failed;
  // The steady clock keeps a change of the system time from stretching or cutting the wait. The
  // deadline is fixed once, so a peer that keeps sending other packets cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + options_.ackWait;
  for (;;) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return SendResult::Failed;
    // Rounded up, so 0.3 ms left becomes a poll of 1 ms; rounded down it would be 0 and end the
    // wait early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{it->second.fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    BusPacket reply;
    const int got = ReceiveOne(id, reply, p.revents);
    if (got < 0) return SendResult::Failed;
    if (got == 0) continue;
    if (reply.kind == BusKind::Ack) {
      it = peers_.find(id);
      // Held packets have already left the socket, so no poll would wake the loop for them.
      // Posting the read runs them after the current caller returns, not inside this call.
      if (it != peers_.end() && !it->second.held.empty())
        loop_.Post([this, id, alive = alive_] {
          if (*alive) ReadPeer(id, 0);
        });
      return SendResult::Acked;
    }
    // Anything else waits its turn until the peer is read again.
    it = peers_.find(id);
    if (it != peers_.end()) {
      it->second.held.push_back(std::move(reply));
      // The packet that brings the queue to 1025 closes the connection, and the queued ones are
      // dropped unrun with it.
      if (it->second.held.size() > 1024) {
        ClosePeer(id, "more than 1024 packets while a text waited for its answer");
        return SendResult::Failed;
      }
    }
  }
  // A late ack cannot be taken for the answer to a later text, because the connection ends with
  // the wait.
  ClosePeer(id, "no answer within " + std::to_string(options_.ackWait.count()) + " ms to a text for \"" +
                    QuotedForLog(title) + "\"");
  return SendResult::Failed;
}

}  // namespace dw::platform
