/*
 * Keeps a copy of the last presented frame in memory. Whole, row and area presents all write into
 * that one copy; the partial ones copy the whole frame until one of the same size is held, so no
 * part of it is left unset.
 */
#include "platform/HeadlessDisplay.h"

#include <algorithm>

#include "platform/Blit.h"
#include "platform/PngWriter.h"

namespace dw::platform {

HeadlessDisplay::HeadlessDisplay(int width, int height)
    : width_(std::clamp(width, 0, 16384)), height_(std::clamp(height, 0, 16384)) {}

void HeadlessDisplay::Present(const Surface& frame) {
  frame_ = frame;
  ++presented_;
  rowsLast_ = frame.Height();
}

void HeadlessDisplay::PresentRows(const Surface& frame, int top, int bottom) {
  if (presented_ == 0 || frame_.Width() != frame.Width() || frame_.Height() != frame.Height()) return Present(frame);
  top = std::clamp(top, 0, frame.Height());
  // Of 100 rows, a band from 90 to 120 becomes 90 to 100 and rowsLast_ is 10; a bottom above top
  // gives an empty band, which still counts as a frame.
  bottom = std::clamp(bottom, top, frame.Height());
  // One copy spans the whole band, which relies on a surface's rows lying back to back without
  // padding.
  if (bottom > top)
    std::copy(frame.Row(top), frame.Row(top) + static_cast<std::size_t>(bottom - top) * frame.Width(), frame_.Row(top));
  ++presented_;
  rowsLast_ = bottom - top;
}

void HeadlessDisplay::PresentArea(const Surface& frame, const Rect& area) {
  if (presented_ == 0 || frame_.Width() != frame.Width() || frame_.Height() != frame.Height()) return Present(frame);
  const Rect cut = area.Intersect(frame.Bounds());
  if (!cut.Empty()) Copy(frame_, cut.x, cut.y, frame, cut);
  ++presented_;
  rowsLast_ = cut.h;
}

bool HeadlessDisplay::DumpPng(const std::string& path) const { return presented_ > 0 && WritePng(frame_, path); }

}  // namespace dw::platform
