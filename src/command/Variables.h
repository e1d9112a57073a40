#pragma once
// "$name$" references in command texts, and the settings rewrite that makes
// a value outlive the run.
#include <string>
#include <string_view>

namespace dw {

// Each "$name$" becomes the value of the variable name (any letter case);
// a name without a variable gives nothing. One pass from left to right: the
// search goes on just behind an inserted value, so a "$" inside a value is
// not expanded in this pass, and one character further behind a reference
// that gave nothing. A lone "$" pairs with the next "$" further on. Once a
// value would make the text longer than 4 MiB, the expansion stops there.
// Answers the text.
std::string& ExpandVariables(std::string& text);

// Stores Line (normally Key & "=" & value) in File & ".ini": every line
// whose key equals Key (any letter case) is replaced by it, else it is
// appended; a missing file is created holding it. File "dw" is dw.ini in the
// config folder. An existing file whose name differs only in letter case
// is the one rewritten; a missing one is created under the exact name. The
// file is rewritten through File & ".new", renamed over
// the old one, so an error leaves the old file as it was. A Line holding a
// line break, or a Key holding "=", is refused.
void SaveToIni(std::string_view Key, std::string_view Line, std::string_view File);

}  // namespace dw
