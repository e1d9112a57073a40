#include "navigation/map/TypedCommands.h"

#include "shell/Text.h"

namespace dw {

std::optional<std::string> TypedCommands::Press(char32_t code) {
  if (code < 256) {
    keys_.push_back(code);
    if (keys_.size() > kCapacity) keys_.erase(0, keys_.size() - kCapacity);
  }
  std::optional<std::string> command;
  if (keys_.size() > 2 && keys_.front() == U'"' && keys_.back() == U'"') command = Text();
  // One quote, filled in rather than copied from a literal: g++ 12 takes the
  // copy of a literal into this string for an overlapping memcpy (-Wrestrict).
  if (code == U'"') keys_.assign(1, U'"');
  return command;
}

std::string TypedCommands::Text() const {
  std::string out;
  for (char32_t c : keys_) text::AppendUtf8(out, c);
  return out;
}

}  // namespace dw
