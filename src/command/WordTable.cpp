/*
 * Keeps command words in a map for lookup and in a list for their order. Lookups lower-case the
 * word first, except Find, whose caller must do it.
 */
#include "command/WordTable.h"

#include "shell/Text.h"

namespace dw {

// Both containers grow together, and only for a new key, so a word stands once in the order.
bool WordTable::Insert(std::string_view word, StageHandler handler, bool written) {
  std::string key = text::ToLower(word);
  auto [it, added] = handlers_.try_emplace(key, Entry{std::move(handler), written});
  if (added) order_.push_back(std::move(key));
  return added;
}

bool WordTable::Add(std::string_view word, StageHandler handler) {
  auto it = handlers_.find(text::ToLower(word));
  if (it == handlers_.end()) return Insert(word, std::move(handler), true);
  if (it->second.written) return false;
  it->second = Entry{std::move(handler), true};
  return true;
}

bool WordTable::AddPending(std::string_view word, StageHandler handler) {
  return Insert(word, std::move(handler), false);
}

void WordTable::Replace(std::string_view word, StageHandler handler) {
  auto it = handlers_.find(text::ToLower(word));
  if (it == handlers_.end())
    Insert(word, std::move(handler), true);
  else
    it->second = Entry{std::move(handler), true};
}

// The pointer leads into the table's own entry, so a later Add or Replace of that word changes
// what it points to.
const StageHandler* WordTable::Find(std::string_view lowerWord) const {
  auto it = handlers_.find(std::string(lowerWord));
  return it == handlers_.end() ? nullptr : &it->second.handler;
}

bool WordTable::Has(std::string_view word) const { return Find(text::ToLower(word)) != nullptr; }

bool WordTable::IsWritten(std::string_view word) const {
  auto it = handlers_.find(text::ToLower(word));
  return it != handlers_.end() && it->second.written;
}

}  // namespace dw
