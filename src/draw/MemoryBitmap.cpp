/*
 * Holds one picture as a wrapper bitmap or as a memory context, asking for the mode at each call
 * instead of remembering it. FromFile settles the path and passes it to the loader of the current
 * mode; the plain loader gets its context from CreateAtSize and copies the picture over it.
 * Loading, creating and resizing finish the replacement before the old picture is let go. Drawing
 * through the wrapper follows one order: bind to the image, draw, then zero the shared handle.
 */
#include "draw/MemoryBitmap.h"

#include "draw/ChromaBlt.h"
#include "draw/MemDC.h"
#include "platform/pixels/Blend.h"
#include "platform/pixels/PixelMath.h"
#include "shell/App.h"
#include "shell/Colour.h"
#include "shell/Paths.h"

namespace dw {
namespace {

bool AlphaMode() { return app().shell.fastmode == -1; }

}  // namespace

std::string MemoryBitmap::PicturePath(const std::string& Fname) {
  const std::string slashed = paths::ToSlashes(Fname);
  // A path that cannot be resolved is still passed on, so the failure comes from the loader.
  return paths::Resolve(slashed).value_or(slashed);
}

platform::PictureError MemoryBitmap::FromFile(const std::string& Fname, int32_t& SetW, int32_t& SetH) {
  const std::string path = PicturePath(Fname);
  return AlphaMode() ? FromFileAlpha(path, SetW, SetH) : FromFilePlain(path);
}

platform::PictureError MemoryBitmap::FromFileAlpha(const std::string& path, int32_t& SetW, int32_t& SetH) {
  platform::PictureError error = platform::PictureError::None;
  std::shared_ptr<GdiPlusBitmap> loaded = GdiPlusBitmap::FromFile(path, error);
  if (!loaded) return error;
  // Each -1 is replaced on its own, without keeping proportions: a 200 x 100 picture asked for at
  // -1 x 50 is scaled to 200 x 50, and the caller's SetW becomes 200.
  if (SetW == -1) SetW = loaded->Width();
  if (SetH == -1) SetH = loaded->Height();
  if (SetW <= 0 || SetH <= 0) return platform::PictureError::InvalidArgument;
  // At its own size the decoded picture is the layer: drawing it over a
  // new transparent one would copy it unchanged.
  if (SetW == loaded->Width() && SetH == loaded->Height()) {
    width_ = loaded->Width();
    height_ = loaded->Height();
    app().draw.GdiWrapperHandle = 0;
    IMG = std::move(loaded);
    HasPicture = true;
    return platform::PictureError::None;
  }
  std::shared_ptr<GdiPlusBitmap> scaled = GdiPlusBitmap::Create(SetW, SetH);
  if (!scaled) return platform::PictureError::OutOfMemory;
  GdiPlusGraphics& g = GdiWrapperOrStandIn();
  g.BindToImage(scaled->NativeImage());
  g.DrawImage(*loaded, 0, 0, SetW, SetH);
  app().draw.GdiWrapperHandle = 0;
  // These keep the file's own size, so after scaling they can differ from the size of IMG.
  width_ = loaded->Width();
  height_ = loaded->Height();
  IMG = std::move(scaled);
  HasPicture = true;
  return platform::PictureError::None;
}

platform::PictureError MemoryBitmap::FromFilePlain(const std::string& path) {
  platform::PictureLoad load = platform::LoadPicture(path, platform::PictureMode::KeyColour);
  if (!load.Ok()) return load.error;
  const int32_t w = load.picture.Width(), h = load.picture.Height();
  if (!CreateAtSize(w, h, false)) return platform::PictureError::OutOfMemory;
  // The new context starts in the key colour; the picture's key pixels keep it.
  platform::DeviceContext picture(load.picture);
  ChromaBlt(HDC(), 0, 0, w, h, picture.Handle(), 0, 0, w, h, kKeyColour, false);
  HasPicture = true;
  return platform::PictureError::None;
}

bool MemoryBitmap::CreateAtSize(int32_t lDX, int32_t lDY, bool ForceGDI) {
  if (!ForceGDI && AlphaMode()) {
    std::shared_ptr<GdiPlusBitmap> made = GdiPlusBitmap::Create(lDX, lDY);
    if (!made) return false;
    IMG = std::move(made);
  } else {
    // The new context is made before the old one is freed, so that a
    // failure changes nothing.
    std::unique_ptr<platform::DeviceContext> made;
    if (!CreateMemDC(made, lDX, lDY)) return false;
    FreeMemDC(memDC_);
    memDC_ = std::move(made);
    // An own context and a handed-in one are never held together; SetHDC keeps the same rule from
    // the other side.
    outsideDC_ = 0;
  }
  height_ = lDY;
  width_ = lDX;
  HasPicture = true;
  return true;
}

platform::Hdc MemoryBitmap::HDC() const {
  // In fastmode -1 IMG comes first, so a context made with ForceGDI is answered only while IMG is
  // empty, as in the new bitmap ScrollLabel makes for its background.
  if (AlphaMode() && IMG) return IMG->NativeImage();
  return memDC_ ? memDC_->Handle() : outsideDC_;
}

void MemoryBitmap::SetHDC(platform::Hdc hdc) {
  FreeMemDC(memDC_);
  outsideDC_ = hdc;
}

void MemoryBitmap::ResizeIMG(int32_t W, int32_t H) {
  if (!IMG || (IMG->Width() == W && IMG->Height() == H)) return;
  // The new bitmap takes over IMG's pixel format; if it cannot be made, the old one stays at its
  // old size.
  std::shared_ptr<GdiPlusBitmap> resized = GdiPlusBitmap::Create(W, H, IMG->PixelFormat());
  if (!resized) return;
  GdiPlusGraphics& g = GdiWrapperOrStandIn();
  g.BindToImage(resized->NativeImage());
  g.DrawImage(*IMG, 0, 0, W, H);
  IMG = std::move(resized);
  app().draw.GdiWrapperHandle = 0;
}

void MemoryBitmap::Fill(uint32_t Color, int32_t X, int32_t Y, int32_t& W, int32_t& H) {
  if (W == -1) W = width_;
  if (H == -1) H = height_;
  if (AlphaMode()) {
    // Without IMG there is nothing of ours to bind the drawing object to.
    if (IMG) {
      GdiPlusGraphics& g = GdiWrapperOrStandIn();
      g.BindToImage(IMG->NativeImage());
      // Mode 1 overwrites pixels, alpha included, so a transparent colour clears the area; mode 0
      // brings blending back for later drawing.
      g.SetCompositingMode(1);
      g.FillRectangle(Color, X, Y, W, H);
      g.SetCompositingMode(0);
    }
    app().draw.GdiWrapperHandle = 0;
    return;
  }
  // The mask drops the top byte, leaving only the three colour bytes to count here.
  if (platform::Surface* target = platform::DeviceContext::SurfaceOf(HDC()))
    platform::FillRect(*target, {X, Y, W, H}, platform::ArgbFromColour(Color & 0xFFFFFF));
}

}  // namespace dw
