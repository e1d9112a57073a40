#include "phone/PhoneListEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <bit>
#include <cstring>
#include <iconv.h>

#include "platform/system/AsciiCase.h"

namespace dw {

namespace {

// The length of the well-formed UTF-8 sequence at `at` and its code point,
// or 0 when the bytes there are not one.
size_t Utf8SequenceAt(std::string_view s, size_t at, uint32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len;
  uint32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (at + len > s.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(at + i);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// An iconv descriptor closed on every way out.
class IconvHandle {
 public:
  IconvHandle(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~IconvHandle() {
    if (ok()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts `in` through `cd`, appending to `out`. Stops at the first byte
// sequence the conversion refuses and returns how far it got; errno is then
// that of the refusal (0 after the whole input).
size_t ConvertAppending(iconv_t cd, std::string_view in, std::string& out) {
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  errno = 0;
  while (srcLeft > 0) {
    const size_t used = out.size();
    out.resize(used + srcLeft * 2 + 64);
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.resize(out.size() - dstLeft);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) break;
    if (rc != static_cast<size_t>(-1)) errno = 0;
  }
  return in.size() - srcLeft;
}

// Ends a stateful encoding's output (its shift back to the initial state).
void FinishConversion(iconv_t cd, std::string& out) {
  char buffer[64];
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, sizeof buffer - dstLeft);
}

void DropByteOrderMark(std::string& out) {
  static constexpr std::string_view kMarks[] = {
      std::string_view("\x00\x00\xFE\xFF", 4), std::string_view("\xFF\xFE\x00\x00", 4), "\xEF\xBB\xBF",
      "\xFE\xFF", "\xFF\xFE"};
  for (std::string_view mark : kMarks)
    if (std::string_view(out).starts_with(mark)) {
      out.erase(0, mark.size());
      return;
    }
}

// The encoding a UTF-16 file starts with: by its byte-order mark (whose
// two bytes `markLength` then counts) or by "<?" in two-byte units.
const char* Utf16By(std::string_view bytes, size_t& markLength) {
  markLength = 0;
  if (bytes.starts_with("\xFF\xFE")) {
    markLength = 2;
    return "UTF-16LE";
  }
  if (bytes.starts_with("\xFE\xFF")) {
    markLength = 2;
    return "UTF-16BE";
  }
  if (bytes.starts_with(std::string_view("<\0?\0", 4))) return "UTF-16LE";
  if (bytes.starts_with(std::string_view("\0<\0?", 4))) return "UTF-16BE";
  return nullptr;
}

// The encoding pseudo-attribute of a leading XML declaration, "" when there
// is none.
std::string DeclaredEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!bytes.starts_with("<?xml")) return {};
  const std::string_view head = bytes.substr(0, bytes.find("?>"));
  size_t at = head.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  auto skipSpace = [&] {
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) ++at;
  };
  skipSpace();
  if (at >= head.size() || head[at] != '=') return {};
  ++at;
  skipSpace();
  if (at >= head.size() || (head[at] != '"' && head[at] != '\'')) return {};
  const char quote = head[at++];
  const size_t end = head.find(quote, at);
  if (end == std::string_view::npos) return {};
  return std::string(head.substr(at, end - at));
}

// Reads `bytes` (from `skip` on) as `from` and makes them UTF-8.
bool ConvertToUtf8(std::string& bytes, size_t skip, const std::string& from, std::string* why) {
  IconvHandle cd("UTF-8", from);
  if (!cd.ok()) {
    if (why) *why = "the encoding " + from + " is unknown";
    return false;
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  const std::string_view in = std::string_view(bytes).substr(skip);
  const size_t done = ConvertAppending(cd.get(), in, out);
  if (done < in.size()) {
    if (why) *why = "bytes not in " + from + " at byte " + std::to_string(skip + done);
    return false;
  }
  bytes = std::move(out);
  return true;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t lastBad = std::string_view::npos;
  CheckUtf8Run(bytes, 0, bytes.size(), lastBad);
  return lastBad == std::string_view::npos;
}

size_t CheckUtf8Run(std::string_view bytes, size_t at, size_t to, size_t& lastBad) {
  uint32_t cp;
  to = std::min(to, bytes.size());
  while (at < to) {
    // Runs of ASCII are the bulk of every text: eight bytes at a time, on
    // to the first byte that is not ASCII.
    while (at + 8 <= to) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      const uint64_t high = word & 0x8080808080808080ull;
      if (high) {
        if constexpr (std::endian::native == std::endian::little) at += static_cast<size_t>(std::countr_zero(high)) / 8;
        break;
      }
      at += 8;
    }
    if (at >= to) break;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
    } else if (lead >= 0xC2 && lead <= 0xDF && at + 1 < bytes.size() &&
               (static_cast<unsigned char>(bytes[at + 1]) & 0xC0) == 0x80) {
      // Two bytes (Latin letters with accents, most of what is not ASCII):
      // a lead of C2..DF is never too long, nor a surrogate.
      at += 2;
    } else if (const size_t len = Utf8SequenceAt(bytes, at, cp)) {
      at += len;
    } else {
      lastBad = at++;
    }
  }
  return at;
}

bool IsUtf8EncodingName(std::string_view name) {
  return platform::EqualsFolded(name, "UTF-8") || platform::EqualsFolded(name, "UTF8");
}

bool XmlBytesToUtf8(std::string& bytes, std::string* why) {
  size_t mark = 0;
  if (const char* utf16 = Utf16By(bytes, mark)) return ConvertToUtf8(bytes, mark, utf16, why);
  const std::string declared = DeclaredEncoding(bytes);
  if (declared.empty() || IsUtf8EncodingName(declared)) {
    if (IsValidUtf8(bytes)) return true;
    if (why) *why = "bytes not in UTF-8";
    return false;
  }
  if (declared.find('/') != std::string::npos) {
    if (why) *why = "the encoding " + declared + " is unknown";
    return false;
  }
  return ConvertToUtf8(bytes, 0, declared, why);
}

bool CanWritePhoneListEncoding(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  if (IsUtf8EncodingName(name)) return true;
  IconvHandle cd(std::string(name), "UTF-8");
  return cd.ok();
}

bool Utf8ToEncoding(std::string_view utf8, std::string_view name, std::string& out, std::string* why) {
  out.clear();
  IconvHandle cd(std::string(name), "UTF-8");
  if (!cd.ok()) {
    if (why) *why = "the encoding " + std::string(name) + " is unknown";
    return false;
  }
  out.reserve(utf8.size() + 64);
  while (!utf8.empty()) {
    const size_t done = ConvertAppending(cd.get(), utf8, out);
    utf8.remove_prefix(done);
    if (utf8.empty()) break;
    if (errno != EILSEQ) {
      if (why) *why = std::string("cannot convert to ") + std::string(name) + ": " + std::strerror(errno);
      return false;
    }
    // A character the encoding has no place for: its reference instead.
    uint32_t cp = 0;
    size_t len = Utf8SequenceAt(utf8, 0, cp);
    if (len == 0) {
      if (why) *why = "the document is not UTF-8";
      return false;
    }
    const std::string reference = "&#" + std::to_string(cp) + ";";
    if (ConvertAppending(cd.get(), reference, out) != reference.size()) {
      if (why) *why = "the encoding " + std::string(name) + " cannot hold ASCII";
      return false;
    }
    utf8.remove_prefix(len);
  }
  FinishConversion(cd.get(), out);
  DropByteOrderMark(out);
  return true;
}

void AppendXmlText(std::string& out, std::string_view value, XmlTextUse use) {
  const bool messageValue = use == XmlTextUse::kMessageValue;
  size_t i = 0;
  while (i < value.size()) {
    // Plain runs, well-formed characters beyond ASCII included, go out as
    // they are, in one append.
    size_t run = i;
    uint32_t cp = 0;
    size_t len = 0;
    while (run < value.size()) {
      const auto b = static_cast<unsigned char>(value[run]);
      if (b >= 0x20 && b < 0x80) {
        if (b == '&' || b == '<' || b == '>' || (b == '"' && messageValue)) break;
        ++run;
        continue;
      }
      if (b < 0x80) break;
      len = Utf8SequenceAt(value, run, cp);
      if (len == 0 || cp == 0xFFFE || cp == 0xFFFF) break;
      run += len;
    }
    out.append(value.substr(i, run - i));
    i = run;
    if (i >= value.size()) break;
    const char c = value[i];
    if (c == '&' || c == '<' || c == '>' || c == '"') {
      out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
      ++i;
      continue;
    }
    if (c == '\t' || c == '\n' || c == '\r') {
      if (messageValue)
        out += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
      else
        out += c;
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      ++i;  // a control character XML forbids
      continue;
    }
    // Beyond ASCII and stopped: bytes that are not UTF-8, or U+FFFE/U+FFFF.
    len = Utf8SequenceAt(value, i, cp);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    i += len;
  }
}

}  // namespace dw
