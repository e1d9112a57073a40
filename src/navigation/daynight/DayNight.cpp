/*
 * Decides from the local clock whether it is sunrise, day, sunset or night, and blends gamma
 * values to match. UpdateDayNight records a valid fix, gets a "rise,set" pair of times from the
 * sun computation or the settings, and compares the present minute with a window around each. Its
 * state name and minute count are what BlendGamma expects. The fix, the UTC offset and the sun
 * times are kept in the shared DayNightState, so repeated calls rarely compute them again.
 */
#include "navigation/daynight/DayNight.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "navigation/daynight/LocalUtcOffset.h"
#include "navigation/daynight/SunRiseSet.h"
#include "platform/loop/SystemClock.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"

namespace dw {
namespace {

constexpr auto kZoneRereadInterval = std::chrono::minutes(1);

bool SunDrivenMode(int16_t gammamode) { return gammamode == 3 || gammamode == 5; }

platform::LocalDateTime LocalNow() {
  if (app().runtime) return app().runtime->GetClock().Local();
  return platform::SystemClock().Local();
}

platform::SteadyTime SteadyNow() {
  if (app().runtime) return app().runtime->GetClock().Now();
  return std::chrono::steady_clock::now();
}

DayNightState& State() { return app().navigation.daynight; }

// TZ that the C library would quietly read as UTC is said once a run.
void WarnOfUnknownZone() {
  DayNightState& s = State();
  if (s.ZoneWarned) return;
  const char* tz = std::getenv("TZ");
  // For a null TZ there is no reason to report, so building a string from tz below is sound. The
  // flag is set only once a warning is written, so a TZ that passes is checked again at the next
  // zone read.
  if (const auto why = UnknownTimeZone(tz)) {
    s.ZoneWarned = true;
    WriteDebugLog("WARNING! DAYNIGHT: time zone TZ=\"" + std::string(tz) + "\" is not known (" + *why +
                  "); sun times are computed for UTC");
  }
}

// Today's sun times at the place, computed again only when the day, the
// place or the offset changed.
const std::string& SunTimesToday(const platform::LocalDateTime& today, double lon, double lat) {
  DayNightState& s = State();
  const double offset = CurrentUtcOffsetHours();
  // The position is compared exactly, so the smallest move of the fix computes the times anew. NaN
  // would never match itself, which is one reason UpdateDayNight stores only finite coordinates.
  if (!s.SunKnown || s.SunYear != today.year || s.SunMonth != today.month || s.SunDay != today.day ||
      s.SunLon != lon || s.SunLat != lat || s.SunOffset != offset) {
    s.SunTimes = SunRiseSet(today.year, today.month, today.day, lon, lat, offset, 0);
    s.SunKnown = true;
    s.SunYear = today.year;
    s.SunMonth = today.month;
    s.SunDay = today.day;
    s.SunLon = lon;
    s.SunLat = lat;
    s.SunOffset = offset;
  }
  return s.SunTimes;
}

int32_t ClampedMinutes(double m) {
  // Converting NaN or a value outside the int32_t range is undefined, so both are dealt with
  // before the cast.
  if (std::isnan(m)) return 0;
  return static_cast<int32_t>(std::clamp(m, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int16_t Channel(double value) {
  // Rounding comes before the clamp: 126.5 becomes 126 and 127.5 becomes 128.
  const auto rounded = num::RoundHalfEven(value);
  if (!rounded) return 0;
  return static_cast<int16_t>(std::clamp(*rounded, -32768.0, 32767.0));
}

}  // namespace

std::optional<double> ClockMinutes(std::string_view text) {
  const size_t colon = text.find(':');
  // Exactly one colon is accepted: "6:30" gives 390 and "6.5:15" gives 405, while "6:30:00" gives
  // nothing.
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
  const auto hours = num::StrictNumber(text.substr(0, colon));
  const auto minutes = num::StrictNumber(text.substr(colon + 1));
  if (!hours || !minutes || !std::isfinite(*hours) || !std::isfinite(*minutes)) return std::nullopt;
  return *hours * 60.0 + *minutes;
}

double CurrentUtcOffsetHours() {
  DayNightState& s = State();
  const platform::LocalDateTime today = LocalNow();
  const platform::SteadyTime now = SteadyNow();
  const bool sameDay = s.OffsetYear == today.year && s.OffsetMonth == today.month && s.OffsetDay == today.day;
  // The date is tested besides the age, so a reading from 23:59:40 is not reused at 0:00:10, when
  // the new day may have another offset.
  if (s.OffsetKnown && sameDay && now - s.OffsetReadAt < kZoneRereadInterval) return s.OffsetHours;
  WarnOfUnknownZone();
  s.OffsetHours = UtcOffsetHoursAt(today.year, today.month, today.day);
  s.OffsetKnown = true;
  s.OffsetReadAt = now;
  s.OffsetYear = today.year;
  s.OffsetMonth = today.month;
  s.OffsetDay = today.day;
  return s.OffsetHours;
}

int32_t UpdateDayNight(double longitude, double latitude, int16_t offset, std::string& DayNight) {
  const SettingsValues& settings = app().shell;
  DayNightState& s = State();
  // When the fix is lost, the last good position stays in use.
  if (app().navigation.gps.GPSValid && std::isfinite(longitude) && std::isfinite(latitude)) {
    s.FixSeen = true;
    s.FixLon = longitude;
    s.FixLat = latitude;
  }
  const platform::LocalDateTime now = LocalNow();
  // Before the first fix of the run the sun would be computed for 0 N 0 E:
  // the fixed times are nearer the truth.
  const std::string times = SunDrivenMode(settings.gammamode) && s.FixSeen
                                ? SunTimesToday(now, s.FixLon, s.FixLat)
                                : settings.gammadaytime + "," + settings.gammanighttime;

  const size_t comma = times.find(',');
  if (comma == std::string::npos) return 0;
  // "6:30,20:15" gives a rise of 390 and a set of 1215. If either half fails to parse, the
  // function returns before DayNight is touched.
  const auto rise = ClockMinutes(std::string_view(times).substr(0, comma));
  const auto set = ClockMinutes(std::string_view(times).substr(comma + 1));
  if (!rise || !set) return 0;

  const double R = *rise, S = *set, O = offset;
  const double N = now.hour * 60.0 + now.minute;
  // Each test that holds overrides the ones before it.
  int32_t minutes = 0;
  // With sunset at 1215 and an offset of 30 the window runs from 1185 to 1245, both ends included.
  // At 20:00, minute 1200, the answer is 15.
  if (S - O <= N && N <= S + O) {
    DayNight = "sunset";
    minutes = ClampedMinutes(N - (S - O));
  }
  // Where the two windows overlap, sunrise wins because it is tested later.
  if (R - O <= N && N <= R + O) {
    DayNight = "sunrise";
    minutes = ClampedMinutes(N - (R - O));
  }
  if (R + O < N && N < S - O) {
    DayNight = "day";
    minutes = 0;
  }
  if (N > S + O || N < R - O) {
    DayNight = "night";
    minutes = 0;
  }
  return minutes;
}

GammaTriple BlendGamma(const GammaTriple& day, const GammaTriple& night, int32_t minutes, int16_t offset,
                       std::string_view DayNight) {
  auto blend = [&](int16_t d, int16_t n) -> int16_t {
    // With day 100, night 40 and offset 30 the step is 60 / 60 = 1, so 15 minutes in, sunset gives
    // 85 and sunrise 55. An offset of 0 or less makes the step 0 and avoids the division: sunset
    // then gives the day value and sunrise the night value.
    const double step = offset > 0 ? (static_cast<double>(d) - n) / (2.0 * offset) : 0.0;
    if (DayNight == "sunset") return Channel(d - minutes * step);
    if (DayNight == "sunrise") return Channel(n + minutes * step);
    if (DayNight == "night") return n;
    return d;
  };
  return {blend(day.red, night.red), blend(day.green, night.green), blend(day.blue, night.blue)};
}

}  // namespace dw
