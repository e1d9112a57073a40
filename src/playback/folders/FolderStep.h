#pragma once
// "nextdir" and "prevdir": the next or previous folder beside the one the
// playing track is in becomes the play list and plays from its first file.
// While the radio, a satellite receiver or the video plays, the words step
// that source instead.
#include <string>
#include <vector>

#include "shell/ScreenHandle.h"

namespace dw {

// Steps to the next (Forward) or previous sibling folder that holds music,
// for the screen that asked. A folder without a playable file is passed
// over in the direction of travel; when no sibling holds music (the
// playing folder included) nothing changes and a warning is logged.
void NextMusicFolder(bool Forward, ScreenHandle screen);

// The names in folder whose last four characters occur in the type list
// (".MP3,.OGG", any case), in name order without regard to case.
std::vector<std::string> MatchingMusicFiles(const std::string& folder, const std::string& types);

// Installs the folder step and the file search as the command hooks.
void InstallFolderServices();

}  // namespace dw
