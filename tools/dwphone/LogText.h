#pragma once
// The log's and the script's way of writing bytes on one line: "\" as
// "\\", CR "\r", LF "\n", TAB "\t", every other control byte "\xNN".
#include <string>
#include <string_view>

namespace dwphone {

std::string EscapeForLog(std::string_view bytes);
// The script's escapes read back into bytes.
std::string UnescapeScript(std::string_view text);

}  // namespace dwphone
