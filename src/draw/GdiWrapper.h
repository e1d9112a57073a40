#pragma once
// Our stand-in for the picture wrapper component that per-pixel-alpha
// drawing (fastmode -1) goes through: a global object that starts and shuts
// down the service, bitmap objects holding premultiplied 32-bit pictures,
// and one drawing object (`GdiWrapper`) bound to one target at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pixels/DeviceContext.h"
#include "platform/system/ObjectFactory.h"
#include "platform/pictures/Picture.h"

namespace dw {

// The names the objects factory makes these objects under (start-up asks
// for both when fastmode is -1; RegisterGdiWrapper puts them there).
inline constexpr std::string_view kGdiWrapperGlobalName = "GDIPlusWrapper.Global";
inline constexpr std::string_view kGdiWrapperGraphicsName = "GDIPlusWrapper.Graphics";

// The one pixel format of our bitmaps: 32 bits, premultiplied alpha.
inline constexpr uint32_t kPixelFormat32bppPARGB = 0xE200B;

// The wrapper's global object: its first member starts the service, its
// second shuts it down.
class GdiPlusGlobal : public platform::Object {
 public:
  // Nothing to start on this platform: always succeeds.
  bool StartUp();
  void Shutdown();
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};

// A picture of the wrapper: loaded from a file or made empty at a size.
// Its pixels are premultiplied; its native image handle is a drawing target.
class GdiPlusBitmap {
 public:
  // nullptr with the reason when the file cannot be read as a picture.
  static std::shared_ptr<GdiPlusBitmap> FromFile(const std::string& path, platform::PictureError& error);
  // Fully transparent; nullptr when the size is not positive or does not fit
  // the drawing memory.
  static std::shared_ptr<GdiPlusBitmap> Create(int32_t width, int32_t height,
                                               uint32_t pixelFormat = kPixelFormat32bppPARGB);

  int32_t Width() const { return dc_->Target().Width(); }
  int32_t Height() const { return dc_->Target().Height(); }
  uint32_t PixelFormat() const { return kPixelFormat32bppPARGB; }
  platform::Hdc NativeImage() const { return dc_->Handle(); }
  platform::Surface& Pixels() { return dc_->Target(); }
  const platform::Surface& Pixels() const { return dc_->Target(); }

 private:
  explicit GdiPlusBitmap(std::unique_ptr<platform::DeviceContext> dc) : dc_(std::move(dc)) {}
  std::unique_ptr<platform::DeviceContext> dc_;
};

// The drawing object: bound to one target (a device context or a bitmap's
// native image, both handles), it draws pictures scaled with the smooth
// filter and fills rectangles. Compositing 0 blends (source over), 1 replaces
// the covered pixels, alpha included.
class GdiPlusGraphics : public platform::Object {
 public:
  void BindToDC(platform::Hdc hdc) { target_ = hdc; }
  void BindToImage(platform::Hdc image) { target_ = image; }
  // The current target's handle, 0 when unbound.
  platform::Hdc NativeGraphics() const { return target_; }

  void SetCompositingMode(int value) { compositing_ = value; }

  // The whole image scaled into (x, y, w, h) of the target. False when the
  // target or image is gone or the rectangle is empty.
  bool DrawImage(const GdiPlusBitmap& image, int32_t x, int32_t y, int32_t w, int32_t h);
  // srcRect of any drawing target scaled into dstRect of the target.
  bool DrawImageRectRect(platform::Hdc image, const platform::Rect& dstRect,
                         const platform::Rect& srcRect);
  // A rectangle of one colour, 0xAARRGGBB straight alpha.
  bool FillRectangle(uint32_t argb, int32_t x, int32_t y, int32_t w, int32_t h);

  // The release member called at program end: forgets the target.
  void Release() { target_ = 0; }

 private:
  platform::Hdc target_ = 0;
  int compositing_ = 0;
};

// The program's drawing object (app().draw.GdiWrapper); before start-up has
// made one (tests, tools) one private object stands in, so that pictures are
// not left blank and every caller binds the same object.
GdiPlusGraphics& GdiWrapperOrStandIn();

// Makes the global object under kGdiWrapperGlobalName and the drawing
// object under kGdiWrapperGraphicsName.
void RegisterGdiWrapper(platform::ObjectFactory& factory);

}  // namespace dw
