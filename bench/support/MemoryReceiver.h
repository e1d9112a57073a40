#pragma once
// A GPS receiver on a serial port that hands over bytes from memory as fast
// as they are asked for: the benchmarks replay a recorded stream through the
// program's own port and poll, without a device or a pseudo-terminal.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "navigation/serial/CommPorts.h"
#include "shell/App.h"
#include "support/NmeaSentence.h"  // the tests' sentence builder

namespace dw::bench {

class MemoryReceiver final : public SerialDevice {
 public:
  // What the port reads next, and how far it has read.
  static inline std::string_view bytes;
  static inline size_t at = 0;

  // Hands the stream over from its start again.
  static void Replay(std::string_view stream) {
    bytes = stream;
    at = 0;
  }
  static bool Done() { return at >= bytes.size(); }

  // Makes the receiver the GPS port `port` and opens it as the program does.
  static void OpenAsGps(int port) {
    AddSerialDeviceKind("mem:", [](auto) { return std::make_unique<MemoryReceiver>(); });
    app().shell.Variables.Set("comdevice" + std::to_string(port), "mem:receiver");
    app().shell.gpsport = static_cast<int16_t>(port);
    CommOpen(port, CommPortName(port), "baud=4800 parity=N data=8 stop=1");
  }

  int Open(const std::string&) override { return 0; }
  int Purge() override { return 0; }
  int GetState(LineSettings&) override { return 0; }
  int SetState(const LineSettings&) override { return 0; }
  int Queued(int32_t& n) override {
    n = static_cast<int32_t>(std::min<size_t>(bytes.size() - at, 1 << 30));
    return 0;
  }
  bool HungUp() override { return false; }
  int Read(uint8_t* into, int32_t count, int32_t& got) override {
    got = static_cast<int32_t>(std::min(bytes.size() - at, static_cast<size_t>(count)));
    std::memcpy(into, bytes.data() + at, static_cast<size_t>(got));
    at += static_cast<size_t>(got);
    return 0;
  }
  int Close() override { return 0; }
  int SetLine(SerialLine, bool) override { return 0; }
  uint32_t TakeErrorFlags() override { return 0; }
  int Handle() const override { return -1; }
};

}  // namespace dw::bench
