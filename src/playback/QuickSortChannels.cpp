#include "playback/QuickSortChannels.h"

#include <stdexcept>
#include <utility>

namespace dw {
namespace {

void SortRange(std::vector<ChannelInfo>& a, int64_t first, int64_t last) {
  // The smaller side is sorted by a call and the larger by the loop, so the
  // stack stays shallow however the numbers lie.
  while (first < last) {
    const int16_t pivot = a[static_cast<size_t>((first + last) / 2)].Number;
    int64_t i = first;
    int64_t j = last;
    while (i <= j) {
      while (i < last && a[static_cast<size_t>(i)].Number < pivot) ++i;
      while (j > first && pivot < a[static_cast<size_t>(j)].Number) --j;
      if (j < i) break;
      std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
    if (j - first < last - i) {
      if (first < j) SortRange(a, first, j);
      first = i;
    } else {
      if (i < last) SortRange(a, i, last);
      last = j;
    }
  }
}

}  // namespace

void QuickSortChannels(std::vector<ChannelInfo>& channels, int32_t first, int32_t last) {
  if (first > last) return;
  const auto size = static_cast<int64_t>(channels.size());
  if (first < 0 || last >= size)
    throw std::out_of_range("channel range " + std::to_string(first) + ".." + std::to_string(last));
  SortRange(channels, first, last);
}

}  // namespace dw
