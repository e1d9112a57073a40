/*
 * Holds one 32-bit picture with alpha in the top byte, fills it from other surfaces, changes its
 * pixels in place and paints it onto device contexts. The pixels live in dc_, and without it the
 * painting and pixel methods do nothing. AlphaPaintPicture blends premultiplied colours, so a
 * picture with plain colours goes through PreMultiplyAlpha or SetAlpha first. Both scale the
 * colours for good, so they are meant for one pass over unscaled pixels.
 */
#include "draw/AlphaBitmap.h"

#include <chrono>
#include <new>
#include <random>

#include "platform/pixels/Blend.h"
#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Resample.h"

namespace dw {

// Calls fn with a reference to each pixel, so fn changes the picture in place. Rows are fetched
// through Row(y), so nothing is assumed about how they follow each other in memory.
template <class Fn>
void AlphaBitmap::ForEachPixel(Fn fn) {
  if (!dc_) return;
  platform::Surface& s = dc_->Target();
  for (int y = 0; y < s.Height(); ++y)
    for (uint32_t* p = s.Row(y); p != s.Row(y) + s.Width(); ++p) fn(*p);
}

// On success hDib points at the surface owned by dc_, which the caller must not free; on failure
// it is null. A new bitmap starts as zeros, that is, black and fully transparent.
bool AlphaBitmap::CreateDIB(platform::Hdc, int32_t lWidth, int32_t lHeight, platform::Surface*& hDib) {
  width_ = lWidth;
  height_ = lHeight;
  hDib = nullptr;
  if (lWidth <= 0 || lHeight <= 0) return false;
  try {
    dc_ = std::make_unique<platform::DeviceContext>(lWidth, lHeight, 0u);
  } catch (const std::bad_alloc&) {
    return false;
  }
  hDib = &dc_->Target();
  return true;
}

bool AlphaBitmap::Create(int32_t lWidth, int32_t lHeight) {
  // ClearUp resets this flag, so it is kept aside and restored once the new bitmap exists. The old
  // bitmap is gone even when creation fails.
  const bool drawDib = useDrawDib_;
  ClearUp();
  platform::Surface* section = nullptr;
  if (!CreateDIB(0, lWidth, lHeight, section)) return false;
  useDrawDib_ = drawDib;
  return true;
}

void AlphaBitmap::CreateFromPicture(const platform::Surface& picture) { CreateFromHBitmap(&picture); }

void AlphaBitmap::CreateFromHBitmap(const platform::Surface* hBmp) {
  // hBmp must not be this object's own surface, because Create frees that before the copy.
  if (!hBmp || !Create(hBmp->Width(), hBmp->Height())) return;
  platform::Copy(dc_->Target(), 0, 0, *hBmp, hBmp->Bounds());
}

void AlphaBitmap::LoadPictureBlt(platform::Hdc lhDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                      int32_t lSrcHeight, uint32_t eRop) {
  const platform::Surface* src = platform::DeviceContext::SurfaceOf(lhDC);
  if (!dc_ || !src) return;
  // A negative size stands for this bitmap's own size, not the source's; 0 stays 0.
  if (lSrcWidth < 0) lSrcWidth = width_;
  if (lSrcHeight < 0) lSrcHeight = height_;
  platform::RasterBlit(dc_->Target(), 0, 0, *src, {lSrcLeft, lSrcTop, lSrcWidth, lSrcHeight}, eRop);
}

bool AlphaBitmap::SavePicture(const std::string& sFileName) {
  if (!dc_) return false;
  return platform::SaveBmp32(sFileName, dc_->Target());
}

void AlphaBitmap::PaintPicture(platform::Hdc lhDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                                    int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, uint32_t eRop) {
  platform::Surface* dst = platform::DeviceContext::SurfaceOf(lhDC);
  if (!dc_ || !dst) return;
  if (lDestWidth < 0) lDestWidth = width_;
  if (lDestHeight < 0) lDestHeight = height_;
  // The source rectangle has the destination's size, so nothing is stretched. With useDrawDib_
  // set, eRop is ignored and the pixels are simply copied.
  platform::RasterBlit(*dst, lDestLeft, lDestTop, dc_->Target(), {lSrcLeft, lSrcTop, lDestWidth, lDestHeight},
                       useDrawDib_ ? platform::kSrcCopy : eRop);
}

void AlphaBitmap::AlphaPaintPicture(platform::Hdc lhDC, int32_t lDestLeft, int32_t lDestTop,
                                         int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                                         int32_t lSrcTop, uint8_t lConstantAlpha) {
  platform::Surface* dst = platform::DeviceContext::SurfaceOf(lhDC);
  if (!dc_ || !dst) return;
  if (lDestWidth < 0) lDestWidth = width_;
  if (lDestHeight < 0) lDestHeight = height_;
  // The pixels must already be premultiplied; lConstantAlpha fades the whole picture on top of
  // their own alpha.
  platform::BlendPremultiplied(*dst, {lDestLeft, lDestTop, lDestWidth, lDestHeight}, dc_->Target(),
                               {lSrcLeft, lSrcTop, lDestWidth, lDestHeight}, lConstantAlpha,
                               platform::StretchMode::Nearest);
}

// The pointer is valid only until ClearUp or the next Create replaces the surface.
uint8_t* AlphaBitmap::DIBSectionBitsPtr() const {
  return dc_ ? reinterpret_cast<uint8_t*>(dc_->Target().Data()) : nullptr;
}

void AlphaBitmap::RandomiseBits(bool bGray) {
  std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // The distribution uses uint32_t because the standard does not allow 8-bit types here.
  std::uniform_int_distribution<uint32_t> byte(0, 255);
  ForEachPixel([&](uint32_t& p) {
    const uint32_t a = byte(random);
    // Colours are scaled by alpha with rounding to nearest, so no colour byte exceeds a and the
    // noise is already premultiplied: 200 at alpha 128 gives 100.
    auto scaled = [a](uint32_t v) { return (v * a + 127) / 255; };
    if (bGray) {
      const uint32_t g = scaled(byte(random));
      p = (a << 24) | (g << 16) | (g << 8) | g;
    } else {
      p = (a << 24) | (scaled(byte(random)) << 16) | (scaled(byte(random)) << 8) | scaled(byte(random));
    }
  });
}

namespace {
// Colour bytes times a / 255 rounded down; alpha becomes a.
uint32_t ScaleColour(uint32_t p, uint32_t a) {
  return (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) | ((((p >> 8) & 0xFF) * a / 255) << 8) |
         ((p & 0xFF) * a / 255);
}
}  // namespace

void AlphaBitmap::PreMultiplyAlpha() {
  // 0x80FF8000 becomes 0x80804000. A second call would scale the colours again and darken the
  // picture.
  ForEachPixel([](uint32_t& p) { p = ScaleColour(p, p >> 24); });
}

bool AlphaBitmap::AreAllAlphaBytesZero() const {
  // No bitmap counts as all zero, so true does not prove that there is a picture.
  if (!dc_) return true;
  const platform::Surface& s = dc_->Target();
  for (int y = 0; y < s.Height(); ++y)
    for (const uint32_t* p = s.Row(y); p != s.Row(y) + s.Width(); ++p)
      if (*p >> 24) return false;
  return true;
}

// Only alpha is cleared and the colour bytes stay, so PreMultiplyAlpha belongs after this call: it
// turns them to 0, and run earlier it would alter the colours compared here.
void AlphaBitmap::SetColourTransparent(uint32_t oColor) {
  if (oColor & 0x80000000u) return;  // a system colour number
  const uint32_t rgb = platform::RgbOf(platform::ArgbFromColour(oColor));
  ForEachPixel([rgb](uint32_t& p) {
    if (platform::RgbOf(p) == rgb) p &= 0x00FFFFFFu;
  });
}

void AlphaBitmap::SetAlpha(uint8_t bAlphaSet) {
  // The old alpha is replaced, not multiplied, while the colours are scaled from their present
  // values; with 0 they are lost.
  ForEachPixel([a = uint32_t{bAlphaSet}](uint32_t& p) { p = ScaleColour(p, a); });
}

void AlphaBitmap::ClearUp() {
  dc_.reset();
  useDrawDib_ = false;
}

// The result is never null; when there is no source or the size cannot be made, it is an object
// without a bitmap.
std::unique_ptr<AlphaBitmap> AlphaBitmap::AlphaResample(int32_t lNewWidth) const {
  auto out = std::make_unique<AlphaBitmap>();
  if (!dc_ || lNewWidth <= 0 || width_ <= 0) return out;
  // The height keeps the proportions and is rounded up, so a flat picture does not shrink to 0
  // rows: 100x33 at width 50 gives 17, not 16. The product is taken in 64 bits because it can
  // exceed int32_t.
  const int64_t newHeight = (int64_t{lNewWidth} * height_ + width_ - 1) / width_;
  if (newHeight > INT32_MAX || !out->Create(lNewWidth, static_cast<int32_t>(newHeight))) return out;
  const platform::Surface& src = dc_->Target();
  platform::Surface& dst = out->dc_->Target();
  // Both sides must divide evenly, so enlarging takes the other branch. An unchanged width gives
  // blocks of one pixel, whose colours are still multiplied by their alpha.
  if (width_ % lNewWidth == 0 && height_ % dst.Height() == 0) {
    // Whole blocks: colour averaged over the block's pixels that show at
    // all (each weighted by its alpha), alpha over the whole block.
    const int bw = width_ / lNewWidth, bh = height_ / dst.Height();
    for (int y = 0; y < dst.Height(); ++y) {
      for (int x = 0; x < dst.Width(); ++x) {
        uint32_t sum[3] = {0, 0, 0}, alpha = 0, shown = 0;
        for (int j = 0; j < bh; ++j) {
          for (int i = 0; i < bw; ++i) {
            const uint32_t p = src.Pixel(x * bw + i, y * bh + j);
            const uint32_t a = p >> 24;
            alpha += a;
            if (a == 0) continue;
            ++shown;
            for (int c = 0; c < 3; ++c) sum[c] += ((p >> (8 * c)) & 0xFF) * a / 255;
          }
        }
        uint32_t pixel = (alpha / static_cast<uint32_t>(bw * bh)) << 24;
        // Two pixels of red 200 at alpha 255 and two of alpha 0 give alpha 510 / 4 = 127 and red
        // 400 / 2 = 200. Testing shown avoids a division by zero and leaves a fully transparent
        // block at 0.
        for (int c = 0; c < 3 && shown; ++c) pixel |= (sum[c] / shown) << (8 * c);
        dst.SetPixel(x, y, pixel);
      }
    }
  } else {
    platform::Resample(dst, dst.Bounds(), src, src.Bounds(), platform::Filter::Box,
                       [](uint32_t p) { return p; }, [](uint32_t& d, uint32_t s) { d = s; });
  }
  return out;
}

}  // namespace dw
