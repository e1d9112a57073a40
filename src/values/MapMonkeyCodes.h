#pragma once
// The navigation program's label codes ("mm", one character, then a key)
// and its maneuver picture for the "direction" indicator.
#include <string>
#include <string_view>

namespace dw {

// The text of code (as written in the skin) with its format text: the
// link's own keys, else the link's answer to the key as a request. "N/A"
// while the link is off.
std::string MapMonkeyCodeText(std::string_view code, std::string_view format);

// Puts the codes into the labels' hook and the picture into the
// indicators' navigation services.
void InstallMapMonkeyCodes();

}  // namespace dw
