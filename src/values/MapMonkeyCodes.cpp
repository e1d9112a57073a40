#include "values/MapMonkeyCodes.h"

#include <string_view>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/frmMM.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "values/IndicatorValues.h"
#include "values/NumberPattern.h"

namespace dw {
namespace {

constexpr const char* kMonkeyNoData = "N/A";

// The kept address field: copied once, into the label's text.
std::string MonkeyOrNoData(const std::string& text) { return text.empty() ? std::string(kMonkeyNoData) : text; }

// The arrival texts, in place: "?" is not known, a first non-blank "$" an
// empty text. In place, so the answer is built once and handed out as it is.
void ToMonkeyArrivalText(std::string& text) {
  if (text.size() == 1 && text[0] == '?') {
    text = kMonkeyNoData;
    return;
  }
  const std::string_view trimmed = text::TrimSpaces(text);
  if (!trimmed.empty() && trimmed[0] == '$') text.clear();
}

// The arrival text from one of the link's members (ETA, ETR).
std::string MonkeyArrivalText(frmMM& link, std::string (frmMM::*member)()) {
  std::string text = (link.*member)();
  ToMonkeyArrivalText(text);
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
std::string MonkeyRequestText(frmMM& link, const std::string& request, std::string_view format) {
  std::string answer;
  try {
    answer = link.Request(request);
  } catch (...) {
    // A failed request counts as an empty answer.
  }
  if (format.size() == 2) return answer;
  std::string_view bare = format.size() < 2 ? format : format.substr(1, format.size() - 2);
  if (const size_t cut = bare.find(">>"); cut != std::string_view::npos) bare = bare.substr(0, cut);
  const double value = num::LeadingNumber(answer);
  if (bare.empty()) return GeneralNumberText(value, UserNumberSymbols());
  return FormatNumberPattern(value, bare, UserNumberSymbols());
}

enum class MonkeyKey { City, Street, Zip, Eta, Etr, SatelliteCount, Direction, Distance, NextRoad, Request };

struct MonkeyKeyRow {
  std::string_view lower;
  MonkeyKey key;
};

constexpr MonkeyKeyRow kMonkeyKeyRows[] = {
    {"city", MonkeyKey::City},
    {"street", MonkeyKey::Street},
    {"zip", MonkeyKey::Zip},
    {"eta", MonkeyKey::Eta},
    {"etr", MonkeyKey::Etr},
    {"satellitecount", MonkeyKey::SatelliteCount},
    {"direction", MonkeyKey::Direction},
    {"distance", MonkeyKey::Distance},
    {"nextroad", MonkeyKey::NextRoad},
};

// The key as written, compared in lower case; labels ask on every refresh,
// so nothing is copied to compare, and size and first letter rule out the
// other rows before the rest is compared. The rows hold only the letters
// a to z, and a character with bit 0x20 set equals one of them exactly when
// it is that letter in either case: the rest is compared without a branch.
MonkeyKey MonkeyKeyOf(std::string_view written) {
  if (written.empty()) return MonkeyKey::Request;
  const char first = static_cast<char>(written[0] | 0x20);
  for (const MonkeyKeyRow& row : kMonkeyKeyRows) {
    if (row.lower.size() != written.size() || row.lower[0] != first) continue;
    unsigned differ = 0;
    for (size_t i = 1; i < written.size(); ++i)
      differ |= static_cast<unsigned char>((written[i] | 0x20) ^ row.lower[i]);
    if (differ == 0) return row.key;
  }
  return MonkeyKey::Request;
}

// The text of a code for the link whose state is monkey.
std::string MonkeyCodeTextOf(MapMonkeyState& monkey, std::string_view code, std::string_view format) {
  // Not up (not loaded, or on its way out while the unload pumps the
  // loop): the program is not asked.
  if (!monkey.MapMonkeyOn) return kMonkeyNoData;
  frmMM& link = monkey.form;
  const std::string_view written = code.size() > 3 ? code.substr(3) : std::string_view();
  switch (MonkeyKeyOf(written)) {
    case MonkeyKey::City: return MonkeyOrNoData(link.GetCity());
    case MonkeyKey::Street: return MonkeyOrNoData(link.GetStreet());
    case MonkeyKey::Zip: return MonkeyOrNoData(link.GetZip());
    case MonkeyKey::Eta: return MonkeyValue([&] { return MonkeyArrivalText(link, &frmMM::ETA); });
    case MonkeyKey::Etr: return MonkeyValue([&] { return MonkeyArrivalText(link, &frmMM::ETR); });
    case MonkeyKey::SatelliteCount: return MonkeyValue([&] { return std::to_string(link.SatelliteCount()); });
    case MonkeyKey::Direction: return monkey.NextManeuverType;
    case MonkeyKey::Distance: return link.ManeuverDistance();
    case MonkeyKey::NextRoad: return link.ManeuverStreet();
    case MonkeyKey::Request: break;
  }
  return MonkeyRequestText(link, std::string(written), format);
}

}  // namespace

std::string MapMonkeyCodeText(std::string_view code, std::string_view format) {
  return MonkeyCodeTextOf(app().navigation.mapmonkey, code, format);
}

void InstallMapMonkeyCodes() {
  // The hook and the link's state belong to the same App: the labels ask on
  // every refresh, so the hook keeps the state at hand.
  app().command.Hooks.MapMonkeyText = [&monkey = app().navigation.mapmonkey](std::string_view code,
                                                                          std::string_view format) {
    return MonkeyCodeTextOf(monkey, code, format);
  };
  indicatorValues().Services.navigation.ManeuverPicture = [] {
    MapMonkeyForm().ManeuverPicture(app().navigation.gps.ManeuverPic);
  };
}

}  // namespace dw
