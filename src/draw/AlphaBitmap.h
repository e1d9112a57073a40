#pragma once
// A 32-bit picture with one alpha byte per pixel in a memory device context
// of its own: drawn into with ordinary drawing calls, written pixel by pixel,
// blended onto any context with per-pixel alpha (colours are taken as
// already multiplied by their alpha), and saved as a .bmp file. Used for the
// gesture trail's brush and by the "screenshot" command.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixels/Blit.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/pixels/Surface.h"

namespace dw {

class AlphaBitmap {
 public:
  AlphaBitmap() = default;
  ~AlphaBitmap() { ClearUp(); }
  AlphaBitmap(const AlphaBitmap&) = delete;
  AlphaBitmap& operator=(const AlphaBitmap&) = delete;

  // Painting through a video-for-windows handle has no counterpart here: the
  // flag is kept (and kept across Create), and PaintPicture then copies plainly.
  bool UseDrawDib() const { return useDrawDib_; }
  void SetUseDrawDib(bool value) { useDrawDib_ = value; }

  // Fills the header for lWidth x lHeight at 32 bits and makes the section's
  // pixels (all zero) in this object's context; hDib receives them. True
  // when made. lhDC only names the context to be compatible with.
  bool CreateDIB(platform::Hdc lhDC, int32_t lWidth, int32_t lHeight, platform::Surface*& hDib);
  // A section of the picture's size holding a plain copy of it (alpha bytes
  // as the picture has them; callers set them with SetAlpha).
  void CreateFromPicture(const platform::Surface& picture);
  void CreateFromHBitmap(const platform::Surface* hBmp);
  // A new, empty section (every byte 0); the previous one is released first.
  bool Create(int32_t lWidth, int32_t lHeight);

  int32_t BytesPerScanLine() const { return width_ * 4; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // Copies from lhDC at (lSrcLeft, lSrcTop) into the section at (0, 0) with
  // the raster operation; a negative width or height means the section's.
  void LoadPictureBlt(platform::Hdc lhDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, int32_t lSrcWidth = -1,
                      int32_t lSrcHeight = -1, uint32_t eRop = platform::kSrcCopy);
  // Writes the section as a 32-bit .bmp file; true when it was all written.
  bool SavePicture(const std::string& sFileName);
  // Draws the section unscaled onto lhDC; negative width or height: the section's.
  void PaintPicture(platform::Hdc lhDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                    int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                    uint32_t eRop = platform::kSrcCopy);
  // Blends the section unscaled onto lhDC with per-pixel alpha and the
  // constant alpha on top; negative width or height: the section's. A blend
  // that cannot be made changes nothing.
  void AlphaPaintPicture(platform::Hdc lhDC, int32_t lDestLeft = 0, int32_t lDestTop = 0,
                         int32_t lDestWidth = -1, int32_t lDestHeight = -1, int32_t lSrcLeft = 0,
                         int32_t lSrcTop = 0, uint8_t lConstantAlpha = 255);

  platform::Hdc HDC() const { return dc_ ? dc_->Handle() : 0; }
  platform::Surface* hDib() const { return dc_ ? &dc_->Target() : nullptr; }
  // The first pixel byte (blue, green, red, alpha per pixel). Rows are held
  // top row first here, with no padding.
  uint8_t* DIBSectionBitsPtr() const;

  // Random pixels with random alpha, premultiplied; bGray gives grey levels.
  void RandomiseBits(bool bGray = false);
  // Every colour byte times its pixel's alpha / 255, rounded down.
  void PreMultiplyAlpha();
  bool AreAllAlphaBytesZero() const;
  // Alpha 0 for every pixel of that colour (a Windows colour value); the
  // colour bytes stay. System colour numbers have no palette here and match
  // nothing.
  void SetColourTransparent(uint32_t oColor);
  // Every pixel gets alpha bAlphaSet, its colour scaled by bAlphaSet / 255
  // (rounded down).
  void SetAlpha(uint8_t bAlphaSet);
  // Releases the context and pixels; Width and Height keep their values.
  void ClearUp();
  // A copy lNewWidth pixels wide (height in proportion, rounded up) made by a
  // box filter; an empty section when there is nothing to resample.
  std::unique_ptr<AlphaBitmap> AlphaResample(int32_t lNewWidth) const;

 private:
  template <class Fn>
  void ForEachPixel(Fn fn);

  std::unique_ptr<platform::DeviceContext> dc_;
  int32_t width_ = 0;   // the header's width
  int32_t height_ = 0;  // the header's height
  bool useDrawDib_ = false;
};

}  // namespace dw
