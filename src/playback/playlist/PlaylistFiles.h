#pragma once
// Play list files named by commands: the whole play list saved as one,
// the current entry added to one, and one loaded as what the active source
// plays (the video list, the radio's presets, or the music play list).
#include <optional>
#include <string>

namespace dw {

class SkinForm;

// The whole play list as an M3U file under name (".m3u" added when it lacks
// one); an empty name writes nothing.
void SavePlaylistAs(const std::string& name);

// Adds the current entry to the list file (created when missing): the play
// list's selection on a screen with a play list, else the entry playing.
// An entry with a title gets its "#EXTINF:0," line first; no header is
// written and no extension added. False when nothing was added.
bool AddEntryToListFile(SkinForm* screen, const std::string& name);

// Loads the list file for the active source: while video is active it
// becomes the video list (the built-in player, or the outside one, starts
// at its first title); while the FM/AM radio is active, the radio's
// presets; otherwise the music play list, replaced (or added to with
// append), named `name` or after the file, and played from its first entry.
void LoadListFile(SkinForm* screen, const std::string& file, const std::optional<std::string>& name, bool append);

// The largest list file copied for the video player or added to.
inline constexpr size_t kMaxListFileBytes = size_t{16} << 20;

}  // namespace dw
