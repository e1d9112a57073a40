// The common skin picture, an 8-bit RGB or RGBA PNG without interlacing, in
// one go: its image data inflated whole by libdeflate (several times faster
// than a streaming inflate on these highly compressible pictures), then each
// row unfiltered and turned into our pixel form while it is in the cache.
#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PngFilters.h"

namespace dw::platform {
namespace {

uint32_t ReadBe32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

struct DecompressorFree {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One decompressor per thread: the prefetch decodes on several at once.
libdeflate_decompressor* ThreadDecompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

// The zlib stream of the file: the IDAT chunks' data, each chunk's CRC
// checked, joined into `joined` when there are several. Empty when a chunk
// is cut short, damaged or larger than `mostChunkBytes`.
std::pair<const uint8_t*, std::size_t> ImageData(const uint8_t* data, std::size_t size, std::size_t mostChunkBytes,
                                                 std::vector<uint8_t>& joined) {
  std::vector<std::pair<const uint8_t*, std::size_t>> parts;
  std::size_t at = 8;  // after the signature
  while (at <= size && size - at >= 12) {
    const std::size_t length = ReadBe32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) return {};
    const bool idat = std::memcmp(type, "IDAT", 4) == 0;
    if (!idat && !parts.empty()) break;  // the image data ends with its last IDAT
    if (idat) {
      if (length > mostChunkBytes) return {};
      const uint32_t crc = static_cast<uint32_t>(libdeflate_crc32(0, type, 4 + length));
      if (crc != ReadBe32(type + 4 + length)) return {};
      parts.emplace_back(type + 4, length);
    }
    at += 12 + length;
  }
  if (parts.size() == 1) return parts.front();
  std::size_t total = 0;
  for (const auto& p : parts) total += p.second;
  if (total == 0) return {};
  joined.reserve(total);
  for (const auto& p : parts) joined.insert(joined.end(), p.first, p.first + p.second);
  return {joined.data(), joined.size()};
}

// The byte shuffles below vectorise well only with a byte-shuffle
// instruction, which baseline x86-64 lacks: a second copy for processors
// with AVX2 is chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define DW_SHUFFLE_CLONES __attribute__((target_clones("default", "avx2")))
#else
#define DW_SHUFFLE_CLONES
#endif

// RGB bytes to opaque 0xFFRRGGBB.
DW_SHUFFLE_CLONES void RgbRow(const uint8_t* __restrict from, uint32_t* __restrict to, int width) {
  for (int x = 0; x < width; ++x)
    to[x] = 0xFF000000u | (static_cast<uint32_t>(from[3 * x]) << 16) | (static_cast<uint32_t>(from[3 * x + 1]) << 8) |
            from[3 * x + 2];
}

// RGBA bytes to 0xAARRGGBB, then into the picture's form.
DW_SHUFFLE_CLONES void RgbaBytes(const uint8_t* __restrict from, uint32_t* __restrict to, int width) {
  for (int x = 0; x < width; ++x)
    to[x] = (static_cast<uint32_t>(from[4 * x + 3]) << 24) | (static_cast<uint32_t>(from[4 * x]) << 16) |
            (static_cast<uint32_t>(from[4 * x + 1]) << 8) | from[4 * x + 2];
}

void RgbaRow(const uint8_t* from, uint32_t* to, int width, PictureMode mode) {
  RgbaBytes(from, to, width);
  FinishRow(to, width, mode);
}

}  // namespace

bool DecodePngWhole(const uint8_t* data, std::size_t size, int channels, std::size_t mostChunkBytes, PictureMode mode,
                    Surface& out) {
  if (channels != 3 && channels != 4) return false;
  libdeflate_decompressor* decompressor = ThreadDecompressor();
  if (!decompressor) return false;
  std::vector<uint8_t> joined;
  const auto [stream, streamBytes] = ImageData(data, size, mostChunkBytes, joined);
  if (!stream) return false;

  const int width = out.Width(), height = out.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  const std::size_t stride = rowBytes + 1;  // the filter byte first
  const std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[stride * static_cast<std::size_t>(height)]);
  const std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[rowBytes]());
  if (!raw || !zeros) return false;
  // The stream must give exactly the rows the header promises.
  if (libdeflate_zlib_decompress(decompressor, stream, streamBytes, raw.get(), stride * static_cast<std::size_t>(height),
                                 nullptr) != LIBDEFLATE_SUCCESS)
    return false;

  const uint8_t* above = zeros.get();
  for (int y = 0; y < height; ++y) {
    uint8_t* row = raw.get() + stride * static_cast<std::size_t>(y);
    if (!UnfilterPngRow(row[0], row + 1, above, rowBytes, channels)) return false;
    if (channels == 3) RgbRow(row + 1, out.Row(y), width);
    else RgbaRow(row + 1, out.Row(y), width, mode);
    above = row + 1;
  }
  return true;
}

}  // namespace dw::platform
