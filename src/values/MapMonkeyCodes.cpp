#include "values/MapMonkeyCodes.h"

#include <string_view>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/MapMonkeyState.h"
#include "navigation/mapmonkey/frmMM.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/IndicatorValues.h"
#include "values/NumberPattern.h"

namespace dw {
namespace {

constexpr const char* kMonkeyNoData = "N/A";

std::string MonkeyOrNoData(std::string text) { return text.empty() ? kMonkeyNoData : text; }

// The arrival texts: "?" is not known, a first non-blank "$" an empty text.
std::string MonkeyArrivalText(std::string text) {
  if (text == "?") return kMonkeyNoData;
  const std::string_view trimmed = text::TrimSpaces(text);
  if (!trimmed.empty() && trimmed[0] == '$') return {};
  return text;
}

// A failing call leaves "N/A". Labels ask on every refresh: a plain guard.
template <class F>
std::string MonkeyValue(F&& read) {
  try {
    return read();
  } catch (...) {
    return kMonkeyNoData;
  }
}

// The answer to the key as a request: unchanged for empty quotes, else the
// number it begins with in the format without its quotes, cut before ">>".
std::string MonkeyRequestText(const std::string& request, const std::string& format) {
  std::string answer;
  try {
    answer = MapMonkeyForm().Request(request);
  } catch (...) {
    // A failed request counts as an empty answer.
  }
  if (format.size() == 2) return answer;
  std::string bare = format.size() < 2 ? format : format.substr(1, format.size() - 2);
  if (const size_t cut = bare.find(">>"); cut != std::string::npos) bare.resize(cut);
  const double value = num::LeadingNumber(answer);
  if (bare.empty()) return GeneralNumberText(value, UserNumberSymbols());
  return FormatNumberPattern(value, bare, UserNumberSymbols());
}

}  // namespace

std::string MapMonkeyCodeText(const std::string& code, const std::string& format) {
  if (!mapMonkeyState().MapMonkeyOn) return kMonkeyNoData;
  frmMM& link = MapMonkeyForm();
  const std::string_view written = code.size() > 3 ? std::string_view(code).substr(3) : std::string_view();
  const std::string key = text::ToLower(written);
  if (key == "city") return MonkeyOrNoData(link.GetCity());
  if (key == "street") return MonkeyOrNoData(link.GetStreet());
  if (key == "zip") return MonkeyOrNoData(link.GetZip());
  if (key == "eta") return MonkeyValue([&] { return MonkeyArrivalText(link.ETA()); });
  if (key == "etr") return MonkeyValue([&] { return MonkeyArrivalText(link.ETR()); });
  if (key == "satellitecount") return MonkeyValue([&] { return std::to_string(link.SatelliteCount()); });
  if (key == "direction") return mapMonkeyState().NextManeuverType;
  if (key == "distance") return link.ManeuverDistance();
  if (key == "nextroad") return link.ManeuverStreet();
  return MonkeyRequestText(std::string(written), format);
}

void InstallMapMonkeyCodes() {
  app().command.Hooks.MapMonkeyText = MapMonkeyCodeText;
  indicatorValues().Services.navigation.ManeuverPicture = [] {
    MapMonkeyForm().ManeuverPicture(app().navigation.gps.ManeuverPic);
  };
}

}  // namespace dw
