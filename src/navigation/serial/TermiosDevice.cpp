#include "navigation/serial/TermiosDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace dw {
namespace {

struct Speed {
  speed_t constant;
  uint32_t baud;
};

constexpr std::array<Speed, 30> kSpeeds{{
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
    {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
    {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
    {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
    {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
}};

uint32_t BaudOf(speed_t constant) {
  for (const Speed& s : kSpeeds)
    if (s.constant == constant) return s.baud;
  return 0;
}

speed_t ConstantOf(uint32_t baud) {
  for (const Speed& s : kSpeeds)
    if (s.baud == baud) return s.constant;
  return B0;
}

tcflag_t SizeFlag(uint8_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

uint8_t SizeOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
  }
}

SerialParity ParityOf(tcflag_t cflag) {
  if (!(cflag & PARENB)) return SerialParity::None;
  if (cflag & CMSPAR) return (cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
  return (cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
}

tcflag_t ParityFlags(SerialParity parity) {
  switch (parity) {
    case SerialParity::None: return 0;
    case SerialParity::Odd: return PARENB | PARODD;
    case SerialParity::Even: return PARENB;
    case SerialParity::Mark: return PARENB | CMSPAR | PARODD;
    case SerialParity::Space: return PARENB | CMSPAR;
  }
  return 0;
}

int Result(int rc) { return rc == 0 ? 0 : errno; }

// A device without modem lines (a pseudo-terminal) refuses their requests
// with one of these: the lines are then simply not there.
bool NoModemLines(int code) { return code == ENOTTY || code == EINVAL; }

}  // namespace

TermiosDevice::TermiosDevice(std::shared_ptr<SerialLineControl> lines) : lines_(std::move(lines)) {}

TermiosDevice::~TermiosDevice() { Close(); }

int TermiosDevice::Open(const std::string& name) {
  if (name.empty() || name.front() != '/' || name.find('\0') != std::string::npos) return ENOENT;
  Close();
  // Not blocking on a modem's carrier, and never the controlling terminal.
  const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // Held by this program alone; this also refuses what is no terminal (a
  // folder never opens, an ordinary file stops here).
  if (::ioctl(fd, TIOCEXCL) != 0) {
    const int code = errno;
    ::close(fd);
    return code;
  }
  fd_ = fd;
  seen_ = lines_->ReadErrorCounts(fd_).value_or(SerialErrorCounts{});
  return 0;
}

int TermiosDevice::Purge() { return Result(::tcflush(fd_, TCIOFLUSH)); }

int TermiosDevice::GetState(LineSettings& line) {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return errno;
  line.BaudRate = BaudOf(::cfgetispeed(&t));
  line.ByteSize = SizeOf(t.c_cflag);
  line.Parity = ParityOf(t.c_cflag);
  line.StopBits = (t.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
  return 0;
}

int TermiosDevice::SetState(const LineSettings& line) {
  const speed_t speed = ConstantOf(line.BaudRate);
  if (speed == B0) return EINVAL;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return errno;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL | SizeFlag(line.ByteSize) | ParityFlags(line.Parity);
  // Linux has no one and a half stop bits: the longer stop is the nearer.
  if (line.StopBits != SerialStopBits::One) t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // A read answers at once with what is there.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return errno;
  // Bytes that came in at the old speed are noise.
  ::tcflush(fd_, TCIFLUSH);
  // DTR and RTS stay low until the caller raises them.
  const int code = lines_->SetModemLines(fd_, TIOCM_DTR | TIOCM_RTS, false);
  return NoModemLines(code) ? 0 : code;
}

int TermiosDevice::Queued(int32_t& bytes) {
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0) return errno;
  bytes = n;
  return 0;
}

bool TermiosDevice::HungUp() {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

int TermiosDevice::Read(uint8_t* into, int32_t count, int32_t& got) {
  got = 0;
  const ssize_t n = ::read(fd_, into, static_cast<size_t>(count));
  if (n < 0) return errno;
  got = static_cast<int32_t>(n);
  return 0;
}

int TermiosDevice::Close() {
  if (fd_ < 0) return 0;
  // Others may open the device again after us.
  ::ioctl(fd_, TIOCNXCL);
  const int rc = ::close(fd_);
  // The descriptor is gone whatever close answered.
  fd_ = -1;
  return Result(rc);
}

int TermiosDevice::SetLine(SerialLine line, bool on) {
  switch (line) {
    case SerialLine::Break: return lines_->SetBreak(fd_, on);
    case SerialLine::Dtr: return lines_->SetModemLines(fd_, TIOCM_DTR, on);
    case SerialLine::Rts: return lines_->SetModemLines(fd_, TIOCM_RTS, on);
  }
  return EINVAL;
}

uint32_t TermiosDevice::TakeErrorFlags() {
  const auto now = lines_->ReadErrorCounts(fd_);
  if (!now) return 0;
  uint32_t flags = 0;
  if (now->bufferOverrun != seen_.bufferOverrun) flags |= 0x01;
  if (now->overrun != seen_.overrun) flags |= 0x02;
  if (now->parity != seen_.parity) flags |= 0x04;
  if (now->frame != seen_.frame) flags |= 0x08;
  if (now->breaks != seen_.breaks) flags |= 0x10;
  seen_ = *now;
  return flags;
}

}  // namespace dw
