#include "values/SatelliteCodes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radio/ChannelInfo.h"
#include "radio/Radio.h"
#include "radio/satellite/ChannelSide.h"
#include "radio/satellite/FavouriteMembership.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "values/LabelFamilies.h"
#include "values/PlayingSource.h"

namespace dw {
namespace {

constexpr std::string_view kWholeLineUpName = "All channels";

const ChannelSide& Side(bool xm) { return xm ? XMChannelSide() : SRChannelSide(); }

// The selected list's name: its line up to the first comma, the whole line
// without one; nothing while no list is selected or entry 0 names none.
std::string SelectedListName(bool xm) {
  const ChannelSide& side = Side(xm);
  const FavouriteSelection selected = SelectedFavourites(side);
  if (!selected.IsList()) return {};
  const std::string& line = SideFavs(side)[selected.list];
  return line.substr(0, line.find(','));
}

// What the favourites button names: the selected list, or the whole
// line-up while none is selected.
std::string ShownListName(bool xm) {
  std::string name = SelectedListName(xm);
  return name.empty() ? std::string(kWholeLineUpName) : name;
}

// Entry 0 as stored; nothing before the favourites were ever filled.
std::string StoredListNumber(bool xm) {
  const std::vector<std::string>& favs = SideFavs(Side(xm));
  return favs.empty() ? std::string() : favs.front();
}

std::string Level(int32_t RadioState::*level) { return std::to_string(app().radio.*level); }

// "xminfo;ch;template": the text of the line-up's channel ch by the
// template (an empty one gives name / artist / title). Only the first
// three ";" fields count; a missing template, a channel number that is no
// 16-bit whole number or that the line-up lacks shows nothing.
std::string ChannelInfoText(const LabelPart& part) {
  const bool xm = part.lower.front() == 'x';
  const std::string_view code = part.code;
  const size_t first = code.find(';');
  if (first == std::string_view::npos) return {};
  const size_t second = code.find(';', first + 1);
  if (second == std::string_view::npos) return {};
  const std::string_view number = code.substr(first + 1, second - first - 1);
  const size_t third = code.find(';', second + 1);
  const std::string format(code.substr(second + 1, third == std::string_view::npos ? std::string_view::npos
                                                                                    : third - second - 1));
  const std::optional<double> value = num::StrictNumber(number);
  const std::optional<int16_t> channel = value ? num::ToInt16(*value) : std::nullopt;
  if (!channel) return {};
  const int32_t index = xm ? XMFindChannel(*channel) : SRFindChannel(*channel);
  if (index <= 0) return {};
  return (xm ? XMFormatChannel(index, format) : SRFormatChannel(index, format)).value_or(std::string());
}

bool IsChannelInfoCode(std::string_view lower) {
  return lower.substr(0, 6) == "xminfo" || lower.substr(0, 6) == "srinfo";
}

}  // namespace

void RegisterSatelliteCodes(LabelFamilies& f) {
  constexpr LabelRow row = LabelRow::Satellite;
  for (const bool xm : {true, false}) {
    const std::string p = xm ? "xm" : "sr";
    f.Add(row, p + "genre", [xm](const LabelPart&) { return TunedChannel(xm).Category; });
    f.Add(row, p + "station", [xm](const LabelPart&) { return TunedChannel(xm).Name; });
    f.Add(row, p + "fav", [xm](const LabelPart&) { return SelectedListName(xm); });
    f.Add(row, p + "listname", [xm](const LabelPart&) { return ShownListName(xm); });
    f.Add(row, p + "favnum", [xm](const LabelPart&) { return StoredListNumber(xm); });
  }
  f.Add(row, "xmsigsat", [](const LabelPart&) { return Level(&RadioState::XMSatelliteSignal); });
  f.Add(row, "xmsigter", [](const LabelPart&) { return Level(&RadioState::XMTerrestrialSignal); });
  f.Add(row, "srsigsat", [](const LabelPart&) { return Level(&RadioState::SRSatelliteSignal); });
  f.Add(row, "srsigter", [](const LabelPart&) { return Level(&RadioState::SRTerrestrialSignal); });
  f.Add(row, "srantenna", [](const LabelPart&) { return app().radio.SRAntennaStatus; });
  f.SetPrefix(LabelPrefix::SatelliteInfo, IsChannelInfoCode, ChannelInfoText);
}

}  // namespace dw
