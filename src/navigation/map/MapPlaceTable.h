#pragma once
// The simulated map's world: named places with their addresses, and streets
// as lines of points. A CSV file of two kinds of rows:
//   place,name,street,city,region,zip,country,lat,lon
//   street,name,lat lon,lat lon,...
// "#" lines are comments.
#include <string>
#include <vector>

#include "navigation/map/MapGeometry.h"

namespace dw {

struct MapPlaceRow {
  std::string name, street, city, region, zip, country;
  GeoPoint at;
};

struct MapStreetRow {
  std::string name;
  std::vector<GeoPoint> points;
};

struct MapPlaceTable {
  std::vector<MapPlaceRow> places;
  std::vector<MapStreetRow> streets;
};

// Rows that do not read are left out, each with one log line naming the
// source and the line number; the rest is kept.
MapPlaceTable ReadMapPlaceTable(const std::vector<std::string>& lines, const std::string& source);
// A file that cannot be read gives an empty table and one log line.
MapPlaceTable LoadMapPlaceTable(const std::string& path);

}  // namespace dw
