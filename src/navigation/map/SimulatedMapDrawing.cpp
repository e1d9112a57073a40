// How the simulated map looks: land, streets, places, the route line, the
// next turn with its arrow, the pins with their symbols, and, when switched
// on, each direction's instruction beside its point and the pane that lists
// them all. Style 5 is the night map.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "navigation/map/SimulatedMap.h"
#include "platform/pixels/Blit.h"
#include "platform/text/TextPainter.h"

namespace dw {
namespace {

struct MapPalette {
  uint32_t land, street, streetEdge, place, route, turn, pin, note, noteText;
};

// Colours are 0xAARRGGBB but the note's text, which is a system colour
// (0x00BBGGRR) as labels take it.
constexpr MapPalette kDayMap{0xFFF1EEE6, 0xFFFFFFFF, 0xFFB8B2A6, 0xFF7A6F5D, 0xFF2A62D8,
                             0xFFE07A10, 0xFFD8262E, 0xFFFFFFFF, 0x00302820};
constexpr MapPalette kNightMap{0xFF121824, 0xFF5A6272, 0xFF2C3342, 0xFF8C96A8, 0xFF36C8F0,
                               0xFFF0B020, 0xFFF04848, 0xFF232B38, 0x00F0EAE6};

constexpr int kNoteTextSize = 11;
constexpr int kNoteLineHeight = 18;
constexpr int kPaneWidth = 260;

platform::TextStyle NoteStyle(const MapPalette& pal, bool bold = false) {
  platform::TextStyle style;
  style.font.name = "Arial";
  style.font.size = kNoteTextSize;
  style.font.bold = bold;
  style.colour = pal.noteText;
  return style;
}

void FillBox(platform::Surface& s, int x, int y, int w, int h, uint32_t argb) {
  const int xa = std::max(0, x), ya = std::max(0, y);
  const int xb = std::min(s.Width(), x + w), yb = std::min(s.Height(), y + h);
  for (int yy = ya; yy < yb; ++yy) std::fill(s.Row(yy) + xa, s.Row(yy) + std::max(xa, xb), argb);
}

// A direction's instruction in a small note beside its point, numbered as
// the route lists it; the note stays on the map when the point is near an
// edge.
void DirectionNote(platform::Surface& s, std::pair<double, double> at, int number, const std::string& instruction,
                   const MapPalette& pal) {
  constexpr int w = 220, h = kNoteLineHeight + 6;
  int x = static_cast<int>(std::lround(at.first)) + 10, y = static_cast<int>(std::lround(at.second)) - h / 2;
  x = std::clamp(x, 0, std::max(0, s.Width() - w));
  y = std::clamp(y, 0, std::max(0, s.Height() - h));
  FillBox(s, x, y, w, h, pal.turn);
  FillBox(s, x + 1, y + 1, w - 2, h - 2, pal.note);
  platform::PaintText(s, {x + 5, y + 3, w - 10, h - 6}, std::to_string(number) + ". " + instruction, NoteStyle(pal));
}

// The pane down the map's left edge: every direction of the route in order.
void DirectionsPane(platform::Surface& s, const std::vector<SimulatedDirection>& directions, const MapPalette& pal) {
  const int w = std::min(kPaneWidth, s.Width() / 2);
  FillBox(s, 0, 0, w, s.Height(), pal.turn);
  FillBox(s, 0, 0, w - 2, s.Height(), pal.note);
  platform::PaintText(s, {8, 6, w - 16, kNoteLineHeight}, "Directions", NoteStyle(pal, true));
  if (directions.empty()) {
    platform::PaintText(s, {8, 6 + kNoteLineHeight, w - 16, kNoteLineHeight}, "No route", NoteStyle(pal));
    return;
  }
  int y = 6 + kNoteLineHeight + 4;
  for (size_t i = 0; i < directions.size() && y + kNoteLineHeight <= s.Height(); ++i, y += kNoteLineHeight)
    platform::PaintText(s, {8, y, w - 16, kNoteLineHeight}, std::to_string(i + 1) + ". " + directions[i].instruction,
                        NoteStyle(pal));
}

// A square dot of side `size` centred on (x, y).
void MapDot(platform::Surface& s, double x, double y, int size, uint32_t argb) {
  const int x0 = static_cast<int>(std::lround(x)) - size / 2, y0 = static_cast<int>(std::lround(y)) - size / 2;
  const int xa = std::max(0, x0), ya = std::max(0, y0);
  const int xb = std::min(s.Width(), x0 + size), yb = std::min(s.Height(), y0 + size);
  for (int yy = ya; yy < yb; ++yy) std::fill(s.Row(yy) + xa, s.Row(yy) + std::max(xa, xb), argb);
}

bool LineMissesSurface(const platform::Surface& s, double x0, double y0, double x1, double y1, int width) {
  const double m = width;
  return (x0 < -m && x1 < -m) || (y0 < -m && y1 < -m) || (x0 > s.Width() + m && x1 > s.Width() + m) ||
         (y0 > s.Height() + m && y1 > s.Height() + m);
}

// A pixel coordinate rounded as std::lround rounds it (halves away from
// zero), without a call: the walk rounds two of them a step. Exact for the
// coordinates of a walk clipped near the surface, well within an int.
int RoundPixel(double v) {
  const auto whole = static_cast<int64_t>(v);  // toward zero
  const double rest = v - static_cast<double>(whole);  // exact
  return static_cast<int>(rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole);
}

// Pixels xa to before xb of a row. Eight are written at a time, a count the
// compiler makes into wide stores: a level street's row is hundreds long.
void FillSpan(uint32_t* row, int xa, int xb, uint32_t argb) {
  uint32_t* at = row + xa;
  size_t left = static_cast<size_t>(xb - xa);
  for (; left >= 8; left -= 8, at += 8)
    for (int k = 0; k < 8; ++k) at[k] = argb;
  for (; left > 0; --left) *at++ = argb;
}

// The corners, from first to last, of the squares whose top row is one row.
struct MapCornerRun {
  int lo = 0, hi = -1;  // hi < lo: no square has its top on the row
};

// A thick line: the square of side `width` moved along it a pixel at a
// step. The part of it off the surface is not walked. Each step moves the
// square by at most a pixel, and both corner coordinates only ever grow or
// only ever shrink along the walk, so:
//  - the steps whose squares share their top row are a run, whose corners
//    lie between its first and its last; along a level line that run is
//    found from where the line crosses the row's edge, not walked a step at
//    a time;
//  - a row of pixels is covered by the squares whose top lies in the
//    `width` rows up to it, and their leftmost and rightmost corners are
//    those of the first and last of those rows, so each row's span comes
//    from two runs and is filled once.
void MapLine(platform::Surface& s, std::pair<double, double> a, std::pair<double, double> b, int width,
             uint32_t argb) {
  auto [x0, y0] = a;
  auto [x1, y1] = b;
  if (LineMissesSurface(s, x0, y0, x1, y1, width)) return;
  // Clip the walk to a margin around the surface so a far point costs nothing.
  const double lo = -width, hiX = s.Width() + width, hiY = s.Height() + width;
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    return t0 <= t1;
  };
  if (!clip(-dx, x0 - lo) || !clip(dx, hiX - x0) || !clip(-dy, y0 - lo) || !clip(dy, hiY - y0)) return;
  const double sx = x0 + t0 * dx, sy = y0 + t0 * dy, ex = x0 + t1 * dx, ey = y0 + t1 * dy;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(ex - sx), std::fabs(ey - sy)))));
  const int half = width / 2;
  // The square's corner at step i of the walk.
  auto corner = [&](int i, double from, double to) {
    const double t = static_cast<double>(i) / steps;
    return RoundPixel(from + t * (to - from)) - half;
  };
  const int firstY = corner(0, sy, ey), lastY = corner(steps, sy, ey);
  const int minY = std::min(firstY, lastY), maxY = std::max(firstY, lastY);
  const int top = std::max(0, minY);
  const int bottom = std::min(s.Height(), maxY + width);
  if (top >= bottom) return;
  thread_local std::vector<MapCornerRun> runs;
  runs.assign(static_cast<size_t>(maxY - minY + 1), MapCornerRun{});
  const bool level = std::fabs(ey - sy) < std::fabs(ex - sx);
  const double towardLast = ey > sy ? 0.5 : -0.5;
  // Each corner is worked out once: the row of the step after a run is the
  // next run's row, and a run of one step has one corner.
  int y = firstY;
  for (int i = 0; i <= steps;) {
    int end = i;
    if (level) {
      // The step where the line leaves the row's pixel, near enough; the
      // walk below settles it exactly.
      const double guess =
          ey == sy ? steps : std::floor((y + half + towardLast - sy) / (ey - sy) * steps);
      end = guess >= steps ? steps : guess <= i ? i : static_cast<int>(guess);
      while (end > i && corner(end, sy, ey) != y) --end;
    }
    int nextY = y;
    while (end < steps && (nextY = corner(end + 1, sy, ey)) == y) ++end;
    const int xa = corner(i, sx, ex), xb = end == i ? xa : corner(end, sx, ex);
    runs[static_cast<size_t>(y - minY)] = MapCornerRun{std::min(xa, xb), std::max(xa, xb)};
    i = end + 1;
    y = nextY;
  }
  // Rounding can leave a row with no square's top on it where a steep line
  // crosses zero: the first and last rows with one are taken instead.
  auto empty = [&](int y) { return runs[static_cast<size_t>(y - minY)].hi < runs[static_cast<size_t>(y - minY)].lo; };
  for (int row = top; row < bottom; ++row) {
    int from = std::max(minY, row - width + 1), to = std::min(maxY, row);
    while (from <= to && empty(from)) ++from;
    while (from <= to && empty(to)) --to;
    if (from > to) continue;
    const MapCornerRun& first = runs[static_cast<size_t>(from - minY)];
    const MapCornerRun& last = runs[static_cast<size_t>(to - minY)];
    const int xa = std::max(0, std::min(first.lo, last.lo));
    const int xb = std::min(s.Width(), std::max(first.hi, last.hi) + width);
    if (xa < xb) FillSpan(s.Row(row), xa, xb, argb);
  }
}

// An arrow from the point along the heading after the turn.
void TurnArrow(platform::Surface& s, std::pair<double, double> at, double headingDegrees, uint32_t argb) {
  const double r = headingDegrees * std::numbers::pi / 180.0;
  const double ux = std::sin(r), uy = -std::cos(r);
  const std::pair<double, double> tip{at.first + ux * 28, at.second + uy * 28};
  MapLine(s, at, tip, 5, argb);
  const double back = 12, side = 9;
  MapLine(s, tip, {tip.first - ux * back + uy * side, tip.second - uy * back - ux * side}, 5, argb);
  MapLine(s, tip, {tip.first - ux * back - uy * side, tip.second - uy * back + ux * side}, 5, argb);
}

}  // namespace

void SimulatedMap::Draw(platform::Surface& into) const {
  if (into.Width() != width_ || into.Height() != height_) into = platform::Surface(width_, height_, 0);
  const MapPalette& pal = style_ == 5 ? kNightMap : kDayMap;
  into.Fill(pal.land);
  if (!open_ || width_ <= 0 || height_ <= 0) return;
  const PixelScale scale = Scale();

  for (const MapStreetRow& street : world_.streets)
    for (size_t i = 1; i < street.points.size(); ++i)
      MapLine(into, PixelAt(street.points[i - 1], scale), PixelAt(street.points[i], scale), 9, pal.streetEdge);
  for (const MapStreetRow& street : world_.streets)
    for (size_t i = 1; i < street.points.size(); ++i)
      MapLine(into, PixelAt(street.points[i - 1], scale), PixelAt(street.points[i], scale), 6, pal.street);
  for (const MapPlaceRow& place : world_.places) {
    const auto [x, y] = PixelAt(place.at, scale);
    MapDot(into, x, y, 7, pal.place);
  }

  const auto& waypoints = route_->Waypoints;
  for (size_t i = 1; i < waypoints.size(); ++i)
    MapLine(into, PixelAt(waypoints[i - 1].at, scale), PixelAt(waypoints[i].at, scale), 5, pal.route);

  // The next direction: the selected one, else the first after the departure.
  const auto& directions = route_->Directions;
  const int32_t selected = route_->SelectedDirection();
  const size_t next = selected >= 1 ? static_cast<size_t>(selected - 1) : 1;
  if (next < directions.size()) {
    const auto at = PixelAt(directions[next].at, scale);
    MapDot(into, at.first, at.second, 13, pal.turn);
    if (next + 1 < waypoints.size())
      TurnArrow(into, at, BearingDegrees(waypoints[next].at, waypoints[next + 1].at), pal.turn);
  }

  if (route_->DirectionsInfo())
    for (size_t i = 0; i < directions.size(); ++i)
      DirectionNote(into, PixelAt(directions[i].at, scale), static_cast<int>(i + 1), directions[i].instruction, pal);

  for (const auto& pin : pins_) {
    if (pin->Deleted) continue;
    const auto [x, y] = PixelAt(pin->At, scale);
    const size_t symbol = static_cast<size_t>(std::max<int16_t>(0, pin->Symbol));
    if (symbol >= 1 && symbol <= symbols_.size()) {
      const platform::Surface& pic = symbols_[symbol - 1];
      platform::ColourKeyCopy(into.View(), static_cast<int>(std::lround(x)) - pic.Width() / 2,
                              static_cast<int>(std::lround(y)) - pic.Height() / 2, pic.View(), pic.Bounds(),
                              0xFF00FF);
    } else {
      MapDot(into, x, y, 11, pal.pin);
    }
  }

  // Over everything else, as a list beside the map.
  if (directionsVisible_) DirectionsPane(into, directions, pal);
}

}  // namespace dw
