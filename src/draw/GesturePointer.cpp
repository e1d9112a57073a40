/*
 * Samples the cursor, buttons and Shift once and turns them into menu coordinates plus a held flag
 * for the gesture tracker.
 */
#include "draw/GesturePointer.h"

#include <cmath>

#include "platform/forms/InputRouter.h"
#include "platform/pixels/Rect.h"
#include "screen/SkinForm.h"

namespace dw {
namespace {

int32_t DisplayPixel(float v) {
  if (!std::isfinite(v)) return 0;
  // Floor keeps -0.5 at pixel -1; a plain cast would give 0 and count it as on the display.
  return platform::ClampToInt(static_cast<int64_t>(std::floor(static_cast<double>(v))));
}

}  // namespace

GestureInput ReadGestureInput(const platform::InputRouter& input, const SkinForm& menu) {
  GestureInput in;
  in.absoluteX = DisplayPixel(input.CursorX());
  // The differences stay in 64 bits for the area test below; only the reported point is clamped.
  const int64_t x = static_cast<int64_t>(in.absoluteX) - menu.PosX;
  const int64_t y = static_cast<int64_t>(DisplayPixel(input.CursorY())) - menu.PosY;
  in.point = {platform::ClampToInt(x), platform::ClampToInt(y)};
  // Both edges of the area count as on it.
  const bool onArea = x >= 0 && x <= menu.W && y >= 0 && y <= menu.H;
  in.held = onArea && (input.ButtonsDown() & platform::kLeftButton) && !(input.ShiftDown() & platform::kShiftKey);
  return in;
}

}  // namespace dw
