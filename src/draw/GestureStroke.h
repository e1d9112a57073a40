#pragma once
// Turning a recorded stroke into compass directions, and running the
// gesture it draws.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

struct StrokePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const StrokePoint&) const = default;
};

// The direction of one step from a to b ("N", "NE", ... "NW"; up on the
// screen is N), or empty when the step is too short to say.
std::string_view DirectionLetter(StrokePoint a, StrokePoint b);

// The stroke's directions, each change once, wrapped in blanks: " E S ".
// A stroke with no direction is a single blank.
std::string StrokeString(std::span<const StrokePoint> points);

// The command of the table line the stroke draws, or empty when none runs.
std::string GestureCommand(std::span<const StrokePoint> points, const std::vector<std::string>& table);

// Runs the command of the gesture the stroke draws on the current screen;
// nothing when no gesture line matches.
void RecognizeGesture(std::span<const StrokePoint> points);

}  // namespace dw
