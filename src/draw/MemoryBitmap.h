#pragma once
// The memory bitmap every screen keeps its picture layers, slider and
// indicator pictures in. It works in one of two drawing modes, chosen by the
// setting fastmode at each call: -1 holds the picture in a wrapper bitmap
// (`IMG`, premultiplied alpha); any other value holds it in a memory device
// context, where the key colour &HFF00FF marks transparency.
#include <cstdint>
#include <memory>
#include <string>

#include "draw/GdiWrapper.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/pictures/Picture.h"

namespace dw {

class MemoryBitmap {
 public:
  // Kept for the owner; the class never reads them.
  int32_t Left = 0;
  int32_t Top = 0;
  std::string Tag;
  // Set by a successful FromFile or CreateAtSize; never cleared here.
  bool HasPicture = false;
  // The wrapper bitmap holding the picture in fastmode -1; empty otherwise.
  std::shared_ptr<GdiPlusBitmap> IMG;

  MemoryBitmap() = default;
  ~MemoryBitmap() = default;
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  // Loads a picture file (case-insensitive path, "\" allowed). In fastmode -1
  // the picture is scaled to SetW x SetH, a -1 in either being replaced by
  // the natural size in the caller's variable, while Width/Height report the
  // natural size. In the plain mode SetW and SetH are not used. A picture
  // that fails to load leaves the object as it was, in both modes. Answers
  // the failure's kind (None on success); a size of 0 or less asked for in
  // fastmode -1 is an invalid argument.
  platform::PictureError FromFile(const std::string& Fname, int32_t& SetW, int32_t& SetH);
  // The file FromFile reads for Fname.
  static std::string PicturePath(const std::string& Fname);

  // An empty picture: fully transparent in fastmode -1 (unless ForceGDI),
  // else a memory context all in the key colour. False, with nothing
  // changed, when it cannot be made.
  bool CreateAtSize(int32_t lDX, int32_t lDY, bool ForceGDI = false);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetWidth(int32_t value) { width_ = value; }
  void SetHeight(int32_t value) { height_ = value; }
  int32_t ScaleWidth() const { return width_; }
  int32_t ScaleHeight() const { return height_; }

  // In fastmode -1 with IMG: IMG's native image handle; otherwise the memory
  // device context (this object's own, or the one handed in).
  platform::Hdc HDC() const;
  // Frees this object's own context and uses the given one, never freeing it.
  void SetHDC(platform::Hdc hdc);

  // Rescales IMG's pixels to W x H (Width and Height keep their values).
  // Nothing happens without IMG or when it already has that size.
  void ResizeIMG(int32_t W, int32_t H);

  // Fills (X, Y, W, H), replacing the pixels; -1 in W or H means Width or
  // Height and is written back. fastmode -1: Color is alpha-red-green-blue;
  // otherwise a Windows colour value.
  void Fill(uint32_t Color, int32_t X, int32_t Y, int32_t& W, int32_t& H);

 private:
  platform::PictureError FromFileAlpha(const std::string& path, int32_t& SetW, int32_t& SetH);
  platform::PictureError FromFilePlain(const std::string& path);

  std::unique_ptr<platform::DeviceContext> memDC_;  // made by CreateMemDC, owned
  platform::Hdc outsideDC_ = 0;                     // handed in through SetHDC, not owned
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace dw
