/*
 * Cuts command texts into strings of their own, so the pieces stay usable when the text they came
 * from is gone.
 */
#include "command/CommandFields.h"

#include "shell/Text.h"

namespace dw {

std::vector<std::string> SplitFields(std::string_view Cmd) {
  const std::vector<std::string_view> pieces = text::SplitAt(Cmd, ';');
  return {pieces.begin(), pieces.end()};
}

std::string RawRestAfterField1(std::string_view Cmd, const std::vector<std::string>& fields) {
  if (fields.size() < 2) return {};
  // The 2 stands for the ";" behind field 0 and the one behind field 1: "setvar;a;b;c" gives 6 + 1
  // + 2 = 9, which leaves "b;c".
  const size_t start = fields[0].size() + fields[1].size() + 2;
  // "setvar;a" gives 9 with a length of 8, where substr would throw.
  return start < Cmd.size() ? std::string(Cmd.substr(start)) : std::string();
}

std::vector<std::string> SplitAlternatives(std::string_view text) {
  std::vector<std::string> pieces;
  for (size_t from = 0;;) {
    const size_t cut = text.find("<<", from);
    if (cut == std::string_view::npos) {
      pieces.emplace_back(text.substr(from));
      return pieces;
    }
    pieces.emplace_back(text.substr(from, cut - from));
    // Goes on behind both signs, so "a<<<b" gives "a" and "<b".
    from = cut + 2;
  }
}

}  // namespace dw
