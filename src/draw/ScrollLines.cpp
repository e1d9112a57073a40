#include "draw/ScrollLines.h"

#include "platform/text/Font.h"
#include "shell/Text.h"

namespace dw {

std::vector<std::string> CutIntoLines(std::string_view utf8, int width, const platform::Font& font) {
  std::vector<std::string> lines;
  // The current line is always the text from lineStart up to pos.
  std::size_t lineStart = 0;
  std::size_t pos = 0;
  bool spaceSeen = false;
  while (pos < utf8.size()) {
    std::size_t next = pos;
    text::DecodeUtf8At(utf8, next);  // a broken byte counts as one character
    const std::string_view withNext = utf8.substr(lineStart, next - lineStart);
    // Narrower than the width: at most width - 1 pixels.
    if (font.FitsWithin(withNext, width - 1)) {
      if (utf8[pos] == ' ') spaceSeen = true;
      pos = next;
      continue;
    }
    const std::string_view line = utf8.substr(lineStart, pos - lineStart);
    if (spaceSeen) {
      // Back to the line's last space: what followed it is read again.
      const std::size_t space = lineStart + line.rfind(' ');
      lines.emplace_back(utf8.substr(lineStart, space - lineStart));
      lineStart = pos = space + 1;
      spaceSeen = false;
    } else if (line.empty()) {
      // One character wider than the whole width: an empty line, and the
      // character is dropped.
      lines.emplace_back();
      lineStart = pos = next;
    } else {
      lines.emplace_back(line);
      lineStart = pos;  // the character starts the next line
    }
  }
  lines.emplace_back(utf8.substr(lineStart, pos - lineStart));
  return lines;
}

}  // namespace dw
