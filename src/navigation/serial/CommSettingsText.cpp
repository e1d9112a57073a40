/*
 * Splits a settings text at blanks and applies its "key=value" words one after another to a copy
 * of the caller's line. The copy replaces the original only after the last word is accepted, so a
 * bad word anywhere leaves the line untouched. An empty text succeeds and changes nothing, and a
 * key given twice keeps its later value.
 */
#include "navigation/serial/CommSettingsText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>

#include "shell/Text.h"

namespace dw {
namespace {

// The fastest speed a serial driver offers.
constexpr uint32_t kMaxBaud = 4000000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The whole value must be digits: "48x0" stops at the x and gives none, as do an empty value, a
// sign and a number too big for 32 bits.
std::optional<uint32_t> Number(std::string_view value) {
  uint32_t n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return n;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](std::string_view a) { return text::IEquals(value, a); });
}

// Applies one "key=value" word; false when it is no word of a settings text.
bool ApplyWord(std::string_view key, std::string_view value, LineSettings& line) {
  if (text::IEquals(key, "baud")) {
    const auto baud = Number(value);
    // Zero is refused because a BaudRate of 0 stands for an unknown speed.
    if (!baud || *baud == 0 || *baud > kMaxBaud) return false;
    line.BaudRate = *baud;
  } else if (text::IEquals(key, "parity")) {
    // Tested before front(), which needs at least one character; it also refuses spelled-out
    // values such as "none".
    if (value.size() != 1) return false;
    switch (text::ToUpperAscii(value.front())) {
      case 'N': line.Parity = SerialParity::None; break;
      case 'O': line.Parity = SerialParity::Odd; break;
      case 'E': line.Parity = SerialParity::Even; break;
      case 'M': line.Parity = SerialParity::Mark; break;
      case 'S': line.Parity = SerialParity::Space; break;
      default: return false;
    }
  } else if (text::IEquals(key, "data")) {
    const auto bits = Number(value);
    if (!bits || *bits < 5 || *bits > 8) return false;
    line.ByteSize = static_cast<uint8_t>(*bits);
  } else if (text::IEquals(key, "stop")) {
    if (value == "1") line.StopBits = SerialStopBits::One;
    else if (value == "1.5") line.StopBits = SerialStopBits::OneAndHalf;
    else if (value == "2") line.StopBits = SerialStopBits::Two;
    else return false;
  } else if (OneOf(key, {"to", "xon", "odsr", "octs", "idsr"})) {
    return OneOf(value, {"on", "off"});
  } else if (text::IEquals(key, "dtr")) {
    return OneOf(value, {"on", "off", "hs"});
  } else if (text::IEquals(key, "rts")) {
    return OneOf(value, {"on", "off", "hs", "tg"});
  } else {
    return false;
  }
  return true;
}

}  // namespace

int BuildLineSettings(std::string_view text, LineSettings& line) {
  LineSettings built = line;
  size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    // "parity=N" splits at 6 into "parity" and "N". No blank may stand beside the sign: "baud=
    // 4800" yields an empty value and fails.
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos || !ApplyWord(word.substr(0, equals), word.substr(equals + 1), built))
      return EINVAL;
    at = end;
  }
  line = built;
  return 0;
}

}  // namespace dw
