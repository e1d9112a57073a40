// The map screen's files, in one input cut at each line that holds only
// "%%": a saved map (mappoint.ptm), the tables of mappoint.ini, the
// simulated map's place table (mapsimdata) and an address as typed. The
// tables are read in both unit systems; the map is opened on the place
// table's world, drawn, saved and opened again (what the map saved must
// open), and the address is looked up with the region's country table.
#include <cstdlib>

#include "FuzzApp.h"
#include "navigation/MapError.h"
#include "navigation/map/MapCountries.h"
#include "navigation/map/MapPlaceTable.h"
#include "navigation/map/MapTables.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/pixels/Surface.h"

namespace {

void FindTypedAddress(dw::SimulatedMap& map, const std::string& typed) {
  (void)map.ParseAddress(typed);
  const int32_t region = map.Region();
  for (int32_t n = 0; n <= dw::MapCountryCount(region) + 1; ++n) {
    dw::MapAddressQuery query;
    query.Street = typed;
    query.Country = n;
    (void)dw::MapCountryName(region, n, n % 2 == 0);
    (void)map.FindAddress(query);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kNavigationPart};
  fuzz.Begin();
  const auto parts = dw::fuzz::Parts(dw::fuzz::AsText(data, size), 4);
  const std::string ptm = fuzz.Write("mappoint.ptm", parts[0]);
  const std::string ini = fuzz.Write("mappoint.ini", parts[1]);
  (void)dw::LoadMapTables(ini, true);
  (void)dw::LoadMapTables(ini, false);
  dw::SimulatedMap map(dw::LoadMapPlaceTable(fuzz.Write("places.csv", parts[2])));
  map.NewMap(1);
  map.Place(0, 0, 96, 64);
  bool opened = true;
  try {
    map.OpenMap(ptm);
  } catch (const dw::MapError&) {
    opened = false;
  }
  dw::platform::Surface picture;
  map.Draw(picture);
  if (opened) {
    const std::string copy = fuzz.dir / "copy.ptm";
    if (!map.SaveMap(copy)) std::abort();
    try {
      map.OpenMap(copy);
    } catch (const dw::MapError&) {
      std::abort();
    }
  }
  FindTypedAddress(map, std::string(parts[3]));
  fuzz.End();
  return 0;
}
