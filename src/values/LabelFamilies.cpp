/*
 * Holds each whole code once with its winning row and each prefix family at its slot, so the order
 * of registration does not decide between different rows.
 */
#include "values/LabelFamilies.h"

#include <utility>

namespace dw {

void LabelFamilies::Add(LabelRow row, const std::string& code, LabelValue value) {
  // Copied, not moved: the next line may still need value.
  auto [at, added] = whole_.try_emplace(code, WholeCode{row, value});
  // On equal rows the first registration stays.
  if (!added && row < at->second.row) at->second = WholeCode{row, std::move(value)};
}

void LabelFamilies::SetPrefix(LabelPrefix slot, LabelPrefixTest test, LabelValue value) {
  const int i = static_cast<int>(slot) - 1;
  if (i < 0 || i >= kPrefixCount) return;
  prefixes_[static_cast<size_t>(i)] = PrefixFamily{std::move(test), std::move(value)};
}

const LabelValue* LabelFamilies::Find(const std::string& lower) const {
  auto at = whole_.find(lower);
  // An empty value reads as not found, though RowOf still reports its row.
  if (at == whole_.end() || !at->second.value) return nullptr;
  return &at->second.value;
}

int LabelFamilies::RowOf(const std::string& lower) const {
  auto at = whole_.find(lower);
  return at == whole_.end() ? 0 : static_cast<int>(at->second.row);
}

}  // namespace dw
