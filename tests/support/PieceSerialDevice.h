#pragma once
// A serial device that hands out bytes queued in pieces: each piece is what
// the driver holds at one read (a read may take less and leave the rest
// for the next; asked again within the same read, the driver shows nothing
// more), and an empty piece is one read that finds nothing. The
// queue is shared by every device made from one maker, so a port closed
// and opened again goes on where it stopped. Registered under a prefix
// with AddSerialDeviceKind, it plugs in behind the port calls as a real
// receiver does.
//
//   auto feed = std::make_shared<PieceFeed>();
//   AddSerialDeviceKind("pieces:", PieceDeviceMaker(feed));
//   feed->pieces = {"$GPRMC,1", "23519,...\r\n"};
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "navigation/serial/SerialDevice.h"

namespace dw::test {

struct PieceFeed {
  std::deque<std::string> pieces;
  bool Done() const { return pieces.empty(); }
};

class PieceSerialDevice final : public SerialDevice {
 public:
  explicit PieceSerialDevice(std::shared_ptr<PieceFeed> feed) : feed_(std::move(feed)) {}

  int Open(const std::string&) override {
    open_ = true;
    return 0;
  }
  int Purge() override { return open_ ? 0 : EBADF; }
  int GetState(LineSettings& line) override {
    line = line_;
    return open_ ? 0 : EBADF;
  }
  int SetState(const LineSettings& line) override {
    line_ = line;
    return open_ ? 0 : EBADF;
  }
  // An empty piece is used up by the read that finds nothing in it.
  int Queued(int32_t& bytes) override {
    if (!open_) return EBADF;
    bytes = 0;
    if (justRead_) {
      justRead_ = false;
      return 0;
    }
    if (feed_->pieces.empty()) return 0;
    if (feed_->pieces.front().empty()) {
      feed_->pieces.pop_front();
      return 0;
    }
    bytes = static_cast<int32_t>(std::min<size_t>(feed_->pieces.front().size(), INT32_MAX));
    return 0;
  }
  bool HungUp() override { return false; }
  int Read(uint8_t* into, int32_t count, int32_t& got) override {
    got = 0;
    if (!open_) return EBADF;
    if (feed_->pieces.empty() || count <= 0) return EAGAIN;
    std::string& piece = feed_->pieces.front();
    const size_t n = std::min(piece.size(), static_cast<size_t>(count));
    std::memcpy(into, piece.data(), n);
    piece.erase(0, n);
    if (piece.empty()) feed_->pieces.pop_front();
    got = static_cast<int32_t>(n);
    justRead_ = true;
    return 0;
  }
  int Close() override {
    open_ = false;
    return 0;
  }
  int SetLine(SerialLine, bool) override { return open_ ? 0 : EBADF; }
  uint32_t TakeErrorFlags() override { return 0; }
  int Handle() const override { return -1; }

 private:
  std::shared_ptr<PieceFeed> feed_;
  LineSettings line_{4800, SerialParity::None, 8, SerialStopBits::One};
  bool open_ = false;
  // A piece was just read: the queue shows nothing until it is asked again.
  bool justRead_ = false;
};

inline SerialDeviceMaker PieceDeviceMaker(std::shared_ptr<PieceFeed> feed) {
  return [feed](std::shared_ptr<SerialLineControl>) { return std::make_unique<PieceSerialDevice>(feed); };
}

}  // namespace dw::test
