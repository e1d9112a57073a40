// Our own ICO and CUR reading: the directory, then the chosen image, stored
// either as a PNG or as a bitmap of twice the height (colour rows, then a
// one-bit mask whose set bits are transparent).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/pictures/PictureFormats.h"

namespace dw::platform {
namespace {

struct IconEntry {
  std::size_t offset = 0;
  std::size_t bytes = 0;
  uint64_t area = 0;  // unsigned: two 32-bit PNG sides multiply past int64
  int depth = 0;
};

bool IsPng(const uint8_t* p, std::size_t n) { return n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0; }

// Size and depth of an image as its own data gives them (a cursor's
// directory holds its hot spot where an icon's holds the depth).
bool Describe(const uint8_t* p, std::size_t n, IconEntry& e) {
  if (IsPng(p, n)) {
    if (n < 24) return false;
    auto be32 = [](const uint8_t* q) {
      return (uint32_t{q[0]} << 24) | (uint32_t{q[1]} << 16) | (uint32_t{q[2]} << 8) | q[3];
    };
    e.area = uint64_t{be32(p + 16)} * be32(p + 20);
    e.depth = 32;
    return true;
  }
  const auto info = ReadDibInfo(p, n);
  if (!info) return false;
  e.area = uint64_t(static_cast<uint32_t>(info->width)) * static_cast<uint32_t>(std::abs(info->height) / 2);
  e.depth = info->bitCount;
  return true;
}

// The bytes an image takes by its own header: a bitmap's header, palette,
// colour rows and mask; all that is there for a PNG, whose chunks end it.
std::size_t ImageBytes(const uint8_t* p, std::size_t available) {
  if (IsPng(p, available)) return available;
  const auto info = ReadDibInfo(p, available);
  if (!info || info->height < 2) return 0;
  const uint64_t rows = static_cast<uint64_t>(std::abs(info->height) / 2);
  const uint64_t colour = (uint64_t{static_cast<uint32_t>(info->width)} * info->bitCount + 31) / 32 * 4 * rows;
  const uint64_t mask = (uint64_t{static_cast<uint32_t>(info->width)} + 31) / 32 * 4 * rows;
  const uint64_t bytes = info->paletteOffset + uint64_t{info->paletteEntries} * info->paletteEntryBytes + colour + mask;
  return static_cast<std::size_t>(std::min<uint64_t>(bytes, available));
}

// The one-bit mask after the colour rows: set bits make pixels transparent.
void ApplyAndMask(const uint8_t* mask, std::size_t available, Surface& out) {
  const int w = out.Width(), h = out.Height();
  const std::size_t stride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
  if (stride * static_cast<std::size_t>(h) > available) return;  // no mask: all opaque
  for (int r = 0; r < h; ++r) {
    const uint8_t* s = mask + stride * r;
    uint32_t* d = out.Row(h - 1 - r);
    for (int x = 0; x < w; ++x)
      if ((s[x >> 3] >> (7 - (x & 7))) & 1) d[x] = 0;
  }
}

PictureError DecodeIconBitmap(const uint8_t* p, std::size_t n, Surface& out) {
  const auto info = ReadDibInfo(p, n);
  if (!info || info->height < 2) return PictureError::InvalidPicture;
  const int rows = info->height / 2;
  const std::size_t bits = info->paletteOffset + info->paletteEntries * info->paletteEntryBytes;
  if (PictureError e = DecodeDibPixels(*info, p, n, bits, rows, true, out); e != PictureError::None) return e;
  bool anyAlpha = false;
  if (info->bitCount == 32)
    for (int y = 0; y < rows && !anyAlpha; ++y)
      for (int x = 0; x < out.Width(); ++x)
        if (out.Row(y)[x] >> 24) {
          anyAlpha = true;
          break;
        }
  if (anyAlpha) return PictureError::None;
  for (int y = 0; y < rows; ++y)
    for (uint32_t* q = out.Row(y); q != out.Row(y) + out.Width(); ++q) *q |= 0xFF000000u;
  const std::size_t xorBytes = ((static_cast<std::size_t>(info->width) * info->bitCount + 31) / 32) * 4 * rows;
  ApplyAndMask(p + bits + xorBytes, n - bits - xorBytes, out);
  return PictureError::None;
}

}  // namespace

PictureError DecodeIcon(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out) {
  if (size < 6) return PictureError::InvalidPicture;
  const int count = ReadLe16(data + 4);
  if (count == 0 || 6 + 16 * static_cast<std::size_t>(count) > size) return PictureError::InvalidPicture;
  IconEntry best;
  bool found = false;
  for (int k = 0; k < count; ++k) {
    const uint8_t* d = data + 6 + 16 * k;
    IconEntry e;
    e.bytes = ReadLe32(d + 8);
    e.offset = ReadLe32(d + 12);
    if (e.offset >= size || e.bytes > size - e.offset) continue;
    // Some writers give too small a byte count: the image's own header
    // gives its sizes, so it is read up to the end of the file when its
    // count leaves out part of it.
    if (e.bytes < ImageBytes(data + e.offset, size - e.offset)) e.bytes = size - e.offset;
    if (!Describe(data + e.offset, e.bytes, e)) continue;
    if (!found || e.area > best.area || (e.area == best.area && e.depth > best.depth)) best = e;
    found = true;
  }
  if (!found) return PictureError::InvalidPicture;
  const uint8_t* p = data + best.offset;
  if (IsPng(p, best.bytes)) return DecodePng(p, best.bytes, mode, out);
  const PictureError e = DecodeIconBitmap(p, best.bytes, out);
  if (e == PictureError::None) FinishPicture(out, mode);
  return e;
}

}  // namespace dw::platform
