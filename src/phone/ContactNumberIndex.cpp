/*
 * Maps the last seven characters of the contacts' numbers to the contact's name, short keys in
 * names_ and longer ones in longNames_. Update refills both tables once a book's stamp or the
 * caption differs. The entries point into the books' own strings, so after a book changes Update
 * has to run before the next Find.
 */
#include "phone/ContactNumberIndex.h"

#include "phone/ContactBook.h"

namespace dw {
namespace {

constexpr size_t kNumberKeyChars = 7;

bool SameIndexedBooks(const ContactNumberIndex::BooksInOrder& books, const std::array<uint64_t, 3>& stamps) {
  for (size_t i = 0; i < books.size(); ++i)
    if (books[i]->Stamp() != stamps[i]) return false;
  return true;
}

}  // namespace

std::string_view NumberKey(std::string_view number) {
  size_t start = number.size();
  // UTF-8 continuation bytes are passed without being counted: "+491701234567" gives "1234567",
  // and a shorter number is its own key.
  for (size_t chars = 0; start > 0 && chars < kNumberKeyChars;) {
    --start;
    if ((static_cast<unsigned char>(number[start]) & 0xC0) != 0x80) ++chars;
  }
  return number.substr(start);
}

bool UnusableNumber(std::string_view number) { return number.empty() || number == "+"; }

std::pair<ContactNumberIndex::Found*, bool> ContactNumberIndex::Add(std::string_view key) {
  const ShortTextKey words = ShortTextKey::Of(key);
  if (words.Fits()) return names_.Add(words);
  auto [at, added] = longNames_.try_emplace(key);
  return {&at->second, added};
}

void ContactNumberIndex::Update(const BooksInOrder& books, const std::string& unknownCaption) {
  if (SameIndexedBooks(books, stamps_) && unknown_ == unknownCaption) return;
  // Zero until the fill is complete, so one broken off by an exception is not taken for current.
  stamps_ = {};
  names_.Clear();
  longNames_.clear();
  unknown_ = unknownCaption;
  // Each book's first contact with a key counts; a later book answers only
  // where the earlier ones gave the unknown caption.
  size_t book = 0;
  for (const ContactBook* contacts : books) {
    names_.Reserve(names_.Size() + contacts->size() * 2);
    for (const Contact& contact : *contacts)
      for (const std::string* field :
           {&contact.PhoneHome, &contact.PhoneMobil, &contact.PhoneWork, &contact.Fax, &contact.PhoneOther}) {
        if (field->empty()) continue;
        auto [found, added] = Add(NumberKey(*field));
        // A contact named like the caption gives way to a later book's, not to another in its own
        // book.
        if (added || (found->book < book && *found->name == unknown_)) *found = Found{&contact.Name, book};
      }
    ++book;
  }
  for (size_t i = 0; i < books.size(); ++i) stamps_[i] = books[i]->Stamp();
}

}  // namespace dw
