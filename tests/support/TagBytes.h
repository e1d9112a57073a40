#pragma once
// Byte builders for tag fixtures: ID3v1 blocks, ID3v2 tags and frames,
// little- and big-endian numbers, UTF-16 text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Text.h"

namespace dw::test {

inline std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
inline std::string Le64(uint64_t v) { return Le32(static_cast<uint32_t>(v)) + Le32(static_cast<uint32_t>(v >> 32)); }
inline std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 8 & 0xFF),
          static_cast<char>(v & 0xFF)};
}
inline std::string Syncsafe(uint32_t v) {
  return {static_cast<char>(v >> 21 & 0x7F), static_cast<char>(v >> 14 & 0x7F), static_cast<char>(v >> 7 & 0x7F),
          static_cast<char>(v & 0x7F)};
}

// UTF-8 text as UTF-16 code units (no mark, no terminator).
inline std::string Utf16(std::string_view utf8, bool bigEndian = false) {
  std::string out;
  auto unit = [&](uint32_t u) {
    std::string le = Le16(u);
    out += bigEndian ? std::string{le[1], le[0]} : le;
  };
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = text::DecodeUtf8At(utf8, i).value_or(0xFFFD);
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// One ID3v2 frame: id, size (syncsafe for version 4), two flag bytes, data.
inline std::string Id3Frame(std::string_view id, std::string_view data, int version = 3) {
  const auto size = static_cast<uint32_t>(data.size());
  return std::string(id) + (version == 4 ? Syncsafe(size) : Be32(size)) + std::string(2, '\0') + std::string(data);
}

// An ID3v2 tag header and its frames, followed by padding zeros; the size
// counts frames and padding. The header's flag byte is given as it is.
inline std::string Id3Tag(std::string_view frames, int version = 3, size_t padding = 0, uint8_t flags = 0) {
  return "ID3" + std::string{static_cast<char>(version), 0, static_cast<char>(flags)} +
         Syncsafe(static_cast<uint32_t>(frames.size() + padding)) + std::string(frames) +
         std::string(padding, '\0');
}

struct ListedFrame {
  std::string id, flags, data;
};

// The frames of the version 3 tag (plain 32-bit frame sizes, no extended
// header) that starts bytes, in order, up to the padding or the tag's end.
inline std::vector<ListedFrame> Id3v23Frames(const std::string& bytes) {
  std::vector<ListedFrame> out;
  if (bytes.compare(0, 4, "ID3\x03") != 0 || bytes.size() < 10) return out;
  auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])); };
  const size_t end = std::min<size_t>(bytes.size(), 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)));
  for (size_t at = 10; at + 10 <= end && bytes[at] != '\0';) {
    const uint32_t size = byte(at + 4) << 24 | byte(at + 5) << 16 | byte(at + 6) << 8 | byte(at + 7);
    out.push_back({bytes.substr(at, 4), bytes.substr(at + 8, 2), bytes.substr(at + 10, size)});
    at += 10 + size;
  }
  return out;
}

// A 128-byte ID3v1.1 block; fields are cut or padded with NULs.
inline std::string Id3v1Block(std::string_view title, std::string_view artist = "", std::string_view album = "",
                              std::string_view year = "", std::string_view comment = "", uint8_t track = 0,
                              uint8_t genre = 255) {
  auto field = [](std::string_view s, size_t width) {
    std::string f(s.substr(0, width));
    f.resize(width, '\0');
    return f;
  };
  return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment, 28) +
         '\0' + static_cast<char>(track) + static_cast<char>(genre);
}

}  // namespace dw::test

namespace dw::test {

// The start of an Ogg Vorbis file as far as tag readers look: a page header,
// the identification packet and the comment packet with these "KEY=value"
// comments, then filler up to minSize bytes.
inline std::string OggWithComments(const std::vector<std::string>& comments, size_t minSize = 6000) {
  std::string s = "OggS" + std::string(23, '\0') + "\x01vorbis" + std::string(22, '\x01');
  s += "OggS" + std::string(23, '\0') + "\x03vorbis";
  const std::string vendor = "test vendor";
  s += Le32(static_cast<uint32_t>(vendor.size())) + vendor + Le32(static_cast<uint32_t>(comments.size()));
  for (const auto& c : comments) s += Le32(static_cast<uint32_t>(c.size())) + c;
  s += '\x01';
  if (s.size() < minSize) s.resize(minSize, '\x2A');
  return s;
}

}  // namespace dw::test
