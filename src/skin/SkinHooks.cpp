/*
 * Replaces "$name$" pairs in a text with the values of shell variables, in one pass that does not
 * expand the inserted values again.
 */
#include "skin/SkinHooks.h"

#include "shell/App.h"
#include "shell/Text.h"

namespace dw {

std::string ExpandSkinVariables(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (;;) {
    const size_t open = text.find('$', from);
    const size_t close = open == std::string::npos ? std::string::npos : text.find('$', open + 1);
    // An unpaired "$" is copied with everything after it.
    if (close == std::string::npos) {
      out.append(text, from, std::string::npos);
      return out;
    }
    out.append(text, from, open - from);
    const std::string name = text::ToLower(std::string_view(text).substr(open + 1, close - open - 1));
    // An unset name leaves nothing: "a$x$b" becomes "ab".
    if (auto value = app().shell.Variables.Get(name)) out += *value;
    from = close + 1;
  }
}

}  // namespace dw
