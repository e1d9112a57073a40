// The rows the compositor and the picture blends draw with: the wide paths
// give what one pixel at a time gives, at every length (their tails too).
// Translucent forms with and without a key colour, over the row itself or
// over another row, and two of them over a row in one pass; source-over of premultiplied pictures as pixman gave it
// before, whether a block of pixels is opaque, clear, translucent or mixed,
// and for sources that are not validly premultiplied (the sums saturate).
#include "platform/pixels/BlendRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pixels/Blend.h"
#include "platform/pixels/OverRows.h"
#include "platform/pixels/PixelMath.h"
#include "platform/pixels/PixmanBlits.h"
#include "platform/pixels/Surface.h"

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
  // Two translucent rows over a third in one pass (the dimmer and a fade
  // over a screen): the pixels of the two passes it stands for, with the
  // middle row's alpha bytes as they come, the top keyed or not.
  for (uint32_t midAlpha : {0u, 127u, 255u}) {
    for (uint32_t topAlpha : {0u, 1u, 130u, 254u}) {
      for (int n : {0, 1, 7, 8, 9, 17, 800}) {
        std::vector<uint32_t> under(static_cast<size_t>(n)), mid(static_cast<size_t>(n)), top(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          under[i] = random() | 0xFF000000u;
          mid[i] = random();
          top[i] = i % 3 == 1 ? (random() & 0xFF000000u) | kKey : random();
        }
        for (bool keyed : {false, true}) {
          std::vector<uint32_t> twoPasses(static_cast<size_t>(n)), onePass(static_cast<size_t>(n), 0x12345678u);
          BlendConstantRowOver(twoPasses.data(), mid.data(), under.data(), n, midAlpha);
          keyed ? BlendConstantKeyedRow(twoPasses.data(), top.data(), n, topAlpha, kKey)
                : BlendConstantRow(twoPasses.data(), top.data(), n, topAlpha);
          BlendTwoConstantRowsOver(onePass.data(), under.data(), mid.data(), midAlpha, top.data(), topAlpha, keyed,
                                   kKey, n);
          for (int i = 0; i < n; ++i)
            ASSERT_EQ(onePass[i], twoPasses[i]) << "alphas " << midAlpha << "/" << topAlpha << " keyed " << keyed
                                                << " n " << n << " at " << i;
        }
      }
    }
  }
  // The rule itself: half black over white is mid grey, the ends are exact.
  EXPECT_EQ(BlendConstantPixel(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF7F7F7Fu);
  EXPECT_EQ(BlendConstantPixel(0x00123456u, 0xFFABCDEFu, 255), 0xFF123456u);
  EXPECT_EQ(BlendConstantPixel(0x00123456u, 0xFFABCDEFu, 0), 0xFFABCDEFu);
}

// A row in runs of 1 to 20 pixels, each run opaque, clear, translucent, or
// any 32-bit value (bright colours over a small alpha: not premultiplied).
std::vector<uint32_t> RunsOfKinds(std::mt19937& random, int n) {
  std::vector<uint32_t> row;
  while (static_cast<int>(row.size()) < n) {
    const int kind = static_cast<int>(random() % 4);
    for (int k = 1 + static_cast<int>(random() % 20); k > 0 && static_cast<int>(row.size()) < n; --k) {
      const uint32_t bits = static_cast<uint32_t>(random());
      if (kind == 0) row.push_back(bits | 0xFF000000u);
      else if (kind == 1) row.push_back(0);
      else if (kind == 2) row.push_back(Premultiply(bits));
      else row.push_back(bits);
    }
  }
  return row;
}

TEST(OverRows, EveryLoopMatchesPixmanAndThePixelRule) {
  std::mt19937 random(11);
  for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 800}) {
    for (int round = 0; round < 20; ++round) {
      const std::vector<uint32_t> src = RunsOfKinds(random, n);
      std::vector<uint32_t> dst(static_cast<size_t>(n));
      for (uint32_t& d : dst) d = static_cast<uint32_t>(random());
      // What the program drew before: pixman's over, on a surface of the row.
      Surface pixman(n, 1), picture(n, 1);
      for (int i = 0; i < n; ++i) {
        pixman.SetPixel(i, 0, dst[i]);
        picture.SetPixel(i, 0, src[i]);
      }
      if (n > 0) PixmanOver(pixman, 0, 0, picture, 255);
      for (OverLoop loop : {OverLoop::Scalar, OverLoop::Sse2, OverLoop::Avx2}) {
        std::vector<uint32_t> out = dst;
        OverRowWith(loop, out.data(), src.data(), n);
        for (int i = 0; i < n; ++i) {
          ASSERT_EQ(out[i], Over(src[i], dst[i])) << "loop " << static_cast<int>(loop) << " n " << n << " at " << i;
          ASSERT_EQ(out[i], pixman.Pixel(i, 0)) << "loop " << static_cast<int>(loop) << " n " << n << " at " << i;
        }
      }
    }
  }
}

// The picture path that uses the loop: a picture placed partly off the
// frame, over a frame of another stride than the picture's, draws the same
// pixels as pixman over the same clipped part.
TEST(OverRows, UnscaledPictureBlendsAsPixmanDid) {
  std::mt19937 random(5);
  Surface picture(37, 9);
  for (int y = 0; y < 9; ++y) {
    const std::vector<uint32_t> row = RunsOfKinds(random, 37);
    for (int x = 0; x < 37; ++x) picture.SetPixel(x, y, row[static_cast<size_t>(x)]);
  }
  Surface frame(30, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) frame.SetPixel(x, y, static_cast<uint32_t>(random()) | 0xFF000000u);
  Surface want = frame;
  BlendPremultiplied(frame, Rect{-4, 5, 37, 9}, picture, picture.Bounds());
  PixmanOver(want, 0, 5, ConstSurfaceView(picture).Sub(Rect{4, 0, 30, 7}), 255);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(frame.Pixel(x, y), want.Pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace dw::platform
