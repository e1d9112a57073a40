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

PictureError DecodeWithStb(const uint8_t* data, std::size_t size, Surface& out) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return PictureError::OutOfMemory;
  const int length = static_cast<int>(size);
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &comp)) return PictureError::InvalidPicture;
  // Room for the decoder's buffer and our surface, checked before either.
  if (!DrawingMemoryFits(SurfaceBytes(w, h) * 2)) return PictureError::OutOfMemory;
  stbi_uc* rgba = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
  if (!rgba) {
    const char* why = stbi_failure_reason();
    return why && std::strcmp(why, "outofmem") == 0 ? PictureError::OutOfMemory : PictureError::InvalidPicture;
  }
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
