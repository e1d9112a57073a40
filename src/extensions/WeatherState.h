#pragma once
// The weather client's share of the program-wide state: the weather record
// the screen shows, the places a location search found, whether the weather
// screen has its data, and the one XML document the client reads into.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "extensions/XmlDocument.h"

namespace dw {

// One weather answer as 147 texts, numbered as the screen's value codes read
// them (see Weather.h for what each holds); all empty until parsed.
constexpr std::size_t kWeatherFields = 147;
struct WeatherInfo {
  std::array<std::string, kWeatherFields> field;
};

struct WeatherState {
  // The parsed weather, entry 0 only; emptied at the start of every parse.
  std::vector<WeatherInfo> WeatherData;
  // The weather was fetched (or read from the saved copy) since the last
  // reload word; the weather screen refreshes only while it is false.
  bool WeatherLoaded = false;
  // -1: the last search found places or the weather was loaded; 0: the last
  // search found none. Labels and pictures use WeatherData only while -1.
  int32_t WeatherLocCount = 0;
  // The location ids of the last place list read; the first one is fetched.
  std::vector<std::string> WeatherLocations;
  // The next showing of the weather screen is for the home town rather than
  // the GPS place ("homeweather"); cleared by every showing.
  bool HomeWeatherMode = false;
  // A refresh is running (its downloads wait with the loop running, so a
  // timer's command could start another one).
  bool Refreshing = false;
  // Made on first use and kept for the run; every read opens its file into it.
  std::unique_ptr<XmlDocument> Document;
  // The weather picture folders found on disk, beside the program first,
  // then the installed one, and the program folder's picture folder they
  // were looked up for: every weather picture of every refresh asks for
  // them, and a folder that is not there costs a listing of its parent.
  std::string PictureFoldersFor;
  std::vector<std::string> PictureFolders;
};

}  // namespace dw
