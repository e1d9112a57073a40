#pragma once
// The modem lines and error counters of an open serial device: DTR, RTS,
// break, and the driver's line-error counts. One seam, so that tests can
// watch what the ports do to the lines of a device that has none (a
// pseudo-terminal refuses these requests).
#include <cstdint>
#include <memory>
#include <optional>

namespace dw {

// The driver's running counts of line errors since the device was opened.
struct SerialErrorCounts {
  uint32_t bufferOverrun = 0;  // the driver's input buffer was full
  uint32_t overrun = 0;        // a character arrived before the last was taken
  uint32_t parity = 0;
  uint32_t frame = 0;
  uint32_t breaks = 0;
};

class SerialLineControl {
 public:
  virtual ~SerialLineControl() = default;
  // Raises (on) or lowers the modem lines in `lines` (TIOCM_DTR, TIOCM_RTS)
  // of the open descriptor fd: 0, or the system's error code.
  virtual int SetModemLines(int fd, int lines, bool on) = 0;
  // Starts (on) or ends a break on the line: 0, or the error code.
  virtual int SetBreak(int fd, bool on) = 0;
  // The driver's error counts; none when it keeps none.
  virtual std::optional<SerialErrorCounts> ReadErrorCounts(int fd) = 0;
};

// The real one: ioctl on the descriptor.
std::shared_ptr<SerialLineControl> MakeIoctlLineControl();

}  // namespace dw
