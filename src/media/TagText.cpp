/*
 * Converts tag bytes to UTF-8, and UTF-8 back to Windows-1252 or UTF-16LE for writing. UTF-8 is
 * read through text::DecodeUtf8At, which moves the index itself; the writing loops have no step of
 * their own and depend on that, also after an invalid byte.
 */
#include "media/TagText.h"

#include <algorithm>
#include <vector>

#include "shell/Text.h"

namespace dw::tagtext {

std::string SingleByte(std::string_view bytes) { return text::DecodeBytes(bytes); }

std::string Utf8OrWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t start = i;
    if (auto cp = text::DecodeUtf8At(bytes, i)) {
      out.append(bytes.substr(start, i - start));
    } else {
      // DecodeUtf8At moved one byte on: that byte alone, read as Windows-1252.
      out += text::DecodeBytes(bytes.substr(start, 1));
      i = start + 1;
    }
  }
  return out;
}

std::string Utf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  AppendUtf16(out, bytes, bigEndian);
  return out;
}

void AppendUtf16(std::string& out, std::string_view bytes, bool bigEndian) {
  out.reserve(out.size() + bytes.size());
  auto unit = [&](size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // Rounds down to whole units: 5 bytes give n = 4.
  const size_t n = bytes.size() / 2 * 2;
  for (size_t i = 0; i < n; i += 2) {
    char32_t u = unit(i);
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The bound on i + 2 keeps
    // a high surrogate at the very end from reading beyond the text.
    if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // After a lone high surrogate only that unit is replaced; the next one is read on its own.
    text::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
}

std::optional<std::string> ToWindows1252(std::string_view utf8) {
  // The characters of bytes 0x80 to 0x9F, as the reading side decodes them.
  static const std::vector<char32_t> high = [] {
    std::vector<char32_t> chars;
    for (int b = 0x80; b < 0xA0; ++b) {
      const std::string one = text::DecodeBytes(std::string(1, static_cast<char>(b)));
      size_t i = 0;
      // A 0 here can never match, because characters below 0x80 are handled before the table is
      // searched.
      chars.push_back(text::DecodeUtf8At(one, i).value_or(0));
    }
    return chars;
  }();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = text::DecodeUtf8At(utf8, i);
    if (!cp) return std::nullopt;
    // In these two ranges the character code and the Windows-1252 byte are the same number.
    if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
      out += static_cast<char>(*cp);
      continue;
    }
    auto at = std::find(high.begin(), high.end(), *cp);
    if (at == high.end()) return std::nullopt;
    // The position in the table gives the byte: the euro sign stands first and becomes 0x80.
    out += static_cast<char>(0x80 + (at - high.begin()));
  }
  return out;
}

std::string ToUtf16LeWithMark(std::string_view utf8) {
  std::string out = "\xFF\xFE";
  // Enough for any input, as no UTF-8 byte yields more than two bytes of output.
  out.reserve(2 + utf8.size() * 2);
  auto unit = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8 & 0xFF);
  };
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = text::DecodeUtf8At(utf8, i).value_or(0xFFFD);
    if (cp >= 0x10000) {
      // 0x1F600 less 0x10000 is 0xF600, which splits into D83D and DE00, written as 3D D8 00 DE.
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

}  // namespace dw::tagtext
