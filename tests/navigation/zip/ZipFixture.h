#pragma once
// Lines of a ZIP table as the real file lays them out: the ZIP code in
// columns 2-6, the latitude in 10-19, the longitude in 23-33, then city,
// state and county, every field in double quotes, lines ended CR LF.
#include <cstdio>
#include <string>

namespace dw::test {

inline std::string ZipLine(const std::string& zip, double lat, double lon, const std::string& city,
                           const std::string& state = "ST", const std::string& county = "County") {
  char position[64];
  std::snprintf(position, sizeof position, "\"%10.6f\",\"%11.6f\"", lat, lon);
  return "\"" + zip + "\"," + position + ",\"" + city + "\",\"" + state + "\",\"" + county + "\"\r\n";
}

inline constexpr const char* kZipHeader = "\"zip code\",\"latitude\",\"longitude\",\"city\",\"state\",\"county\"\r\n";

// A grid of rows x columns entries over the lower 48 states, ZIP codes
// 10000 on, cities "G<row>-<column>".
inline std::string ZipGrid(int rows, int columns) {
  std::string out = kZipHeader;
  out.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 64);
  int zip = 10000;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      out += ZipLine(std::to_string(zip++ % 100000), 25.0 + 24.0 * r / rows, -125.0 + 58.0 * c / columns,
                     "G" + std::to_string(r) + "-" + std::to_string(c));
  return out;
}

}  // namespace dw::test
