#pragma once
// Lowers the drawing-memory cap for one test and puts it back afterwards.
#include <cstddef>

#include "platform/pixels/DrawingMemory.h"

namespace dw::test {

class ScopedDrawingMemoryCap {
 public:
  // The cap becomes what is in use now plus `headroom` bytes.
  explicit ScopedDrawingMemoryCap(std::size_t headroom) : saved_(platform::DrawingMemoryCap()) {
    platform::SetDrawingMemoryCap(platform::DrawingMemoryInUse() + headroom);
  }
  ~ScopedDrawingMemoryCap() { platform::SetDrawingMemoryCap(saved_); }
  ScopedDrawingMemoryCap(const ScopedDrawingMemoryCap&) = delete;
  ScopedDrawingMemoryCap& operator=(const ScopedDrawingMemoryCap&) = delete;

 private:
  std::size_t saved_;
};

}  // namespace dw::test
