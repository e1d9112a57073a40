// The translucent rows the compositor draws with: the wide paths give what
// one pixel at a time gives, at every length (their tails too), with and
// without a key colour, over the row itself or over another row.
#include "platform/pixels/BlendRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dw::platform {
namespace {

TEST(BlendRows, WidePathsMatchThePixelRuleAtEveryLength) {
  std::mt19937 random(7);
  constexpr uint32_t kKey = 0xF0F0F0;
  for (uint32_t alpha : {0u, 1u, 102u, 127u, 128u, 229u, 254u, 255u}) {
    for (int n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 33, 800}) {
      std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        src[i] = random();
        dst[i] = random() | 0xFF000000u;
        if (i % 5 == 2) src[i] = (src[i] & 0xFF000000u) | kKey;  // key pixels, any alpha byte
      }
      std::vector<uint32_t> plain = dst, keyed = dst, over(static_cast<size_t>(n), 0x12345678u);
      BlendConstantRow(plain.data(), src.data(), n, alpha);
      BlendConstantKeyedRow(keyed.data(), src.data(), n, alpha, kKey);
      BlendConstantRowOver(over.data(), src.data(), dst.data(), n, alpha);  // dst itself stays as it is
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(plain[i], BlendConstantPixel(src[i], dst[i], alpha)) << "alpha " << alpha << " n " << n << " at " << i;
        ASSERT_EQ(over[i], plain[i]) << "over another row, alpha " << alpha << " n " << n << " at " << i;
        const uint32_t want = (src[i] & 0xFFFFFFu) == kKey ? dst[i] : BlendConstantPixel(src[i], dst[i], alpha);
        ASSERT_EQ(keyed[i], want) << "keyed, alpha " << alpha << " n " << n << " at " << i;
      }
    }
  }
  // The rule itself: half black over white is mid grey, the ends are exact.
  EXPECT_EQ(BlendConstantPixel(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF7F7F7Fu);
  EXPECT_EQ(BlendConstantPixel(0x00123456u, 0xFFABCDEFu, 255), 0xFF123456u);
  EXPECT_EQ(BlendConstantPixel(0x00123456u, 0xFFABCDEFu, 0), 0xFFABCDEFu);
}

}  // namespace
}  // namespace dw::platform
