/*
 * Works out, for one axis, the source coordinate behind each visible destination pixel, and keeps
 * recent results in a small per-thread cache. Get searches the cache and calls Build on a miss;
 * Build hands an empty plan to the builder for the mapping. A builder marks the plan usable only
 * when the geometry suits it, and unusable plans are cached too, so that flag has to be looked at
 * before the tables are relied on.
 */
#include "platform/pixels/AxisPlans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/pixels/Resample.h"

namespace dw::platform {
namespace {

constexpr int kCacheSize = 16;
constexpr int64_t kFixed16Limit = 16383;

AxisTaps TapsOf(const AxisSpan& s, Filter filter) {
  return BuildTaps(s.srcPos, s.srcLen, s.clampLo, s.clampHi, s.dstPos, s.dstLen, s.visBegin, s.visEnd, filter);
}

void SmoothPlan(const AxisSpan& s, AxisPlan& plan) {
  const AxisTaps taps = TapsOf(s, Filter::Smooth);
  const int n = taps.Count();
  plan.index.resize(static_cast<size_t>(n));
  plan.weights.resize(static_cast<size_t>(n));
  plan.weightsByChannel.resize(static_cast<size_t>(n) * 4);
  // Starts inverted so that the first tap sets both ends; with no destination pixels the range
  // stays inverted.
  plan.lo = s.clampHi;
  plan.hi = s.clampLo;
  bool pairs = n > 0;
  for (int i = 0; i < n; ++i) {
    const int b = taps.begin[static_cast<size_t>(i)], count = taps.begin[static_cast<size_t>(i) + 1] - b;
    const auto first = static_cast<size_t>(b);
    const int x = taps.index[first];
    const int w0 = taps.weight[first], w1 = count == 2 ? taps.weight[first + 1] : 0;
    // A single pixel with more than two taps, or with two that are not neighbours, makes the whole
    // plan unusable: index and the packed weights have room for just two adjacent taps.
    if (count < 1 || count > 2 || (count == 2 && taps.index[first + 1] != x + 1)) pairs = false;
    plan.index[static_cast<size_t>(i)] = x;
    plan.weights[static_cast<size_t>(i)] = static_cast<uint32_t>(w0) | static_cast<uint32_t>(w1) << 16;
    std::fill_n(plan.weightsByChannel.begin() + i * 4, 4, plan.weights[static_cast<size_t>(i)]);
    for (int t = b; t < b + count; ++t) {
      plan.lo = std::min(plan.lo, taps.index[static_cast<size_t>(t)]);
      plan.hi = std::max(plan.hi, taps.index[static_cast<size_t>(t)] + 1);
    }
  }
  plan.pairOffset.resize(static_cast<size_t>(n));
  // Needs the final lo, hence a second loop. Four channels of two neighbours make 8 values per
  // source pixel: index 12 with lo 10 starts at 16.
  for (size_t i = 0; i < plan.index.size(); ++i) plan.pairOffset[i] = (plan.index[i] - plan.lo) * 8;
  plan.usable = pairs;
}

void NearestCentrePlan(const AxisSpan& s, AxisPlan& plan) {
  const AxisTaps taps = TapsOf(s, Filter::Nearest);
  plan.index = taps.index;
  plan.usable = !plan.index.empty();
}

// See AxisPlans: the first centre is transformed with the rounding of a
// 16.16 matrix product, one fixed-point unit is taken off so that a centre
// on an edge goes to the pixel before, then each pixel adds the step.
void NearestFixed16Plan(const AxisSpan& s, AxisPlan& plan) {
  const int64_t rel0 = int64_t{s.visBegin} - s.dstPos, relEnd = int64_t{s.visEnd} - s.dstPos;
  const int64_t offset = int64_t{s.srcPos} - s.clampLo, have = int64_t{s.clampHi} - s.clampLo;
  for (int64_t v : {rel0, relEnd, offset, have, int64_t{s.srcLen}, int64_t{s.dstLen}, int64_t{s.visBegin},
                    int64_t{s.visEnd}})
    if (std::llabs(v) > kFixed16Limit) return;
  if (s.srcLen <= 0 || s.dstLen <= 0 || have <= 0 || relEnd <= rel0) return;
  const auto step = static_cast<int64_t>(std::floor(static_cast<double>(s.srcLen) / s.dstLen * 65536.0 + 0.5));
  // With 4 source pixels over 2 and no offsets, step is 131072 and the first centre 65536, exactly
  // on an edge. Less one it is 65535, so the pixels read are 0 and then 2.
  const int64_t first = step * rel0 + offset * 65536 + ((step * 32768 + 0x8000) >> 16) - 1;
  // With a pixel to spare on each side, every position must fit 32 bits.
  const int64_t last = first + (relEnd - rel0) * step, limit = int64_t{1} << 30;
  if (std::llabs(first - 2 * step) >= limit || std::llabs(last + 2 * step) >= limit) return;
  plan.index.resize(static_cast<size_t>(relEnd - rel0));
  int64_t v = first;
  for (int& index : plan.index) {
    index = s.clampLo + static_cast<int>(std::clamp<int64_t>(v >> 16, 0, have - 1));
    v += step;
  }
  plan.usable = true;
}

// The mapping is part of the key, since one span gives different tables under each mapping.
struct Entry {
  AxisMapping mapping;
  AxisSpan span;
  std::shared_ptr<const AxisPlan> plan;
};

}  // namespace

std::shared_ptr<const AxisPlan> AxisPlans::Build(AxisMapping mapping, const AxisSpan& span) {
  auto plan = std::make_shared<AxisPlan>();
  switch (mapping) {
    case AxisMapping::Smooth: SmoothPlan(span, *plan); break;
    case AxisMapping::NearestCentre: NearestCentrePlan(span, *plan); break;
    case AxisMapping::NearestFixed16: NearestFixed16Plan(span, *plan); break;
  }
  return plan;
}

std::shared_ptr<const AxisPlan> AxisPlans::Get(AxisMapping mapping, const AxisSpan& span) {
  // Most recently used first; the oldest falls off the end.
  thread_local std::vector<Entry> cache;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].mapping == mapping && cache[i].span == span) {
      // Moves the hit to the front and shifts the entries before it back by one, keeping the order
      // of use that the eviction below relies on.
      std::rotate(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(i),
                  cache.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return cache.front().plan;
    }
  }
  if (cache.size() == kCacheSize) cache.pop_back();
  cache.insert(cache.begin(), Entry{mapping, span, Build(mapping, span)});
  // The caller shares ownership, so a plan outlives its eviction for as long as it is held.
  return cache.front().plan;
}

}  // namespace dw::platform
