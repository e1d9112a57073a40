#include "platform/HeadlessDisplay.h"

#include <algorithm>

#include "platform/PngWriter.h"

namespace dw::platform {

HeadlessDisplay::HeadlessDisplay(int width, int height)
    : width_(std::clamp(width, 0, 16384)), height_(std::clamp(height, 0, 16384)) {}

void HeadlessDisplay::Present(const Surface& frame) {
  frame_ = frame;
  ++presented_;
}

bool HeadlessDisplay::DumpPng(const std::string& path) const { return presented_ > 0 && WritePng(frame_, path); }

}  // namespace dw::platform
