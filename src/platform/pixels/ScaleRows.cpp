#include "platform/pixels/ScaleRows.h"

#include <cstring>
#include <optional>

#include "platform/pixels/CpuFeatures.h"
#include "platform/pixels/PixelMath.h"
#include "platform/pixels/Surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define DW_SCALE_ROWS_SSE2 1
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dw::platform {

uint32_t LoadPixel(uint32_t p, const ScaleOps& ops) {
  if (ops.load == ScaleLoad::Plain) return p;
  return RgbOf(p) == ops.keyRgb ? 0u : (p | 0xFF000000u);
}

void StorePixel(uint32_t& d, uint32_t s, const ScaleOps& ops) {
  switch (ops.store) {
    case ScaleStore::Replace: d = s; break;
    case ScaleStore::SkipKey:
      if (RgbOf(s) != ops.keyRgb) d = s;
      break;
    case ScaleStore::Over: d = Over(ops.alpha == 255 ? s : ScalePixel(s, ops.alpha), d); break;
  }
}

namespace {

// No branch: an all-ones mask where the source is not the key colour picks
// the source, so g++ turns the loops into vector compares and masks. The
// bodies are inlined into one function per instruction set below, so that
// the pointers keep their __restrict and the loops need no overlap check.
inline __attribute__((always_inline)) void KeyedCopyBody(uint32_t* __restrict d, const uint32_t* __restrict s,
                                                         int n, uint32_t keyRgb) {
  for (int i = 0; i < n; ++i) {
    const uint32_t take = 0u - static_cast<uint32_t>((s[i] & 0xFFFFFFu) != keyRgb);
    d[i] = (s[i] & take) | (d[i] & ~take);
  }
}

inline __attribute__((always_inline)) void KeyedMergeBody(uint32_t* __restrict out, const uint32_t* __restrict s,
                                                          const uint32_t* __restrict under, int n, uint32_t keyRgb) {
  for (int i = 0; i < n; ++i) {
    const uint32_t take = 0u - static_cast<uint32_t>((s[i] & 0xFFFFFFu) != keyRgb);
    out[i] = (s[i] & take) | (under[i] & ~take);
  }
}

__attribute__((noinline)) void KeyedCopyBaseline(uint32_t* __restrict d, const uint32_t* __restrict s, int n,
                                                 uint32_t keyRgb) {
  KeyedCopyBody(d, s, n, keyRgb);
}
__attribute__((noinline)) void KeyedMergeBaseline(uint32_t* __restrict out, const uint32_t* __restrict s,
                                                  const uint32_t* __restrict under, int n, uint32_t keyRgb) {
  KeyedMergeBody(out, s, under, n, keyRgb);
}

#if defined(__x86_64__)
// The wider builds store through a mask instead of merging with d: d is
// never read, so the blit moves two streams of memory (as memcpy does), not
// three. The tail shorter than a vector goes one pixel at a time.
__attribute__((noinline, target("avx2"))) void KeyedCopyAvx2(uint32_t* __restrict d, const uint32_t* __restrict s,
                                                             int n, uint32_t keyRgb) {
  const __m256i colour = _mm256_set1_epi32(0xFFFFFF);
  const __m256i key = _mm256_set1_epi32(static_cast<int>(keyRgb));
  const __m256i ones = _mm256_set1_epi32(-1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(p, colour), key);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), _mm256_xor_si256(keyed, ones), p);
  }
  KeyedCopyBody(d + i, s + i, n - i, keyRgb);
}
__attribute__((noinline, target("avx512f"))) void KeyedCopyAvx512(uint32_t* __restrict d, const uint32_t* __restrict s,
                                                                  int n, uint32_t keyRgb) {
  const __m512i colour = _mm512_set1_epi32(0xFFFFFF);
  const __m512i key = _mm512_set1_epi32(static_cast<int>(keyRgb));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i p = _mm512_loadu_si512(s + i);
    _mm512_mask_storeu_epi32(d + i, _mm512_cmpneq_epi32_mask(_mm512_and_si512(p, colour), key), p);
  }
  if (i < n) {
    const __mmask16 tail = static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i p = _mm512_maskz_loadu_epi32(tail, s + i);
    _mm512_mask_storeu_epi32(d + i, tail & _mm512_cmpneq_epi32_mask(_mm512_and_si512(p, colour), key), p);
  }
}
__attribute__((noinline, target("avx2"))) void KeyedMergeAvx2(uint32_t* __restrict out, const uint32_t* __restrict s,
                                                              const uint32_t* __restrict under, int n, uint32_t keyRgb) {
  KeyedMergeBody(out, s, under, n, keyRgb);
}
#endif

// Chosen once: the program is built for the baseline x86-64 and runs on
// any, yet uses twice as wide a loop where the processor has one.
const KeyedRowLoops& ChosenKeyedRows() {
  static const KeyedRowLoops chosen = Avx512KeyedRows().value_or(Avx2KeyedRows().value_or(BaselineKeyedRows()));
  return chosen;
}

}  // namespace

void OpaqueRow(uint32_t* __restrict out, const uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) out[i] = src[i] | 0xFF000000u;
}

KeyedRowLoops BaselineKeyedRows() { return {KeyedCopyBaseline, KeyedMergeBaseline}; }

std::optional<KeyedRowLoops> Avx2KeyedRows() {
#if defined(__x86_64__)
  if (CpuHasAvx2()) return KeyedRowLoops{KeyedCopyAvx2, KeyedMergeAvx2};
#endif
  return std::nullopt;
}

std::optional<KeyedRowLoops> Avx512KeyedRows() {
#if defined(__x86_64__)
  // The merge gains nothing from a mask (it reads both rows anyway).
  if (CpuHasAvx512() && CpuHasAvx2()) return KeyedRowLoops{KeyedCopyAvx512, KeyedMergeAvx2};
#endif
  return std::nullopt;
}

void KeyedCopyRow(uint32_t* d, const uint32_t* s, int n, uint32_t keyRgb) { ChosenKeyedRows().copy(d, s, n, keyRgb); }

void KeyedMergeRow(uint32_t* out, const uint32_t* s, const uint32_t* under, int n, uint32_t keyRgb) {
  ChosenKeyedRows().merge(out, s, under, n, keyRgb);
}

namespace {

#ifdef DW_SCALE_ROWS_SSE2
// Each 16-bit channel times the 16-bit factor beside it, / 255 rounded as
// Div255 rounds: x = c * f + 128, then x * 257 / 65536.
inline __m128i MulDiv255(__m128i channels, __m128i factors) {
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(channels, factors), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
}

// Four pixels times a / 255 (ScalePixel).
inline __m128i Scale4(__m128i p, __m128i a16) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(MulDiv255(_mm_unpacklo_epi8(p, zero), a16), MulDiv255(_mm_unpackhi_epi8(p, zero), a16));
}

// Four premultiplied pixels over four others (Over): s + d * (255 - alpha of
// s) / 255, saturating. An opaque source gives s, a transparent one s + d.
inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  inv = _mm_or_si128(inv, _mm_slli_epi32(inv, 16));  // each pixel's factor in both halves
  const __m128i lo = MulDiv255(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(inv, inv));
  const __m128i hi = MulDiv255(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(inv, inv));
  return _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
}

int OverRowSse2(uint32_t* d, const uint32_t* s, int n, uint8_t alpha) {
  const __m128i a16 = _mm_set1_epi16(alpha);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (alpha != 255) p = Scale4(p, a16);
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(p, q));
  }
  return i;
}
#endif

void OverRow(uint32_t* d, const uint32_t* s, int n, const ScaleOps& ops) {
  int i = 0;
#ifdef DW_SCALE_ROWS_SSE2
  i = OverRowSse2(d, s, n, ops.alpha);
#endif
  for (; i < n; ++i) StorePixel(d[i], s[i], ops);
}

}  // namespace

void StoreRow(uint32_t* d, const uint32_t* s, int n, const ScaleOps& ops) {
  if (n <= 0) return;
  switch (ops.store) {
    case ScaleStore::Replace: std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t)); break;
    case ScaleStore::SkipKey: KeyedCopyRow(d, s, n, ops.keyRgb); break;
    case ScaleStore::Over: OverRow(d, s, n, ops); break;
  }
}

}  // namespace dw::platform
