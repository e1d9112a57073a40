#pragma once
// The "eject" switch: opens the CD door, the next call closes it, and so on.
// The drive's real state is not read; the switch flips even when the drive
// fails, with one log line naming the device and the error.
namespace dw {

void ToggleCDDoor();

}  // namespace dw
