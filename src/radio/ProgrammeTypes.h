#pragma once
// The names of the 31 programme types a station announces: the European
// table (RDS) or the North American one (RBDS, "userbds"), each replaceable
// name by name through RDS.ini or RBDS.ini in the config folder.
//
// The file: text lines "key = name". A blank line or one beginning "#" is
// passed over; a line without "=" ends the reading (the names read before
// it stay); the key is the text before the first "=", the name the text up
// to a second "=", both trimmed, the key without regard to case. Unknown
// keys are ignored.
#include <array>
#include <string>
#include <string_view>

namespace dw {

using ProgrammeTypeNames = std::array<std::string, 32>;

// The table's names, entry 0 empty (RBDS leaves 24 to 28 empty too).
ProgrammeTypeNames DefaultProgrammeTypeNames(bool rbds);
// The file's name for the table: "RDS.ini" or "RBDS.ini".
std::string_view ProgrammeTypeFileName(bool rbds);
// Replaces names by the file's lines (text as read, already decoded).
// Returns the 1-based number of the line without "=" that ended the
// reading, 0 when every line was read.
size_t ApplyProgrammeTypeFile(ProgrammeTypeNames& names, bool rbds, std::string_view text);
// PTYNames for "userbds": the defaults, then the config folder's file when
// there is one (a line that ended the reading is told in the debug log).
void FillPTYNames();

}  // namespace dw
