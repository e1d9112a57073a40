/*
 * Answers map calls from an in-memory place table, keeping one view (centre, altitude, control
 * size) that the pixel conversions, the pixel search and the drawing share. NewMap goes through
 * StartMap, which builds the route and clears pins and symbols; until then RequireOpen makes the
 * calls that need a map throw MapError. Places handed in come back through AsSimulated to
 * coordinates, and table rows go out through PlaceLocation as shared locations. PointAt and
 * PixelAt are the two directions of one projection, so a change to one needs the same change in
 * the other.
 */
#include "navigation/map/SimulatedMap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/pictures/BmpWriter.h"
#include "platform/pictures/Picture.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Kilometres in one degree of latitude (and of longitude at the equator).
constexpr double kSimMapKmPerDegree = kEarthRadiusKm * std::numbers::pi / 180.0;
// Symbols past this many are refused, so a caller that adds them again and
// again cannot fill the memory.
constexpr size_t kMostMapSymbols = 256;
// What the pixel search looks at around the pixel, in pixels.
constexpr double kObjectPickPixels = 12;

// Six decimals with the tail cut: 12.5 prints as "12.500000" and becomes "12.5". The point stops
// the zero stripping, so 100 gives "100" and not "1".
std::string SimMapNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  // Trailing zeros say nothing.
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The reference points into the caller's object, so it lives no longer than that place does.
const SimulatedLocation& AsSimulated(const MapLocation& place) {
  const auto* p = dynamic_cast<const SimulatedLocation*>(&place);
  if (!p) throw MapError("a place of another map");
  return *p;
}

// An empty wanted field matches anything; otherwise the whole text must be equal, ignoring case.
bool MatchesField(const std::string& wanted, const std::string& have) {
  return wanted.empty() || text::ToLower(wanted) == text::ToLower(have);
}

// Middle of each region for a map that has no places of its own.
GeoPoint RegionMiddle(int32_t region) { return region == 2 ? GeoPoint{50.0, 10.0} : GeoPoint{39.8, -98.6}; }

}  // namespace

void SimulatedPushpin::MoveTo(const MapLocation& place) { At = AsSimulated(place).At; }

SimulatedMap::SimulatedMap(MapPlaceTable world) : world_(std::move(world)) {}

// Guards the state that exists only with an open map, above all route_, which is null after
// CloseMap.
void SimulatedMap::RequireOpen() const {
  if (!open_) throw MapError("no map is open");
}

int32_t SimulatedMap::Region() const {
  RequireOpen();
  return region_;
}

// Resets the view and content of the map but leaves units, control position and visibility as they
// were. The region is not checked here; NewMap does that before calling.
void SimulatedMap::StartMap(int32_t region) {
  region_ = region;
  open_ = true;
  saved_ = true;
  style_ = 0;
  fontSize_ = 2;
  altitude_ = 5;
  centre_ = world_.places.empty() ? RegionMiddle(region) : world_.places.front().at;
  route_ = std::make_unique<SimulatedRoute>(*this);
  pins_.clear();
  symbols_.clear();
}

void SimulatedMap::NewMap(int32_t region) {
  if (region != 1 && region != 2) throw MapError("no map of region " + std::to_string(region));
  StartMap(region);
}

// Pins are shared, so one a caller still holds stays valid but is no longer drawn. Symbol ids
// given out before lose their pictures.
void SimulatedMap::CloseMap() {
  open_ = false;
  route_.reset();
  pins_.clear();
  symbols_.clear();
}

void SimulatedMap::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  if (width < 0 || height < 0) throw MapError("a negative size");
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

MapLocationPtr SimulatedMap::LocationAt(double latitude, double longitude, double altitude) {
  RequireOpen();
  // The finite test comes first because NaN compares false with both limits and would otherwise
  // pass. Such a position yields null, not an exception.
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 || std::fabs(longitude) > 180)
    return nullptr;
  return std::make_shared<SimulatedLocation>(GeoPoint{latitude, longitude},
                                             SimMapNumber(latitude) + " " + SimMapNumber(longitude), std::nullopt,
                                             altitude);
}

void SimulatedMap::GoTo(const MapLocation& place) {
  RequireOpen();
  const auto& p = AsSimulated(place);
  centre_ = p.At;
  // A place without a positive altitude, such as one from the table, moves the centre and keeps
  // the zoom.
  if (p.Altitude && *p.Altitude > 0) altitude_ = *p.Altitude;
}

std::shared_ptr<const SimulatedLocation> SimulatedMap::PlaceLocation(const MapPlaceRow& row) const {
  MapStreetAddress a;
  a.Street = row.street;
  a.City = row.city;
  a.Region = row.region;
  a.PostalCode = row.zip;
  a.Value = row.street + ", " + row.city + ", " + row.region + " " + row.zip;
  return std::make_shared<SimulatedLocation>(row.at, row.name, std::move(a));
}

// The distance is in the units set by SetUnits, and a place exactly at it is included. Results
// keep the table's order and are not sorted by nearness.
MapPlaces SimulatedMap::FindNearby(const MapLocation& around, double distance) {
  RequireOpen();
  const GeoPoint centre = AsSimulated(around).At;
  MapPlaces found;
  for (const MapPlaceRow& row : world_.places)
    if (KmInUnits(GreatCircleKm(centre, row.at), units_) <= distance) found.push_back(PlaceLocation(row));
  return found;
}

MapPushpinPtr SimulatedMap::AddPushpin(const MapLocation& place, const std::string& name) {
  RequireOpen();
  // Delete merely marks a pin, since callers may hold it; marked pins leave the list here, and
  // drawing skips them until then.
  std::erase_if(pins_, [](const auto& pin) { return pin->Deleted; });
  pins_.push_back(std::make_shared<SimulatedPushpin>(name, AsSimulated(place).At));
  return pins_.back();
}

void SimulatedMap::SetAltitude(double altitude) {
  RequireOpen();
  // Scale divides by the altitude, so zero must never get in.
  if (!std::isfinite(altitude) || altitude <= 0) throw MapError("an altitude must be above 0");
  altitude_ = altitude;
}

void SimulatedMap::SetMapStyle(int32_t style) {
  RequireOpen();
  style_ = style;
}

void SimulatedMap::SetFontSize(int32_t size) {
  RequireOpen();
  if (size < 0 || size > 4) throw MapError("a label font size is 0 to 4");
  fontSize_ = size;
}

// The reference is good until the map is closed or a new one started, as both destroy the route.
MapRoute& SimulatedMap::ActiveRoute() {
  RequireOpen();
  return *route_;
}

MapPlaces SimulatedMap::FindAddress(const MapAddressQuery& q) {
  RequireOpen();
  MapPlaces found;
  for (const MapPlaceRow& row : world_.places) {
    // The city asked for may also be the place's own name. The street below matches on any part of
    // it, and all four conditions must hold, so an empty query returns the whole table.
    const bool city = MatchesField(q.City, row.city) || (!q.City.empty() && MatchesField(q.City, row.name));
    const bool street = q.Street.empty() || text::ToLower(row.street).find(text::ToLower(q.Street)) != std::string::npos;
    if (city && street && MatchesField(q.Region, row.region) && MatchesField(q.PostalCode, row.zip))
      found.push_back(PlaceLocation(row));
  }
  return found;
}

// With altitude 5 and width 500 a pixel is 0.01 km, so x = 350, 100 pixels right of the middle,
// lies 1 km east.
GeoPoint SimulatedMap::PointAt(double x, double y) const {
  const double kmPerPixel = altitude_ / std::max(1, width_);
  // The floor keeps the division finite at a pole, where the cosine falls to about zero.
  const double kmPerLon = std::max(1e-6, kSimMapKmPerDegree * std::cos(centre_.lat * std::numbers::pi / 180.0));
  return {centre_.lat - (y - height_ / 2.0) * kmPerPixel / kSimMapKmPerDegree,
          centre_.lon + (x - width_ / 2.0) * kmPerPixel / kmPerLon};
}

// Holds for the current width, altitude and centre; take it again after any of them changes.
SimulatedMap::PixelScale SimulatedMap::Scale() const {
  return {std::max(1, width_) / altitude_, kSimMapKmPerDegree * std::cos(centre_.lat * std::numbers::pi / 180.0)};
}

std::pair<double, double> SimulatedMap::PixelAt(GeoPoint p) const { return PixelAt(p, Scale()); }

std::pair<double, double> SimulatedMap::PixelAt(GeoPoint p, const PixelScale& scale) const {
  // Pixel y grows downward while latitude grows northward, hence the minus below.
  return {width_ / 2.0 + (p.lon - centre_.lon) * scale.kmPerLon * scale.pixelsPerKm,
          height_ / 2.0 - (p.lat - centre_.lat) * kSimMapKmPerDegree * scale.pixelsPerKm};
}

std::pair<int32_t, int32_t> SimulatedMap::PixelOf(const MapLocation& place) {
  RequireOpen();
  const auto [x, y] = PixelAt(AsSimulated(place).At);
  // Far off the control the number does not fit its type.
  if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9) throw MapError("the place lies far off the map");
  return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

MapPlaces SimulatedMap::ObjectsAt(int32_t x, int32_t y) {
  RequireOpen();
  const GeoPoint at = PointAt(x, y);
  // The reach follows the zoom: at altitude 5 and width 400 it is 12 * 5 / 400 = 0.15 km.
  const double reachKm = kObjectPickPixels * altitude_ / std::max(1, width_);
  MapPlaces found;
  const MapPlaceRow* nearestPlace = nullptr;
  double best = 0;
  for (const MapPlaceRow& row : world_.places) {
    const double d = GreatCircleKm(at, row.at);
    // No reach applies to places, so the nearest is reported however far away; on a tie the
    // earlier row stays.
    if (!nearestPlace || d < best) nearestPlace = &row, best = d;
  }
  // The place first, as a map names the area before its streets; then the street.
  if (nearestPlace) found.push_back(PlaceLocation(*nearestPlace));
  const MapStreetRow* nearestStreet = nullptr;
  double bestStreet = 0;
  for (const MapStreetRow& street : world_.streets)
    for (size_t i = 1; i < street.points.size(); ++i) {
      const double d = SegmentDistanceKm(at, street.points[i - 1], street.points[i]);
      if (d <= reachKm && (!nearestStreet || d < bestStreet)) nearestStreet = &street, bestStreet = d;
    }
  // The street's location is the pixel asked about, not the nearest point on the street.
  if (nearestStreet) found.push_back(std::make_shared<SimulatedLocation>(at, nearestStreet->name));
  return found;
}

std::optional<MapStreetAddress> SimulatedMap::ParseAddress(const std::string& line) {
  RequireOpen();
  // "street, city, region zip" with the last two parts optional.
  const auto parts = text::SplitAt(line, ',');
  auto trim = [](std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
  };
  MapStreetAddress a;
  a.Street = trim(parts[0]);
  if (a.Street.empty()) return std::nullopt;
  if (parts.size() > 1) a.City = trim(parts[1]);
  if (parts.size() > 2) {
    const std::string rest = trim(parts[2]);
    // Splitting at the last space keeps a region of several words whole: "New York 10001" gives
    // "New York" and "10001".
    const auto gap = rest.rfind(' ');
    if (gap == std::string::npos) a.Region = rest;
    else a.Region = rest.substr(0, gap), a.PostalCode = rest.substr(gap + 1);
  }
  a.Value = trim(line);
  return a;
}

int16_t SimulatedMap::AddSymbol(const std::string& pictureFile) {
  RequireOpen();
  if (symbols_.size() >= kMostMapSymbols) throw MapError("no room for another symbol");
  platform::PictureLoad load = platform::LoadPicture(pictureFile, platform::PictureMode::KeyColour);
  if (!load.Ok()) throw MapError("symbol picture " + pictureFile + ": " + platform::PictureErrorText(load.error));
  symbols_.push_back(std::move(load.picture));
  // The size after adding is the id, so the first symbol gets 1 and 0 stays the plain pin. The
  // limit above keeps it within int16_t.
  return static_cast<int16_t>(symbols_.size());
}

// Draws a fresh frame at the control's size; a closed map gives false here, not an exception.
bool SimulatedMap::SavePicture(const std::string& path) {
  if (!open_) return false;
  platform::Surface picture;
  Draw(picture);
  return platform::SaveBmp32(path, picture);
}

}  // namespace dw
