#pragma once
// The screen refresh's watch on the player's play list file: the copy
// follows the file while the player runs.
namespace dw {

// Rebuilds the copy (LoadPlaylistTitles for one line) and remembers the
// file's time in PlaylistFileTime when the player's play list file exists
// with another modification time than last remembered, no radio, XM or
// Sirius source is active and the player is running. True when it rebuilt.
bool FollowPlaylistFile();

}  // namespace dw
