/*
 * Makes and frees memory contexts held by the caller's pointer; dc is assigned only after
 * construction has succeeded, so running out of memory leaves its old context in place.
 */
#include "draw/MemDC.h"

#include <new>

#include "platform/pixels/Surface.h"
#include "shell/Colour.h"

namespace dw {

bool CreateMemDC(std::unique_ptr<platform::DeviceContext>& dc, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  try {
    dc = std::make_unique<platform::DeviceContext>(width, height, platform::ArgbFromColour(kKeyColour));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void FreeMemDC(std::unique_ptr<platform::DeviceContext>& dc) { dc.reset(); }

}  // namespace dw
