#pragma once
// A table from command words to their handlers: the registration points of
// the handler stages. Later work adds its words; a word is found by the
// whole lower-cased text (or, for ";" commands, the lower-cased verb).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "command/StageResult.h"
#include "screen/ScreenHandle.h"

namespace dw {

// A handler gets the command text (it may rewrite it), the issuing screen
// and the repeat flag (it may set it).
using StageHandler = std::function<StageResult(std::string& Cmd, ScreenHandle Screen, bool& Repeat)>;

class WordTable {
 public:
  // Adds a word (stored lower-cased). False, and the table unchanged, when
  // the word has a handler already: each word stands once.
  bool Add(std::string_view word, StageHandler handler);
  // The handler of a lower-cased word, or nullptr.
  const StageHandler* Find(std::string_view lowerWord) const;
  bool Has(std::string_view word) const;
  size_t Size() const { return handlers_.size(); }

 private:
  std::unordered_map<std::string, StageHandler> handlers_;
};

}  // namespace dw
