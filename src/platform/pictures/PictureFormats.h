#pragma once
// The decoders behind LoadPicture. Each checks the size against the
// drawing-memory budget before allocating. Those given `tooSmall` also
// refuse a file too small to hold the size its header claims, before
// allocating: an invalid picture, with tooSmall set for the loader's line. The decoders given a `mode` hand
// back pixels in its form (see FinishRow); the others hand back straight
// (not premultiplied) 0xAARRGGBB pixels.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/pictures/Picture.h"

namespace dw::platform {

// Little-endian reads; the caller has checked the length.
inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// PNG: the common kind through DecodePngWhole, the rest (and any file that
// way finds amiss) through libspng.
PictureError DecodePng(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out,
                       bool* tooSmall = nullptr);
// Any PNG through libspng alone, row by row: the reference the faster way
// must match pixel for pixel.
PictureError DecodePngRowByRow(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out);
// The fast way for the common PNG (8-bit, 3 or 4 channels, no interlacing,
// no transparency chunk; DecodePng has read and checked the header and made
// `out` at its size): the image data inflated whole, every row of `out`
// written. False, with `out` partly written, when anything in the file is
// amiss (a damaged or cut chunk, a chunk over `mostChunkBytes`, a stream of
// the wrong length, an unknown filter): libspng then decodes it, so that
// its verdict on a damaged file stands.
bool DecodePngWhole(const uint8_t* data, std::size_t size, int channels, std::size_t mostChunkBytes, PictureMode mode,
                    Surface& out);
// JPEG through libjpeg-turbo; CMYK and YCCK files are turned into RGB.
// `damaged` tells of a file cut short or with bad data that still decoded
// (the library fills in what is missing).
PictureError DecodeJpeg(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out, bool& damaged,
                        bool& tooSmall);
// GIF through giflib: the first frame on a canvas of the file's screen size.
PictureError DecodeGif(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out, bool& tooSmall);

// The bitmap information header that starts a device-independent bitmap
// (in a BMP file after its 14-byte file header; in an icon, each image).
struct DibInfo {
  uint32_t headerSize = 0;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows top first
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t coloursUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (bit fields)
  std::size_t paletteOffset = 0;     // from the start of the header
  uint32_t paletteEntries = 0;
  std::size_t paletteEntryBytes = 4;
};
enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3 };

std::optional<DibInfo> ReadDibInfo(const uint8_t* p, std::size_t size);

// A whole BMP file. Alpha is kept only where the file declares an alpha mask.
PictureError DecodeBmp(const uint8_t* data, std::size_t size, Surface& out, bool* tooSmall = nullptr);

// Uncompressed DIB pixels (1, 4, 8, 16, 24 or 32 bits) of `rows` rows at
// `bits`, palette from the header at `dib`. Alpha 255, except 32-bit pixels,
// which keep their fourth byte when keepAlpha.
PictureError DecodeDibPixels(const DibInfo& info, const uint8_t* dib, std::size_t dibSize, std::size_t bitsOffset,
                             int rows, bool keepAlpha, Surface& out);

// ICO and CUR: the largest, deepest image of the file, in the form of `mode`.
PictureError DecodeIcon(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out);

// Makes a width x height surface for decoding, or says why not. Its pixels
// start transparent black when cleared, else undefined (for a decoder that
// writes every pixel).
PictureError MakePictureSurface(int64_t width, int64_t height, Surface& out, bool cleared = false);

}  // namespace dw::platform
