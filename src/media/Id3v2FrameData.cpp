#include "media/Id3v2FrameData.h"

#include <cstdint>
#include <vector>

#include "media/TagText.h"
#include "shell/Text.h"

namespace dw::id3v2 {
namespace {

// The parts a rewritten frame is made of, as UTF-8 text.
struct TextFields {
  bool hasLanguage = false;  // COMM, USLT: three bytes of language
  std::string language;
  bool hasDescription = false;  // COMM, USLT, TXXX, WXXX: a terminated description
  std::string description;
  std::string value;
  bool valueIsLink = false;  // WXXX: the link is plain bytes, never UTF-16
};

bool IsUrlFrame(std::string_view id) { return !id.empty() && id[0] == 'W'; }
bool HasLanguage(std::string_view id) { return id == "COMM" || id == "USLT"; }
bool HasDescription(std::string_view id) { return HasLanguage(id) || id == "TXXX" || id == "WXXX"; }

// Windows-1252 bytes that read back as the same text: bytes that happen to
// form valid UTF-8 would be read as UTF-8 by every reader here.
std::optional<std::string> SafeWindows1252(std::string_view utf8) {
  std::optional<std::string> bytes = tagtext::ToWindows1252(utf8);
  if (!bytes || *bytes == utf8) return bytes;
  if (text::DecodeBytes(*bytes) != utf8) return std::nullopt;
  return bytes;
}

// Plain bytes for a link or a binary frame: Windows-1252 where it can,
// else the UTF-8 bytes themselves.
std::string PlainBytes(std::string_view utf8) { return SafeWindows1252(utf8).value_or(std::string(utf8)); }

std::string Build(const TextFields& f) {
  bool single = static_cast<bool>(SafeWindows1252(f.description));
  if (!f.valueIsLink) single = single && SafeWindows1252(f.value);
  auto encode = [&](std::string_view s) { return single ? *SafeWindows1252(s) : tagtext::ToUtf16LeWithMark(s); };
  std::string out(1, single ? '\0' : '\x01');
  if (f.hasLanguage) {
    std::string language = PlainBytes(f.language).substr(0, 3);
    language.resize(3, ' ');
    out += language;
  }
  if (f.hasDescription) out += encode(f.description) + std::string(single ? 1 : 2, '\0');
  out += f.valueIsLink ? PlainBytes(f.value) : encode(f.value);
  return out;
}

// Splits stored text after its encoding character: COMM and USLT hold a
// language, a description and a NUL before the value; TXXX and WXXX a
// description and a NUL. A text without that NUL is the value alone.
TextFields FieldsOfText(std::string_view id, std::string_view rest) {
  TextFields f;
  f.hasLanguage = HasLanguage(id);
  f.hasDescription = HasDescription(id);
  f.valueIsLink = id == "WXXX";
  f.language = "eng";
  std::string_view afterLanguage = rest;
  if (f.hasLanguage) {
    size_t i = 0;
    for (int k = 0; k < 3 && i < rest.size(); ++k) text::DecodeUtf8At(rest, i);
    const size_t nul = rest.find('\0', i);
    if (nul == std::string_view::npos) {
      f.value = rest;
      return f;
    }
    f.language = rest.substr(0, i);
    afterLanguage = rest.substr(i);
  }
  if (f.hasDescription) {
    const size_t nul = afterLanguage.find('\0');
    if (nul == std::string_view::npos) {
      f.value = afterLanguage;
      return f;
    }
    f.description = afterLanguage.substr(0, nul);
    f.value = afterLanguage.substr(nul + 1);
    return f;
  }
  f.value = rest;
  return f;
}

std::string Decode(uint8_t encoding, std::string_view bytes) {
  switch (encoding) {
    case 1: {
      bool bigEndian = false;
      if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") bigEndian = true, bytes.remove_prefix(2);
      else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") bytes.remove_prefix(2);
      return tagtext::Utf16(bytes, bigEndian);
    }
    case 2: return tagtext::Utf16(bytes, true);
    case 3: return tagtext::Utf8OrWindows1252(bytes);
    default: return tagtext::SingleByte(bytes);
  }
}

// The strings of an encoded payload, split at the encoding's terminator
// (one zero byte, or two at an even place for UTF-16); a final terminator
// makes no empty string.
std::vector<std::string> Strings(uint8_t encoding, std::string_view payload) {
  const bool wide = encoding == 1 || encoding == 2;
  std::vector<std::string> out;
  size_t start = 0;
  const size_t step = wide ? 2 : 1;
  size_t i = 0;
  for (; i + step <= payload.size(); i += step) {
    const bool end = wide ? (payload[i] == '\0' && payload[i + 1] == '\0') : payload[i] == '\0';
    if (!end) continue;
    out.push_back(Decode(encoding, payload.substr(start, i - start)));
    start = i + step;
  }
  if (start < payload.size()) out.push_back(Decode(encoding, payload.substr(start)));
  return out;
}

std::string Joined(const std::vector<std::string>& parts, size_t from) {
  std::string out;
  for (size_t i = from; i < parts.size(); ++i) out += (i > from ? "/" : "") + parts[i];
  return out;
}

}  // namespace

bool IsRewritableTextFrame(std::string_view id) {
  return (id.size() == 4 && id[0] == 'T') || HasDescription(id);
}

std::string DataFromText(std::string_view id, std::string_view text) {
  if (IsUrlFrame(id) && id != "WXXX") {
    // A link frame holds the bare link: a zero byte in front of it would make
    // other readers see an empty link.
    if (!text.empty() && text[0] == '\0') text.remove_prefix(1);
    return PlainBytes(text);
  }
  if (IsRewritableTextFrame(id)) {
    std::string_view rest = text;
    if (!rest.empty() && static_cast<unsigned char>(rest[0]) <= 3) rest.remove_prefix(1);  // its encoding byte
    return Build(FieldsOfText(id, rest));
  }
  // Any other frame: its text as bytes after a zero byte, unless it has one.
  std::string out = PlainBytes(text);
  if (out.empty() || out[0] != '\0') out.insert(out.begin(), '\0');
  return out;
}

std::optional<std::string> Version3Data(std::string_view id, std::string_view data) {
  if (!IsRewritableTextFrame(id) || data.empty()) return std::nullopt;
  const auto encoding = static_cast<uint8_t>(data[0]);
  if (encoding != 2 && encoding != 3) return std::nullopt;
  std::string_view payload = data.substr(1);
  TextFields f;
  f.hasLanguage = HasLanguage(id);
  f.hasDescription = HasDescription(id);
  f.valueIsLink = id == "WXXX";
  if (f.hasLanguage) {
    f.language = std::string(payload.substr(0, 3));
    payload.remove_prefix(std::min<size_t>(3, payload.size()));
  }
  if (f.valueIsLink) {
    // The description is encoded, the link after it is plain bytes.
    const std::vector<std::string> parts = Strings(encoding, payload);
    f.description = parts.empty() ? std::string() : parts[0];
    const bool wide = encoding == 2;
    size_t end = 0;
    for (; end + (wide ? 2 : 1) <= payload.size(); end += wide ? 2 : 1)
      if (wide ? (payload[end] == '\0' && payload[end + 1] == '\0') : payload[end] == '\0') break;
    const size_t linkStart = std::min(payload.size(), end + (wide ? 2 : 1));
    f.value = tagtext::SingleByte(payload.substr(linkStart));
    return Build(f);
  }
  const std::vector<std::string> parts = Strings(encoding, payload);
  if (f.hasDescription) {
    f.description = parts.empty() ? std::string() : parts[0];
    f.value = Joined(parts, 1);
  } else {
    f.value = Joined(parts, 0);  // several values of version 4 become one, "/" between them
  }
  return Build(f);
}

std::string Version3Flags(std::string_view version4Flags, bool grouped) {
  const auto status = static_cast<uint8_t>(version4Flags.size() > 0 ? version4Flags[0] : 0);
  // Version 4 keeps tag-alter, file-alter and read-only one place lower.
  const auto kept = static_cast<char>((status & 0x70) << 1);
  return std::string{kept, grouped ? '\x20' : '\0'};
}

std::string EmbeddedFramesUnfitForVersion3(std::string_view id, std::string_view data) {
  // CHAP: an element id and four 32-bit times and offsets; CTOC: an element
  // id, a flag byte, a count and that many child ids. Then the frames.
  size_t at = data.find('\0');
  if (at == std::string_view::npos) return "has no element id";
  ++at;
  if (id == "CHAP") {
    at += 16;
  } else {
    if (at + 2 > data.size()) return "is cut short";
    size_t children = static_cast<uint8_t>(data[at + 1]);
    at += 2;
    for (; children > 0; --children) {
      const size_t end = data.find('\0', at);
      if (end == std::string_view::npos) return "is cut short";
      at = end + 1;
    }
  }
  if (at > data.size()) return "is cut short";
  while (at + 10 <= data.size() && data[at] != '\0') {
    const std::string_view header = data.substr(at, 10);
    uint32_t size = 0;
    for (size_t k = 4; k < 8; ++k) {
      const auto b = static_cast<uint8_t>(header[k]);
      if (b & 0x80) return "holds a frame whose size is not a version 4 size";
      size = size << 7 | b;
    }
    // Below 128 a syncsafe size reads the same as a plain one.
    if (size >= 0x80) return "holds a frame of " + std::to_string(size) + " bytes, whose size reads otherwise in version 3";
    if (header[8] != '\0' || header[9] != '\0') return "holds a frame with version 4 flags";
    const std::string_view body = data.substr(at + 10, size);
    if (body.size() < size) return "holds a frame cut short";
    if (IsRewritableTextFrame(header.substr(0, 4)) && !body.empty() && (body[0] == '\x02' || body[0] == '\x03'))
      return "holds a text in an encoding version 3 does not know";
    at += 10 + size;
  }
  return {};
}

std::string FrameHeader(std::string_view id, uint32_t size, std::string_view flags) {
  std::string out(id);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(size >> shift & 0xFF);
  out += flags.substr(0, 2);
  return out;
}

std::string Resynchronise(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (bytes[i] == '\xFF' && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

}  // namespace dw::id3v2
