#pragma once
// The outside video player (builtinvideo off) on the mpv program: how it is
// started and how the video form reads and drives it. Every start gets
// our options: its IPC socket in our runtime folder, the end of a file
// kept on screen, no window frame, and the config folder's mpc.ini as an
// mpv options file. The window is found by its class "mpv"; time, length,
// path and title come over the socket; seeks, zoom, the DVD and closing
// are commands on it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/ProgramLine.h"

namespace dw {

// <runtime folder>/video-ipc; "" without a private runtime folder.
std::string VideoIpcPath();

// mpcpath as started: a name or path of the old Windows player that is not
// there gives "mpv" on PATH.
std::string OutsidePlayerProgram();

// The program line for mpcpath with our options and then files (none: the
// player waits, its window open, for the DVD command). A socket left at
// the IPC path by a player that died is removed first.
ProgramLine OutsidePlayerLine(const std::vector<std::string>& files);

// The player's picture properties for zoom mode `mode` of the cycle of
// `screentype`: "Full" resets them, the zoomed modes crop to 16:9, 2.35:1
// or 4:3; the others change nothing (the window's size does it).
std::vector<std::pair<std::string, std::string>> OutsideZoomProperties(int16_t mode, int16_t screentype);

// "hh:mm:ss / hh:mm:ss" of a position and a length in seconds.
std::string OutsideTimeText(double position, double length);

// Fills the video form's outside-player share with mpv on that socket.
void InstallOutsideVideoPlayer(const std::string& socketPath = VideoIpcPath());

}  // namespace dw
