// GIF through giflib: the first frame, on a canvas of the file's logical
// screen (grown to hold the frame when smaller). Canvas pixels the frame
// does not cover take the background colour (transparent when the
// background index is 0, and in the alpha form when it is the transparent
// index); the frame's transparent index and indexes past its colour table
// stay transparent.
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

// LZW codes are at most 12 bits wide and give at most 4096 pixels each (a
// narrower code, when the table is smaller, gives fewer): a byte of image
// data holds at most 8 * 4096 / 12 pixels. A canvas bigger than what the
// data after the first frame's descriptor could paint is not a picture
// anyone drew; it is refused before it is allocated.
constexpr uint64_t kMostPixelsPerByte = 8 * 4096 / 12 + 1;

// Reads up to the first frame's descriptor, keeping the transparent index of
// a graphic control block before it. False when the file has no frame.
bool ReadToFirstFrame(GifFileType* gif, int& transparent) {
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return false;
    if (record == TERMINATE_RECORD_TYPE) return false;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      if (!SkipSubBlocks(gif, block)) return false;
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    return DGifGetImageDesc(gif) != GIF_ERROR;
  }
}

// The frame's rows, in display order, onto the canvas.
bool DrawFrameRows(GifFileType* gif, const uint32_t (&colours)[256], Surface& out) {
  const GifImageDesc& frame = gif->Image;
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
        if (!readRow(y)) return false;
  } else {
    for (int y = 0; y < frame.Height; ++y)
      if (!readRow(y)) return false;
  }
  return true;
}

PictureError DrawFirstFrame(GifFileType* gif, const Reader& reader, PictureMode mode, Surface& out, bool& tooSmall) {
  int transparent = NO_TRANSPARENT_COLOR;
  if (!ReadToFirstFrame(gif, transparent)) return PictureError::InvalidPicture;
  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return PictureError::InvalidPicture;
  // A screen of 0 x 0, or one the first frame reaches past, grows to hold
  // the frame, as other viewers show such files.
  const int64_t right = int64_t{frame.Left} + frame.Width, bottom = int64_t{frame.Top} + frame.Height;
  const int64_t width = std::max<int64_t>(gif->SWidth, right), height = std::max<int64_t>(gif->SHeight, bottom);
  if (!DrawingMemoryFits(SurfaceBytes(static_cast<int>(width), static_cast<int>(height))))
    return PictureError::OutOfMemory;
  if (static_cast<uint64_t>(width * height) > kMostPixelsPerByte * (reader.size - reader.pos)) {
    tooSmall = true;
    return PictureError::InvalidPicture;
  }
  if (PictureError e = MakePictureSurface(width, height, out); e != PictureError::None) return e;
  uint32_t colours[256];
  Colours(frame.ColorMap ? frame.ColorMap : gif->SColorMap, colours);
  // The background fill uses the frame's table, opaque even when it is the
  // transparent index, except in the alpha form, where the background of
  // a file whose background is its transparent index is see-through.
  const int background = gif->SBackGroundColor;
  uint32_t fill = 0;
  if (background > 0 && background < 256 && !(mode == PictureMode::Alpha && background == transparent))
    fill = colours[background] | 0xFF000000u;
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
  if (!DrawFrameRows(gif, colours, out)) return PictureError::InvalidPicture;
  FinishPicture(out, mode);
  return PictureError::None;
}

}  // namespace

PictureError DecodeGif(const uint8_t* data, std::size_t size, PictureMode mode, Surface& out, bool& tooSmall) {
  Reader reader{data, size};
  int error = 0;
  GifPtr gif(DGifOpen(&reader, ReadBytes, &error));
  if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? PictureError::OutOfMemory : PictureError::InvalidPicture;
  if (!DrawingMemoryFits(SurfaceBytes(gif->SWidth, gif->SHeight))) return PictureError::OutOfMemory;
  return DrawFirstFrame(gif.get(), reader, mode, out, tooSmall);
}

}  // namespace dw::platform
