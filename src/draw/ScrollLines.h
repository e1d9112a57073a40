#pragma once
// Cutting a scrolling label's text into lines that fit its width.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

namespace platform {
class Font;
}

// The lines of utf8 in font, each narrower than width pixels. A line ends
// at its last space when the next character does not fit (the space is
// dropped and what followed it starts the next line); a word with no space
// before it on its line is broken at the last character that fits. A
// character wider than the whole width gives an empty line and is skipped.
// There is always at least one line (an empty text gives one empty line).
std::vector<std::string> CutIntoLines(std::string_view utf8, int width, const platform::Font& font);

}  // namespace dw
