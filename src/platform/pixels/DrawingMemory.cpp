/*
 * Counts surface bytes in one atomic total checked against an adjustable cap. A charge object adds
 * its bytes when built and gives them back when destroyed; moving hands them over without touching
 * the total.
 */
#include "platform/pixels/DrawingMemory.h"

#include <atomic>

namespace dw::platform {
namespace {
std::atomic<std::size_t> g_cap{kDefaultDrawingMemoryCap};
std::atomic<std::size_t> g_inUse{0};

// Adds bytes to the budget when they fit; false (nothing charged) otherwise.
bool TryCharge(std::size_t bytes) {
  // A failed exchange reloads used, so the fit is checked again against the latest total.
  std::size_t used = g_inUse.load();
  do {
    const std::size_t cap = g_cap.load();
    // Subtracting avoids the overflow used + bytes could have. With cap 100 and used 70, a request
    // for 40 fails because 70 > 60.
    if (bytes > cap || used > cap - bytes) return false;
  } while (!g_inUse.compare_exchange_weak(used, used + bytes));
  return true;
}
}  // namespace

void SetDrawingMemoryCap(std::size_t bytes) { g_cap.store(bytes); }
std::size_t DrawingMemoryCap() { return g_cap.load(); }
std::size_t DrawingMemoryInUse() { return g_inUse.load(); }

// Reserves nothing: another thread may take the room before the caller charges it.
bool DrawingMemoryFits(std::size_t bytes) {
  const std::size_t cap = g_cap.load();
  const std::size_t used = g_inUse.load();
  return bytes <= cap && used <= cap - bytes;
}

std::size_t SurfaceBytes(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

DrawingMemoryCharge::DrawingMemoryCharge(std::size_t bytes) {
  if (!TryCharge(bytes)) throw OutOfDrawingMemory();
  bytes_ = bytes;
}

DrawingMemoryCharge::DrawingMemoryCharge(const DrawingMemoryCharge& other)
    : DrawingMemoryCharge(other.bytes_) {}

DrawingMemoryCharge::DrawingMemoryCharge(DrawingMemoryCharge&& other) noexcept
    : bytes_(other.bytes_) {
  other.bytes_ = 0;
}

DrawingMemoryCharge& DrawingMemoryCharge::operator=(const DrawingMemoryCharge& other) {
  if (this != &other) {
    // Charging the copy first leaves this object unchanged if it throws. Both charges count
    // meanwhile: replacing 40 bytes by 50 needs 50 free.
    DrawingMemoryCharge copy(other);
    *this = std::move(copy);
  }
  return *this;
}

DrawingMemoryCharge& DrawingMemoryCharge::operator=(DrawingMemoryCharge&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

DrawingMemoryCharge::~DrawingMemoryCharge() { Release(); }

void DrawingMemoryCharge::Release() noexcept {
  if (bytes_ != 0) g_inUse.fetch_sub(bytes_);
  bytes_ = 0;
}

}  // namespace dw::platform
