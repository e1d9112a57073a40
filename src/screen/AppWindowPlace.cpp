/*
 * Turns a screen's AppWindow text into a display rectangle, scaling each number from design to
 * shown size and then shifting only left and top by the screen's position.
 */
#include "screen/AppWindowPlace.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A design coordinate in screen pixels: v x shown / design, rounded halves
// to even.
int32_t ScaledDesignPixels(double v, int32_t shown, int32_t design) {
  // A floating-point division by 0 would raise nothing by itself.
  if (design == 0) throw std::invalid_argument("no design size");
  // With 1200 shown over 800 designed, 101 gives 151.5 and becomes 152.
  const std::optional<int32_t> r = num::ToInt32(v * shown / design);
  if (!r) throw std::out_of_range("embedded window place out of range");
  return *r;
}

int32_t OffsetByScreen(int32_t v, int32_t by) {
  // Added in 64 bits, since a 32-bit sum could overflow before the range check.
  const int64_t r = int64_t{v} + by;
  if (r < INT32_MIN || r > INT32_MAX) throw std::out_of_range("embedded window place out of range");
  return static_cast<int32_t>(r);
}

}  // namespace

platform::Rect AppWindowPlace(const SkinForm& f) {
  const std::vector<std::string_view> fields = text::SplitAt(f.AppWindow, ',');
  if (fields.size() < 5) throw std::invalid_argument("AppWindow has fewer than five fields");
  // Field 0, the code, is skipped; x and width scale by W/OW, y and height by H/OH.
  return {OffsetByScreen(ScaledDesignPixels(num::LeadingNumber(fields[1]), f.W, f.OW), f.PosX),
          OffsetByScreen(ScaledDesignPixels(num::LeadingNumber(fields[2]), f.H, f.OH), f.PosY),
          ScaledDesignPixels(num::LeadingNumber(fields[3]), f.W, f.OW),
          ScaledDesignPixels(num::LeadingNumber(fields[4]), f.H, f.OH)};
}

}  // namespace dw
