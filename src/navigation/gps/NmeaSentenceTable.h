#pragma once
// The last whole line of every kind of NMEA sentence seen, keyed by the
// sentence id ("$GPRMC", "$SDDPT") compared without regard to case. A new
// line of a kind replaces the old one in place, so a receiver's steady
// stream costs no allocation once each kind has been seen. The number of
// kinds is capped: a receiver at the wrong speed invents ids without end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class NmeaSentenceTable {
 public:
  static constexpr size_t kMaxKinds = 64;

  // The last line of that kind, from the "$" up to (not including) its line
  // feed; nullptr before the first.
  const std::string* Find(std::string_view id) const;
  // Keeps line as the last of its kind. False (nothing kept) when the kind
  // is new and the table already holds kMaxKinds kinds.
  bool Store(std::string_view id, std::string_view line);
  // The same with the id's NmeaIdKey already at hand.
  bool Store(std::string_view id, uint64_t key, std::string_view line);
  size_t Kinds() const { return entries_.size(); }

 private:
  struct Entry {
    std::string id;
    // The id as one case-folded word, when it fits in eight bytes.
    uint64_t key;
    std::string line;
    bool Is(std::string_view other, uint64_t otherKey) const;
  };
  Entry* Lookup(std::string_view id, uint64_t key);
  std::vector<Entry> entries_;
  // The entry after the last one stored: a receiver repeats its sentences
  // in the same order every second, so this is usually the next one asked.
  size_t next_ = 0;
};

}  // namespace dw
