/*
 * Parses the simulated map's CSV text into places and streets. LoadMapPlaceTable reads the file
 * and hands its lines to ReadMapPlaceTable, which checks them one by one. A broken row costs only
 * itself; a full table ends the reading early.
 */
#include "navigation/map/MapPlaceTable.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Streets of more points than this, or tables of more rows, are cut (a
// place table is the user's file and may be anything).
constexpr size_t kMostStreetPoints = 10000;
// Counts places and streets together.
constexpr size_t kMostPlaceRows = 100000;

// Strips blanks and tabs only; a text of nothing else gives "".
std::string TrimmedField(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::optional<GeoPoint> ReadGeoPoint(std::string_view latText, std::string_view lonText) {
  const auto lat = num::StrictNumber(TrimmedField(latText));
  const auto lon = num::StrictNumber(TrimmedField(lonText));
  // The finite test is needed besides the range test, because NaN is not greater than 90 or 180
  // and would pass.
  if (!lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon)) return std::nullopt;
  if (std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
  return GeoPoint{*lat, *lon};
}

// "lat lon", one blank or more between them.
std::optional<GeoPoint> ReadStreetPoint(std::string_view field) {
  const std::string t = TrimmedField(field);
  // The field is trimmed first so that a leading blank is not taken for the gap. Further blanks
  // stay with the longitude and are trimmed in ReadGeoPoint: "47.5  8.2" splits into "47.5" and "
  // 8.2".
  const auto gap = t.find(' ');
  if (gap == std::string::npos) return std::nullopt;
  return ReadGeoPoint(std::string_view(t).substr(0, gap), std::string_view(t).substr(gap + 1));
}

void LogBrokenPlaceRow(const std::string& source, size_t lineNo, const char* why) {
  WriteDebugLog("WARNING! Map places: " + source + " line " + std::to_string(lineNo) + " skipped: " + why);
}

}  // namespace

MapPlaceTable ReadMapPlaceTable(const std::vector<std::string>& lines, const std::string& source) {
  MapPlaceTable table;
  size_t lineNo = 0;
  for (const std::string& line : lines) {
    // Counted before any row is skipped, so that logged numbers match the file with its comments
    // and empty lines.
    ++lineNo;
    const std::string trimmed = TrimmedField(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (table.places.size() + table.streets.size() >= kMostPlaceRows) {
      LogBrokenPlaceRow(source, lineNo, "the table is full; the rest of the file is ignored");
      break;
    }
    const auto f = text::SplitAt(trimmed, ',');
    const std::string kind = text::ToLower(TrimmedField(f[0]));
    if (kind == "place") {
      // The kind, six texts, latitude and longitude; the indexes up to f[8] below rely on this
      // count. The texts follow the member order of MapPlaceRow.
      if (f.size() != 9) {
        LogBrokenPlaceRow(source, lineNo, "a place row has 9 fields");
        continue;
      }
      const auto at = ReadGeoPoint(f[7], f[8]);
      if (!at) {
        LogBrokenPlaceRow(source, lineNo, "latitude or longitude does not read");
        continue;
      }
      table.places.push_back({TrimmedField(f[1]), TrimmedField(f[2]), TrimmedField(f[3]), TrimmedField(f[4]),
                              TrimmedField(f[5]), TrimmedField(f[6]), *at});
    } else if (kind == "street") {
      MapStreetRow street{f.size() > 1 ? TrimmedField(f[1]) : "", {}};
      // Four fields are the kind, the name and two points, the least that makes a line.
      bool ok = f.size() >= 4;
      // One unreadable point refuses the whole street, but points past the cap are not looked at:
      // such a street is cut and kept.
      for (size_t i = 2; ok && i < f.size() && street.points.size() < kMostStreetPoints; ++i) {
        const auto p = ReadStreetPoint(f[i]);
        if (!p) ok = false;
        else street.points.push_back(*p);
      }
      if (!ok) {
        LogBrokenPlaceRow(source, lineNo, "a street needs a name and two or more \"lat lon\" points");
        continue;
      }
      table.streets.push_back(std::move(street));
    } else {
      LogBrokenPlaceRow(source, lineNo, "neither a place nor a street row");
    }
  }
  return table;
}

MapPlaceTable LoadMapPlaceTable(const std::string& path) {
  const auto lines = text::ReadLines(path);
  // Only a failed read is logged here; a file without lines gives an empty table silently.
  if (!lines) {
    WriteDebugLog("WARNING! Map places: " + path + " cannot be read; the simulated map has no places");
    return {};
  }
  return ReadMapPlaceTable(*lines, path);
}

}  // namespace dw
