#pragma once
// The weather client's share of the program-wide state: whether the weather
// screen has its data, and the places a location search found.
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct WeatherState {
  // The weather was fetched (or read from the saved copy) for this run.
  bool WeatherLoaded = false;
  // Places the last search found; -1 once the weather was loaded.
  int32_t WeatherLocCount = 0;
  // The places found, the first one fetched.
  std::vector<std::string> WeatherLocations;
  // The weather of the home town is shown, not that of the GPS place.
  bool HomeWeatherMode = false;
};

}  // namespace dw
