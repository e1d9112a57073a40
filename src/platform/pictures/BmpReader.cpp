// Our own reading of device-independent bitmaps: the header, uncompressed
// pixels (BMP files and icons) and run-length encoded BMPs.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/pictures/PictureFormats.h"

namespace dw::platform {

std::optional<DibInfo> ReadDibInfo(const uint8_t* p, std::size_t size) {
  if (size < 12) return std::nullopt;
  DibInfo info;
  info.headerSize = ReadLe32(p);
  if (info.headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    info.width = ReadLe16(p + 4);
    info.height = ReadLe16(p + 6);
    info.bitCount = ReadLe16(p + 10);
    info.paletteEntryBytes = 3;
  } else {
    if (info.headerSize < 40 || info.headerSize > 4096 || size < info.headerSize) return std::nullopt;
    info.width = static_cast<int32_t>(ReadLe32(p + 4));
    info.height = static_cast<int32_t>(ReadLe32(p + 8));
    info.bitCount = ReadLe16(p + 14);
    info.compression = ReadLe32(p + 16);
    info.coloursUsed = ReadLe32(p + 32);
    if (info.headerSize >= 52) {
      for (int k = 0; k < 3; ++k) info.masks[k] = ReadLe32(p + 40 + 4 * k);
      if (info.headerSize >= 56) info.masks[3] = ReadLe32(p + 52);
    }
  }
  info.paletteOffset = info.headerSize;
  if (info.headerSize == 40 && info.compression == kBiBitFields) {
    if (size < 52) return std::nullopt;
    for (int k = 0; k < 3; ++k) info.masks[k] = ReadLe32(p + 40 + 4 * k);
    info.paletteOffset += 12;
  }
  switch (info.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return std::nullopt;
  }
  if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN) return std::nullopt;
  if (info.compression > kBiBitFields) return std::nullopt;
  if (info.compression == kBiBitFields && info.bitCount != 16 && info.bitCount != 32) return std::nullopt;
  if (info.compression == kBiRle8 && info.bitCount != 8) return std::nullopt;
  if (info.compression == kBiRle4 && info.bitCount != 4) return std::nullopt;
  if (info.bitCount <= 8) {
    const uint32_t most = 1u << info.bitCount;
    info.paletteEntries = info.coloursUsed == 0 ? most : std::min(info.coloursUsed, most);
  }
  if (info.compression != kBiBitFields) {  // the fixed layouts
    if (info.bitCount == 16) {
      info.masks[0] = 0x7C00; info.masks[1] = 0x03E0; info.masks[2] = 0x001F;
    } else if (info.bitCount == 32) {
      info.masks[0] = 0xFF0000; info.masks[1] = 0xFF00; info.masks[2] = 0xFF;
    }
  }
  return info;
}

namespace {

struct Palette {
  uint32_t colours[256] = {};
  uint32_t count = 0;
  uint32_t At(uint32_t index) const { return index < count ? colours[index] : 0xFF000000u; }
};

bool ReadPalette(const DibInfo& info, const uint8_t* dib, std::size_t dibSize, Palette& pal) {
  const std::size_t bytes = info.paletteEntries * info.paletteEntryBytes;
  if (info.paletteOffset > dibSize || bytes > dibSize - info.paletteOffset) return false;
  const uint8_t* p = dib + info.paletteOffset;
  for (uint32_t k = 0; k < info.paletteEntries; ++k, p += info.paletteEntryBytes)
    pal.colours[k] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  pal.count = info.paletteEntries;
  return true;
}

// One channel of a bit-field pixel, widened to 8 bits.
uint32_t Channel(uint32_t v, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t field = mask >> shift;
  const uint32_t bits = std::min(32 - std::countl_zero(field), 32);
  const uint64_t max = (uint64_t{1} << bits) - 1;
  // In 64 bits: a field of 25 bits or more times 255 passes 32.
  return static_cast<uint32_t>((uint64_t{(v & mask) >> shift} * 255 + max / 2) / max);
}

}  // namespace

PictureError DecodeDibPixels(const DibInfo& info, const uint8_t* dib, std::size_t dibSize, std::size_t bitsOffset,
                             int rows, bool keepAlpha, Surface& out) {
  if (info.compression != kBiRgb && info.compression != kBiBitFields) return PictureError::InvalidPicture;
  if (rows > 0 && !DrawingMemoryFits(SurfaceBytes(info.width, rows))) return PictureError::OutOfMemory;
  const int64_t stride = ((int64_t{info.width} * info.bitCount + 31) / 32) * 4;
  if (rows <= 0 || bitsOffset > dibSize || stride * rows > static_cast<int64_t>(dibSize - bitsOffset))
    return PictureError::InvalidPicture;
  Palette pal;
  if (info.bitCount <= 8 && !ReadPalette(info, dib, dibSize, pal)) return PictureError::InvalidPicture;
  if (PictureError e = MakePictureSurface(info.width, rows, out); e != PictureError::None) return e;
  const bool topDown = info.height < 0;
  const bool plain32 = info.bitCount == 32 && info.masks[0] == 0xFF0000 && info.masks[1] == 0xFF00 &&
                       info.masks[2] == 0xFF;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* s = dib + bitsOffset + stride * r;
    uint32_t* d = out.Row(topDown ? r : rows - 1 - r);
    for (int x = 0; x < info.width; ++x) {
      switch (info.bitCount) {
        case 1: d[x] = pal.At((s[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: d[x] = pal.At((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: d[x] = pal.At(s[x]); break;
        case 24:
          d[x] = 0xFF000000u | (uint32_t{s[3 * x + 2]} << 16) | (uint32_t{s[3 * x + 1]} << 8) | s[3 * x];
          break;
        default: {
          const uint32_t v = info.bitCount == 16 ? ReadLe16(s + 2 * x) : ReadLe32(s + 4 * x);
          if (plain32) {
            d[x] = keepAlpha ? v : (v | 0xFF000000u);
          } else {
            const uint32_t a = keepAlpha && info.masks[3] ? Channel(v, info.masks[3]) : 255;
            d[x] = (a << 24) | (Channel(v, info.masks[0]) << 16) | (Channel(v, info.masks[1]) << 8) |
                   Channel(v, info.masks[2]);
          }
        }
      }
    }
  }
  return PictureError::None;
}

namespace {

// The most pixels n bytes of runs can paint: a run of two bytes paints at
// most 255 pixels (in both the 8- and the 4-bit form). The escapes that
// skip pixels are not counted: a picture made mostly of skipped, transparent
// pixels is not a picture anyone draws, and counting them would let a tiny
// file claim any size.
uint64_t MostRunPixels(std::size_t runBytes) { return uint64_t{runBytes} / 2 * 255; }

// Run-length encoded 8- and 4-bit pixels. Pixels the runs skip stay
// transparent. A file that ends early keeps what was decoded. A file whose
// runs cannot cover the size its header claims is refused before the
// picture is allocated.
PictureError DecodeRle(const DibInfo& info, const uint8_t* data, std::size_t size, std::size_t bitsOffset,
                       Surface& out, bool* tooSmall) {
  Palette pal;
  if (!ReadPalette(info, data + 14, size - 14, pal)) return PictureError::InvalidPicture;
  const int w = info.width;
  const int h = std::abs(info.height);
  if (uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h) > MostRunPixels(size - bitsOffset)) {
    if (tooSmall) *tooSmall = true;
    return PictureError::InvalidPicture;
  }
  if (PictureError e = MakePictureSurface(w, h, out, true); e != PictureError::None) return e;
  const bool four = info.compression == kBiRle4;
  // x stops at the right edge: runs past it paint nothing, and an unbounded
  // count would overflow on a long file without line ends.
  int x = 0, y = 0;  // y counts from the bottom row
  auto put = [&](uint32_t index) {
    if (x < w) {
      if (y < h) out.Row(h - 1 - y)[x] = pal.At(index);
      ++x;
    }
  };
  std::size_t pos = bitsOffset;
  while (pos + 2 <= size && y < h) {
    const uint8_t count = data[pos], value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      const int shown = std::min<int>(count, w - x);  // past the edge nothing is painted
      for (int k = 0; k < shown; ++k) put(four ? ((k & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (pos + 2 > size) break;
      x = std::min(x + data[pos], w);
      y += data[pos + 1];
      pos += 2;
    } else {
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      if (pos + bytes > size) break;
      const int shown = std::min<int>(value, w - x);
      for (int k = 0; k < shown; ++k) put(four ? ((k & 1) ? data[pos + k / 2] & 15 : data[pos + k / 2] >> 4)
                                              : data[pos + k]);
      pos += (bytes + 1) & ~std::size_t{1};
    }
  }
  return PictureError::None;
}

}  // namespace

PictureError DecodeBmp(const uint8_t* data, std::size_t size, Surface& out, bool* tooSmall) {
  if (size < 14 + 12) return PictureError::InvalidPicture;
  std::size_t bitsOffset = ReadLe32(data + 10);
  const auto info = ReadDibInfo(data + 14, size - 14);
  if (!info || bitsOffset < 14 || bitsOffset >= size) return PictureError::InvalidPicture;
  // Some writers give the headers' size as the data offset, forgetting the
  // palette between: the data then starts after the palette, as other
  // readers take it.
  if (bitsOffset == 14 + info->paletteOffset && info->paletteEntries > 0)
    bitsOffset += info->paletteEntries * info->paletteEntryBytes;
  if (bitsOffset >= size) return PictureError::InvalidPicture;
  if (!DrawingMemoryFits(SurfaceBytes(info->width, std::abs(info->height)))) return PictureError::OutOfMemory;
  if (info->compression == kBiRle8 || info->compression == kBiRle4)
    return DecodeRle(*info, data, size, bitsOffset, out, tooSmall);
  // Uncompressed rows take their full size in the file, so a file that ends
  // before its last row is damaged (and a small file cannot claim a big
  // picture).
  // Alpha only where the file says its fourth byte is alpha.
  const bool keepAlpha = info->compression == kBiBitFields && info->masks[3] != 0;
  return DecodeDibPixels(*info, data + 14, size - 14, bitsOffset - 14, std::abs(info->height), keepAlpha, out);
}

}  // namespace dw::platform
