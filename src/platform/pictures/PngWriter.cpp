/*
 * Turns a surface's pixels into unfiltered RGB rows, deflates them with zlib in one call and wraps
 * the result in chunks, each with its length and CRC. The whole file is assembled in memory before
 * it is handed on for writing, so an empty surface or a failed compression returns false with the
 * path untouched.
 */
#include "platform/pictures/PngWriter.h"

#include <zlib.h>

#include "platform/system/AtomicFile.h"

#include <string_view>
#include <vector>

namespace dw::platform {

namespace {
// Most significant byte first, as PNG stores its numbers: 258 becomes 00 00 01 02.
void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is appended, because the CRC covers the type and the data but not the
  // length. For the empty IEND it covers just the four type bytes.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<uint32_t>(crc));
}
}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
  if (surface.Empty()) return false;
  const int w = surface.Width(), h = surface.Height();
  // Each row: filter byte 0, then red, green, blue.
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * 3 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint32_t* row = surface.Row(y);
    for (int x = 0; x < w; ++x) {
      raw.push_back(static_cast<unsigned char>(row[x] >> 16));
      raw.push_back(static_cast<unsigned char>(row[x] >> 8));
      raw.push_back(static_cast<unsigned char>(row[x]));
    }
  }
  // The bound is the worst case, so even incompressible pixels fit. compress2 then sets packedSize
  // to the bytes really used, and the resize cuts off the spare tail.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutU32(header, static_cast<uint32_t>(w));
  PutU32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

}  // namespace dw::platform
