#pragma once
// A program's end of the local bus: connects to the running copy's socket,
// sends packets and reads the answers. Used by the command-line client, the
// tests and the benchmarks.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/BusPacket.h"

namespace dw::platform {

class BusClient {
 public:
  BusClient() = default;
  ~BusClient();
  BusClient(const BusClient&) = delete;
  BusClient& operator=(const BusClient&) = delete;

  // False, with why, when nothing listens at path.
  bool Connect(const std::string& path, std::string* why = nullptr);
  void Disconnect();
  int Fd() const { return fd_; }
  bool Connected() const { return fd_ >= 0; }
  // The other end hung up (seen by a read).
  bool HungUp() const { return hungUp_; }

  // Sends one packet's bytes as they are (tests send malformed ones too);
  // false when the socket refuses them.
  bool SendRaw(const std::string& bytes);
  bool Send(const BusPacket& packet) { return SendRaw(EncodeBusPacket(packet)); }
  // The next packet within timeout; none on time-out, on hang-up or on a
  // malformed packet.
  std::optional<BusPacket> Receive(std::chrono::milliseconds timeout);

  enum class Result { Acked, TimedOut, Closed, Busy };
  // Sends a packet and waits for its ack. Copy-data packets that come
  // meanwhile are answered with 1 and given to onText; window actions are
  // given to onText too (they take no answer). Busy: the program serves as
  // many programs as it can and closed this connection.
  template <typename OnText>
  Result Request(const BusPacket& packet, std::chrono::milliseconds timeout, OnText&& onText) {
    // A refused connection may be closed before the packet goes out; its
    // "busy" still waits to be read.
    if (!Send(packet)) return RefusedBusy() ? Result::Busy : Result::Closed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Result::TimedOut;
      auto reply = Receive(left);
      if (!reply) {
        if (hungUp_) return Result::Closed;
        continue;
      }
      if (reply->kind == BusKind::Ack) return reply->number == kBusBusy ? Result::Busy : Result::Acked;
      if (reply->kind == BusKind::CopyData) {
        Send(MakeAck(1));
        onText(*reply);
      } else if (reply->kind == BusKind::Action) {
        onText(*reply);
      }
    }
  }
  Result Request(const BusPacket& packet, std::chrono::milliseconds timeout) {
    return Request(packet, timeout, [](const BusPacket&) {});
  }

 private:
  // The program's "busy" is waiting on a connection it closed.
  bool RefusedBusy();

  int fd_ = -1;
  bool hungUp_ = false;
  std::vector<char> buffer_;
};

}  // namespace dw::platform
