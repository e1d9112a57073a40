/*
 * Keeps texts unique by a linear search that ignores case, so each call's cost grows with the
 * count.
 */
#include "screen/TextCollection.h"

#include <algorithm>

#include "shell/Text.h"

namespace dw {

bool TextCollection::Add(std::string text) {
  // Tested before the move, since the text is also the key.
  if (Contains(text)) return false;
  items_.push_back(std::move(text));
  return true;
}

bool TextCollection::Remove(std::string_view key) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const std::string& s) { return text::IEquals(s, key); });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

bool TextCollection::Contains(std::string_view key) const {
  return std::any_of(items_.begin(), items_.end(), [&](const std::string& s) { return text::IEquals(s, key); });
}

}  // namespace dw
