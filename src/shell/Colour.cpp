/*
 * Reads one colour text by its shape: an "rgb" prefix is tried first, then "&H", and whatever
 * remains must be three comma-separated fields. Once a prefix has matched, a fault in the rest
 * gives nullopt instead of a try at the next form.
 */
#include "shell/Colour.h"

#include <string>
#include <vector>

#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {

std::optional<ColourRead> ParseColour(std::string_view input, bool decimalComma) {
  std::string_view s = text::TrimSpaces(input);
  if (text::IStartsWith(s, "rgb")) {
    std::string_view hex = s.substr(3);
    if (hex.size() != 6) return std::nullopt;
    uint32_t v = 0;
    for (char c : hex) {
      int d = (c >= '0' && c <= '9') ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    return ColourRead{ColourForm::Rgb, v};
  }
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H')) {
    auto n = num::StrictNumber(s, decimalComma);
    if (!n || *n < 0 || *n > 0xFFFFFF) return std::nullopt;
    return ColourRead{ColourForm::Hex, static_cast<uint32_t>(*n)};
  }
  // Three fields, each a whole number 0..255.
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs one step past the end so that the last field is pushed too.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ',') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return std::nullopt;
  uint32_t v = 0;
  for (int k = 0; k < 3; ++k) {
    auto n = num::StrictNumber(parts[static_cast<size_t>(k)], decimalComma);
    if (!n) return std::nullopt;
    auto b = num::ToByte(*n);
    if (!b) return std::nullopt;
    // The first field lands in the lowest byte: "255,128,0" gives 255 + 128*256 = 33023.
    v |= static_cast<uint32_t>(*b) << (8 * k);
  }
  return ColourRead{ColourForm::Fields, v};
}

}  // namespace dw
