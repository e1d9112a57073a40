/*
 * Looks up countries in two fixed tables, one for each known region, and answers how many rows a
 * region has and what row n holds. Both functions pick the table through the same helper, so a
 * count and a row lookup for one region agree.
 */
#include "navigation/map/MapCountries.h"

#include <span>

namespace dw {
namespace {

struct MapCountryRow {
  const char* name;
  const char* code;
};

constexpr MapCountryRow kAmericaCountries[] = {{"Canada", "39"}, {"United States", "244"}};

constexpr MapCountryRow kEuropeCountries[] = {
    {"Austria", "14"},      {"Belgium", "21"},           {"Denmark", "61"},     {"Finland (Helsinki)", "77"},
    {"France", "84"},       {"Germany", "94"},           {"Italy", "118"},      {"Ireland", "68"},
    {"Luxembourg", "147"},  {"Netherlands", "176"},      {"Norway (Olso area)", "177"},
    {"Portugal", "193"},    {"Spain", "217"},            {"Sweden", "221"},     {"Switzerland", "223"},
    {"United Kingdom", "242"},
};

// Another region gets an empty span, so its count is 0 and each lookup in it falls out of range.
std::span<const MapCountryRow> MapCountryTable(int32_t region) {
  if (region == 1) return kAmericaCountries;
  if (region == 2) return kEuropeCountries;
  return {};
}

}  // namespace

int32_t MapCountryCount(int32_t region) { return static_cast<int32_t>(MapCountryTable(region).size()); }

std::string MapCountryName(int32_t region, int32_t n, bool nameCode) {
  const auto table = MapCountryTable(region);
  // Checked before the index is made: n = 0 would turn n - 1 into a huge size_t.
  if (n < 1 || n > static_cast<int32_t>(table.size())) return "";
  const MapCountryRow& row = table[static_cast<size_t>(n - 1)];
  return nameCode ? row.code : row.name;
}

}  // namespace dw
