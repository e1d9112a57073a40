// The keyed row loops (colour-key blits, a transparent list's rows over the
// screen's picture), each as built for the baseline x86-64, AVX2 and AVX-512: the
// same pixels as the one-pixel rule at every length and misalignment, with
// key pixels carrying any alpha byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pixels/ScaleRows.h"

namespace dw::platform {
namespace {

void CheckLoops(const KeyedRowLoops& loops, const std::string& name) {
  std::mt19937 random(11);
  constexpr uint32_t kKey = 0xFF00FF;
  for (int n : {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 800}) {
    for (int shift : {0, 1, 3}) {  // rows that start off a vector's boundary
      std::vector<uint32_t> src(static_cast<size_t>(n + shift)), under(src.size()), dst(src.size());
      for (auto* v : {&src, &under, &dst})
        for (auto& p : *v) p = random();
      for (int i = shift; i < n + shift; ++i) {
        if (i % 3 == 0) src[i] = (src[i] & 0xFF000000u) | kKey;  // keyed, whatever the alpha byte
        if (i % 7 == 1) src[i] = (src[i] & 0xFF000000u) | (kKey ^ 1);  // one bit off the key: kept
      }
      std::vector<uint32_t> copied = dst, merged = dst;
      loops.copy(copied.data() + shift, src.data() + shift, n, kKey);
      loops.merge(merged.data() + shift, src.data() + shift, under.data() + shift, n, kKey);
      for (int i = 0; i < n + shift; ++i) {
        const bool inRow = i >= shift;
        const bool key = (src[i] & 0xFFFFFFu) == kKey;
        ASSERT_EQ(copied[i], inRow && !key ? src[i] : dst[i]) << name << " copy, n " << n << " at " << i;
        ASSERT_EQ(merged[i], !inRow ? dst[i] : key ? under[i] : src[i]) << name << " merge, n " << n << " at " << i;
      }
    }
  }
}

TEST(KeyedRows, EveryBuildKeepsTheKeyedPixelsAndTakesTheRest) {
  CheckLoops(BaselineKeyedRows(), "baseline");
  if (const auto avx512 = Avx512KeyedRows()) CheckLoops(*avx512, "avx512");
  if (const auto avx2 = Avx2KeyedRows()) CheckLoops(*avx2, "avx2");
  else GTEST_SKIP() << "this processor has no AVX2; the baseline build was checked";
}

}  // namespace
}  // namespace dw::platform
