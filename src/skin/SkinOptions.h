#pragma once
// Option lines of a skin file: lines that begin with "/". They set the
// screen's transition, position and keep-loaded options, and "/DEFINE "
// replaces a name in the rest of the skin text.
#include <string>

namespace dw {

class SkinForm;
class SkinText;
struct SkinSource;

// Applies one option line of the screen being loaded. The option's text is
// compared in upper case at the start of the line, the first match wins and
// its value is the rest of the line; other "/" lines change nothing.
void ApplySkinOption(SkinForm& screen, const SkinSource& source, SkinText& text, const std::string& line);

}  // namespace dw
