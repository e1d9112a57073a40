#pragma once
// The drawing-memory budget: every surface's pixels are charged against one
// cap before they are allocated, so a picture header claiming an absurd size
// fails as "out of drawing memory" instead of taking the machine's memory,
// and callers' out-of-memory paths can be tested by lowering the cap.
#include <cstddef>
#include <new>

namespace dw::platform {

// 2 GiB of live surfaces: a skin of many full-screen layers fits easily.
constexpr std::size_t kDefaultDrawingMemoryCap = std::size_t{2} << 30;

// Thrown when a surface would take the budget over its cap.
class OutOfDrawingMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "out of drawing memory"; }
};

void SetDrawingMemoryCap(std::size_t bytes);
std::size_t DrawingMemoryCap();
std::size_t DrawingMemoryInUse();
// True when `bytes` more would stay within the cap now.
bool DrawingMemoryFits(std::size_t bytes);
// Bytes of a width x height 32-bit surface (0 for non-positive sizes).
std::size_t SurfaceBytes(int width, int height);

// Holds `bytes` of the budget for its lifetime. Copying charges again.
class DrawingMemoryCharge {
 public:
  DrawingMemoryCharge() = default;
  explicit DrawingMemoryCharge(std::size_t bytes);  // throws OutOfDrawingMemory
  DrawingMemoryCharge(const DrawingMemoryCharge& other);
  DrawingMemoryCharge(DrawingMemoryCharge&& other) noexcept;
  DrawingMemoryCharge& operator=(const DrawingMemoryCharge& other);
  DrawingMemoryCharge& operator=(DrawingMemoryCharge&& other) noexcept;
  ~DrawingMemoryCharge();

  std::size_t Bytes() const { return bytes_; }

 private:
  void Release() noexcept;
  std::size_t bytes_ = 0;
};

}  // namespace dw::platform
