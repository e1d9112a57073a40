#include "values/NavigationCodes.h"

#include <cstdint>

#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/LabelFamilies.h"
#include "values/NumberPattern.h"

namespace dw {

namespace {

constexpr const char* kMapAddressScreen = "mappoint_gps_location.skin";
constexpr double kFeetPerMetre = 3.2808;
constexpr double kKmhPerKnotShown = 1.852;
constexpr double kMphPerKnotShown = 1.150779;
// A water sentence's field is read to this many digits: a receiver at the
// wrong speed can send a field of any length.
constexpr size_t kWaterFieldDigits = 15;
constexpr size_t kWaterFieldKept = 64;

const GpsState& ShownFix() { return app().navigation.gps; }
const NavigationLink& NearestPlace() { return app().screen.Services.navigation; }

std::string NavigationPattern(double value, std::string_view pattern) {
  return FormatNumberPattern(value, pattern, UserNumberSymbols());
}

// The "isunits" setting as the settings collection holds it: "True" or
// "False" in any case or a number; nullopt for any other text. A collection
// without it (before the start-up's defaults) counts as metric.
std::optional<bool> MetricUnitsShown() {
  const std::optional<std::string> units = app().shell.Variables.Get("isunits");
  if (!units) return true;
  return num::ParseSwitch(*units, false);
}

std::string AltitudeText(const LabelPart&) {
  const std::optional<bool> metric = MetricUnitsShown();
  if (!metric) return {};
  if (*metric) return GeneralNumberText(ShownFix().GPSAlt, UserNumberSymbols()) + " m";
  return NavigationPattern(ShownFix().GPSAlt * kFeetPerMetre, "0") + " ft";
}

std::string SpeedText(const LabelPart&) {
  const std::optional<bool> metric = MetricUnitsShown();
  if (!metric) return {};
  if (*metric) return NavigationPattern(ShownFix().GPSSpeed * kKmhPerKnotShown, "0") + " Km/h";
  return NavigationPattern(ShownFix().GPSSpeed * kMphPerKnotShown, "0") + " Mi/h";
}

std::string WaterText(const char* id) {
  const std::string* sentence = ShownFix().NMEASentences.Find(id);
  if (!sentence) return {};
  const std::optional<double> value = WaterSentenceValue(*sentence);
  return value ? NavigationPattern(*value, "0.0") : std::string();
}

// The map screen's address fields show only while that screen is current.
void AddMapAddressCode(LabelFamilies& f, const char* code, const std::string MapForm::*field) {
  f.Add(LabelRow::Place, code, [field](const LabelPart&) {
    if (!text::IEquals(app().screen.CurScreen, kMapAddressScreen)) return std::string();
    return app().navigation.frmMPT.*field;
  });
}

void AddNearestPlaceCode(LabelFamilies& f, const char* code, const std::string NavigationLink::*field) {
  f.Add(LabelRow::Place, code, [field](const LabelPart&) { return NearestPlace().*field; });
}

}  // namespace

std::optional<double> WaterSentenceValue(std::string_view sentence) {
  const size_t comma = sentence.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view field = sentence.substr(comma + 1);
  field = field.substr(0, field.find(','));
  // The number stands at the field's start: what lies past the first few
  // characters is never part of it.
  std::string kept;
  size_t digits = 0;
  for (const char c : field) {
    if (c == '.' || c == ',') continue;
    if (c >= '0' && c <= '9' && ++digits > kWaterFieldDigits) break;
    if (kept.size() == kWaterFieldKept) break;
    kept += c;
  }
  return num::LeadingNumber(kept) / 10;
}

void RegisterNavigationCodes(LabelFamilies& f) {
  AddNearestPlaceCode(f, "currentzip", &NavigationLink::currentzip);
  AddNearestPlaceCode(f, "currentstate", &NavigationLink::currentstate);
  AddNearestPlaceCode(f, "currentcity", &NavigationLink::currentcity);
  AddNearestPlaceCode(f, "currentcounty", &NavigationLink::currentcounty);
  AddMapAddressCode(f, "city", &MapForm::City);
  AddMapAddressCode(f, "street", &MapForm::Street);
  AddMapAddressCode(f, "country", &MapForm::Country);
  AddMapAddressCode(f, "postcode", &MapForm::Zip);

  f.Add(LabelRow::Navigation, "gpslat", [](const LabelPart&) { return NavigationPattern(ShownFix().GPSLat, "0.000000"); });
  f.Add(LabelRow::Navigation, "gpslon", [](const LabelPart&) { return NavigationPattern(ShownFix().GPSLon, "0.000000"); });
  f.Add(LabelRow::Navigation, "gpsalt", AltitudeText);
  f.Add(LabelRow::Navigation, "gpsspd", SpeedText);
  f.Add(LabelRow::Navigation, "gpshdg", [](const LabelPart&) { return NavigationPattern(ShownFix().GPSHeading, "0"); });
  f.Add(LabelRow::Navigation, "gpssat", [](const LabelPart&) { return std::to_string(ShownFix().GPSSats); });
  f.Add(LabelRow::Navigation, "gpswatertemp", [](const LabelPart&) { return WaterText("$SDMTW"); });
  f.Add(LabelRow::Navigation, "gpswaterdepth", [](const LabelPart&) { return WaterText("$SDDPT"); });
  f.Add(LabelRow::Navigation, "ighwnd", [](const LabelPart&) { return std::to_string(NearestPlace().IGuidanceWnd); });
}

}  // namespace dw
