#pragma once
// A pseudo-terminal pair standing in for a serial device: the port opens
// the slave by its path, the test plays the device on the master. Both
// descriptors close on exec, so a program a test starts holds neither.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace dw::test {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    std::array<char, 128> name{};
    if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0) return;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = name.data();
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Ok() const { return master_ >= 0 && slave_ >= 0; }
  // The slave's device path (/dev/pts/N).
  const std::string& SlavePath() const { return path_; }
  int Master() const { return master_; }

  // The device goes away: the far end of every slave descriptor hangs up.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  // Sends bytes as the device would.
  bool Send(std::string_view bytes) const {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // The line's settings as the slave has them.
  termios Attributes() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
  }

  // Bytes waiting on the slave side.
  int Queued() const {
    int n = -1;
    ::ioctl(slave_, FIONREAD, &n);
    return n;
  }
  // Whether a program holds the line exclusively (as an open port does).
  bool HeldExclusively() const {
    int held = 0;
    return ::ioctl(slave_, TIOCGEXCL, &held) == 0 && held != 0;
  }

  // Waits (at most 5 s) until count bytes wait on the slave side.
  bool WaitQueued(int count) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Queued() != count) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace dw::test
