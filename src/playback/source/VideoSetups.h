#pragma once
// The set-ups of the video screens when they are entered: films and DVDs
// through the outside video player (started with its settings and resumed
// where they were left) or the built-in player, and the outside DVD
// programs placed over the main area.
#include <string>

namespace dw::sources {

// "video_player.skin": films from the video list, resumed.
void SetUpVideo(const std::string& oldTag, bool menu);
// "dvd": the DVD through the outside video player, resumed.
void SetUpDvd(const std::string& oldTag, bool menu);
// "windvd_player.skin", "powerdvd_player.skin", "external_dvd.skin": the
// DVD program's window waited for (20 s at most), then placed over the main
// menu's area with the new screen as its parent.
void SetUpOutsideDvd(const std::string& newName);

}  // namespace dw::sources
