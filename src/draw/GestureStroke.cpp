#include "draw/GestureStroke.h"

#include <cstdlib>

#include "command/Exec.h"
#include "draw/GestureTable.h"
#include "shell/App.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

// Steps of this many pixels or fewer along an axis say nothing about it.
constexpr int64_t kMinStep = 10;
// The diagonal sectors reach from 22.5 degrees (slope 0.4142) to about 76
// degrees (slope 4.15) from the horizontal; N and S are the narrow ones.
constexpr double kFlat = 0.4142;
constexpr double kSteep = 4.15;

}  // namespace

std::string_view DirectionLetter(StrokePoint a, StrokePoint b) {
  const int64_t dx = std::llabs(static_cast<int64_t>(a.x) - b.x);
  const int64_t dy = std::llabs(static_cast<int64_t>(a.y) - b.y);
  if (dx < kMinStep) {
    if (dy > kMinStep) return a.y < b.y ? "S" : "N";
    return {};
  }
  if (dy < kMinStep) {
    if (dx > kMinStep) return a.x < b.x ? "E" : "W";
    return {};
  }
  // y grows downwards, so a rise to the right has a negative slope.
  const double s = static_cast<double>(static_cast<int64_t>(a.y) - b.y) / static_cast<double>(static_cast<int64_t>(a.x) - b.x);
  const bool right = a.x < b.x;
  if (s <= -kSteep) return right ? "N" : "S";
  if (s <= -kFlat) return right ? "NE" : "SW";
  if (s < kFlat) return right ? "E" : "W";
  if (s < kSteep) return right ? "SE" : "NW";
  return right ? "S" : "N";
}

std::string StrokeString(std::span<const StrokePoint> points) {
  std::string stroke = " ";
  std::string_view current, appended;
  for (size_t i = 1; i < points.size(); ++i) {
    // A step too short to say keeps the direction of the last one that did.
    if (const std::string_view letter = DirectionLetter(points[i - 1], points[i]); !letter.empty()) current = letter;
    if (!current.empty() && current != appended) {
      stroke += current;
      stroke += ' ';
      appended = current;
    }
  }
  return stroke;
}

std::string GestureCommand(std::span<const StrokePoint> points, const std::vector<std::string>& table) {
  const auto line = MatchGesture(table, StrokeString(points));
  return line ? GestureCommandText(table[*line]) : std::string{};
}

void RecognizeGesture(std::span<const StrokePoint> points) {
  const std::string command = GestureCommand(points, app().startup.Gestures);
  if (command.empty()) return;
  Exec(command, CurrentScreenHandle());
}

}  // namespace dw
