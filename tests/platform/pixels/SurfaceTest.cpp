#include "platform/pixels/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/pixels/DeviceContext.h"
#include "platform/pixels/DrawingMemory.h"
#include "support/DrawingMemoryCap.h"

namespace dw::platform {
namespace {

TEST(SurfaceTest, PixelsAreChargedWhileTheyLive) {
  const std::size_t before = DrawingMemoryInUse();
  {
    Surface a(10, 20, 0xFF112233u);
    EXPECT_EQ(DrawingMemoryInUse(), before + 800);
    EXPECT_EQ(a.Pixel(9, 19), 0xFF112233u);
    Surface copy = a;
    EXPECT_EQ(DrawingMemoryInUse(), before + 1600);
    Surface moved = std::move(copy);
    EXPECT_EQ(DrawingMemoryInUse(), before + 1600);
    EXPECT_TRUE(copy.Empty());  // NOLINT: a moved-from surface is empty by contract
    EXPECT_EQ(copy.Width(), 0);
    a = Surface();
    EXPECT_EQ(DrawingMemoryInUse(), before + 800);
  }
  EXPECT_EQ(DrawingMemoryInUse(), before);
}

// A fill reaches every pixel of every row, whatever the shape; a copy, made
// or assigned over a surface of the same size, holds the same pixels.
TEST(SurfaceTest, FillReachesEveryPixelAndCopiesKeepThem) {
  const auto countOther = [](const Surface& s, uint32_t argb) {
    int other = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) other += s.Pixel(x, y) != argb;
    return other;
  };
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {333, 7}, {1, 2000}, {16, 16}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Surface s(w, h, 0xFF112233u);
    EXPECT_EQ(countOther(s, 0xFF112233u), 0);
    s.Fill(0xFF445566u);
    EXPECT_EQ(countOther(s, 0xFF445566u), 0);
    s.SetPixel(w - 1, h - 1, 7u);
    const Surface copy = s;
    Surface assigned(w, h, 0u);
    assigned = s;
    const Surface* made[] = {&copy, &assigned};
    for (const Surface* m : made) {
      EXPECT_EQ(m->Pixel(w - 1, h - 1), 7u);
      EXPECT_EQ(countOther(*m, 0xFF445566u), 1);
    }
  }
  Surface empty;
  empty.Fill(1u);  // nothing to fill, nothing touched
  EXPECT_TRUE(Surface(empty).Empty());
}

// Pixels start on a cache line whatever the size (a screen's pixels from
// malloc start 16 bytes into one), so a row of a width of 16 pixels' multiple
// is read and written a whole line at a time; a copy too.
TEST(SurfaceTest, PixelsStartOnACacheLine) {
  const auto onLine = [](const Surface& s) { return reinterpret_cast<std::uintptr_t>(s.Row(0)) % 64 == 0; };
  for (const auto& [w, h] : {std::pair{1, 1}, {16, 3}, {800, 480}, {1920, 1080}, {333, 7}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Surface s(w, h, 0xFF000000u);
    EXPECT_TRUE(onLine(s));
    const Surface copy = s;
    EXPECT_TRUE(onLine(copy));
  }
}

TEST(SurfaceTest, OverTheCapThrowsBeforeAllocatingAndChargesNothing) {
  test::ScopedDrawingMemoryCap cap(1000);
  const std::size_t before = DrawingMemoryInUse();
  EXPECT_THROW(Surface(16, 16), OutOfDrawingMemory);  // 1024 bytes
  EXPECT_EQ(DrawingMemoryInUse(), before);
  EXPECT_NO_THROW(Surface(10, 25));  // exactly 1000
  EXPECT_THROW(Surface(60000, 60000), std::bad_alloc);
  Surface kept(20, 10, 7u);
  Surface target(5, 5, 1u);
  EXPECT_THROW(target = kept, OutOfDrawingMemory);  // no room for a copy: all or nothing
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.Pixel(4, 4), 1u);
  EXPECT_EQ(DrawingMemoryInUse(), before + 900);
}

TEST(SurfaceTest, ViewsAreClippedSubRectangles) {
  Surface s(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) s.SetPixel(x, y, static_cast<uint32_t>(y * 8 + x));
  SurfaceView v = s.View({5, 4, 10, 10});
  EXPECT_EQ(v.Width(), 3);
  EXPECT_EQ(v.Height(), 2);
  EXPECT_EQ(v.Stride(), 8);
  EXPECT_EQ(v.Pixel(0, 0), 37u);
  EXPECT_EQ(v.Pixel(2, 1), 47u);
  EXPECT_EQ(v.Pixel(3, 0), 0u);  // outside the view
  v.Row(1)[0] = 999;
  EXPECT_EQ(s.Pixel(5, 5), 999u);
  ConstSurfaceView inner = ConstSurfaceView(v).Sub({1, 1, 5, 5});
  EXPECT_EQ(inner.Width(), 2);
  EXPECT_EQ(inner.Pixel(1, 0), 47u);
  EXPECT_TRUE(s.View({-5, -5, 3, 3}).Empty());
}

TEST(DeviceContextTest, HandlesFindLiveContextsOnlyAndAreNotReused) {
  Surface window(4, 4);
  Hdc first = 0;
  {
    DeviceContext onWindow(window);
    first = onWindow.Handle();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(DeviceContext::SurfaceOf(first), &window);
    EXPECT_FALSE(onWindow.OwnsTarget());
  }
  EXPECT_EQ(DeviceContext::Find(first), nullptr);
  DeviceContext memory(3, 2, 0xFFFF00FFu);
  EXPECT_NE(memory.Handle(), first);
  EXPECT_EQ(memory.Target().Pixel(2, 1), 0xFFFF00FFu);
  EXPECT_EQ(memory.GetStretchMode(), StretchMode::Nearest);
  EXPECT_EQ(DeviceContext::Find(0), nullptr);
}

}  // namespace
}  // namespace dw::platform
