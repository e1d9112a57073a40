#pragma once
// The serial ports' modem lines and error counters, recorded instead of
// sent: what a port did to DTR, RTS and the break of each descriptor, and
// error counts a test sets.
//
//   auto lines = std::make_shared<RecordingLineControl>();
//   app().navigation.serial.LineControl = lines;
//   ... CommOpen, CommSetLine(4, 2, true) ...
//   EXPECT_TRUE(lines->Of(CommPort(4).Handle).dtr);
#include <sys/ioctl.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "navigation/serial/SerialLineControl.h"

namespace dw::test {

class RecordingLineControl final : public SerialLineControl {
 public:
  struct Lines {
    bool dtr = false;
    bool rts = false;
    bool brk = false;
  };

  int SetModemLines(int fd, int lines, bool on) override {
    std::string call;
    if (lines & TIOCM_DTR) call += "DTR ";
    if (lines & TIOCM_RTS) call += "RTS ";
    calls.push_back(call + (on ? "on" : "off"));
    if (refuseWith) return refuseWith;
    if (lines & TIOCM_DTR) byFd[fd].dtr = on;
    if (lines & TIOCM_RTS) byFd[fd].rts = on;
    return 0;
  }
  int SetBreak(int fd, bool on) override {
    calls.push_back(on ? "break on" : "break off");
    if (refuseWith) return refuseWith;
    byFd[fd].brk = on;
    return 0;
  }
  std::optional<SerialErrorCounts> ReadErrorCounts(int) override { return counts; }

  Lines Of(int fd) const {
    const auto found = byFd.find(fd);
    return found == byFd.end() ? Lines{} : found->second;
  }

  // Each request in order: "DTR RTS off", "DTR on", "break on", ...
  std::vector<std::string> calls;
  std::map<int, Lines> byFd;
  // Answered to every line request, which then changes nothing (0: done).
  int refuseWith = 0;
  // What the driver's counters read; none: the driver keeps none.
  std::optional<SerialErrorCounts> counts = SerialErrorCounts{};
};

}  // namespace dw::test
