#pragma once
// How a label's format is read. A format carries its own double quotes, as
// the label field of a skin line holds it; a family uses the text between
// its first and last character, and a format of two characters or fewer
// means the family's default. ">>" separates two alternatives and "||" one
// piece per code part, in the code and in the format alike.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

// The text between the format's first and last character; nullopt for a
// format of two characters or fewer.
std::optional<std::string_view> FormatInner(std::string_view format);

// The code's first alternative: cut before its first ">>".
std::string_view FirstCodeAlternative(std::string_view code);
// The format's first alternative: cut before a ">>" that stands at its
// second character or later, and quoted again; otherwise unchanged.
std::string FirstFormatAlternative(std::string_view format);

// Hands out a format's pieces, one per code part: each "||" piece quoted
// again, the last piece serving every part after it.
class FormatPieces {
 public:
  explicit FormatPieces(std::string_view format) : body_(format) {}
  // The current part's format.
  std::string Current() const;
  // Moves to the next part's piece.
  void Next();

 private:
  // The remaining format is the quote (when set) followed by body_.
  bool leadingQuote_ = false;
  std::string_view body_;
};

}  // namespace dw
