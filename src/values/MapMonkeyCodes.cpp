#include "values/MapMonkeyCodes.h"

#include <string_view>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/frmMM.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "values/IndicatorValues.h"
#include "values/NumberPattern.h"

namespace dw {
namespace {

constexpr const char* kMonkeyNoData = "N/A";

std::string OrNoData(std::string text) { return text.empty() ? kMonkeyNoData : text; }

// The arrival texts: "?" is not known, a first non-blank "$" an empty text.
std::string ArrivalText(std::string text) {
  if (text == "?") return kMonkeyNoData;
  const std::string_view trimmed = text::TrimSpaces(text);
  if (!trimmed.empty() && trimmed[0] == '$') return {};
  return text;
}

// A failing call leaves "N/A".
template <class F>
std::string MonkeyValue(F&& read) {
  std::string text = kMonkeyNoData;
  Step("MapMonkeyText", [&] { text = read(); });
  return text;
}

// The answer to the key as a request: unchanged for empty quotes, else the
// number it begins with in the format without its quotes, cut before ">>".
std::string MonkeyRequestText(const std::string& request, const std::string& format) {
  std::string answer;
  Step("MapMonkeyText", [&] { answer = MapMonkeyForm().Request(request); });
  if (format.size() == 2) return answer;
  std::string bare = format.size() < 2 ? format : format.substr(1, format.size() - 2);
  if (const size_t cut = bare.find(">>"); cut != std::string::npos) bare.resize(cut);
  const double value = num::LeadingNumber(answer);
  if (bare.empty()) return GeneralNumberText(value, UserNumberSymbols());
  return FormatNumberPattern(value, bare, UserNumberSymbols());
}

}  // namespace

std::string MapMonkeyCodeText(const std::string& code, const std::string& format) {
  if (!app().navigation.mapmonkey.MapMonkeyOn) return kMonkeyNoData;
  frmMM& link = MapMonkeyForm();
  const std::string written = code.size() > 3 ? code.substr(3) : std::string();
  const std::string key = text::ToLower(written);
  if (key == "city") return OrNoData(link.GetCity());
  if (key == "street") return OrNoData(link.GetStreet());
  if (key == "zip") return OrNoData(link.GetZip());
  if (key == "eta") return MonkeyValue([&] { return ArrivalText(link.ETA()); });
  if (key == "etr") return MonkeyValue([&] { return ArrivalText(link.ETR()); });
  if (key == "satellitecount") return MonkeyValue([&] { return std::to_string(link.SatelliteCount()); });
  if (key == "direction") return app().navigation.mapmonkey.NextManeuverType;
  if (key == "distance") return link.ManeuverDistance();
  if (key == "nextroad") return link.ManeuverStreet();
  return MonkeyRequestText(written, format);
}

void InstallMapMonkeyCodes() {
  app().command.Hooks.MapMonkeyText = MapMonkeyCodeText;
  indicatorValues().Services.navigation.ManeuverPicture = [] {
    MapMonkeyForm().ManeuverPicture(app().navigation.gps.ManeuverPic);
  };
}

}  // namespace dw
