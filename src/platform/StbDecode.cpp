// stb_image, limited to the formats pictures come in, with its allocations
// held to what the drawing-memory budget has left.
#include <cstdlib>

#include "platform/DrawingMemory.h"
#include "platform/PictureFormats.h"

namespace {
void* PictureMalloc(std::size_t n) { return dw::platform::DrawingMemoryFits(n) ? std::malloc(n) : nullptr; }
void* PictureRealloc(void* p, std::size_t n) {
  return dw::platform::DrawingMemoryFits(n) ? std::realloc(p, n) : nullptr;
}
}  // namespace

#define STBI_MALLOC(n) PictureMalloc(n)
#define STBI_REALLOC(p, n) PictureRealloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <limits>

namespace dw::platform {
namespace {
// stb says "too large" for sizes it will not even try and "outofmem" when an
// allocation was refused; anything else is a damaged or foreign file.
PictureError FailureKind() {
  const char* why = stbi_failure_reason();
  if (why && (std::strcmp(why, "outofmem") == 0 || std::strcmp(why, "too large") == 0))
    return PictureError::OutOfMemory;
  return PictureError::InvalidPicture;
}
}  // namespace

PictureError DecodeWithStb(const uint8_t* data, std::size_t size, Surface& out) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return PictureError::OutOfMemory;
  const int length = static_cast<int>(size);
  // A PNG's size is read here: stb refuses big ones as "too large", but then
  // tries the other formats and the reason is lost.
  if (size >= 24 && std::memcmp(data, "\x89PNG", 4) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    auto be32 = [data](std::size_t at) {
      return (uint64_t{data[at]} << 24) | (uint64_t{data[at + 1]} << 16) | (uint64_t{data[at + 2]} << 8) | data[at + 3];
    };
    if (be32(16) * be32(20) * 4 > DrawingMemoryCap()) return PictureError::OutOfMemory;
  }
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &comp)) return FailureKind();
  // Room for the decoder's buffer and our surface, checked before either.
  if (!DrawingMemoryFits(SurfaceBytes(w, h) * 2)) return PictureError::OutOfMemory;
  stbi_uc* rgba = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
  if (!rgba) return FailureKind();
  const PictureError made = MakePictureSurface(w, h, out);
  if (made == PictureError::None) {
    const stbi_uc* s = rgba;
    for (int y = 0; y < h; ++y) {
      uint32_t* d = out.Row(y);
      for (int x = 0; x < w; ++x, s += 4)
        d[x] = (uint32_t{s[3]} << 24) | (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
    }
  }
  stbi_image_free(rgba);
  return made;
}

}  // namespace dw::platform
