/*
 * Keeps settings in a hash map under their lower-cased names, each entry carrying its original
 * spelling and a rising order number. Lookups fold the name the same way, and Entries sorts by
 * that number because the map itself keeps no order.
 */
#include "shell/VariableStore.h"

#include <algorithm>

#include "shell/Text.h"

namespace dw {

std::optional<std::string> VariableStore::Get(std::string_view key) const {
  auto it = entries_.find(text::ToLower(key));
  if (it == entries_.end()) return std::nullopt;
  return it->second.value;
}

const std::string* VariableStore::Find(std::string_view key) const {
  auto it = entries_.find(text::ToLower(key));
  return it == entries_.end() ? nullptr : &it->second.value;
}

bool VariableStore::Has(std::string_view key) const { return entries_.count(text::ToLower(key)) != 0; }

bool VariableStore::Add(std::string_view key, std::string value) {
  // A present entry stays untouched, and an order number is used up only by a real insertion.
  auto [it, added] = entries_.try_emplace(text::ToLower(key), Entry{std::string(key), std::move(value), next_});
  if (added) ++next_;
  return added;
}

bool VariableStore::Remove(std::string_view key) { return entries_.erase(text::ToLower(key)) != 0; }

void VariableStore::Set(std::string_view key, std::string value) {
  // Removing first gives the key its new spelling and last place: with a, b stored, setting A
  // lists b, A.
  Remove(key);
  Add(key, std::move(value));
}

void VariableStore::Clear() {
  entries_.clear();
  next_ = 0;
}

std::vector<std::pair<std::string, std::string>> VariableStore::Entries() const {
  std::vector<const Entry*> sorted;
  sorted.reserve(entries_.size());
  for (const auto& [k, e] : entries_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(sorted.size());
  for (const Entry* e : sorted) out.emplace_back(e->key, e->value);
  return out;
}

}  // namespace dw
