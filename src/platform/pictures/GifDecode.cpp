// GIF through giflib: the first frame, on a canvas of the file's logical
// screen. Canvas pixels the frame does not cover take the background colour
// (transparent when the background index is 0); the frame's transparent
// index and indexes past its colour table stay transparent.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/pixels/DrawingMemory.h"
#include "platform/pictures/PictureFormats.h"

namespace dw::platform {
namespace {

struct Reader {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int wanted) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), r->size - r->pos);
  std::memcpy(into, r->data + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifPtr = std::unique_ptr<GifFileType, CloseGif>;

// Skips the rest of an extension's sub-blocks.
bool SkipSubBlocks(GifFileType* gif, GifByteType* block) {
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// The opaque 0xAARRGGBB colours of a colour table (256 entries, alpha 0 past
// its end).
void Colours(const ColorMapObject* map, uint32_t (&out)[256]) {
  std::fill(std::begin(out), std::end(out), 0u);
  const int count = map ? std::min(map->ColorCount, 256) : 0;
  for (int k = 0; k < count; ++k) {
    const GifColorType& c = map->Colors[k];
    out[k] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
  }
}

PictureError DrawFirstFrame(GifFileType* gif, PictureMode mode, Surface& out) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return PictureError::InvalidPicture;
    if (record == TERMINATE_RECORD_TYPE) return PictureError::InvalidPicture;  // no frame at all
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return PictureError::InvalidPicture;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      if (!SkipSubBlocks(gif, block)) return PictureError::InvalidPicture;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return PictureError::InvalidPicture;
    const GifImageDesc& frame = gif->Image;
    const int64_t right = int64_t{frame.Left} + frame.Width, bottom = int64_t{frame.Top} + frame.Height;
    if (frame.Width <= 0 || frame.Height <= 0 || right > out.Width() || bottom > out.Height())
      return PictureError::InvalidPicture;
    uint32_t colours[256];
    Colours(frame.ColorMap ? frame.ColorMap : gif->SColorMap, colours);
    // The background fill uses the frame's table, opaque even when it is
    // the transparent index.
    const int background = gif->SBackGroundColor;
    uint32_t fill = 0;
    if (background > 0 && background < 256) fill = colours[background] | 0xFF000000u;
    if (transparent >= 0 && transparent < 256) colours[transparent] = 0;
    for (int y = 0; y < out.Height(); ++y) {
      uint32_t* row = out.Row(y);
      if (y < frame.Top || y >= bottom) {
        std::fill(row, row + out.Width(), fill);
      } else {
        std::fill(row, row + frame.Left, fill);
        std::fill(row + right, row + out.Width(), fill);
      }
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    auto readRow = [&](int y) {
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
      uint32_t* row = out.Row(frame.Top + y) + frame.Left;
      for (int x = 0; x < frame.Width; ++x) row[x] = colours[line[static_cast<std::size_t>(x)]];
      return true;
    };
    if (frame.Interlace) {
      constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
          if (!readRow(y)) return PictureError::InvalidPicture;
    } else {
      for (int y = 0; y < frame.Height; ++y)
        if (!readRow(y)) return PictureError::InvalidPicture;
    }
    FinishPicture(out, mode);
    return PictureError::None;
  }
}

}  // namespace

PictureError DecodeGif(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out) {
  Reader reader{data, size};
  int error = 0;
  GifPtr gif(DGifOpen(&reader, ReadBytes, &error));
  if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureError::OutOfMemory : PictureError::InvalidPicture;
  if (!DrawingMemoryFits(SurfaceBytes(gif->SWidth, gif->SHeight))) return PictureError::OutOfMemory;
  if (PictureError e = MakePictureSurface(gif->SWidth, gif->SHeight, out); e != PictureError::None) return e;
  return DrawFirstFrame(gif.get(), mode, out);
}

}  // namespace dw::platform
