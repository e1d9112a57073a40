#pragma once
// A serial device replayed from a file, for machines without the receiver
// or sensor board: a device name "sim:" & path (the dw.ini key "comdevice"
// & n) opens it in place of a terminal. The path is absolute or relative to
// the config folder.
//
// An NMEA file (a file with RMC sentences) is handed out one second of
// sentences at a time: an RMC line and the lines after it up to the next
// RMC, each ended CR LF as a receiver sends it. Any other text (a sensor
// board's lines) goes out one line a second, each ended LF CR as a board
// sends it. The first second is there at once, and the file starts over
// after its end. Time is the loop's clock, so tests move it by hand.
//
// A file that is missing, unreadable, empty, binary or too large does not
// open: one log line names it and why (once a run), and the port behaves as
// an absent device.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/serial/SerialDevice.h"

namespace dw {

inline constexpr const char* kReplayDevicePrefix = "sim:";
// A replay file larger than this is refused: a track of a day is far less.
inline constexpr size_t kMaxReplayFileBytes = 16u << 20;
// What a port's driver queues before it drops input: seconds that nobody
// read beyond this many are skipped, as a receiver's overrun would lose them.
inline constexpr size_t kReplayQueuedSeconds = 16;

// The bytes of each second of a replay file's content, in order; none, with
// why, when the content cannot be replayed.
std::optional<std::vector<std::string>> ReplaySeconds(std::string_view content, std::string& why);

// The maker registered for the "sim:" prefix.
std::unique_ptr<SerialDevice> MakeReplayDevice(std::shared_ptr<SerialLineControl> lines);

}  // namespace dw
