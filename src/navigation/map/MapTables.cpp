/*
 * Turns the lines of mappoint.ini into the announcement and zoom tables, and puts a default in
 * place of a table the file leaves unset. Rows stay in file order and are not sorted. The map's
 * timer depends on that order: it takes the last zoom row the speed reaches and treats the last
 * announcement row as the nearest.
 */
#include "navigation/map/MapTables.h"

#include <cmath>
#include <string_view>

#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// A number that does not convert counts as 0, as an empty field would.
// So does one too large to be a number at all.
double MapIniNumber(std::string_view text) {
  const double v = num::StrictNumber(text).value_or(0);
  return std::isfinite(v) ? v : 0;
}

// A key that does not convert is 0 too, so a lone "Zabc=5" also gives way to the defaults.
bool TableIsUnset(size_t rows, double firstKey) { return rows == 0 || (rows == 1 && firstKey == 0); }

}  // namespace

std::vector<AnnounceRow> DefaultAnnounceTable(bool isunits) {
  // The last row has no text, so the instruction is spoken alone there.
  if (isunits) return {{2, 0, "In 2 Km, "}, {1, 0, "In 1 Km, "}, {0.5, 0, "In Half Km, "}, {0.08, 0, ""}};
  return {{2, 0, "In 2 Miles, "}, {0.5, 0, "In Half Mile, "}, {0.2, 0, "In a Quarter Mile, "}, {0.05, 0, ""}};
}

// Below 20 the timer uses altitude 1, from 20 it uses 3 and from 45 it uses 5, in whichever speed
// unit is set.
std::vector<ZoomRow> DefaultZoomTable() { return {{20, 3}, {45, 5}}; }

MapTables ReadMapTables(const std::vector<std::string>& lines, bool isunits) {
  MapTables tables;
  size_t dropped = 0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // Only the first letter decides: "Zoom=5" counts as a zoom row of speed 0, since "oom" is no
    // number.
    const char kind = text::ToUpperAscii(line[0]);
    if (kind != 'A' && kind != 'Z') continue;
    const auto fields = text::SplitAt(line, '=');
    // For "A0.5=In Half Mile," the first field is "A0.5" and the key 0.5.
    const double key = MapIniNumber(fields[0].substr(1));
    const std::string_view value = fields.size() > 1 ? fields[1] : std::string_view();
    if (kind == 'A') {
      if (tables.AnnounceTable.size() >= kMapTableRowCap) {
        // Counted here and logged once after the loop, so a huge file does not flood the log.
        ++dropped;
        continue;
      }
      // An announcement is this text followed by the instruction.
      tables.AnnounceTable.push_back({key, 0, fields.size() > 1 ? std::string(value) + " " : std::string()});
    } else {
      if (tables.ZoomTable.size() >= kMapTableRowCap) {
        ++dropped;
        continue;
      }
      tables.ZoomTable.push_back({key, MapIniNumber(value)});
    }
  }
  if (dropped > 0)
    WriteDebugLog("WARNING! mappoint.ini: " + std::to_string(dropped) + " rows past the first " +
                  std::to_string(kMapTableRowCap) + " of a table ignored");
  const auto& a = tables.AnnounceTable;
  // Each table is judged by itself, so a file with only Z rows still gets the default
  // announcements.
  if (TableIsUnset(a.size(), a.empty() ? 0 : a[0].distance)) tables.AnnounceTable = DefaultAnnounceTable(isunits);
  const auto& z = tables.ZoomTable;
  if (TableIsUnset(z.size(), z.empty() ? 0 : z[0].speed)) tables.ZoomTable = DefaultZoomTable();
  return tables;
}

MapTables LoadMapTables(const std::string& path, bool isunits) {
  const auto lines = text::ReadLines(path);
  // A file that cannot be read counts as one without lines, which makes both tables their
  // defaults.
  return ReadMapTables(lines ? *lines : std::vector<std::string>{}, isunits);
}

}  // namespace dw
