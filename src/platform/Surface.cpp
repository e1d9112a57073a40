/*
 * Allocates a surface's zeroed pixels and fills them with one colour.
 */
#include "platform/Surface.h"

#include <algorithm>

namespace dw::platform {

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {
  // A 0 x 5 surface becomes 0 x 0, matching its empty pixel store.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

void Surface::Fill(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

}  // namespace dw::platform
