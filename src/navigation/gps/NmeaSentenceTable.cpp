#include "navigation/gps/NmeaSentenceTable.h"

#include <cstdint>

#include "platform/system/AsciiCase.h"

namespace dw {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;

// The word with its ASCII capitals made small, all eight bytes at once.
uint64_t FoldWord(uint64_t w) {
  const uint64_t low7 = w & (kOnes * 0x7F);
  const uint64_t fromA = low7 + kOnes * (0x80 - 'A');      // high bit: byte >= 'A'
  const uint64_t pastZ = low7 + kOnes * (0x80 - 'Z' - 1);  // high bit: byte > 'Z'
  const uint64_t capital = (fromA ^ pastZ) & ~w & (kOnes * 0x80);
  return w | (capital >> 2);
}

// An id of up to eight bytes (all real ones) as one word, its capitals
// made small; 0 for a longer one.
uint64_t FoldedKey(std::string_view id) {
  if (id.size() > 8) return 0;
  uint64_t w = 0;
  for (size_t i = 0; i < id.size(); ++i) w |= static_cast<uint64_t>(static_cast<uint8_t>(id[i])) << (8 * i);
  return FoldWord(w);
}

}  // namespace

bool NmeaSentenceTable::Entry::Is(std::string_view other, uint64_t otherKey) const {
  if (id.size() != other.size() || key != otherKey) return false;
  return other.size() <= 8 || platform::EqualsFolded(id, other);
}

NmeaSentenceTable::Entry* NmeaSentenceTable::Lookup(std::string_view id, uint64_t key) {
  const size_t n = entries_.size();
  size_t i = next_ < n ? next_ : 0;
  for (size_t k = 0; k < n; ++k) {
    if (entries_[i].Is(id, key)) {
      next_ = i;
      return &entries_[i];
    }
    if (++i == n) i = 0;
  }
  return nullptr;
}

const std::string* NmeaSentenceTable::Find(std::string_view id) const {
  const uint64_t key = FoldedKey(id);
  for (const Entry& e : entries_)
    if (e.Is(id, key)) return &e.line;
  return nullptr;
}

bool NmeaSentenceTable::Store(std::string_view id, std::string_view line) {
  const uint64_t key = FoldedKey(id);
  if (Entry* e = Lookup(id, key)) {
    e->line.assign(line);
    return true;
  }
  if (entries_.size() >= kMaxKinds) return false;
  entries_.push_back({std::string(id), key, std::string(line)});
  next_ = entries_.size() - 1;
  return true;
}

}  // namespace dw
