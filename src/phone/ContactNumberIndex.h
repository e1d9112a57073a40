#pragma once
// The contact names of the books' numbers, kept between the list fills: a
// long call or message list looks each of its numbers up at once, and the
// books are indexed again only after one of them changed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dw {

class ContactBook;

// The part of a number two numbers must agree in to be the same: its last
// seven characters (UTF-8 code points), so numbers with and without a
// country prefix agree.
std::string_view NumberKey(std::string_view number);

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
    const auto found = names_.find(NumberKey(number));
    return found == names_.end() ? unknown_ : *found->second.name;
  }

 private:
  struct Found {
    const std::string* name;
    size_t book;
  };

  // The keys and names point into the books; the stamps tell they still can.
  std::unordered_map<std::string_view, Found> names_;
  std::array<uint64_t, 3> stamps_{};  // 0: nothing indexed yet
  std::string unknown_;
};

}  // namespace dw
