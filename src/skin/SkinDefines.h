#pragma once
// The "/DEFINE " names of one skin load. A define replaces "#" name "#" (the
// name in any case) in the text not read yet when its line is read. Rather
// than rewrite that text at every define, each define is kept with its
// number, and a line is expanded once, when it is read, by the defines made
// after its text entered the skin text: text included later is not reached
// by earlier defines, while the rest of the including file is.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dw {

class SkinDefines {
 public:
  // A chain of defines whose values name later defines is followed this
  // deep; a reference further down stays as written.
  static constexpr int kMaxNesting = 64;

  // Records a define; it reaches the text read from now on.
  void Add(std::string_view name, std::string value);
  // How many defines were made: text that enters now is reached only by
  // defines numbered from here on.
  size_t Count() const { return count_; }

  // The line with its references replaced, left to right, by the first
  // define of that name numbered from `from` on. An inserted value is
  // scanned again only for defines made after its own (as the text was
  // rewritten define by define). The line may grow by at most `budget`
  // bytes; what it grew is taken from the budget, and a reference whose
  // value would pass it stays as written and sets `exceeded`.
  std::string Expand(std::string_view line, size_t from, size_t& budget, bool& exceeded) const;

 private:
  struct Define {
    size_t number;
    std::string value;
  };
  // The first define of the lower-cased name numbered from `from` on.
  const Define* Find(const std::string& lowerName, size_t from) const;

  std::unordered_map<std::string, std::vector<Define>> byName_;  // in number order
  size_t count_ = 0;
  size_t longestName_ = 0;
};

}  // namespace dw
