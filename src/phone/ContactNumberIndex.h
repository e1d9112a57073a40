#pragma once
// The contact names of the books' numbers, kept between the list fills: a
// long call or message list looks each of its numbers up at once, and the
// books are indexed again only after one of them changed.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "phone/ShortTextTable.h"

namespace dw {

class ContactBook;

// The part of a number two numbers must agree in to be the same: its last
// seven characters (UTF-8 code points), so numbers with and without a
// country prefix agree.
std::string_view NumberKey(std::string_view number);

namespace number_key {
// The key of a number whose last eight bytes are plain ASCII (most are):
// its last seven bytes, found with one word test. Empty otherwise.
inline std::string_view PlainEnd(std::string_view number) {
  if (number.size() < 8) return {};
  uint64_t last;
  std::memcpy(&last, number.data() + number.size() - 8, 8);
  if (last & 0x8080808080808080ull) return {};
  return number.substr(number.size() - 7);
}
}  // namespace number_key

// A number that can name nobody: empty or "+" (a withheld caller).
bool UnusableNumber(std::string_view number);

class ContactNumberIndex {
 public:
  using BooksInOrder = std::array<const ContactBook*, 3>;

  // Indexes the books (in the order they are searched) unless the index
  // already holds these books unchanged, in this order, with this caption
  // for a caller nobody knows.
  void Update(const BooksInOrder& books, const std::string& unknownCaption);

  // The name of the first contact, in the first book that names one, one of
  // whose numbers has the key of number; a contact named like the caption
  // lets the next book answer. The caption when none does, or for an
  // unusable number. The name stays valid until a book changes.
  const std::string& Find(std::string_view number) const {
    if (UnusableNumber(number)) return unknown_;
    std::string_view key = number_key::PlainEnd(number);
    if (key.empty()) key = NumberKey(number);
    const Found* found = Known(key);
    return found ? *found->name : unknown_;
  }

 private:
  struct Found {
    const std::string* name = nullptr;
    size_t book = 0;
  };

  const Found* Known(std::string_view key) const {
    const ShortTextKey words = ShortTextKey::Of(key);
    if (words.Fits()) return names_.Find(words);
    const auto found = longNames_.find(key);
    return found == longNames_.end() ? nullptr : &found->second;
  }
  // The entry of key, made empty when new (second: true).
  std::pair<Found*, bool> Add(std::string_view key);

  // The names point into the books, as do the keys of the few numbers too
  // long for a short key; the stamps tell they still can.
  ShortTextTable<Found> names_;
  std::unordered_map<std::string_view, Found> longNames_;
  std::array<uint64_t, 3> stamps_{};  // 0: nothing indexed yet
  std::string unknown_;
};

}  // namespace dw
