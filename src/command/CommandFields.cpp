#include "command/CommandFields.h"

#include "shell/Text.h"

namespace dw {

std::vector<std::string> SplitFields(std::string_view Cmd) {
  const std::vector<std::string_view> pieces = text::SplitAt(Cmd, ';');
  return {pieces.begin(), pieces.end()};
}

}  // namespace dw
