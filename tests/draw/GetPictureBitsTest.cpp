/*
 * Checks the bytes copied out of a rectangle of a device context: three per pixel, rows padded to
 * a multiple of four. The first test gives pixels different channel values by position, so swapped
 * rows, columns or colours show.
 */
#include "draw/GetPictureBits.h"

#include <gtest/gtest.h>

namespace dw {
namespace {


TEST(GetPictureBits, BottomRowFirstPaddedRowsBlueGreenRed) {
  platform::DeviceContext dc(3, 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      dc.Target().SetPixel(x, y, 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | uint32_t(0x10 + x));
  const auto bits = GetPictureBits(0, 0, 3, 2, dc.Handle());
  const std::vector<uint8_t> want = {
      0x10, 1, 0, 0x11, 1, 1, 0x12, 1, 2, 0, 0, 0,  // picture row 1
      0x10, 0, 0, 0x11, 0, 1, 0x12, 0, 2, 0, 0, 0,  // picture row 0
  };
  EXPECT_EQ(bits, want);
}

TEST(GetPictureBits, AnOffsetRectangleAndPixelsOutsideTheTarget) {
  platform::DeviceContext dc(3, 2, 0);
  dc.Target().SetPixel(2, 1, 0xFFABCDEFu);
  // Two pixels take 6 bytes, padded to 8. The second, at x = 3, is off the target and reads as
  // zero.
  const auto bits = GetPictureBits(2, 1, 2, 1, dc.Handle());
  ASSERT_EQ(bits.size(), 8u);
  EXPECT_EQ(bits, (std::vector<uint8_t>{0xEF, 0xCD, 0xAB, 0, 0, 0, 0, 0}));
}

TEST(GetPictureBits, NothingForUnknownContextsAndBadSizes) {
  platform::DeviceContext dc(3, 2, 0);
  EXPECT_TRUE(GetPictureBits(0, 0, 3, 2, 0).empty());
  EXPECT_TRUE(GetPictureBits(0, 0, 0, 2, dc.Handle()).empty());
  EXPECT_TRUE(GetPictureBits(0, 0, 3, -1, dc.Handle()).empty());
  // At three bytes a pixel this size exceeds a signed 64-bit integer.
  EXPECT_TRUE(GetPictureBits(0, 0, 2000000000, 2000000000, dc.Handle()).empty());
}

}  // namespace
}  // namespace dw
