#include "command/CommandFields.h"

namespace dw {

std::vector<std::string> SplitFields(std::string_view Cmd) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t cut = Cmd.find(';'); cut != std::string_view::npos; cut = Cmd.find(';', start)) {
    fields.emplace_back(Cmd.substr(start, cut - start));
    start = cut + 1;
  }
  fields.emplace_back(Cmd.substr(start));
  return fields;
}

}  // namespace dw
