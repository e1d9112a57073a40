#pragma once
// The scaling engine behind every stretched draw: which source pixels, with
// which weights, make each destination pixel. Separable: a vertical pass into
// one row of accumulators, then a horizontal pass. The caller decides how a
// source pixel is read (load) and how the result lands (store), so one engine
// serves plain stretches, colour-key blits and alpha blends.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pixels/Surface.h"

namespace dw::platform {

enum class Filter {
  Nearest,  // the source pixel under the destination pixel's centre
  Smooth,   // area average when shrinking, bilinear when enlarging
  Box,      // area average both ways: each source pixel spread over what it covers
};

// Weights of one axis, fixed point: the weights of one destination pixel sum
// to exactly kTapOne.
constexpr int kTapShift = 14;
constexpr int kTapOne = 1 << kTapShift;

struct AxisTaps {
  std::vector<int> begin;   // per destination pixel, first tap (size n + 1)
  std::vector<int> index;   // source coordinate of each tap
  std::vector<int> weight;  // its weight
  int Count() const { return static_cast<int>(begin.size()) - 1; }
};

// Taps for destination pixels visBegin..visEnd-1 of the span dstPos..+dstLen
// drawn from source span srcPos..+srcLen; source indexes are clamped to
// [clampLo, clampHi).
AxisTaps BuildTaps(int srcPos, int srcLen, int clampLo, int clampHi, int dstPos, int dstLen, int visBegin,
                   int visEnd, Filter filter);

// Four channel sums of 14-bit taps over value << 8, rounded to a pixel.
inline uint32_t PackTaps(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
  constexpr uint32_t kHalf = 1u << (kTapShift + 7);
  constexpr int kShift = kTapShift + 8;
  return ((c0 + kHalf) >> kShift) | (((c1 + kHalf) >> kShift) << 8) | (((c2 + kHalf) >> kShift) << 16) |
         (((c3 + kHalf) >> kShift) << 24);
}

// The horizontal pass when no destination pixel has more than two taps (any
// enlargement): the two accumulators of each pixel are gathered into two
// rows, and one flat multiply-add over the channels, which the compiler
// vectorises, gives the same sums as the general loop.
class TapPairs {
 public:
  static bool Fit(const AxisTaps& taps) {
    for (int i = 0; i < taps.Count(); ++i) {
      const int count = taps.begin[static_cast<size_t>(i) + 1] - taps.begin[static_cast<size_t>(i)];
      if (count < 1 || count > 2) return false;
    }
    return taps.Count() > 0;
  }

  TapPairs(const AxisTaps& taps, int firstColumn) {
    const size_t n = static_cast<size_t>(taps.Count());
    first_.resize(n);
    second_.resize(n);
    weightFirst_.resize(n * 4);
    weightSecond_.resize(n * 4);
    gatherFirst_.resize(n * 4);
    gatherSecond_.resize(n * 4);
    sums_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
      const int b = taps.begin[i], count = taps.begin[i + 1] - b;
      const size_t firstTap = static_cast<size_t>(b);
      first_[i] = static_cast<size_t>(taps.index[firstTap] - firstColumn) * 4;
      // A pixel with one tap reads its accumulator twice, the second time
      // with weight 0.
      second_[i] = count == 2 ? static_cast<size_t>(taps.index[firstTap + 1] - firstColumn) * 4 : first_[i];
      const uint32_t w0 = static_cast<uint32_t>(taps.weight[firstTap]);
      const uint32_t w1 = count == 2 ? static_cast<uint32_t>(taps.weight[firstTap + 1]) : 0u;
      for (size_t ch = 0; ch < 4; ++ch) {
        weightFirst_[i * 4 + ch] = w0;
        weightSecond_[i * 4 + ch] = w1;
      }
    }
  }

  template <class Store>
  void Blend(const uint32_t* acc, uint32_t* d, Store& store) {
    const size_t n = first_.size();
    for (size_t i = 0; i < n; ++i) {
      std::copy_n(acc + first_[i], 4, gatherFirst_.data() + i * 4);
      std::copy_n(acc + second_[i], 4, gatherSecond_.data() + i * 4);
    }
    const uint32_t* __restrict g0 = gatherFirst_.data();
    const uint32_t* __restrict g1 = gatherSecond_.data();
    const uint32_t* __restrict w0 = weightFirst_.data();
    const uint32_t* __restrict w1 = weightSecond_.data();
    uint32_t* __restrict sums = sums_.data();
    for (size_t k = 0; k < n * 4; ++k) sums[k] = g0[k] * w0[k] + g1[k] * w1[k];
    for (size_t i = 0; i < n; ++i)
      store(d[i], PackTaps(sums[i * 4], sums[i * 4 + 1], sums[i * 4 + 2], sums[i * 4 + 3]));
  }

 private:
  std::vector<size_t> first_, second_;
  std::vector<uint32_t> weightFirst_, weightSecond_, gatherFirst_, gatherSecond_, sums_;
};

// Draws srcRect of src into dstRect of dst (each may reach past its surface:
// the destination is clipped, source reads are clamped to what exists).
// load(uint32_t pixel) -> uint32_t gives the (premultiplied) value to filter;
// store(uint32_t& d, uint32_t s) writes the result. pairedTaps false keeps
// enlargements on the general loop (tests compare the two).
template <class Load, class Store>
void Resample(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
              Filter filter, Load load, Store store, bool pairedTaps = true) {
  if (dstRect.Empty() || srcRect.Empty()) return;
  const Rect vis = dstRect.Intersect(dst.Bounds());
  const Rect have = srcRect.Intersect(src.Bounds());
  if (vis.Empty() || have.Empty()) return;
  const AxisTaps xt = BuildTaps(srcRect.x, srcRect.w, have.x, have.Right(), dstRect.x, dstRect.w, vis.x,
                                vis.Right(), filter);
  const AxisTaps yt = BuildTaps(srcRect.y, srcRect.h, have.y, have.Bottom(), dstRect.y, dstRect.h, vis.y,
                                vis.Bottom(), filter);
  if (filter == Filter::Nearest) {
    for (int j = 0; j < vis.h; ++j) {
      const uint32_t* s = src.Row(yt.index[yt.begin[j]]);
      uint32_t* d = dst.Row(vis.y + j) + vis.x;
      for (int i = 0; i < vis.w; ++i) store(d[i], load(s[xt.index[xt.begin[i]]]));
    }
    return;
  }
  // Vertical pass over the source columns in use, into 16-bit-fraction
  // accumulators (value << 8), then the horizontal pass into the row.
  int xLo = have.Right(), xHi = have.x;
  for (int idx : xt.index) {
    xLo = std::min(xLo, idx);
    xHi = std::max(xHi, idx + 1);
  }
  const int cols = xHi - xLo;
  const size_t channels = static_cast<size_t>(cols) * 4;
  std::optional<TapPairs> pairs;
  if (pairedTaps && TapPairs::Fit(xt)) pairs.emplace(xt, xLo);
  std::vector<uint32_t> acc(channels);
  std::vector<uint32_t> loaded(static_cast<size_t>(cols));
  for (int j = 0; j < vis.h; ++j) {
    std::fill(acc.begin(), acc.end(), 0u);
    for (int t = yt.begin[j]; t < yt.begin[j + 1]; ++t) {
      const uint32_t* s = src.Row(yt.index[t]) + xLo;
      const uint32_t w = static_cast<uint32_t>(yt.weight[t]);
      for (int x = 0; x < cols; ++x) loaded[static_cast<size_t>(x)] = load(s[x]);
      // The pixels as bytes (blue, green, red, alpha on a little-endian
      // machine): one flat multiply-add the compiler vectorises.
      const auto* __restrict bytes = reinterpret_cast<const uint8_t*>(loaded.data());
      uint32_t* __restrict a = acc.data();
      for (size_t k = 0; k < channels; ++k) a[k] += bytes[k] * w;
    }
    for (uint32_t& a : acc) a = (a + (1u << 5)) >> 6;  // now value << 8
    uint32_t* d = dst.Row(vis.y + j) + vis.x;
    if (pairs) {
      pairs->Blend(acc.data(), d, store);
      continue;
    }
    for (int i = 0; i < vis.w; ++i) {
      uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
      for (int t = xt.begin[i]; t < xt.begin[i + 1]; ++t) {
        const uint32_t* a = acc.data() + static_cast<size_t>(xt.index[t] - xLo) * 4;
        const uint32_t w = static_cast<uint32_t>(xt.weight[t]);
        c0 += a[0] * w;
        c1 += a[1] * w;
        c2 += a[2] * w;
        c3 += a[3] * w;
      }
      store(d[i], PackTaps(c0, c1, c2, c3));
    }
  }
}

}  // namespace dw::platform
