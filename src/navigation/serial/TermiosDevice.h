#pragma once
// A terminal device (a serial port, a USB serial adapter, a
// pseudo-terminal) driven through termios: opened without waiting and
// without becoming the controlling terminal, held exclusively, raw.
#include <memory>

#include "navigation/serial/SerialDevice.h"

namespace dw {

class TermiosDevice final : public SerialDevice {
 public:
  explicit TermiosDevice(std::shared_ptr<SerialLineControl> lines);
  ~TermiosDevice() override;
  TermiosDevice(const TermiosDevice&) = delete;
  TermiosDevice& operator=(const TermiosDevice&) = delete;

  // Only an absolute path names a device; anything else is not found.
  int Open(const std::string& name) override;
  int Purge() override;
  int GetState(LineSettings& line) override;
  int SetState(const LineSettings& line) override;
  int Queued(int32_t& bytes) override;
  bool HungUp() override;
  int Read(uint8_t* into, int32_t count, int32_t& got) override;
  int Close() override;
  int SetLine(SerialLine line, bool on) override;
  uint32_t TakeErrorFlags() override;
  int Handle() const override { return fd_; }

 private:
  std::shared_ptr<SerialLineControl> lines_;
  int fd_ = -1;
  // The error counts when the flags were last taken.
  SerialErrorCounts seen_;
};

}  // namespace dw
