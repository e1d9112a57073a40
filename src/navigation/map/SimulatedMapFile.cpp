// The simulated map's files: a few text lines of the view, the style, the
// label font and the route. Pins are not kept.
//   dashwright-map 1
//   region 1
//   view <lat> <lon> <altitude>
//   style 0
//   font 2
//   waypoint <lat> <lon> <departure> <name to the line's end>
//   calculated 1
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "navigation/map/SimulatedMap.h"
#include "platform/system/AtomicFile.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kMapFileHeader = "dashwright-map 1";
// A map file larger than this is not a map file of ours.
constexpr size_t kMostMapFileBytes = 4u << 20;

std::string MapFileNumber(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// A name holds no line end in a line-based file.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// The next blank-separated word of `rest`, which moves past it.
std::string_view NextWord(std::string_view& rest) {
  const auto b = rest.find_first_not_of(' ');
  if (b == std::string_view::npos) return rest = {}, std::string_view();
  rest.remove_prefix(b);
  const auto e = rest.find(' ');
  const std::string_view word = rest.substr(0, e);
  rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 1);
  return word;
}

double MapFileValue(std::string_view& rest, const std::string& path, int lineNo) {
  const auto v = num::StrictNumber(NextWord(rest));
  if (!v || !std::isfinite(*v))
    throw MapError(path + " line " + std::to_string(lineNo) + " is damaged");
  return *v;
}

}  // namespace

bool SimulatedMap::SaveMap(const std::string& path) {
  if (!open_) return false;
  std::string out(kMapFileHeader);
  out += "\nregion " + std::to_string(region_);
  out += "\nview " + MapFileNumber(centre_.lat) + " " + MapFileNumber(centre_.lon) + " " + MapFileNumber(altitude_);
  out += "\nstyle " + std::to_string(style_);
  out += "\nfont " + std::to_string(fontSize_);
  for (const auto& w : route_->Waypoints)
    out += "\nwaypoint " + MapFileNumber(w.at.lat) + " " + MapFileNumber(w.at.lon) + " " + MapFileNumber(w.departure) +
           " " + OneLine(w.name);
  if (!route_->Directions.empty()) out += "\ncalculated 1";
  out += "\n";
  std::string why;
  if (!platform::WriteFileAtomic(path, out, &why)) return false;
  saved_ = true;
  return true;
}

void SimulatedMap::OpenMap(const std::string& path) {
  const auto bytes = text::ReadBytes(path);
  if (!bytes) throw MapError(path + " cannot be read");
  if (bytes->size() > kMostMapFileBytes) throw MapError(path + " is too large for a map file");
  const auto lines = text::SplitLines(*bytes);
  if (lines.empty() || lines[0] != kMapFileHeader) throw MapError(path + " is not a map file");

  // Read into a new map first: a damaged file leaves the open map as it was.
  SimulatedMap read(MapPlaceTable{});
  read.StartMap(1);
  bool calculated = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    std::string_view rest = lines[i];
    const std::string_view key = NextWord(rest);
    if (key.empty()) continue;
    if (key == "region") {
      const double r = MapFileValue(rest, path, lineNo);
      if (r != 1 && r != 2) throw MapError(path + " names no region of ours");
      read.region_ = static_cast<int32_t>(r);
    } else if (key == "view") {
      const double lat = MapFileValue(rest, path, lineNo), lon = MapFileValue(rest, path, lineNo);
      const double alt = MapFileValue(rest, path, lineNo);
      if (std::fabs(lat) > 90 || std::fabs(lon) > 180 || alt <= 0) throw MapError(path + " has a view off the earth");
      read.centre_ = {lat, lon};
      read.altitude_ = alt;
    } else if (key == "style") {
      read.style_ = static_cast<int32_t>(std::clamp(MapFileValue(rest, path, lineNo), -1e6, 1e6));
    } else if (key == "font") {
      read.fontSize_ = static_cast<int32_t>(std::clamp(MapFileValue(rest, path, lineNo), 0.0, 4.0));
    } else if (key == "waypoint") {
      const double lat = MapFileValue(rest, path, lineNo), lon = MapFileValue(rest, path, lineNo);
      const double departure = MapFileValue(rest, path, lineNo);
      if (std::fabs(lat) > 90 || std::fabs(lon) > 180) throw MapError(path + " has a waypoint off the earth");
      read.route_->AddWaypoint(SimulatedLocation({lat, lon}, ""), std::string(rest));
      read.route_->Waypoints.back().departure = departure;
    } else if (key == "calculated") {
      calculated = true;
    } else if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      throw MapError(path + " line " + std::to_string(lineNo) + " is damaged");
    }
    // Lines of later versions (a word of their own) are passed over.
  }
  region_ = read.region_;
  StartMap(region_);
  centre_ = read.centre_;
  altitude_ = read.altitude_;
  style_ = read.style_;
  fontSize_ = read.fontSize_;
  route_->Waypoints = std::move(read.route_->Waypoints);
  if (calculated && route_->Waypoints.size() >= 2) route_->Calculate();
}

}  // namespace dw
