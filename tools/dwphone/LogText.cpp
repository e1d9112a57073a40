/*
 * Converts between raw bytes and a one-line text form, one function for each direction.
 */
#include "LogText.h"

#include <cstdlib>

namespace dwphone {

std::string EscapeForLog(std::string_view bytes) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // char may be signed: without the cast, bytes from 0x80 up would be negative, count as below
    // 0x20 and be escaped. They pass unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (b < 0x20 || b == 0x7F) out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    else out += c;
  }
  return out;
}

std::string UnescapeScript(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    if (e == 'r') out += '\r';
    else if (e == 'n') out += '\n';
    else if (e == 't') out += '\t';
    else if (e == 'x' && i + 2 < text.size()) {
      // Both digits must be there: "\x41" gives "A", while "\x4" at the end gives "x4".
      out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else out += e;
  }
  return out;
}

}  // namespace dwphone
