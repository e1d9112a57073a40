#pragma once
// The running program's end of the local bus: a SOCK_SEQPACKET socket in the
// user's private runtime folder, served from the event loop (no thread).
// Peers of another user id are refused, at most 64 are served, and a peer
// that sends anything malformed, oversized or unexpected is closed with one
// "ERROR: Bus: " line; nothing it sent runs. When all 64 places are taken,
// connections whose programs have hung up are let go at once, else the
// connection idle longest (no window announced, no packet for 10 s) makes
// room for a new one; when none is that idle the new one is answered "busy"
// (an ack of kBusBusy) and closed. Captions and texts that a line quotes are
// cut to 200 characters. The loop never blocks on a peer
// except while SendCopyData waits, on that peer's socket only, for its ack.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus/BusPacket.h"
#include "platform/loop/EventLoop.h"

namespace dw::platform {

class BusServer {
 public:
  struct Handlers {
    // A copy-data packet, called after its ack went out.
    std::function<void(uint64_t peer, const BusPacket& packet)> CopyData;
    // A peer asked the program to close.
    std::function<void()> Close;
    // Pointer or key input (only when Options::allowInput).
    std::function<void(const BusPacket& packet)> Input;
    // A call of the automation object. It is never acked: the handler
    // answers it with one SendReply, at once or later; without a handler
    // the call is answered "Invalid procedure call".
    std::function<void(uint64_t peer, const BusPacket& packet)> Call;
    // Where the bus's own lines go.
    std::function<void(const std::string& line)> Log;
  };
  struct Options {
    bool allowInput = false;
    std::chrono::milliseconds ackWait{2000};
    std::size_t maxPeers = 64;
    // How long a connection that announced no window may stay silent and
    // still keep its place when the table is full.
    std::chrono::milliseconds idleLimit{10000};
  };

  // Binds and listens at path, removing a stale socket left there first.
  // None, with why, when the path does not fit a socket address or the
  // socket cannot be made.
  static std::unique_ptr<BusServer> Open(EventLoop& loop, const std::string& path, Handlers handlers, Options options,
                                         std::string* why = nullptr);
  ~BusServer();
  BusServer(const BusServer&) = delete;
  BusServer& operator=(const BusServer&) = delete;

  const std::string& Path() const { return path_; }
  std::size_t PeerCount() const { return peers_.size(); }

  // The peer that announced a window with this whole caption (any letter
  // case), 0 when none.
  uint64_t FindWindow(std::string_view caption) const;
  // The class a peer announced, "" when it announced none.
  std::string WindowClass(uint64_t peer) const;
  // The caption a peer announced, "" when it announced none.
  std::string WindowCaption(uint64_t peer) const;
  // The peers that announced a window, in the order they announced it.
  std::vector<uint64_t> Windows() const;
  bool IsWindow(uint64_t peer) const;
  // Tells an announced window what was done to it ("@hide"); not answered.
  // False when the peer is gone or its socket is full (it is then closed).
  bool SendAction(uint64_t peer, std::string_view text);

  // Answers a call. False when the peer has gone (nothing is sent, nothing
  // logged: it may hang up while its call runs), when the reply does not
  // fit in one packet (one line), or when its socket is full (it is then
  // closed, as for any answer it does not read).
  bool SendReply(uint64_t peer, const BusPacket& reply);

  enum class SendResult { Acked, NoPeer, TooLong, Failed };
  // Sends a copy-data packet to the peer and waits for its ack, at most
  // Options::ackWait; a peer that does not answer in time, or whose socket
  // is full, is closed with one line.
  SendResult SendCopyData(uint64_t peer, std::string_view title, int32_t dwData, std::string_view bytes);

 private:
  struct Peer {
    int fd = -1;
    EventLoop::WatchId watch = 0;
    std::string className;
    std::string caption;
    bool announced = false;
    // When it connected or last sent a packet.
    SteadyTime lastHeard{};
    // Orders the windows by their first announcement.
    uint64_t announcedAs = 0;
    // Packets that came while SendCopyData waited for an ack.
    std::deque<BusPacket> held;
  };

  BusServer(EventLoop& loop, std::string path, Handlers handlers, Options options);
  void AcceptAll();
  // Closes the connections whose program hung up with nothing left to read
  // (the loop may not have come to them yet): they hold no place that a
  // newcomer needs. False when there was none.
  bool DropHungUpPeers();
  // Closes the connection silent longest past Options::idleLimit that
  // announced no window; false when there is none.
  bool CloseIdlePeer();
  // Answers a connection there is no room for "busy" and closes it.
  void RefuseBusy(int fd);
  void ReadPeer(uint64_t id, short revents);
  // Runs one well-formed packet; false when the peer was closed.
  bool HandlePacket(uint64_t id, const BusPacket& packet);
  // Reads one packet: 1 read, 0 nothing waiting, -1 the peer was closed.
  int ReceiveOne(uint64_t id, BusPacket& packet, short revents);
  bool SendTo(uint64_t id, const BusPacket& packet, const char* what);
  void ClosePeer(uint64_t id, const std::string& error);
  void Log(const std::string& line) const;

  EventLoop& loop_;
  std::string path_;
  Handlers handlers_;
  Options options_;
  int listenFd_ = -1;
  EventLoop::WatchId listenWatch_ = 0;
  unsigned long long inode_ = 0;
  std::map<uint64_t, Peer> peers_;
  // The one receive buffer, made once.
  std::vector<char> buffer_;
  uint64_t nextPeer_ = 1;
  uint64_t nextAnnouncement_ = 1;
  SteadyTime lastRefusal_{};
  bool refusedBefore_ = false;
  // Cleared when the server goes, so a handler that destroyed it does not
  // let the read that called it go on.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dw::platform
