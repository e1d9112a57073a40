/*
 * Tests a point against the screen's zone lines, which are parsed anew on each call and scaled
 * from design size to shown size; the first zone that holds the point ends the search.
 */
#include "draw/NoGestureZone.h"

#include <array>
#include <cmath>
#include <optional>

#include "screen/SkinForm.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Left, top, width and height in design pixels: fields 1 to 4 of the line.
std::optional<std::array<double, 4>> ZoneRect(std::string_view line) {
  const auto fields = text::SplitAt(line, ',');
  // Field 0 is not read, so four numbers need at least five fields.
  if (fields.size() < 5) return std::nullopt;
  std::array<double, 4> r{};
  for (size_t i = 0; i < 4; ++i) {
    const auto v = num::StrictNumber(text::TrimSpaces(fields[i + 1]));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    r[i] = *v;
  }
  return r;
}

}  // namespace

bool InNoGestureZone(const SkinForm& screen, StrokePoint point) {
  if (screen.OW == 0 || screen.OH == 0) return false;
  // A screen designed 400 wide and shown 800 wide gives sx = 2: a zone at left 10, width 50 holds
  // x between 20 and 120, edges excluded.
  const double sx = static_cast<double>(screen.W) / screen.OW, sy = static_cast<double>(screen.H) / screen.OH;
  const double x = point.x, y = point.y;
  for (const std::string& line : screen.NGs) {
    const auto r = ZoneRect(line);
    if (!r) continue;
    const auto [left, top, width, height] = *r;
    if (left * sx < x && x < (left + width) * sx && top * sy < y && y < (top + height) * sy) return true;
  }
  return false;
}

}  // namespace dw
