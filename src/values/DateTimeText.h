#pragma once
// The one date and time form of indicator states, both ways: a file's
// modification time is written in the process locale's date and time form
// (as the debug log writes its dates), and a state text counts as a date or
// a time when it reads whole in that form, as a date alone or as a time alone.
#include <ctime>
#include <string>
#include <string_view>

namespace dw {

// The locale's "%x %X" form of a local time.
std::string DateTimeText(const std::tm& when);

// The modification time of a file (found without regard to case), in the
// form above; "" when there is no such file.
std::string FileStamp(const std::string& path);

// True when the whole text reads as "%x %X", "%x" or "%X" of the locale.
bool IsDateOrTimeText(std::string_view text);

}  // namespace dw
