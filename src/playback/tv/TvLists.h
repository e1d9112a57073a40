#pragma once
// The files TV mode keeps beside the player: the music play list parked as
// music.m3u in the cache folder while the player plays the TV channels, and
// channels.ini in the `tvpresets` folder, the channel last selected.
#include <cstdint>
#include <string>

namespace dw {

// Where the music play list waits while TV mode is on.
std::string ParkedMusicListPath();
// channels.ini in the `tvpresets` folder (an existing file of that name in
// any letter case); "" without a `tvpresets` folder setting.
std::string ChannelFilePath();

// Moves the player's play list file to music.m3u. A music.m3u already there
// is a music list an earlier TV use never gave back (a crash, a power loss):
// it is kept and the play list file, which then holds the TV channels, is
// left as it is, with one "WARNING! TV: " line.
void ParkMusicList();
// Puts music.m3u back as the player's play list file in one step (a rename
// over it; across file systems a copy through the atomic writer, then
// music.m3u removed). Without music.m3u the play list file, which holds the
// TV channels, is removed.
void RestoreMusicList();

// The channel number line 1 of channels.ini holds; 0 when the file is
// missing or empty. A line that is no number, or one that does not fit 32
// bits, reads 0 with one "WARNING! TV: " line.
int32_t ReadChannel();
// Writes channels.ini anew: the channel and CR LF. A file that cannot be
// written stays as it was and the log gets one "ERROR: TV: " line.
void WriteChannel(int32_t channel);

}  // namespace dw
