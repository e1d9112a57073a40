#include "platform/pixels/OverRows.h"

#include "platform/pixels/CpuFeatures.h"
#include "platform/pixels/PixelMath.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DW_OVER_X86 1
#endif

namespace dw::platform {

namespace {

void ScalarRow(uint32_t* out, const uint32_t* src, int from, int n) {
  for (int i = from; i < n; ++i) {
    const uint32_t s = src[i];
    if (s >= 0xFF000000u) out[i] = s;
    else if (s != 0) out[i] = Over(s, out[i]);
  }
}

#ifdef DW_OVER_X86
// Four pixels at a time. A block of opaque pixels is stored as it is and a
// block of clear ones skipped; any other block is blended whole (an opaque
// pixel in it comes out as itself, a clear one as the frame's pixel). The
// frame's bytes widened to 16 bits are multiplied by each pixel's 255 - alpha
// (the alpha word spread over its pixel's four words), x + 128 then
// x * 257 / 65536 (which is Div255), packed back and added to the source
// with unsigned saturation.
int RowSse2(uint32_t* out, const uint32_t* src, int n) {
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i half = _mm_set1_epi16(128), m257 = _mm_set1_epi16(257);
  auto scale = [&](__m128i d, __m128i inv) {
    inv = _mm_shufflehi_epi16(_mm_shufflelo_epi16(inv, 0xFF), 0xFF);
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, inv), half), m257);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    const __m128i inv = _mm_xor_si128(s, ones);
    const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(inv, zero));
    const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(inv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
  }
  return i;
}

__attribute__((target("avx2"))) inline __m256i Scale256(__m256i d, __m256i inv, __m256i half, __m256i m257) {
  inv = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(inv, 0xFF), 0xFF);
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(d, inv), half), m257);
}

// The same, eight pixels at a time (unpacking, spreading and packing keep to
// each 128-bit half, so the pixels come back in their order).
__attribute__((target("avx2"))) int RowAvx2(uint32_t* out, const uint32_t* src, int n) {
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i half = _mm256_set1_epi16(128), m257 = _mm256_set1_epi16(257);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    // Every alpha byte 255: the and with the alpha mask leaves the mask.
    if (_mm256_testc_si256(s, alphas)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), s);
      continue;
    }
    if (_mm256_testz_si256(s, s)) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
    const __m256i inv = _mm256_xor_si256(s, ones);
    const __m256i lo = Scale256(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(inv, zero), half, m257);
    const __m256i hi = Scale256(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(inv, zero), half, m257);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s));
  }
  return i;
}
#endif

}  // namespace

void OverRowWith(OverLoop loop, uint32_t* out, const uint32_t* src, int n) {
  int done = 0;
#ifdef DW_OVER_X86
  if (loop == OverLoop::Avx2 && CpuHasAvx2()) done = RowAvx2(out, src, n);
  else if (loop != OverLoop::Scalar) done = RowSse2(out, src, n);
#endif
  ScalarRow(out, src, done, n);
}

void OverRow(uint32_t* out, const uint32_t* src, int n) {
  OverRowWith(CpuHasAvx2() ? OverLoop::Avx2 : OverLoop::Sse2, out, src, n);
}

}  // namespace dw::platform
