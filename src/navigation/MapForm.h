#pragma once
// The map screen's state that the keyboard and the map words share: the map
// control, the fields of the address search, the places found and the one
// being handled.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "navigation/MapControl.h"
#include "navigation/MapLocation.h"
#include "navigation/MapPushpin.h"
#include "navigation/map/MapTables.h"
#include "navigation/map/TypedCommands.h"
#include "platform/forms/FormHandle.h"
#include "platform/loop/Clock.h"

namespace dw {

namespace platform {
class Form;
}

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

  // Guidance is running; the map follows the position; the route's last
  // direction reached and the nearest distance to the next one seen.
  bool Routing = false;
  bool AutoCenter = false;
  int16_t FromPoint = 0;
  double DistTo = 0;
  // The overlay's idle count in timer ticks.
  int16_t SC = 0;

  // The form is loaded (it stays so until shutdown) and where it lies.
  bool Loaded = false;
  bool Shown = false;
  // The form's window, while loaded.
  platform::FormHandle Window{};
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  MapTables Tables;
  // The position pointer's symbols: 0 standing still, k heading 10 * (k - 1)
  // degrees; none where the picture could not be added.
  std::array<std::optional<int16_t>, 37> PointerSymbols{};
  MapPushpinPtr PosPin;
  TypedCommands KeyBuffer;
  // The last timer tick that did the whole work; none before the first.
  std::optional<platform::SteadyTime> LastTick;
  // What lblAddress shows: the street at the position, or the next
  // instruction while guiding.
  std::string AddressCaption;

  // Hides the overlay's window with its effect over a time step; the
  // drawing's transition when unset (a test records the call here).
  std::function<void(platform::Form& window, int16_t effect, double step)> HideOverlayEx;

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
