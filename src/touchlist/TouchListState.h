#pragma once
// What the touch lists share with the rest of the program.
#include <string>

namespace dw {

struct TouchListState {
  // The full path of the entry a browser list returns to when it shows no
  // folder: the playlist it opened, or the entry selected when a file search
  // began. Emptied by the list once it has gone back there.
  std::string ListFolder;
  // The built-in video player is the active source; the video screens set it
  // on entry and clear it on leaving. Folder listings are shuffled instead of
  // sorted while it is set and `videoshuffle` is on.
  bool VideoIsActive = false;
};

}  // namespace dw
