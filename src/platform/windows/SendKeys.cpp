/*
 * Turns the send-keys notation into a flat list of key strokes, and plain text back into that
 * notation. A parser walks the text once with a single index; a modifier sign only sets waiting
 * bits, which the next stroke takes together with the bits of an open group. A part that cannot be
 * read leaves a problem text and parsing goes on behind it. Names in braces are looked up in a
 * fixed table that callers can also query.
 */
#include "platform/windows/SendKeys.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/system/AsciiCase.h"

namespace dw::platform {
namespace {

struct NamedKey {
  std::string_view name;
  int virtualKey;
};

// Several names share one number, so the table leads from names to keys and not back. Function
// keys are not listed: Brace computes them.
constexpr std::array<NamedKey, 30> kNamed{{
    {"BACKSPACE", 8}, {"BKSP", 8},   {"BS", 8},      {"BREAK", 3},   {"CAPSLOCK", 20},    {"DEL", 46},
    {"DELETE", 46},   {"DOWN", 40},  {"END", 35},    {"ENTER", 13},  {"ESC", 27},         {"ESCAPE", 27},
    {"HELP", 47},     {"HOME", 36},  {"INS", 45},    {"INSERT", 45}, {"LEFT", 37},        {"NUMLOCK", 144},
    {"PGDN", 34},     {"PGUP", 33},  {"PRTSC", 44},  {"RIGHT", 39},  {"SCROLLLOCK", 145}, {"TAB", 9},
    {"UP", 38},       {"SPACE", 32}, {"RETURN", 13}, {"CLEAR", 12},
    // The keypad's plus and minus.
    {"ADD", 107},     {"SUBTRACT", 109},
}};

// One UTF-8 character from text at i (moved past it); a byte that starts no
// valid sequence stands for itself (Latin-1).
std::uint32_t NextCharacter(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  // 0xC0 and 0xC1 could only begin overlong forms, so they count as single bytes, like a stray
  // continuation byte.
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (b < 0x80 || extra == 0) {
    ++i;
    return b;
  }
  // The mask keeps the lead byte's own bits: C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 =
  // 0xE9.
  std::uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is used up; the bytes behind a broken sequence are read again by
      // themselves.
      ++i;
      return b;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedKeys Run() {
    while (i_ < text_.size()) Next();
    // The result is moved out, so a Parser runs once.
    return std::move(out_);
  }

 private:
  void Emit(KeyStroke stroke, int count = 1) {
    // The waiting modifiers are spent here, even by a count of 0; the group's stay until its ")".
    stroke.modifiers |= group_ | pending_;
    for (int k = 0; k < count; ++k) out_.strokes.push_back(stroke);
    pending_ = 0;
  }

  void Next() {
    const char c = text_[i_];
    switch (c) {
      case '+':
        pending_ |= kSendShift;
        ++i_;
        return;
      case '^':
        pending_ |= kSendCtrl;
        ++i_;
        return;
      case '%':
        pending_ |= kSendAlt;
        ++i_;
        return;
      case '~':
        ++i_;
        Emit({13, 0, 0});
        return;
      case '{':
        Brace();
        return;
      case '(':
        ++i_;
        if (inGroup_) {
          out_.problems.push_back("a \"(\" inside a group");
          return;
        }
        inGroup_ = true;
        // The group takes over the waiting modifiers: "+(ab)c" holds Shift for a and b, but not
        // for c.
        group_ = pending_;
        pending_ = 0;
        return;
      case ')':
        ++i_;
        if (!inGroup_) {
          out_.problems.push_back("a \")\" without its \"(\"");
          return;
        }
        inGroup_ = false;
        group_ = 0;
        return;
      default:
        Emit({0, NextCharacter(text_, i_), 0});
    }
  }

  // "{NAME}", "{NAME n}", "{c}" and "{}}".
  void Brace() {
    const std::size_t open = i_;
    // "{}}" types a "}".
    const bool closingBrace = open + 2 < text_.size() && text_[open + 1] == '}' && text_[open + 2] == '}';
    const std::size_t close = closingBrace ? open + 2 : text_.find('}', open + 1);
    if (close == std::string_view::npos) {
      out_.problems.push_back("a \"{\" that nothing closes");
      ++i_;
      pending_ = 0;
      return;
    }
    std::string_view inside = text_.substr(open + 1, close - open - 1);
    i_ = close + 1;
    int count = 1;
    // A count needs something before its blank, so "{ }" still types a blank. When no number
    // follows the blank, as in "{FOO BAR}", the whole text stays the name.
    if (const std::size_t blank = inside.rfind(' '); blank != std::string_view::npos && blank > 0) {
      int n = 0;
      const std::string_view digits = inside.substr(blank + 1);
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      if (ec == std::errc() && end == digits.data() + digits.size() && n >= 0) {
        count = n > kSendKeysMaxRepeat ? kSendKeysMaxRepeat : n;
        inside = inside.substr(0, blank);
      }
    }
    if (inside.empty()) {
      out_.problems.push_back("an empty key name {}");
      pending_ = 0;
      return;
    }
    std::size_t k = 0;
    const std::uint32_t first = NextCharacter(inside, k);
    // A single character wins over the names and function keys below: "{F}" types an F.
    if (k == inside.size()) {
      Emit({0, first, 0}, count);
      return;
    }
    if (const int vk = NamedSendKey(inside)) {
      Emit({vk, 0, 0}, count);
      return;
    }
    if ((inside[0] == 'F' || inside[0] == 'f') && inside.size() <= 3) {
      int f = 0;
      const auto [end, ec] = std::from_chars(inside.data() + 1, inside.data() + inside.size(), f);
      if (ec == std::errc() && end == inside.data() + inside.size() && f >= 1 && f <= 16) {
        // F1 is 112 and F16, the last one taken, is 127.
        Emit({111 + f, 0, 0}, count);
        return;
      }
    }
    out_.problems.push_back("unknown key {" + std::string(inside) + "}");
    pending_ = 0;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  int pending_ = 0;
  int group_ = 0;
  bool inGroup_ = false;
  ParsedKeys out_;
};

}  // namespace

int NamedSendKey(std::string_view name) {
  for (const NamedKey& k : kNamed)
    if (EqualsFolded(k.name, name)) return k.virtualKey;
  return 0;
}

ParsedKeys ParseSendKeys(std::string_view text) { return Parser(text).Run(); }

std::string LiteralSendKeys(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte keeps UTF-8 whole, since the bytes of a multi-byte character are above 0x7F
  // and match none of these signs.
  for (char c : text) {
    if (std::string_view("+^%~(){}[]").find(c) != std::string_view::npos) {
      out += '{';
      out += c;
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace dw::platform
