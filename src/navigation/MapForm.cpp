/*
 * Calls the installed search and country callbacks, with empty answers while none is set, and
 * keeps null places out of Results.
 */
#include "navigation/MapForm.h"

#include <algorithm>

namespace dw {

void MapForm::GetResults() {
  Results = AddressSearch ? AddressSearch(*this) : MapPlaces{};
  std::erase(Results, nullptr);
}

std::string MapForm::GetCountryName(int32_t n, bool nameCode) const {
  return CountryName ? CountryName(n, nameCode) : std::string();
}

MapLocationPtr MapForm::Result(int64_t i) const {
  // With three results, 3 reads index 2.
  if (i < 1 || i > static_cast<int64_t>(Results.size())) return nullptr;
  return Results[static_cast<size_t>(i - 1)];
}

}  // namespace dw
