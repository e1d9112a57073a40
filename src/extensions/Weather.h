#pragma once
// The weather client: a place text (the home town, or the town nearest to the
// GPS position) is searched on the weather service, the first place found is
// fetched with its five-day forecast, and the answer becomes one record of 147
// texts that the weather screen's labels and pictures read. Both answers are
// kept in the cache folder ("mywsearch.xml", "myweather.xml"), so the last
// weather shows again without a connection. The service's address, partner
// id and key come from dw.ini (`weatherbase`, `weatherpartner`,
// `weatherkey`); a file:// base reads the same answers from a folder.
//
// The record's fields, d being forecast day 0 (today) to 4:
//   0-5 place: name, local time, latitude, longitude, sunrise, sunset
//   7-25 current conditions: update time, station, temperature, felt
//        temperature, text, icon, pressure and its tendency, wind speed,
//        gust, direction in degrees and as text, humidity, visibility, UV
//        index and text, dew point, moon icon and text
//   26+d weekday "," date      31+d high   36+d low   41+d sunrise  46+d sunset
//   51+d..91+d the day part:   icon, text, wind speed, gust, direction in
//        degrees and as text, brief text, precipitation chance, humidity
//   96+d..136+d the night part, the same nine
//   142-146 units: temperature, distance, speed, pressure, precipitation
//   6 and 141 stay empty.
#include <string>

namespace dw {

// Searches the place and reads the place list into WeatherLocations. A
// search that gets no usable answer reads the list saved by an earlier one.
// True when a list of at least one place was read.
bool SearchWeatherLocation(const std::string& place);
// Reads the saved place list into WeatherLocations; true when it held a place.
bool LoadWeatherLocations();
// Fetches the weather of a location id and, when the answer is weather,
// saves it and parses it into WeatherData. The answer; "" when the download
// failed or gave no weather (the saved copy is then parsed instead).
std::string GetWeather(const std::string& locationId, bool withForecast, const std::string& unit);
// Parses the saved weather; "found" when it parsed as weather, else "".
std::string LoadSavedWeather();
// Fills WeatherData from a weather answer file; true when it held exactly
// one place. The record is emptied first in every case.
bool ParseWeather(const std::string& path);
// The picture for a weather indicator's name ("wicon", "wmoonicon",
// "w0dayicon" ... "w4nighticon"): weather/<icon code>.png or .gif beside the
// program or in the installed share folder, "weather/na" without weather; ""
// when no such file exists.
std::string WeatherIconPaths(const std::string& name);
// The weather refresh of the reload words and the weather screen: searches
// the place (the GPS town when positionAllowed and known), fetches the first
// place's weather, and falls back to the saved copies.
void RefreshWeather(bool positionAllowed);

// The service's addresses, as requested: the place and every value of the
// query percent-encoded, letters, digits and "-._~," left as they are.
std::string WeatherSearchAddress(const std::string& base, const std::string& place);
std::string WeatherLocalAddress(const std::string& base, const std::string& locationId, bool withForecast,
                                const std::string& unit);
std::string WeatherQueryText(const std::string& text);

// Puts the reload words' refresh into the dispatcher's hooks.
void InstallWeather();

}  // namespace dw
