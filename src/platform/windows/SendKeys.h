#pragma once
// The send-keys notation that skins and other programs use to type into a
// program: plain characters stand for themselves; "+", "^" and "%" hold
// Shift, Ctrl and Alt for the next key or the next "( )" group; "~" is
// Enter; named keys go in braces ("{BS}", "{DEL}", "{LEFT}", "{PGDN}",
// "{F5}" ...), a character the notation uses goes in braces to be typed as
// itself ("{+}", "{(}", "{}}"), and a count after a blank repeats ("{LEFT 3}").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dw::platform {

inline constexpr int kSendShift = 1, kSendCtrl = 2, kSendAlt = 4;
// A repeat count beyond this is cut to it.
inline constexpr int kSendKeysMaxRepeat = 100;

struct KeyStroke {
  // A named key's virtual-key number; 0 for a character.
  int virtualKey = 0;
  // The character's code point when virtualKey is 0.
  std::uint32_t character = 0;
  // kSendShift, kSendCtrl and kSendAlt held around the key.
  int modifiers = 0;
  bool operator==(const KeyStroke&) const = default;
};

struct ParsedKeys {
  std::vector<KeyStroke> strokes;
  // One text per part that was skipped ("unknown key {FOO}").
  std::vector<std::string> problems;
};

ParsedKeys ParseSendKeys(std::string_view text);

// The notation that types text exactly as it is: each character the
// notation uses ("+", "^", "%", "~", "(", ")", "{", "}", "[", "]") in braces.
std::string LiteralSendKeys(std::string_view text);

// The virtual-key number of a brace name (any case), 0 for none.
int NamedSendKey(std::string_view name);

}  // namespace dw::platform
