#pragma once
// Values under short texts (see ShortTextKey), in one array searched from
// the key's hash onwards: a look-up is a hash, a word compare or two and no
// call, which counts where a list fill asks once per row.
#include <cstddef>
#include <utility>
#include <vector>

#include "phone/ShortTextKey.h"

namespace dw {

template <class Value>
class ShortTextTable {
 public:
  // The value under key, or null; key fits. Good until the next Add.
  const Value* Find(const ShortTextKey& key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = key.Hash() & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }

  // The value under key, a new Value{} when the table held none (second:
  // true); key fits. Good until the next Add.
  std::pair<Value*, bool> Add(const ShortTextKey& key) {
    // At most half the slots are used, so a search meets a free one soon.
    if (2 * (used_ + 1) > slots_.size()) Grow();
    for (size_t i = key.Hash() & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.used && slot.key == key) return {&slot.value, false};
      if (slot.used) continue;
      slot.used = true;
      slot.key = key;
      ++used_;
      return {&slot.value, true};
    }
  }

  size_t Size() const { return used_; }

  void Clear() {
    slots_.clear();
    mask_ = 0;
    used_ = 0;
  }

  // Room for count values in all without growing.
  void Reserve(size_t count) {
    size_t size = kFirstSize;
    while (size < 2 * count) size *= 2;
    if (size > slots_.size()) Rehash(size);
  }

 private:
  static constexpr size_t kFirstSize = 16;

  struct Slot {
    ShortTextKey key;
    Value value{};
    bool used = false;
  };

  void Grow() { Rehash(slots_.empty() ? kFirstSize : 2 * slots_.size()); }

  void Rehash(size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (Slot& slot : old) {
      if (!slot.used) continue;
      size_t i = slot.key.Hash() & mask_;
      while (slots_[i].used) i = (i + 1) & mask_;
      slots_[i] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;  // a power of two long
  size_t mask_ = 0;
  size_t used_ = 0;
};

}  // namespace dw
