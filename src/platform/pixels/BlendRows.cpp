#include "platform/pixels/BlendRows.h"

#include "platform/pixels/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DW_BLEND_X86 1
#endif

namespace dw::platform {

namespace {

void ScalarRow(uint32_t* out, const uint32_t* src, const uint32_t* under, int from, int n, uint32_t alpha, bool keyed,
               uint32_t key) {
  for (int i = from; i < n; ++i)
    out[i] = !keyed || (src[i] & 0xFFFFFFu) != key ? BlendConstantPixel(src[i], under[i], alpha) : under[i];
}

#ifdef DW_BLEND_X86
// Four pixels at a time: the bytes widened to 16 bits, x = s * a + d *
// (255 - a) + 128, then x * 257 / 65536 (which is (x + x / 256) / 256),
// packed back.
int RowSse2(uint32_t* out, const uint32_t* src, const uint32_t* under, int n, uint32_t alpha, bool keyed, uint32_t key) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha)), inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), keys = _mm_set1_epi32(static_cast<int>(key));
  auto mix = [&](__m128i s, __m128i d) {
    __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)), half);
    return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i r = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    if (keyed) {
      const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(s, rgb), keys);
      r = _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, r));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
  return i;
}

// x = s * a + d * (255 - a) + 128 for pairs of bytes (s, d) in one step:
// with each byte moved to s - 128 (signed), a multiply-add against the
// weight pair (a, 255 - a) gives x - 128 * 255 - 128, which is at most
// 32640 either way (no saturation), so adding 32768 gives x exactly.
__attribute__((target("avx2"))) inline __m256i Mix256(__m256i pairs, __m256i weights) {
  const __m256i x = _mm256_add_epi16(_mm256_maddubs_epi16(weights, pairs), _mm256_set1_epi16(static_cast<short>(0x8000)));
  return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

// The same, eight pixels at a time (unpacking and packing keep to each
// 128-bit half, so the pixels come back in their order).
__attribute__((target("avx2"))) int RowAvx2(uint32_t* out, const uint32_t* src, const uint32_t* under, int n,
                                            uint32_t alpha, bool keyed, uint32_t key) {
  const __m256i weights = _mm256_set1_epi16(static_cast<short>(alpha | (255 - alpha) << 8));
  const __m256i signs = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), keys = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
    const __m256i ss = _mm256_xor_si256(s, signs), ds = _mm256_xor_si256(d, signs);
    const __m256i lo = Mix256(_mm256_unpacklo_epi8(ss, ds), weights);
    const __m256i hi = Mix256(_mm256_unpackhi_epi8(ss, ds), weights);
    __m256i r = _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
    if (keyed) {
      const __m256i isKey = _mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), keys);
      r = _mm256_blendv_epi8(r, d, isKey);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
  }
  return i;
}

// Eight pixels of s over d with the weight pair; the alpha bytes are left
// as they come (the caller makes the result opaque once).
__attribute__((target("avx2"))) inline __m256i Blend256(__m256i s, __m256i d, __m256i weights) {
  const __m256i signs = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i ss = _mm256_xor_si256(s, signs), ds = _mm256_xor_si256(d, signs);
  const __m256i lo = Mix256(_mm256_unpacklo_epi8(ss, ds), weights);
  const __m256i hi = Mix256(_mm256_unpackhi_epi8(ss, ds), weights);
  return _mm256_packus_epi16(lo, hi);
}

// Both blends of BlendTwoConstantRowsOver, eight pixels at a time; the
// middle result stays in a register, and only the last is made opaque (the
// alpha byte of the middle one never reaches a colour byte). Keyed or not
// is chosen once a row, not for every eight pixels.
template <bool kKeyed>
__attribute__((target("avx2"))) int TwoRowsAvx2(uint32_t* out, const uint32_t* under, const uint32_t* mid,
                                                uint32_t midAlpha, const uint32_t* top, uint32_t topAlpha,
                                                uint32_t key, int n) {
  const __m256i midWeights = _mm256_set1_epi16(static_cast<short>(midAlpha | (255 - midAlpha) << 8));
  const __m256i topWeights = _mm256_set1_epi16(static_cast<short>(topAlpha | (255 - topAlpha) << 8));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF), keys = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i below = Blend256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mid + i)),
                                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i)), midWeights);
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
    __m256i r = Blend256(s, below, topWeights);
    if constexpr (kKeyed) r = _mm256_blendv_epi8(r, below, _mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), keys));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(r, opaque));
  }
  return i;
}

#endif

void Row(uint32_t* out, const uint32_t* src, const uint32_t* under, int n, uint32_t alpha, bool keyed, uint32_t key) {
  int done = 0;
#ifdef DW_BLEND_X86
  done = CpuHasAvx2() ? RowAvx2(out, src, under, n, alpha, keyed, key) : RowSse2(out, src, under, n, alpha, keyed, key);
#endif
  ScalarRow(out, src, under, done, n, alpha, keyed, key);
}

}  // namespace

void BlendConstantRow(uint32_t* out, const uint32_t* src, int n, uint32_t alpha) {
  Row(out, src, out, n, alpha, false, 0);
}

void BlendConstantRowOver(uint32_t* out, const uint32_t* src, const uint32_t* under, int n, uint32_t alpha) {
  Row(out, src, under, n, alpha, false, 0);
}

void BlendConstantKeyedRow(uint32_t* out, const uint32_t* src, int n, uint32_t alpha, uint32_t keyRgb) {
  Row(out, src, out, n, alpha, true, keyRgb & 0xFFFFFFu);
}

void BlendTwoConstantRowsOver(uint32_t* out, const uint32_t* under, const uint32_t* mid, uint32_t midAlpha,
                              const uint32_t* top, uint32_t topAlpha, bool keyed, uint32_t keyRgb, int n) {
  int done = 0;
#ifdef DW_BLEND_X86
  if (CpuHasAvx2())
    done = keyed ? TwoRowsAvx2<true>(out, under, mid, midAlpha, top, topAlpha, keyRgb & 0xFFFFFFu, n)
                 : TwoRowsAvx2<false>(out, under, mid, midAlpha, top, topAlpha, 0, n);
#endif
  // The rest (all of it without AVX2) in two passes over out.
  Row(out + done, mid + done, under + done, n - done, midAlpha, false, 0);
  Row(out + done, top + done, out + done, n - done, topAlpha, keyed, keyRgb & 0xFFFFFFu);
}

}  // namespace dw::platform
