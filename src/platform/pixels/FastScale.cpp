#include "platform/pixels/FastScale.h"

#include <cstring>
#include <vector>

#include "platform/pixels/PixelMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DW_FAST_SCALE_SSE2 1
#endif

namespace dw::platform {
namespace {

AxisSpan XSpan(const Rect& dstRect, const Rect& srcRect, const Rect& vis, const Rect& have) {
  return {srcRect.x, srcRect.w, have.x, have.Right(), dstRect.x, dstRect.w, vis.x, vis.Right()};
}
AxisSpan YSpan(const Rect& dstRect, const Rect& srcRect, const Rect& vis, const Rect& have) {
  return {srcRect.y, srcRect.h, have.y, have.Bottom(), dstRect.y, dstRect.h, vis.y, vis.Bottom()};
}

// Calls f(load, store) with the operations as lambdas the engine inlines.
template <class F>
void WithOps(const ScaleOps& ops, F&& f) {
  auto withStore = [&](auto load) {
    switch (ops.store) {
      case ScaleStore::Replace: f(load, [](uint32_t& d, uint32_t s) { d = s; }); break;
      case ScaleStore::SkipKey:
        f(load, [key = ops.keyRgb](uint32_t& d, uint32_t s) {
          if (RgbOf(s) != key) d = s;
        });
        break;
      case ScaleStore::Over:
        if (ops.alpha == 255)
          f(load, [](uint32_t& d, uint32_t s) { d = Over(s, d); });
        else
          f(load, [a = uint32_t{ops.alpha}](uint32_t& d, uint32_t s) { d = Over(ScalePixel(s, a), d); });
        break;
    }
  };
  if (ops.load == ScaleLoad::Plain)
    withStore([](uint32_t p) { return p; });
  else
    withStore([key = ops.keyRgb](uint32_t p) { return RgbOf(p) == key ? 0u : (p | 0xFF000000u); });
}

#ifdef DW_FAST_SCALE_SSE2
// The rounding of the vertical pass, (sum + 32) >> 6, with 32768 taken off
// so that the value << 8 it gives (at most 65280) fits a signed 16-bit
// lane: 32768 << 6 is 2^21.
constexpr int kVerticalBias = 32 - (32768 << 6);
// The horizontal pass multiplies those biased values: with weights summing
// to 2^14 the sum comes out 2^29 low. Adding it back, and the rounding half
// of PackTaps, gives PackTaps' sums exactly.
constexpr int kHorizontalBias = (1 << 29) + (1 << 21);

template <ScaleLoad L>
inline __m128i Load4(const uint32_t* p, __m128i key) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if constexpr (L == ScaleLoad::Plain) {
    return v;
  } else {
    const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(v, _mm_set1_epi32(0x00FFFFFF)), key);
    return _mm_andnot_si128(isKey, _mm_or_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
  }
}

// Each accumulator beside the next, channel by channel: pairs[k] holds
// (a[k].c0, a[k+1].c0, a[k].c1, a[k+1].c1, ...), what pmaddwd multiplies by
// a pixel's two weights. a and next hold a[k] and a[k+1] in their low halves.
inline __m128i PairOf(__m128i a, __m128i next) { return _mm_unpacklo_epi16(a, next); }

void PairNeighbours(int16_t* pairs, const int16_t* acc, int from, int cols) {
  for (int k = from; k < cols; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + k * 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + k * 8), PairOf(v, _mm_srli_si128(v, 8)));
  }
}

// One row of accumulators from two source rows: per channel
// ((b0 * w0 + b1 * w1 + 32) >> 6) - 32768. pmaddwd multiplies the 16-bit
// channel values of both rows by their weights and adds the pair. The
// neighbour pairs are made on the way (the last few after the loop).
template <ScaleLoad L>
void VerticalPairs(int16_t* acc, int16_t* pairs, const uint32_t* r0, const uint32_t* r1, uint32_t w01, int cols,
                   const ScaleOps& ops) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi32(static_cast<int>(w01));
  const __m128i bias = _mm_set1_epi32(kVerticalBias);
  const __m128i key = _mm_set1_epi32(static_cast<int>(ops.keyRgb));
  // Channels of pixel 0 (sum) or 1 (sumHigh) of two unpacked pixels per row.
  auto round = [&](__m128i products) { return _mm_srai_epi32(_mm_add_epi32(products, bias), 6); };
  auto sum = [&](__m128i a, __m128i b) { return round(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w)); };
  auto sumHigh = [&](__m128i a, __m128i b) { return round(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w)); };
  auto pair = [pairs](int k, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + k * 8), v); };
  int x = 0;
  __m128i before = zero;  // the accumulator of pixel x - 1, whose pair waits for pixel x
  for (; x + 4 <= cols; x += 4) {
    const __m128i p0 = Load4<L>(r0 + x, key), p1 = Load4<L>(r1 + x, key);
    const __m128i lo0 = _mm_unpacklo_epi8(p0, zero), lo1 = _mm_unpacklo_epi8(p1, zero);
    const __m128i hi0 = _mm_unpackhi_epi8(p0, zero), hi1 = _mm_unpackhi_epi8(p1, zero);
    const __m128i a = _mm_packs_epi32(sum(lo0, lo1), sumHigh(lo0, lo1));  // pixels x, x + 1
    const __m128i b = _mm_packs_epi32(sum(hi0, hi1), sumHigh(hi0, hi1));  // x + 2, x + 3
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + x * 4), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + x * 4 + 8), b);
    const __m128i a1 = _mm_srli_si128(a, 8), b1 = _mm_srli_si128(b, 8);
    if (x > 0) pair(x - 1, PairOf(before, a));
    pair(x, PairOf(a, a1));
    pair(x + 1, PairOf(a1, b));
    pair(x + 2, PairOf(b, b1));
    before = b1;
  }
  const int w0 = static_cast<int>(w01 & 0xFFFF), w1 = static_cast<int>(w01 >> 16);
  const int tail = x;
  for (; x < cols; ++x) {
    const uint32_t p0 = LoadPixel(r0[x], ops), p1 = LoadPixel(r1[x], ops);
    for (int c = 0; c < 4; ++c) {
      const int b0 = static_cast<int>((p0 >> (8 * c)) & 0xFF), b1 = static_cast<int>((p1 >> (8 * c)) & 0xFF);
      acc[x * 4 + c] = static_cast<int16_t>(((b0 * w0 + b1 * w1 + kVerticalBias) >> 6));
    }
  }
  PairNeighbours(pairs, acc, tail > 0 ? tail - 1 : 0, cols);
}

// One destination row: per pixel one pmaddwd of its pair of accumulators by
// its weights, the bias and rounding added, >> 22; four pixels packed to
// bytes at a time.
void HorizontalPairs(uint32_t* out, const int16_t* pairs, const AxisPlan& xp, int n) {
  const int* offset = xp.pairOffset.data();
  const auto* weights = reinterpret_cast<const __m128i*>(xp.weightsByChannel.data());
  const __m128i bias = _mm_set1_epi32(kHorizontalBias);
  auto pixel = [&](int i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + offset[i]));
    const __m128i s = _mm_madd_epi16(v, _mm_loadu_si128(weights + i));
    return _mm_srli_epi32(_mm_add_epi32(s, bias), 22);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_packs_epi32(pixel(i), pixel(i + 1)), b = _mm_packs_epi32(pixel(i + 2), pixel(i + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  for (; i < n; ++i) {
    const __m128i p = pixel(i), packed = _mm_packs_epi32(p, p);
    out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
  }
}

template <ScaleLoad L>
void SmoothPairs(SurfaceView dst, const Rect& vis, ConstSurfaceView src, const AxisPlan& xp, const AxisPlan& yp,
                 const ScaleOps& ops) {
  const int cols = xp.hi - xp.lo;
  // One spare accumulator after the last: a pixel with one tap reads it
  // with weight 0.
  thread_local std::vector<int16_t> acc, pairs;
  thread_local std::vector<uint32_t> row;
  acc.resize(static_cast<size_t>(cols + 1) * 4);
  std::fill_n(acc.end() - 4, 4, int16_t{0});
  pairs.resize(static_cast<size_t>(cols) * 8);
  const bool direct = ops.store == ScaleStore::Replace;
  if (!direct) row.resize(static_cast<size_t>(vis.w));
  for (int j = 0; j < vis.h; ++j) {
    const int y = yp.index[static_cast<size_t>(j)];
    const uint32_t w = yp.weights[static_cast<size_t>(j)];
    // Rows with the same taps as the one before share its accumulators.
    if (j == 0 || y != yp.index[static_cast<size_t>(j) - 1] || w != yp.weights[static_cast<size_t>(j) - 1]) {
      const int y1 = (w >> 16) != 0 ? y + 1 : y;
      VerticalPairs<L>(acc.data(), pairs.data(), src.Row(y) + xp.lo, src.Row(y1) + xp.lo, w, cols, ops);
    }
    uint32_t* d = dst.Row(vis.y + j) + vis.x;
    HorizontalPairs(direct ? d : row.data(), pairs.data(), xp, vis.w);
    if (!direct) StoreRow(d, row.data(), vis.w, ops);
  }
}

// Rows of nearest samples. Where four destination pixels step by 0 or 1
// source pixel from one to the next (an enlargement), they come from one
// 16-byte load of the four source pixels from the first on, spread by one
// of eight fixed shuffles; elsewhere pixel by pixel. Which shuffle each run
// of four takes is the same for every row, so it is worked out once per
// blit (the plan: a shuffle's index, or kGatherOneByOne; width is the
// pixels readable in a source row).
constexpr uint8_t kGatherOneByOne = 8;

void PlanGather(std::vector<uint8_t>& plan, const int* xs, int n, int width) {
  plan.resize(static_cast<size_t>(n / 4));
  for (int i = 0; i + 4 <= n; i += 4) {
    const int b = xs[i];
    const auto a1 = static_cast<unsigned>(xs[i + 1] - b), a2 = static_cast<unsigned>(xs[i + 2] - xs[i + 1]),
               a3 = static_cast<unsigned>(xs[i + 3] - xs[i + 2]);
    const bool shuffled = (a1 | a2 | a3) <= 1 && b + 4 <= width;
    plan[static_cast<size_t>(i / 4)] = shuffled ? static_cast<uint8_t>(a1 | a2 << 1 | a3 << 2) : kGatherOneByOne;
  }
}

void GatherRow(uint32_t* __restrict d, const uint32_t* __restrict s, const int* xs, const uint8_t* plan, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint8_t code = plan[i / 4];
    if (code == kGatherOneByOne) {
      for (int k = i; k < i + 4; ++k) d[k] = s[xs[k]];
      continue;
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + xs[i]));
    __m128i r;
    switch (code) {
      case 0: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)); break;
      case 1: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 0)); break;
      case 2: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 0, 0)); break;
      case 3: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 0)); break;
      case 4: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)); break;
      case 5: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 1, 1, 0)); break;
      case 6: r = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 1, 0, 0)); break;
      default: r = v; break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
  }
  for (; i < n; ++i) d[i] = s[xs[i]];
}
#endif

}  // namespace

void ScaleGeneral(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect, Filter filter,
                  const ScaleOps& ops) {
  WithOps(ops, [&](auto load, auto store) { Resample(dst, dstRect, src, srcRect, filter, load, store, false); });
}

void ScaleSmooth(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                 const ScaleOps& ops) {
  if (dstRect.Empty() || srcRect.Empty()) return;
  const Rect vis = dstRect.Intersect(dst.Bounds());
  const Rect have = srcRect.Intersect(src.Bounds());
  if (vis.Empty() || have.Empty()) return;
#ifdef DW_FAST_SCALE_SSE2
  const auto xp = AxisPlans::Get(AxisMapping::Smooth, XSpan(dstRect, srcRect, vis, have));
  const auto yp = AxisPlans::Get(AxisMapping::Smooth, YSpan(dstRect, srcRect, vis, have));
  if (xp->usable && yp->usable) {
    if (ops.load == ScaleLoad::Plain)
      SmoothPairs<ScaleLoad::Plain>(dst, vis, src, *xp, *yp, ops);
    else
      SmoothPairs<ScaleLoad::KeyToTransparent>(dst, vis, src, *xp, *yp, ops);
    return;
  }
#endif
  WithOps(ops, [&](auto load, auto store) { Resample(dst, dstRect, src, srcRect, Filter::Smooth, load, store); });
}

bool ScaleNearest(SurfaceView dst, const Rect& dstRect, ConstSurfaceView src, const Rect& srcRect,
                  AxisMapping mapping, const ScaleOps& ops) {
  if (dstRect.Empty() || srcRect.Empty()) return true;
  const Rect vis = dstRect.Intersect(dst.Bounds());
  const Rect have = srcRect.Intersect(src.Bounds());
  if (vis.Empty() || have.Empty()) return true;
  const auto xp = AxisPlans::Get(mapping, XSpan(dstRect, srcRect, vis, have));
  const auto yp = AxisPlans::Get(mapping, YSpan(dstRect, srcRect, vis, have));
  if (!xp->usable || !yp->usable) return false;
  const int* xs = xp->index.data();
  const int n = vis.w;
#ifdef DW_FAST_SCALE_SSE2
  thread_local std::vector<uint8_t> plan;
  PlanGather(plan, xs, n, src.Width());
  auto gather = [xs, n, p = plan.data()](uint32_t* d, const uint32_t* s) { GatherRow(d, s, xs, p, n); };
#else
  auto gather = [xs, n](uint32_t* __restrict d, const uint32_t* __restrict s) {
    for (int i = 0; i < n; ++i) d[i] = s[xs[i]];
  };
#endif
  const size_t bytes = static_cast<size_t>(n) * sizeof(uint32_t);
  thread_local std::vector<uint32_t> row;
  const bool direct = ops.store == ScaleStore::Replace;
  if (!direct) row.resize(static_cast<size_t>(n));
  for (int j = 0; j < vis.h; ++j) {
    const int y = yp->index[static_cast<size_t>(j)];
    const bool repeat = j > 0 && y == yp->index[static_cast<size_t>(j) - 1];
    uint32_t* d = dst.Row(vis.y + j) + vis.x;
    if (direct) {
      if (repeat)
        std::memcpy(d, d - dst.Stride(), bytes);
      else
        gather(d, src.Row(y));
      continue;
    }
    if (!repeat) gather(row.data(), src.Row(y));
    StoreRow(d, row.data(), n, ops);
  }
  return true;
}

}  // namespace dw::platform
