#include "command/WordTable.h"

#include "shell/Text.h"

namespace dw {

bool WordTable::Add(std::string_view word, StageHandler handler) {
  return handlers_.try_emplace(text::ToLower(word), std::move(handler)).second;
}

const StageHandler* WordTable::Find(std::string_view lowerWord) const {
  auto it = handlers_.find(std::string(lowerWord));
  return it == handlers_.end() ? nullptr : &it->second;
}

bool WordTable::Has(std::string_view word) const { return Find(text::ToLower(word)) != nullptr; }

}  // namespace dw
