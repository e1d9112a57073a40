#pragma once
// A drawing target reached by a number, the way the system's drawing code
// passes targets around: memory bitmaps, picture objects and window surfaces
// each register a context and hand out its handle. Handles are never reused
// within a run, so a stale handle finds nothing instead of another target.
#include <cstdint>
#include <memory>

#include "platform/pixels/Surface.h"

namespace dw::platform {

// 0 is "no context".
using Hdc = std::uint32_t;

// How pictures are scaled into a context: nearest pixel, or the smooth
// filter (area average when shrinking, bilinear when enlarging).
enum class StretchMode { Nearest, Smooth };

class DeviceContext {
 public:
  // Draws into a surface kept elsewhere (a window's backing buffer); the
  // surface must outlive the context.
  explicit DeviceContext(Surface& target);
  // A memory context owning its own width x height surface, every pixel
  // `fill`. Throws OutOfDrawingMemory.
  DeviceContext(int width, int height, uint32_t fill);
  // A memory context taking over pixels made elsewhere (a loaded picture).
  static std::unique_ptr<DeviceContext> Adopt(Surface&& pixels);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  Hdc Handle() const { return handle_; }
  Surface& Target() { return *target_; }
  const Surface& Target() const { return *target_; }
  bool OwnsTarget() const { return owned_ != nullptr; }

  // Kept on the context until changed, like every context setting.
  StretchMode GetStretchMode() const { return stretchMode_; }
  void SetStretchMode(StretchMode mode) { stretchMode_ = mode; }

  // The live context with this handle, or nullptr.
  static DeviceContext* Find(Hdc handle);
  // The surface of a live context, or nullptr.
  static Surface* SurfaceOf(Hdc handle);

 private:
  struct AdoptTag {};
  DeviceContext(AdoptTag, Surface&& pixels);
  void Register();

  std::unique_ptr<Surface> owned_;
  Surface* target_ = nullptr;
  Hdc handle_ = 0;
  StretchMode stretchMode_ = StretchMode::Nearest;
};

}  // namespace dw::platform
