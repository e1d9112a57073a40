#include "platform/pictures/PngFilters.h"

#include <algorithm>
#include <cstdlib>

namespace dw::platform {
namespace {

enum : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// The neighbour (left a, above b, above-left c) nearest to a + b - c, ties
// going to a, then b. Written without branches: the choice is data.
inline uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  const int bOrC = pb <= pc ? b : c;
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : bOrC);
}

void Sub(uint8_t* row, std::size_t bytes, int bpp) {
  for (std::size_t i = static_cast<std::size_t>(bpp); i < bytes; ++i)
    row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
}

void Up(uint8_t* __restrict row, const uint8_t* __restrict above, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
}

void Average(uint8_t* __restrict row, const uint8_t* __restrict above, std::size_t bytes, int bpp) {
  const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(bpp), bytes);
  for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + (above[i] >> 1));
  for (std::size_t i = first; i < bytes; ++i)
    row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
}

// The left neighbour is a dependency chain from pixel to pixel; the
// channels of one pixel are independent, so a whole pixel is done per step
// with its bpp channels side by side (bpp known to the compiler).
template <int Bpp>
void PaethPixels(uint8_t* __restrict row, const uint8_t* __restrict above, std::size_t bytes) {
  for (std::size_t i = 0; i < Bpp && i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
  for (std::size_t i = Bpp; i + Bpp <= bytes; i += Bpp)
    for (int k = 0; k < Bpp; ++k)
      row[i + k] = static_cast<uint8_t>(row[i + k] + Paeth(row[i + k - Bpp], above[i + k], above[i + k - Bpp]));
}

void Paeth(uint8_t* __restrict row, const uint8_t* __restrict above, std::size_t bytes, int bpp) {
  if (bpp == 3 && bytes % 3 == 0) return PaethPixels<3>(row, above, bytes);
  if (bpp == 4 && bytes % 4 == 0) return PaethPixels<4>(row, above, bytes);
  const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(bpp), bytes);
  for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
  for (std::size_t i = first; i < bytes; ++i)
    row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], above[i], above[i - bpp]));
}

}  // namespace

bool UnfilterPngRow(uint8_t filter, uint8_t* row, const uint8_t* above, std::size_t bytes, int bpp) {
  switch (filter) {
    case kNone: return true;
    case kSub: Sub(row, bytes, bpp); return true;
    case kUp: Up(row, above, bytes); return true;
    case kAverage: Average(row, above, bytes, bpp); return true;
    case kPaeth: Paeth(row, above, bytes, bpp); return true;
    default: return false;
  }
}

}  // namespace dw::platform
