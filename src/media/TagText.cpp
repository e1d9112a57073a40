#include "media/TagText.h"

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
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const size_t n = bytes.size() / 2 * 2;
  for (size_t i = 0; i < n; i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    text::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  return out;
}

}  // namespace dw::tagtext
