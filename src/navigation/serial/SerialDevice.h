#pragma once
// One serial device behind a port: the operations the port table asks of
// it, each answering 0 or an error code (errno's numbers). The usual device
// is a terminal device driven through termios; a device name of another
// kind (a registered prefix such as "sim:") gets a device of that kind, so
// a replayed receiver plugs in under the same port calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "navigation/serial/SerialLineControl.h"

namespace dw {

enum class SerialParity : uint8_t { None, Odd, Even, Mark, Space };
enum class SerialStopBits : uint8_t { One, OneAndHalf, Two };

// The line's framing and speed: what a settings text such as
// "baud=4800 parity=N data=8 stop=1" describes.
struct LineSettings {
  uint32_t BaudRate = 0;  // 0: the device's speed is not one we know
  SerialParity Parity = SerialParity::None;
  uint8_t ByteSize = 8;
  SerialStopBits StopBits = SerialStopBits::One;
  bool operator==(const LineSettings&) const = default;
};

// The modem lines and the break a port can set.
enum class SerialLine : uint8_t { Break, Dtr, Rts };

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Opens the device for reading and writing, held by this program alone.
  // On failure nothing stays open.
  virtual int Open(const std::string& name) = 0;
  // Discards what waits in the input and output queues.
  virtual int Purge() = 0;
  virtual int GetState(LineSettings& line) = 0;
  // Applies line as raw bytes with no flow control, DTR and RTS low.
  virtual int SetState(const LineSettings& line) = 0;
  // How many bytes wait to be read.
  virtual int Queued(int32_t& bytes) = 0;
  // Whether the far end is gone (hung up, or the line in error).
  virtual bool HungUp() = 0;
  // Reads at most count bytes of what waits, never waiting: 0 and the
  // number read into got (0 at the end of the data), or an error code.
  virtual int Read(uint8_t* into, int32_t count, int32_t& got) = 0;
  // Closes the device; it is closed afterwards even when this answers an
  // error.
  virtual int Close() = 0;
  virtual int SetLine(SerialLine line, bool on) = 0;
  // The line-error flags raised since the last call: 1 input buffer
  // overflow, 2 overrun, 4 parity, 8 frame, 16 break.
  virtual uint32_t TakeErrorFlags() = 0;
  // The open descriptor; -1 when there is none.
  virtual int Handle() const = 0;
  // Whether the device writes its own log line when it cannot open (a
  // replayed file that is missing says so in its own words); whoever opened
  // the port then writes none.
  virtual bool LogsOpenFailures() const { return false; }
};

// Makes the device for a device name of a registered kind.
using SerialDeviceMaker = std::function<std::unique_ptr<SerialDevice>(std::shared_ptr<SerialLineControl> lines)>;

}  // namespace dw
