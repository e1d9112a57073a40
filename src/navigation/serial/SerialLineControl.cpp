/*
 * Passes modem-line, break and error-count requests to the terminal driver through ioctl, keeping
 * no state of its own and leaving the descriptor to the caller.
 */
#include "navigation/serial/SerialLineControl.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace dw {
namespace {

int IoctlResult(int rc) { return rc == 0 ? 0 : errno; }

class IoctlLineControl final : public SerialLineControl {
 public:
  int SetModemLines(int fd, int lines, bool on) override {
    // Changes just the lines whose bits are set in the mask; the others keep their level.
    return IoctlResult(::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &lines));
  }
  int SetBreak(int fd, bool on) override { return IoctlResult(::ioctl(fd, on ? TIOCSBRK : TIOCCBRK)); }
  std::optional<SerialErrorCounts> ReadErrorCounts(int fd) override {
    serial_icounter_struct counts{};
    // A driver without these counters fails the call, which gives none instead of zeros.
    if (::ioctl(fd, TIOCGICOUNT, &counts) != 0) return std::nullopt;
    return SerialErrorCounts{static_cast<uint32_t>(counts.buf_overrun), static_cast<uint32_t>(counts.overrun),
                             static_cast<uint32_t>(counts.parity), static_cast<uint32_t>(counts.frame),
                             static_cast<uint32_t>(counts.brk)};
  }
};

}  // namespace

std::shared_ptr<SerialLineControl> MakeIoctlLineControl() { return std::make_shared<IoctlLineControl>(); }

}  // namespace dw
