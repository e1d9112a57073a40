/*
 * Turns label fields sent by an outside program into values of the shared GPS state. InstallGps
 * registers SetCustomGpsField as their receiver; it picks the target by tag and converts the text,
 * and Commit stores the result and marks the fix valid. Text that does not convert leaves the
 * state untouched, and nothing here sets GPSValid back to false. Speeds are kept in knots, so the
 * incoming unit is first settled from a setting.
 */
#include "navigation/gps/CustomGpsFields.h"

#include <optional>
#include <utility>

#include "command/words/LabelWords.h"
#include "navigation/gps/GpsObject.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr double kKmhPerKnot = 1.852;
constexpr double kMphPerKnot = 1.150779;

GpsState& Gps() { return app().navigation.gps; }

// A value in the "C" locale's number format, whatever the system's own.
std::optional<double> Number(const std::string& value) { return num::StrictNumber(value, false); }

std::optional<int16_t> Whole(const std::string& value) { return num::ToInt16(num::LeadingNumber(value)); }

// Speeds come in km/h with "isunits" (on unless set otherwise), else mph.
bool Metric() {
  // A missing setting means metric, but one that is present and does not read as a switch counts
  // as off, so the speed is then taken as mph.
  const auto units = app().shell.Variables.Get("isunits");
  return !units || num::ParseSwitch(*units, false).value_or(false);
}

// Sets target and marks the fix valid when the value converted (and lies
// within limit, when one is given).
template <class T>
void Commit(T& target, std::optional<T> value, std::optional<double> limit = std::nullopt) {
  // Both limits are inclusive: with 90, a latitude of -90 is stored and 90.5 is dropped, the old
  // value and GPSValid staying as they were.
  if (!value || (limit && (*value < -*limit || *value > *limit))) return;
  target = *value;
  Gps().GPSValid = true;
}

}  // namespace

std::string ManeuverPicture(std::string_view text) {
  static const std::pair<const char*, const char*> kPictures[] = {
      {"straight", "MM_Straight.jpg"},
      {"turn left", "MM_TurnLeft.jpg"},
      {"turn right", "MM_TurnRight.jpg"},
      {"u turn", "MM_UTurn.jpg"},
      {"roundabout u turn", "MM_RoundaboutTurn.jpg"},
      {"turn left at the roundabout", "MM_RoundaboutLeft.jpg"},
      {"turn right at the roundabout", "MM_RoundaboutRight.jpg"},
      {"go straight on at the roundabout", "MM_RoundaboutStraight.jpg"},
      {"keep left", "MM_KeepLeft.jpg"},
      {"keep right", "MM_KeepRight.jpg"},
      {"keep straight", "MM_Straight.jpg"},
      {"exit roundabout", "MM_ExitToRoundabout.jpg"},
      {"destination", "MM_Arrive.jpg"},
  };
  // The whole text must match, so the order of the table does not matter: "turn left at the
  // roundabout" is not caught by "turn left".
  const std::string lower = text::ToLower(text);
  for (const auto& [maneuver, picture] : kPictures)
    if (lower == maneuver) return picture;
  return "MM_Empty.jpg";
}

void SetCustomGpsField(const std::vector<std::string>& fields) {
  if (fields.size() < 3) return;
  const std::string tag = text::ToLower(fields[1]);
  const std::string& value = fields[2];
  GpsState& gps = Gps();
  // A maneuver picture is no part of the fix, so GPSValid stays as it is.
  if (tag == "customfdnextman") {
    gps.ManeuverPic = ManeuverPicture(value);
  } else if (tag == "customfdspeed") {
    std::optional<double> knots = Number(value);
    // 100 km/h becomes 100 / 1.852, about 54 knots; 100 mph becomes 100 / 1.150779, about 86.9.
    if (knots) *knots /= Metric() ? kKmhPerKnot : kMphPerKnot;
    Commit(gps.GPSSpeed, knots);
  } else if (tag == "customfdsats") {
    Commit(gps.GPSSats, Whole(value));
  } else if (tag == "customfdheaddeg") {
    Commit(gps.GPSHeading, Whole(value));
  } else if (tag == "customfdlat") {
    Commit(gps.GPSLat, Number(value), 90.0);
  } else if (tag == "customfdlong") {
    Commit(gps.GPSLon, Number(value), 180.0);
  } else if (tag == "customfdalt") {
    Commit(gps.GPSAlt, Number(value));
  }
}

void InstallGps() {
  InstallCustomGpsField([](const std::vector<std::string>& fields) { SetCustomGpsField(fields); });
  app().navigation.gps.ClockSetter = platform::MakeSystemClockSetter();
  InstallGpsObject();
}

}  // namespace dw
