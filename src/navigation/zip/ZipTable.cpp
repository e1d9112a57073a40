#include "navigation/zip/ZipTable.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "shell/Numbers.h"

namespace dw {

namespace {

// Columns of a line, counted from 0: ZIP code 1-5, latitude 9-18,
// longitude 22-32. A short line gives what it has.
constexpr size_t kZipColumn = 1, kZipWidth = 5;
constexpr size_t kLatColumn = 9, kLatWidth = 10;
constexpr size_t kLonColumn = 22, kLonWidth = 11;

std::string_view ZipColumns(std::string_view line, size_t first, size_t width) {
  if (first >= line.size()) return {};
  return line.substr(first, width);
}

// A column's number in the "C" format; none for text, and none for what
// no position can be (an infinity).
std::optional<double> ZipColumnNumber(std::string_view column) {
  const std::optional<double> n = num::StrictNumber(column, false);
  if (!n || !std::isfinite(*n)) return std::nullopt;
  return n;
}

void AddZipLine(ZipTable& t, std::string_view line, size_t start, size_t lineNumber) {
  const std::optional<double> lat = ZipColumnNumber(ZipColumns(line, kLatColumn, kLatWidth));
  if (!lat) return;
  const std::optional<double> lon = ZipColumnNumber(ZipColumns(line, kLonColumn, kLonWidth));
  if (!lon && t.badLongitudeLine == 0) t.badLongitudeLine = lineNumber;
  t.lat.push_back(*lat);
  t.lon.push_back(lon.value_or(0));
  t.lineStart.push_back(static_cast<uint32_t>(start));
  t.lineLength.push_back(static_cast<uint32_t>(line.size()));
}

// Field n of a comma-separated line, double quotes removed.
std::string ZipLineField(std::string_view line, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    line.remove_prefix(comma + 1);
  }
  line = line.substr(0, line.find(','));
  std::string out;
  out.reserve(line.size());
  for (const char c : line)
    if (c != '"') out += c;
  return out;
}

}  // namespace

ZipTable ParseZipTable(std::string bytes) {
  ZipTable t;
  t.bytes = std::move(bytes);
  if (t.bytes.size() > kMaxZipTableBytes) t.bytes.resize(kMaxZipTableBytes);
  const std::string_view all = t.bytes;
  size_t start = 0;
  size_t lineNumber = 0;
  while (start < all.size()) {
    const size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) break;  // no line end: not read
    ++lineNumber;
    AddZipLine(t, all.substr(start, end - start), start, lineNumber);
    start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
  }
  return t;
}

ZipPlace ZipPlaceOf(const ZipTable& t, size_t i) {
  const std::string_view line = std::string_view(t.bytes).substr(t.lineStart[i], t.lineLength[i]);
  ZipPlace p;
  p.zip = std::string(ZipColumns(line, kZipColumn, kZipWidth));
  p.fieldZip = ZipLineField(line, 0);
  p.city = ZipLineField(line, 3);
  p.state = ZipLineField(line, 4);
  p.county = ZipLineField(line, 5);
  return p;
}

}  // namespace dw
