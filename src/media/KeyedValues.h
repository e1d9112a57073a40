#pragma once
// An ordered list of value-list items, each kept once by its key. The keys
// lie end to end in one buffer and an open-addressed table holds their
// numbers, so a list over tens of thousands of records costs no allocation
// per key and a look-up is one hash and, mostly, one compare. Shared by the
// media library's and the iPod's value lists; inline, as it runs once a
// record.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class KeyedValues {
 public:
  void Reserve(size_t count);
  // Whether an item of that key is held.
  bool Has(std::string_view key) const;
  // The item is copied only when its key is new.
  void Add(std::string_view item, std::string_view key);
  // An item without a key (a heading such as "-- All Albums --").
  void AddUnkeyed(std::string item) { items_.push_back(std::move(item)); }
  std::vector<std::string> Take() { return std::move(items_); }

 private:
  static constexpr uint32_t kEmptySlot = UINT32_MAX;
  // At most half the table is used, so a probe ends soon.
  static size_t TableSizeFor(size_t count);
  void Rehash(size_t size);
  std::string_view Key(size_t n) const;
  // The slot holding the key, or the empty slot where it would go.
  size_t Find(std::string_view key, size_t hash) const;

  std::vector<std::string> items_;
  std::string keys_;
  std::vector<size_t> ends_;
  std::vector<size_t> hashes_;
  std::vector<uint32_t> slots_;
};

inline size_t KeyedValues::TableSizeFor(size_t count) { return std::bit_ceil(std::max<size_t>(16, count * 2)); }

inline void KeyedValues::Reserve(size_t count) {
  items_.reserve(count);
  ends_.reserve(count);
  hashes_.reserve(count);
  Rehash(TableSizeFor(count));
}

inline size_t KeyedValues::Find(std::string_view key, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  for (; slots_[slot] != kEmptySlot; slot = (slot + 1) & mask)
    if (hashes_[slots_[slot]] == hash && Key(slots_[slot]) == key) return slot;
  return slot;
}

inline bool KeyedValues::Has(std::string_view key) const {
  if (slots_.empty()) return false;
  return slots_[Find(key, std::hash<std::string_view>{}(key))] != kEmptySlot;
}

inline void KeyedValues::Add(std::string_view item, std::string_view key) {
  if (TableSizeFor(ends_.size() + 1) > slots_.size()) Rehash(TableSizeFor(ends_.size() + 1));
  const size_t hash = std::hash<std::string_view>{}(key);
  const size_t slot = Find(key, hash);
  if (slots_[slot] != kEmptySlot) return;
  keys_.append(key);
  ends_.push_back(keys_.size());
  hashes_.push_back(hash);
  slots_[slot] = static_cast<uint32_t>(ends_.size() - 1);
  items_.emplace_back(item);
}

inline void KeyedValues::Rehash(size_t size) {
  if (size <= slots_.size()) return;
  slots_.assign(size, kEmptySlot);
  for (uint32_t n = 0; n < ends_.size(); ++n) {
    size_t slot = hashes_[n] & (size - 1);
    while (slots_[slot] != kEmptySlot) slot = (slot + 1) & (size - 1);
    slots_[slot] = n;
  }
}

inline std::string_view KeyedValues::Key(size_t n) const {
  const size_t begin = n == 0 ? 0 : ends_[n - 1];
  return std::string_view(keys_).substr(begin, ends_[n] - begin);
}

}  // namespace dw
