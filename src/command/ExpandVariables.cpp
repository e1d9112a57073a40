/*
 * Replaces each "$name$" reference in a text with the variable's value, in one pass from left to
 * right. A value put in is not searched again, so a reference inside it waits for the caller's
 * next call. A name without a value vanishes with both its signs: "a$x$b" becomes "ab".
 */
#include "command/ExpandVariables.h"

#include <string_view>

#include "shell/App.h"

namespace dw {
namespace {
constexpr size_t kMaxExpandedBytes = size_t{4} << 20;
}

std::string& ExpandVariables(std::string& text) {
  size_t open = text.find('$');
  if (open == std::string::npos) return text;
  const VariableStore& vars = app().shell.Variables;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, open);
  while (open != std::string::npos) {
    const size_t close = text.find('$', open + 1);
    if (close == std::string::npos) break;
    const std::string_view name = std::string_view(text).substr(open + 1, close - open - 1);
    const std::optional<std::string> value = vars.Get(name);
    // On break, open still marks this reference, so the tail is copied as written.
    if (value && out.size() + value->size() + (text.size() - close - 1) > kMaxExpandedBytes) break;
    if (value) out += *value;
    open = text.find('$', close + 1);
    out.append(text, close + 1, (open == std::string::npos ? text.size() : open) - close - 1);
  }
  // An unclosed "$", or a reference past the bound, and what follows it stay
  // as written.
  if (open != std::string::npos) out.append(text, open, std::string::npos);
  text = std::move(out);
  return text;
}

}  // namespace dw
