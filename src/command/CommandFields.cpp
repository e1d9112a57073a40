#include "command/CommandFields.h"

namespace dw {

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t cut = text.find(separator); cut != std::string_view::npos; cut = text.find(separator, start)) {
    pieces.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::string> SplitFields(std::string_view Cmd) {
  const std::vector<std::string_view> pieces = SplitAt(Cmd, ';');
  return {pieces.begin(), pieces.end()};
}

}  // namespace dw
