#pragma once
// The navigation's three serial devices: the temperature board (tcomport),
// the voltage board (vcomport) and the GPS receiver (gpsport).
#include <cstdint>

namespace dw {

// The receiver's line: 4800 baud, 8 data bits, no parity, 1 stop bit.
inline constexpr const char* kGpsPortSettings = "baud=4800 parity=N data=8 stop=1";
// The sensor boards' line: 2400 baud, 8 data bits, no parity, 1 stop bit.
inline constexpr const char* kBoardPortSettings = "baud=2400 parity=N data=8 stop=1";

// Opens each device port set above 0, in that order, at 2400 baud for the
// boards and 4800 for the receiver (8 data bits, no parity, 1 stop bit),
// and raises its DTR whatever the open answered. A port that does not open
// is named in the debug log.
void OpenComPorts();
// Closes the same ports in the same order.
void CloseComPorts();
// Opens the receiver's port at 4800 baud 8N1 and raises its DTR, quietly:
// the GPS poll's restart of a silent receiver.
void OpenGpsPort(int16_t port);
// Opens a sensor board's port at 2400 baud 8N1 and raises its DTR,
// quietly: the temperature poll's restart of a silent board.
void OpenBoardPort(int16_t port);

// Puts the serial ports behind the command handlers' port hooks and adds
// the replayed device ("sim:" & path) for machines without the hardware.
void InstallSerialPorts();

}  // namespace dw
