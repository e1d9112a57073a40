/*
 * Keeps a set of switched-on names; adding one twice stores it once, so a single removal switches
 * it off.
 */
#include "values/CustomIndicators.h"

#include "shell/Text.h"

namespace dw {

void CustomIndicators::Add(std::string_view name) { names_.insert(text::ToLower(name)); }

void CustomIndicators::Remove(std::string_view name) { names_.erase(text::ToLower(name)); }

bool CustomIndicators::Has(std::string_view name) const {
  return names_.count(text::ToLower(name)) > 0;
}

}  // namespace dw
