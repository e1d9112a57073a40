#pragma once
// Numbered serial ports 1 to 99 that open with a settings text, read
// without ever waiting, close and set their break, DTR and RTS lines. Every
// operation answers a number instead of failing: 0 for success or an error
// code (errno's numbers; 9 for a port number out of range, -1 for a port
// already open), CommRead the bytes read or -1. The last failure's details
// stay in CommLastError().
//
// Port n is the device named by the dw.ini key "comdevice" & n, else
// /dev/ttyS(n-1); callers name it "\\.\COM" & n.
#include <cstdint>
#include <string>
#include <vector>

#include "navigation/serial/SerialState.h"

namespace dw {

// The port modem lines CommSetLine takes.
constexpr int16_t kCommLineBreak = 1;
constexpr int16_t kCommLineDtr = 2;
constexpr int16_t kCommLineRts = 3;

// The code of a port number out of range, and its fixed text.
constexpr int32_t kCommPortOutOfRange = 9;
inline constexpr const char* kCommPortOutOfRangeText = "Subscript out of range";

// "\\.\COM" followed by the port number.
std::string CommPortName(int32_t port);

int32_t CommOpen(int32_t port, const std::string& device, const std::string& settings);
// Reads at most maxCount of the bytes waiting into buffer, which then holds
// exactly the bytes read: their count, 0 when none wait, or -1. Bytes that
// come up from the port's buffer while it reads are taken too. A port given
// settings that is not open is opened first. A device that is gone (a
// USB adapter pulled, the far end of a pseudo-terminal closed) is closed
// and the port marked not open, its settings kept, so the next read tries
// to open it again.
int32_t CommRead(int32_t port, std::vector<uint8_t>& buffer, int32_t maxCount);
// The same, the bytes added to the end of text already held (a line
// reader's unfinished rest), which a failed read leaves as it was.
int32_t CommReadAppend(int32_t port, std::string& buffer, int32_t maxCount);
int32_t CommClose(int32_t port);
// line: kCommLineBreak, kCommLineDtr or kCommLineRts; on sets it.
int32_t CommSetLine(int32_t port, int16_t line, bool on);

// The port's entry (1 to 99).
CommPortState& CommPort(int32_t port);
CommErrorRecord& CommLastError();

// Adds a kind of device: a device name that starts with prefix is opened
// through a device that maker makes.
void AddSerialDeviceKind(const std::string& prefix, SerialDeviceMaker maker);

}  // namespace dw
