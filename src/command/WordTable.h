#pragma once
// A table from command words to their handlers: the registration points of
// the handler stages. Later work adds its words; a word is found by the
// whole lower-cased text (or, for ";" commands, the lower-cased verb).
//
// A word may be registered ahead of its handler with a stand-in (AddPending):
// it is then known and found, but counts as not written until Add puts the
// real handler in its place.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command/StageResult.h"
#include "shell/ScreenHandle.h"

namespace dw {

// A handler gets the command text (it may rewrite it), the issuing screen
// and the repeat flag (it may set it).
using StageHandler = std::function<StageResult(std::string& Cmd, ScreenHandle Screen, bool& Repeat)>;

class WordTable {
 public:
  // Adds a word's handler (the word stored lower-cased); it takes the place
  // of a stand-in. False, and the table unchanged, when the word has a
  // written handler already: each word stands once.
  bool Add(std::string_view word, StageHandler handler);
  // Registers a stand-in for a word whose handler is written later. False
  // when the word is there already.
  bool AddPending(std::string_view word, StageHandler handler);
  // Puts a handler in place of whatever the word had (tests watch a word
  // this way); the word keeps its place in the order.
  void Replace(std::string_view word, StageHandler handler);
  // The handler of a lower-cased word, or nullptr.
  const StageHandler* Find(std::string_view lowerWord) const;
  // Known at all, by a written handler or a stand-in.
  bool Has(std::string_view word) const;
  // Known by a written handler.
  bool IsWritten(std::string_view word) const;
  size_t Size() const { return handlers_.size(); }
  // The words in the order they were registered.
  const std::vector<std::string>& Words() const { return order_; }

 private:
  struct Entry {
    StageHandler handler;
    bool written = true;
  };
  bool Insert(std::string_view word, StageHandler handler, bool written);

  std::unordered_map<std::string, Entry> handlers_;
  std::vector<std::string> order_;
};

}  // namespace dw
