#include "skin/ScaledBlits.h"

#include <new>
#include <optional>

#include "draw/ChromaBlt.h"
#include "draw/GdiWrapper.h"
#include "draw/MemoryBitmap.h"
#include "platform/pixels/Blit.h"
#include "shell/App.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

bool AlphaMode() { return app().shell.fastmode == -1; }

std::optional<int32_t> ScaledPixel(int32_t value, float scale) {
  return num::ToInt32(static_cast<double>(value) * static_cast<double>(scale));
}

// Draws srcRect of the image into dstRect of dest through the wrapper, binding
// it to dest only when another target is recorded.
void DrawThroughWrapper(platform::Hdc dest, platform::Hdc image, const platform::Rect& dstRect,
                        const platform::Rect& srcRect) {
  if (dest == 0 || image == 0) return;
  GdiPlusGraphics& wrapper = GdiWrapperOrStandIn();
  if (app().draw.GdiWrapperHandle != dest) {
    wrapper.BindToDC(dest);
    app().draw.GdiWrapperHandle = dest;
  }
  wrapper.DrawImageRectRect(image, dstRect, srcRect);
}

// The plain stretching copy, with the destination's stretch mode.
void StretchCopy(platform::Hdc dest, const platform::Rect& dstRect, platform::Hdc src,
                 const platform::Rect& srcRect) {
  platform::DeviceContext* to = platform::DeviceContext::Find(dest);
  const platform::Surface* from = platform::DeviceContext::SurfaceOf(src);
  if (!to || !from || dstRect.Empty() || srcRect.Empty()) return;
  platform::Surface copy;
  if (from == &to->Target()) {  // one picture onto itself: read from a copy
    try {
      copy = *from;
    } catch (const std::bad_alloc&) {
      return;
    }
    from = &copy;
  }
  platform::Stretch(to->Target(), dstRect, *from, srcRect, to->GetStretchMode());
}

void DrawPlain(platform::Hdc dest, const platform::Rect& dstRect, platform::Hdc src, const platform::Rect& srcRect,
               int32_t mode) {
  if (mode == kBlitKeyColour) {
    ChromaBlt(dest, dstRect.x, dstRect.y, dstRect.w, dstRect.h, src, srcRect.x, srcRect.y, srcRect.w, srcRect.h,
              static_cast<uint32_t>(kBlitKeyColour), false);
  } else if (mode == kBlitCopy) {
    StretchCopy(dest, dstRect, src, srcRect);
  }
}

}  // namespace

void DrawImagePart(platform::Hdc dest, int32_t x, int32_t y, int32_t width, int32_t height, platform::Hdc src,
                   float scaleX, float scaleY, int32_t mode) {
  const auto X = ScaledPixel(x, scaleX), Y = ScaledPixel(y, scaleY);
  const auto Wd = ScaledPixel(width, scaleX), Hd = ScaledPixel(height, scaleY);
  if (!X || !Y || !Wd || !Hd) return;
  const platform::Rect scaled{*X, *Y, *Wd, *Hd};
  if (AlphaMode()) {
    DrawThroughWrapper(dest, src, scaled, scaled);
  } else {
    DrawPlain(dest, scaled, src, {x, y, width, height}, mode);
  }
}

void DrawBitmap(platform::Hdc dest, int32_t x, int32_t y, int32_t width, int32_t height, const MemoryBitmap& bitmap,
                int32_t mode) {
  const platform::Rect to{x, y, width, height};
  if (AlphaMode()) {
    if (!bitmap.HasPicture) return;
    // The whole held picture: a bitmap loaded at another size than its own
    // reports its own size but holds the pixels it was scaled to.
    const platform::Rect whole =
        bitmap.IMG ? bitmap.IMG->Pixels().Bounds() : platform::Rect{0, 0, bitmap.Width(), bitmap.Height()};
    DrawThroughWrapper(dest, bitmap.HDC(), to, whole);
    return;
  }
  DrawPlain(dest, to, bitmap.HDC(), {0, 0, bitmap.Width(), bitmap.Height()}, mode);
}

}  // namespace dw
