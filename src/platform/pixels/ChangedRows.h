#pragma once
// Which rows of a picture changed since someone last took the record: a few
// spans of rows, merged where they touch, or the whole picture. A scrolling
// list draws one new row a frame; the display then copies that row only.
#include <cstddef>
#include <vector>

namespace dw::platform {

// Rows [top, bottom) of a picture.
struct RowSpan {
  int top = 0;
  int bottom = 0;
  bool operator==(const RowSpan&) const = default;
};

class ChangedRows {
 public:
  // Rows [top, bottom); an empty span adds nothing.
  void Add(int top, int bottom);
  // Every row, whatever the picture's height.
  void AddAll();
  bool All() const { return all_; }
  bool Empty() const { return !all_ && spans_.empty(); }
  // Sorted, apart from one another; empty when All().
  const std::vector<RowSpan>& Spans() const { return spans_; }
  void Clear();
  // Hands the record to `into` (whose own record is dropped) and starts a
  // new one; the two trade their memory, so a frame allocates none.
  void MoveTo(ChangedRows& into);

  // Past this many spans they become the one span holding them all.
  static constexpr std::size_t kMaxSpans = 8;

 private:
  std::vector<RowSpan> spans_;
  bool all_ = false;
};

}  // namespace dw::platform
