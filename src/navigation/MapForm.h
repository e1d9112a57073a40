#pragma once
// The map screen's state that the keyboard and the map words share: the map
// control, the fields of the address search, the places found and the one
// being handled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "navigation/MapControl.h"
#include "navigation/MapLocation.h"
#include "navigation/MapPushpin.h"

namespace dw {

struct MapForm {
  // None in this program; a test installs a simulated one.
  std::shared_ptr<MapControl> Map;
  // 0: the map neither shows nor follows the GPS position.
  int16_t ShowPos = 1;
  // Fields of the address search.
  std::string Street;
  std::string City;
  std::string Zip;
  std::string Country;
  int32_t CountryCode = 0;
  // The place being handled, the places the last search found and the pin
  // shown for a found place.
  MapLocationPtr TMPLOC;
  MapPlaces Results;
  MapPushpinPtr ShowPin;

  // The address search and the country table belong to the map screen,
  // which installs them; until then the search finds nothing and every
  // country reads "".
  std::function<MapPlaces(const MapForm& form)> AddressSearch;
  std::function<std::string(int32_t n, bool nameCode)> CountryName;

  // Runs the address search from Street, City, Zip and Country into Results.
  void GetResults();
  // Country n (from 1): its name, or with nameCode its code as text.
  std::string GetCountryName(int32_t n, bool nameCode) const;
  // Item i (from 1) of Results; none past either end.
  MapLocationPtr Result(int64_t i) const;
};

}  // namespace dw
