#pragma once
// The day/night skin folder switch: the old folder's screens go behind a
// still picture of the display and the other folder's main menu comes, the
// end and start of the skin announced by "ONSKINEND" and "ONSKINSTART".
#include <string>

namespace dw {

class SkinForm;

// The folder ChangeSkin goes to: `dayskin` for which "dayskin" (any case)
// or while the night folder is in use, else `nightskin`; which "nightskin"
// always gives `nightskin`.
std::string ChooseSkinFolder(const std::string& which);

// Switches to the folder chosen for which; screen is the one that asked
// (its program's window is hidden first). False, with nothing changed, when
// there is no night folder or the chosen folder cannot give a main menu
// (reported in the log and on the error screen: for an automatic switch
// once per folder until the folder passes the check again, and a folder
// whose main menu failed to load is not tried automatically again). True
// when the switch ran; its new main menu may then be the old folder's,
// when the new one did not load.
bool ChangeSkin(const std::string& which, SkinForm& screen, bool automatic = false);

}  // namespace dw
