#pragma once
// Commands typed on the map while its controls are hidden: a text between
// double quotes, quotes included, is a command for the queue. Each quote
// starts a new text.
#include <cstddef>
#include <optional>
#include <string>

namespace dw {

class TypedCommands {
 public:
  // Holds at most this many characters; the oldest go first. (Typing
  // without a quote would otherwise grow it for ever.)
  static constexpr size_t kCapacity = 256;

  // One key press of character code `code`: codes of 256 and more are not
  // kept. Answers the command text when the press completes one.
  std::optional<std::string> Press(char32_t code);
  // As UTF-8.
  std::string Text() const;

 private:
  std::u32string keys_;
};

}  // namespace dw
