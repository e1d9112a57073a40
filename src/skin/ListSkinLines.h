#pragma once
// The skin lines that place and dress a screen's touch lists: the browser
// list's look line (SD), the size lines of 20, 23 and 26 fields, the phone
// list's P line and the list look line (IL) that chooses the fast display
// mode. Every field is set on its own: a missing or unreadable field skips
// only its own step. Nothing is logged.
#include <string>

namespace dw {

class SkinForm;

// The lists' surface display mode is allowed: the "usedx" variable read by
// the switch rule of the settings; a missing value, or one that does not
// read as a switch, keeps its start-up default, true.
bool SurfaceModeAllowed();

// An S line that is no slider: SD is the look line, 20, 23 or 26 fields a
// size line; any other count is ignored.
void ApplyListSLine(SkinForm& screen, const std::string& line);
// A P line: the phone list's size line, whatever its number of fields.
void ApplyPhoneListLine(SkinForm& screen, const std::string& line);
// An IL line (read while the fast display mode is allowed).
void ApplyListLookLine(SkinForm& screen, const std::string& line);

}  // namespace dw
