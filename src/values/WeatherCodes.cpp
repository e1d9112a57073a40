#include "values/WeatherCodes.h"

#include <string>
#include <vector>

#include "extensions/WeatherState.h"
#include "shell/App.h"
#include "values/LabelFamilies.h"

namespace dw {

namespace {

// One piece of a weather code's text: a record field, a fixed text, or the
// degree text the user set ("weatherdegrees") after a temperature.
struct Piece {
  enum Kind { Field, Fixed, Degrees } kind;
  int field = 0;
  const char* fixed = "";
};

constexpr Piece F(int field) { return {Piece::Field, field, ""}; }
constexpr Piece T(const char* fixed) { return {Piece::Fixed, 0, fixed}; }
constexpr Piece kDegrees{Piece::Degrees, 0, ""};

// The unit texts of the answer's head: temperature, distance, speed, pressure.
constexpr int kTemperatureUnit = 142;
constexpr int kDistanceUnit = 143;
constexpr int kSpeedUnit = 144;
constexpr int kPressureUnit = 145;

using Pieces = std::vector<Piece>;

struct WeatherCode {
  const char* code;
  Pieces pieces;
};

// The place and the current conditions.
const std::vector<WeatherCode>& CurrentCodes() {
  static const std::vector<WeatherCode> codes = {
      {"w_titinfo", {F(7), T(" - "), F(26), T(" - "), F(0)}},
      {"w_dnam", {F(0)}},
      {"w_tm", {F(1)}},
      {"w_lat", {F(2)}},
      {"w_lon", {F(3)}},
      {"w_sunr", {F(4)}},
      {"w_suns", {F(5)}},
      {"w_lsup", {F(7)}},
      {"w_obst", {F(8)}},
      {"w_tmp", {F(9), kDegrees, T(" "), F(kTemperatureUnit)}},
      {"w_flik", {F(10), kDegrees, T(" "), F(kTemperatureUnit)}},
      {"w_t", {F(11)}},
      {"w_bar", {F(13), T(" "), F(kPressureUnit), T(" "), F(14)}},
      {"w_wind", {F(15), T(" "), F(kSpeedUnit), T(" "), F(18)}},
      {"w_hmid", {F(19), T(" %")}},
      {"w_vis", {F(20), T(" "), F(kDistanceUnit)}},
      {"w_uv", {F(21), T(" "), F(22)}},
      {"w_dewp", {F(23), kDegrees, T(" "), F(kTemperatureUnit)}},
      {"w_moont", {F(25)}},
  };
  return codes;
}

// The forecast codes of one day: "w_<d>" followed by the suffix, each day
// field numbered for day 0 (day d's field is that number + d); the unit
// fields are the same for every day.
struct DayCode {
  const char* suffix;
  Pieces pieces;
};

const std::vector<DayCode>& ForecastCodes() {
  static const std::vector<DayCode> codes = {
      {"day", {F(26)}},
      {"day_hi", {F(31), kDegrees, T(" "), F(kTemperatureUnit)}},
      {"day_low", {F(36), kDegrees, T(" "), F(kTemperatureUnit)}},
      {"day_sunr", {F(41)}},
      {"day_suns", {F(46)}},
      {"day_t", {F(56)}},
      {"day_wind", {F(61), T(" "), F(kSpeedUnit), T(","), F(76)}},
      {"day_bt", {F(81)}},
      {"day_ppcp", {F(86), T(" %")}},
      {"day_hmid", {F(91), T(" %")}},
      {"night_t", {F(101)}},
      {"night_wind", {F(106), T(" "), F(kSpeedUnit), T(","), F(121)}},
      {"night_bt", {F(126)}},
      {"night_ppcp", {F(131), T(" %")}},
      {"night_hmid", {F(136), T(" %")}},
  };
  return codes;
}

constexpr int kForecastDays = 5;

// The pieces of a forecast code for day d: the day's own fields moved by d,
// the unit fields as they are.
Pieces ForDay(const Pieces& dayZero, int d) {
  Pieces out = dayZero;
  for (Piece& p : out)
    if (p.kind == Piece::Field && p.field < kTemperatureUnit) p.field += d;
  return out;
}

// The code's text from the parsed record. Nothing while no answer was taken
// in, and nothing when the degree text it needs is missing (a failing read
// skips the code; the label's other parts stand).
std::string WeatherText(const Pieces& pieces) {
  const WeatherState& w = app().weather;
  if (w.WeatherLocCount != -1 || w.WeatherData.empty()) return {};
  const WeatherInfo& record = w.WeatherData[0];
  std::string out;
  for (const Piece& p : pieces) {
    switch (p.kind) {
      case Piece::Field:
        out += record.field[static_cast<std::size_t>(p.field)];
        break;
      case Piece::Fixed:
        out += p.fixed;
        break;
      case Piece::Degrees: {
        const std::string* degrees = app().shell.Variables.Find("weatherdegrees");
        if (!degrees) return {};
        out += *degrees;
        break;
      }
    }
  }
  return out;
}

LabelValue ValueOf(Pieces pieces) {
  return [pieces = std::move(pieces)](const LabelPart&) { return WeatherText(pieces); };
}

// The short forms a narrow label takes, made from the full texts.

// "Tuesday,Dec 16" (the day's name, a comma, its month and day) as
// "Tue 16"; a text of another shape stays as it is.
std::string ShortDay(const std::string& full) {
  const size_t comma = full.find(',');
  const size_t blank = full.rfind(' ');
  if (comma == std::string::npos || comma < 3 || blank == std::string::npos || blank < comma) return full;
  return full.substr(0, 3) + full.substr(blank);
}

// "12/16/26 9:15 AM Local Time" (month/day/year, the time) as
// "12/16 9:15 AM": the year and the words after the time go; a text of
// another shape stays as it is.
std::string ShortUpdate(const std::string& full) {
  const size_t dateEnd = full.find(' ');
  if (dateEnd == std::string::npos) return full;
  const std::string date = full.substr(0, dateEnd);
  const size_t yearSlash = date.rfind('/');
  if (yearSlash == std::string::npos || date.find('/') == yearSlash) return full;
  // The time and its AM or PM, when there is one.
  size_t timeEnd = full.find(' ', dateEnd + 1);
  if (timeEnd != std::string::npos) {
    const std::string next = full.substr(timeEnd + 1, 2);
    if (next == "AM" || next == "PM") timeEnd += 3;
  }
  return date.substr(0, yearSlash) + full.substr(dateEnd, timeEnd == std::string::npos ? std::string::npos : timeEnd - dateEnd);
}

LabelValue ShortOf(Pieces pieces, std::string (*shorten)(const std::string&)) {
  return [pieces = std::move(pieces), shorten](const LabelPart&) { return shorten(WeatherText(pieces)); };
}

}  // namespace

void RegisterWeatherCodes(LabelFamilies& families) {
  constexpr LabelRow row = LabelRow::Weather;
  for (const WeatherCode& c : CurrentCodes()) families.Add(row, c.code, ValueOf(c.pieces));
  // The day is the code's third character: "w_0day" to "w_4day"; "w_5day"
  // and above are no codes.
  for (int d = 0; d < kForecastDays; ++d)
    for (const DayCode& c : ForecastCodes())
      families.Add(row, "w_" + std::to_string(d) + c.suffix, ValueOf(ForDay(c.pieces, d)));
  // Short forms for narrow labels: "w_0day_short" ("Tue 16") to
  // "w_4day_short", and "w_lsup_short" ("12/16 9:15 AM").
  for (int d = 0; d < kForecastDays; ++d)
    families.Add(row, "w_" + std::to_string(d) + "day_short", ShortOf({F(26 + d)}, ShortDay));
  families.Add(row, "w_lsup_short", ShortOf({F(7)}, ShortUpdate));
}

}  // namespace dw
