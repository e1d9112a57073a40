/*
 * Draws a source rectangle onto a destination while skipping key-coloured pixels, and builds masks
 * by the same key. ChromaBlt resolves both handles, converts the key once and either blits
 * straight to the destination or composes in a temporary context that is copied back. Both routes
 * end in DirectChromaBlt, which picks the stretch mode and guards against reading and writing one
 * surface. Running out of memory for a copy or mask is turned into false or nullopt.
 */
#include "draw/ChromaBlt.h"

#include <new>

#include "platform/pixels/Blit.h"
#include "shell/App.h"

namespace dw {
namespace {

// In 64 bits: a place near INT_MAX plus an index must not wrap onto the picture.
bool Inside(const platform::Surface& s, int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < s.Width() && y < s.Height(); }

uint32_t KeyRgb(uint32_t keyColour) { return platform::RgbOf(platform::ArgbFromColour(keyColour)); }

bool DirectChromaBlt(platform::DeviceContext& dst, const platform::Rect& to, platform::Surface& src,
                     const platform::Rect& from, uint32_t keyRgb) {
  if (to.w != from.w || to.h != from.h) {
    if (app().shell.fastmode < 2) dst.SetStretchMode(platform::StretchMode::Smooth);
  }
  const platform::Surface* source = &src;
  platform::Surface copy;
  if (&src == &dst.Target()) {  // one surface: read from a copy of the source
    try {
      // Pre-filled with the key, so any part of the rectangle lying off the source stays keyed and
      // is skipped.
      copy = platform::Surface(from.w, from.h, 0xFF000000u | keyRgb);  // outside the source: nothing drawn
    } catch (const std::bad_alloc&) {
      return false;
    }
    platform::Copy(copy, 0, 0, src, from);
    source = &copy;
  }
  // The copy starts at its own origin, so the source offset must not be applied twice.
  const platform::Rect read = source == &copy ? copy.Bounds() : from;
  // The key test is made per pixel in one pass; the result is the one the
  // mask technique (AND with the mask, then XOR with the masked source) gives.
  platform::ColourKeyBlit(dst.Target(), to, *source, read, keyRgb, dst.GetStretchMode());
  return true;
}

}  // namespace

std::optional<platform::ColourMask> CreateColorMask(platform::Hdc src, int32_t x, int32_t y, int32_t width,
                                                    int32_t height, uint32_t keyColour) {
  const platform::Surface* s = platform::DeviceContext::SurfaceOf(src);
  if (!s || width < 1 || height < 1) return std::nullopt;
  // Widened before multiplying, since the product of two int32 values could overflow.
  if (!platform::DrawingMemoryFits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)))
    return std::nullopt;
  const uint32_t key = KeyRgb(keyColour);
  try {
    platform::ColourMask mask(width, height);
    // The bounds test comes first and short-circuits, so Pixel never sees an outside position.
    // With a source 10 wide, x = 8 and width = 4, columns 2 and 3 are flagged without a read.
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i)
        mask.SetKeyed(i, j, !Inside(*s, int64_t{x} + i, int64_t{y} + j) ||
                                platform::RgbOf(s->Pixel(x + i, y + j)) == key);
    return mask;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool ChromaBlt(platform::Hdc dst, int32_t x, int32_t y, int32_t width, int32_t height, platform::Hdc src,
               int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, uint32_t keyColour,
               bool viaMemory) {
  platform::DeviceContext* to = platform::DeviceContext::Find(dst);
  platform::DeviceContext* from = platform::DeviceContext::Find(src);
  if (!to || !from || srcWidth < 1 || srcHeight < 1) return false;
  const uint32_t key = KeyRgb(keyColour);
  const platform::Rect fromRect{srcX, srcY, srcWidth, srcHeight};
  if (!viaMemory) return DirectChromaBlt(*to, {x, y, width, height}, from->Target(), fromRect, key);
  if (width < 1 || height < 1) return false;
  std::unique_ptr<platform::DeviceContext> memory;
  try {
    memory = std::make_unique<platform::DeviceContext>(width, height, 0u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The background goes in first, so keyed pixels carry it back unchanged in the final copy.
  platform::Copy(memory->Target(), 0, 0, to->Target(), {x, y, width, height});
  // Set on the temporary context, so the destination's own stretch mode is neither changed nor
  // used on this route.
  if (app().shell.fastmode < 2) memory->SetStretchMode(platform::StretchMode::Smooth);
  if (!DirectChromaBlt(*memory, {0, 0, width, height}, from->Target(), fromRect, key)) return false;
  platform::Copy(to->Target(), x, y, memory->Target(), memory->Target().Bounds());
  return true;
}

}  // namespace dw
