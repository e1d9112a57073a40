#pragma once
// The map screen's tables read from mappoint.ini: when to announce the next
// turn, and how high to view the map at which speed.
#include <cstddef>
#include <string>
#include <vector>

namespace dw {

struct AnnounceRow {
  double distance = 0;  // in the map's unit
  int announced = 0;    // 1 once spoken for the direction ahead
  std::string text;     // spoken before the instruction, ends in a blank
};

struct ZoomRow {
  double speed = 0;     // km/h or mph, by the unit setting
  double altitude = 0;  // map altitude from that speed up
};

struct MapTables {
  // Falling distances; the last row is the nearest announcement.
  std::vector<AnnounceRow> AnnounceTable;
  // Rising speeds.
  std::vector<ZoomRow> ZoomTable;
};

// More rows than this of one table are dropped (with one log line): a row
// is looked at every second while driving.
inline constexpr size_t kMapTableRowCap = 256;

// Reads mappoint.ini's lines: "A<distance>=<text>" and "Z<speed>=<altitude>",
// the letter in either case; other lines are ignored. A table that ends with
// at most one row, of distance (speed) 0, becomes its default table.
// Kilometres and km/h when isunits, else miles and mph.
MapTables ReadMapTables(const std::vector<std::string>& lines, bool isunits);
// The file from the config folder; a missing file gives the defaults.
MapTables LoadMapTables(const std::string& path, bool isunits);

std::vector<AnnounceRow> DefaultAnnounceTable(bool isunits);
std::vector<ZoomRow> DefaultZoomTable();

}  // namespace dw
