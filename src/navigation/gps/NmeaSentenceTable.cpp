/*
 * Keeps the latest line per sentence id in a flat list searched linearly: storing overwrites a
 * match found by size and folded key, or appends a new entry while there is room.
 */
#include "navigation/gps/NmeaSentenceTable.h"

#include <cstdint>
#include <cstring>

#include "navigation/gps/NmeaLine.h"
#include "platform/system/AsciiCase.h"

namespace dw {

bool NmeaSentenceTable::Entry::Is(std::string_view other, uint64_t otherKey) const {
  if (id.size() != other.size() || key != otherKey) return false;
  // Up to eight bytes, the key holds the whole id; longer ids all share key 0, so their text must
  // decide.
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

// The pointer leads into the table: a later Store can overwrite its text or, by adding a kind,
// move the entries.
const std::string* NmeaSentenceTable::Find(std::string_view id) const {
  const uint64_t key = NmeaIdKey(id);
  for (const Entry& e : entries_)
    if (e.Is(id, key)) return &e.line;
  return nullptr;
}

bool NmeaSentenceTable::Store(std::string_view id, std::string_view line) { return Store(id, NmeaIdKey(id), line); }

bool NmeaSentenceTable::Store(std::string_view id, uint64_t key, std::string_view line) {
  if (Entry* e = Lookup(id, key)) {
    // A receiver writes most sentences with fixed-width fields: the new
    // line usually fits the old one's bytes exactly.
    if (e->line.size() == line.size())
      std::memcpy(e->line.data(), line.data(), line.size());
    else
      e->line.assign(line);
    return true;
  }
  // Checked only after the lookup failed, so a full table still updates its 64 kinds and refuses
  // just a 65th.
  if (entries_.size() >= kMaxKinds) return false;
  entries_.push_back({std::string(id), key, std::string(line)});
  next_ = entries_.size() - 1;
  return true;
}

}  // namespace dw
