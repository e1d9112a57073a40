/*
 * Folds each added span into a sorted list whose spans neither overlap nor touch, while the
 * whole-picture flag overrides the list.
 */
#include "platform/pixels/ChangedRows.h"

#include <algorithm>

namespace dw::platform {

void ChangedRows::Add(int top, int bottom) {
  if (all_ || bottom <= top) return;
  RowSpan grown{top, bottom};
  // Spans that overlap or touch the new one become part of it.
  auto keep = std::remove_if(spans_.begin(), spans_.end(), [&](const RowSpan& s) {
    // Strict comparisons let touching spans join: [2, 5) and [5, 8) give [2, 8).
    if (s.bottom < grown.top || s.top > grown.bottom) return false;
    grown = RowSpan{std::min(s.top, grown.top), std::max(s.bottom, grown.bottom)};
    return true;
  });
  spans_.erase(keep, spans_.end());
  const auto at = std::lower_bound(spans_.begin(), spans_.end(), grown,
                                   [](const RowSpan& a, const RowSpan& b) { return a.top < b.top; });
  spans_.insert(at, grown);
  // The list is sorted and its spans lie apart, so the first top and last bottom enclose
  // everything.
  if (spans_.size() > kMaxSpans) spans_.assign(1, RowSpan{spans_.front().top, spans_.back().bottom});
}

void ChangedRows::AddAll() {
  all_ = true;
  spans_.clear();
}

void ChangedRows::Clear() {
  all_ = false;
  spans_.clear();
}

void ChangedRows::MoveTo(ChangedRows& into) {
  // The swap leaves the receiver's old spans here for Clear to drop.
  into.spans_.swap(spans_);
  into.all_ = all_;
  Clear();
}

}  // namespace dw::platform
