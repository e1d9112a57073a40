#pragma once
// The exec table's rows in file order, with an index from a command to the
// places of the rows that match it, so that a command meets only its own
// rows in a table of a thousand instead of being compared with each. Any
// access that may change a row drops the index; the next search builds it
// again from the rows as they are then.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dw {

struct ExecTableRow {
  std::string Command;      // the text to match, lower-cased
  std::string Replacement;  // the text to run instead, case kept
  std::string Context;      // lower-cased and trimmed; "" applies always
};

class ExecTableRows {
 public:
  using value_type = ExecTableRow;
  using iterator = std::vector<ExecTableRow>::iterator;
  using const_iterator = std::vector<ExecTableRow>::const_iterator;

  ExecTableRows() = default;
  ExecTableRows(std::initializer_list<ExecTableRow> rows) : rows_(rows) {}
  ExecTableRows(const ExecTableRows& other) : rows_(other.rows_) {}
  ExecTableRows(ExecTableRows&& other) noexcept : rows_(std::move(other.rows_)) { other.Changed(); }
  ExecTableRows& operator=(const ExecTableRows& other) {
    if (this != &other) {
      Changed();
      rows_ = other.rows_;
    }
    return *this;
  }
  ExecTableRows& operator=(ExecTableRows&& other) noexcept {
    if (this != &other) {
      Changed();
      rows_ = std::move(other.rows_);
      other.Changed();
    }
    return *this;
  }

  bool empty() const { return rows_.empty(); }
  size_t size() const { return rows_.size(); }
  const ExecTableRow& operator[](size_t i) const { return rows_[i]; }
  ExecTableRow& operator[](size_t i) {
    Changed();
    return rows_[i];
  }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }
  iterator begin() {
    Changed();
    return rows_.begin();
  }
  iterator end() {
    Changed();
    return rows_.end();
  }
  void push_back(ExecTableRow row) {
    Changed();
    rows_.push_back(std::move(row));
  }
  void clear() {
    Changed();
    rows_.clear();
  }

  // The place of the first row at or after `from` whose command is `lower`;
  // size() when there is none.
  size_t NextWithCommand(std::string_view lower, size_t from) const {
    if (!indexed_) BuildIndex();
    const auto found = index_.find(lower);
    if (found == index_.end()) return rows_.size();
    const std::vector<size_t>& places = found->second;
    const auto next = std::lower_bound(places.begin(), places.end(), from);
    return next == places.end() ? rows_.size() : *next;
  }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Index = std::unordered_map<std::string, std::vector<size_t>, TextHash, std::equal_to<>>;

  void Changed() {
    index_.clear();
    indexed_ = false;
  }
  void BuildIndex() const {
    index_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) index_[rows_[i].Command].push_back(i);
    indexed_ = true;
  }

  std::vector<ExecTableRow> rows_;
  mutable Index index_;  // a command's rows, in file order
  mutable bool indexed_ = false;
};

}  // namespace dw
