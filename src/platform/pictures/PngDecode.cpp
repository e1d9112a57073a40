// PNG through libspng, decoded straight into the picture's own surface: each
// row lands in its place as RGBA bytes and is turned into the picture's
// pixel form while it is still in the cache. The common 8-bit RGB and RGBA
// pictures take the faster whole-buffer way (PngWholeDecode.cpp) and come
// here only when that way finds something amiss.
#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "platform/pixels/DrawingMemory.h"
#include "platform/pictures/PictureFormats.h"

namespace dw::platform {
namespace {

// Chunks we never need (text, profiles) are held to this; a file full of
// them cannot take the memory the pictures need.
constexpr std::size_t kMostChunkBytes = std::size_t{8} << 20;
constexpr std::size_t kMostChunkCache = std::size_t{32} << 20;

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// RGBA bytes, read as little-endian words (0xAABBGGRR), to 0xAARRGGBB.
void SwapRedBlue(uint32_t* row, int width) {
  for (int x = 0; x < width; ++x) {
    const uint32_t v = row[x];
    row[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
  }
}

// Deflate gives at most 1032 bytes for one: a file of n bytes cannot hold
// a picture whose filtered rows (a filter byte and the packed pixels each)
// take more than that, whatever its header says. Such a file is refused
// before the picture is allocated.
bool CompressedSizeCanHold(const spng_ihdr& ihdr, std::size_t fileBytes) {
  constexpr uint64_t kMostDeflateRatio = 1032;
  const uint64_t channels = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR         ? 3
                            : ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                            : ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                                 : 1;
  const uint64_t rowBytes = 1 + (uint64_t{ihdr.width} * channels * ihdr.bit_depth + 7) / 8;
  return rowBytes * ihdr.height <= kMostDeflateRatio * fileBytes;
}

PictureError Kind(int spngError) {
  return spngError == SPNG_EMEM || spngError == SPNG_EWIDTH || spngError == SPNG_EHEIGHT ||
                 spngError == SPNG_EUSER_WIDTH || spngError == SPNG_EUSER_HEIGHT || spngError == SPNG_EOVERFLOW
             ? PictureError::OutOfMemory
             : PictureError::InvalidPicture;
}

// The kind of PNG DecodePngWhole takes: 8-bit RGB or RGBA, not interlaced,
// without a transparency chunk (one that libspng reads or refuses).
bool TakesWholeDecode(spng_ctx* ctx, const spng_ihdr& ihdr) {
  const bool layout = ihdr.bit_depth == 8 && ihdr.interlace_method == SPNG_INTERLACE_NONE &&
                      (ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR || ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  spng_trns trns{};
  return layout && spng_get_trns(ctx, &trns) == SPNG_ECHUNKAVAIL;
}

// Reads and checks the header and makes `out` at the picture's size. The
// size is checked against the budget before anything of the picture's size
// is allocated.
PictureError Open(spng_ctx* ctx, const uint8_t* data, std::size_t size, spng_ihdr& ihdr, Surface& out,
                  bool* tooSmall) {
  spng_set_chunk_limits(ctx, kMostChunkBytes, kMostChunkCache);
  // Damaged ancillary chunks are skipped, as other readers do; damaged
  // image data still fails.
  spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  if (int e = spng_set_png_buffer(ctx, data, size); e != 0) return Kind(e);
  if (int e = spng_get_ihdr(ctx, &ihdr); e != 0) return Kind(e);
  if (!DrawingMemoryFits(SurfaceBytes(static_cast<int>(std::min<uint32_t>(ihdr.width, INT32_MAX)),
                                      static_cast<int>(std::min<uint32_t>(ihdr.height, INT32_MAX)))))
    return PictureError::OutOfMemory;
  if (!CompressedSizeCanHold(ihdr, size)) {
    if (tooSmall) *tooSmall = true;
    return PictureError::InvalidPicture;
  }
  return MakePictureSurface(ihdr.width, ihdr.height, out);
}

uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// libspng hands out the last row as soon as it is inflated, before it
// reads the checksum of the last IDAT chunk or the zlib stream's own check
// value after the rows: a file damaged there would pass as whole. This
// reads both: every IDAT chunk's checksum, and the joined image data
// inflated to its end (into a scratch buffer), which checks its value.
bool ImageDataEndsWhole(const uint8_t* data, std::size_t size) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  uint8_t scratch[16384];
  int status = Z_OK;
  bool seenIdat = false;
  std::size_t at = 8;  // after the signature
  while (status == Z_OK && at <= size && size - at >= 12) {
    const std::size_t length = ReadBe32(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) break;
    const bool idat = std::memcmp(type, "IDAT", 4) == 0;
    if (!idat && seenIdat) break;  // the image data ends with its last IDAT
    if (idat) {
      seenIdat = true;
      if (crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(4 + length)) != ReadBe32(type + 4 + length)) break;
      zs.next_in = const_cast<Bytef*>(type + 4);
      zs.avail_in = static_cast<uInt>(length);
      do {
        zs.next_out = scratch;
        zs.avail_out = sizeof scratch;
        status = inflate(&zs, Z_NO_FLUSH);
      } while (status == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
      if (status == Z_BUF_ERROR) status = Z_OK;  // this chunk used up, the stream goes on in the next
    }
    at += 12 + length;
  }
  inflateEnd(&zs);
  return status == Z_STREAM_END;
}

// Every kind of PNG, row by row through libspng, each row turned into our
// form while it is still in the cache.
PictureError DecodeRows(spng_ctx* ctx, const uint8_t* data, std::size_t size, const spng_ihdr& ihdr, PictureMode mode,
                        Surface& out) {
  const int width = out.Width();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // 8-bit RGBA files are already in the bytes we want: read as they are
  // stored, they skip the library's per-pixel conversion.
  const bool rgba8 = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA && ihdr.bit_depth == 8;
  const int format = rgba8 ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
  if (int e = spng_decode_image(ctx, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE); e != 0)
    return Kind(e);
  // Interlaced rows come once per pass, each pass filling more of the row,
  // so those pictures are turned into our form after the last pass.
  const bool interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
  int e = 0;
  do {
    spng_row_info row{};
    e = spng_get_row_info(ctx, &row);
    if (e != 0) break;
    if (row.row_num >= static_cast<uint32_t>(out.Height())) return PictureError::InvalidPicture;
    uint32_t* target = out.Row(static_cast<int>(row.row_num));
    e = spng_decode_row(ctx, target, rowBytes);
    if ((e == 0 || e == SPNG_EOI) && !interlaced) {
      SwapRedBlue(target, width);
      FinishRow(target, width, mode);
    }
  } while (e == 0);
  if (e != SPNG_EOI) return Kind(e);
  if (!ImageDataEndsWhole(data, size)) return PictureError::InvalidPicture;
  if (interlaced) {
    for (int y = 0; y < out.Height(); ++y) {
      SwapRedBlue(out.Row(y), width);
      FinishRow(out.Row(y), width, mode);
    }
  }
  return PictureError::None;
}

}  // namespace

PictureError DecodePng(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out, bool* tooSmall) {
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) return PictureError::OutOfMemory;
  spng_ihdr ihdr{};
  if (PictureError e = Open(ctx.get(), data, size, ihdr, out, tooSmall); e != PictureError::None) return e;
  if (TakesWholeDecode(ctx.get(), ihdr) &&
      DecodePngWhole(data, size, ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR ? 3 : 4, kMostChunkBytes, mode, out))
    return PictureError::None;
  return DecodeRows(ctx.get(), data, size, ihdr, mode, out);
}

PictureError DecodePngRowByRow(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out) {
  std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) return PictureError::OutOfMemory;
  spng_ihdr ihdr{};
  if (PictureError e = Open(ctx.get(), data, size, ihdr, out, nullptr); e != PictureError::None) return e;
  return DecodeRows(ctx.get(), data, size, ihdr, mode, out);
}

}  // namespace dw::platform
