#include "values/MapMonkeyCodes.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "values/IndicatorValues.h"
#include "values/NumberPattern.h"

namespace dw {
namespace {

constexpr const char* kMonkeyNoData = "N/A";

// The kept address field: copied once, into the label's text.
std::string MonkeyOrNoData(const std::string& text) { return text.empty() ? std::string(kMonkeyNoData) : text; }

// The arrival texts that are not plain, in place: "?" is not known, a
// first non-blank "$" an empty text.
[[gnu::noinline]] void ToMonkeyArrivalTextSlow(std::string& text) {
  if (text.size() == 1 && text[0] == '?') {
    text = kMonkeyNoData;
    return;
  }
  // Only the first character that is not a space counts.
  for (const char c : text) {
    if (c == ' ') continue;
    if (c == '$') text.clear();
    return;
  }
}

// The arrival texts, in place. A usual one (a time, a number) is kept as it
// is by its first character alone, with no call.
void ToMonkeyArrivalText(std::string& text) {
  if (text.empty()) return;
  const char first = text[0];
  if (first != ' ' && first != '$' && first != '?') return;
  ToMonkeyArrivalTextSlow(text);
}

// The text read, or fallback when the call fails. Labels ask on every
// refresh: a plain guard.
template <class F>
std::string MonkeyValueOr(const char* fallback, F&& read) {
  try {
    return read();
  } catch (...) {
    return fallback;
  }
}

// A failing call leaves "N/A".
template <class F>
std::string MonkeyValue(F&& read) {
  return MonkeyValueOr(kMonkeyNoData, std::forward<F>(read));
}

// The number an answer begins with, in the format without its quotes, cut
// before ">>".
std::string MonkeyRequestNumberText(const std::string& answer, std::string_view format) {
  std::string_view bare = format.size() < 2 ? format : format.substr(1, format.size() - 2);
  if (const size_t cut = bare.find(">>"); cut != std::string_view::npos) bare = bare.substr(0, cut);
  const double value = num::LeadingNumber(answer);
  if (bare.empty()) return GeneralNumberText(value, UserNumberSymbols());
  return FormatNumberPattern(value, bare, UserNumberSymbols());
}

// The answer to the key as a request: unchanged for empty quotes, else as a
// number. One text returned on every path, so it is built in the label's
// place and never moved.
std::string MonkeyRequestText(MapMonkeyLinkForm& link, const std::string& request, std::string_view format) {
  // A failed request counts as an empty answer.
  std::string answer = MonkeyValueOr("", [&] { return link.Request(request); });
  if (format.size() != 2) answer = MonkeyRequestNumberText(answer, format);
  return answer;
}

// The link's own keys, in the order of kMonkeyKeyNames; Request is any
// other key.
enum class MonkeyKey : uint8_t { City, Street, Zip, Eta, Etr, SatelliteCount, Direction, Distance, NextRoad, Request };

// Each key in lower case, at its MonkeyKey's place: only the letters a to z.
constexpr std::string_view kMonkeyKeyNames[] = {"city", "street", "zip", "eta", "etr", "satellitecount",
                                                "direction", "distance", "nextroad"};
constexpr size_t kMonkeyKeyCount = std::size(kMonkeyKeyNames);
static_assert(kMonkeyKeyCount == static_cast<size_t>(MonkeyKey::Request), "a name for every own key");

constexpr size_t kMonkeyKeyMaxSize = 16;

// A key's slot: its size and its last byte's low five bits (the same for a
// letter in either case). Each key has a slot of its own, so a key as
// written can be one key at most, and only that one is compared.
constexpr size_t MonkeyKeySlot(size_t size, char last) {
  return size << 5 | (static_cast<unsigned char>(last) & 0x1F);
}
constexpr size_t kMonkeyKeySlotCount = (kMonkeyKeyMaxSize + 1) << 5;

constexpr std::array<MonkeyKey, kMonkeyKeySlotCount> MonkeyKeysBySlot() {
  std::array<MonkeyKey, kMonkeyKeySlotCount> keys{};
  for (MonkeyKey& key : keys) key = MonkeyKey::Request;
  for (size_t k = 0; k < kMonkeyKeyCount; ++k)
    keys[MonkeyKeySlot(kMonkeyKeyNames[k].size(), kMonkeyKeyNames[k].back())] = static_cast<MonkeyKey>(k);
  return keys;
}
constexpr auto kMonkeyKeysBySlot = MonkeyKeysBySlot();

constexpr bool MonkeyKeysHaveSlotsOfTheirOwn() {
  for (size_t k = 0; k < kMonkeyKeyCount; ++k) {
    const std::string_view name = kMonkeyKeyNames[k];
    if (name.empty() || name.size() > kMonkeyKeyMaxSize) return false;
    for (const char c : name)
      if (c < 'a' || c > 'z') return false;
    size_t found = 0;
    for (const MonkeyKey key : kMonkeyKeysBySlot) found += key == static_cast<MonkeyKey>(k);
    if (found != 1) return false;
  }
  return true;
}
static_assert(MonkeyKeysHaveSlotsOfTheirOwn(), "every key has 1 to 16 letters a-z and a slot no other key has");

// The Width bytes at p as a little-endian word.
template <size_t Width>
auto LoadMonkeyKeyBytes(const char* p) {
  using Word = std::conditional_t<Width == 8, uint64_t, std::conditional_t<Width == 4, uint32_t, uint16_t>>;
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The same for a key's name, at compile time.
constexpr uint64_t MonkeyNameBytes(std::string_view name, size_t at, size_t width) {
  uint64_t w = 0;
  for (size_t i = 0; i < width; ++i) w |= uint64_t{static_cast<unsigned char>(name[at + i])} << (8 * i);
  return w;
}

// Whether the key as written at p, of the key's own size, is the key in
// either case. Two loads of the widest word that fits, the second ending at
// the last byte (they overlap where the size is not twice the width), each
// with bit 0x20 set in every byte: a byte with that bit set equals one of
// the letters a to z exactly when it was that letter in either case.
template <MonkeyKey Key>
bool IsMonkeyKey(const char* p) {
  constexpr std::string_view name = kMonkeyKeyNames[static_cast<size_t>(Key)];
  constexpr size_t n = name.size();
  if constexpr (n == 1) {
    return (static_cast<unsigned char>(p[0]) | 0x20) == static_cast<unsigned char>(name[0]);
  } else {
    constexpr size_t width = n >= 8 ? 8 : n >= 4 ? 4 : 2;
    constexpr uint64_t fold = MonkeyNameBytes("                ", 0, width);
    constexpr auto first = MonkeyNameBytes(name, 0, width);
    constexpr auto last = MonkeyNameBytes(name, n - width, width);
    return ((LoadMonkeyKeyBytes<width>(p) | fold) == first) & ((LoadMonkeyKeyBytes<width>(p + n - width) | fold) == last);
  }
}

// The key's slot names the one key the written key can be.
MonkeyKey MonkeyKeyCandidate(std::string_view written) {
  const size_t n = written.size();
  if (n == 0 || n > kMonkeyKeyMaxSize) return MonkeyKey::Request;
  return kMonkeyKeysBySlot[MonkeyKeySlot(n, written[n - 1])];
}

// Each key's text in a function of its own, out of line, so that the
// dispatch below keeps no frame and hands each one on with a jump.

// A kept address field: copied once, into the label's text.
template <const std::string& (MapMonkeyLinkForm::*Field)()>
[[gnu::noinline]] std::string MonkeyAddressText(MapMonkeyLinkForm& link) {
  return MonkeyOrNoData((link.*Field)());
}

template <MonkeyKey Key>
[[gnu::noinline]] std::string MonkeyArrivalCodeText(MapMonkeyLinkForm& link) {
  return MonkeyValue([&] {
    // Called by name, not through a member pointer, so the member is built in.
    std::string text = Key == MonkeyKey::Eta ? link.ETA() : link.ETR();
    ToMonkeyArrivalText(text);
    return text;
  });
}

[[gnu::noinline]] std::string MonkeySatelliteText(MapMonkeyLinkForm& link) {
  return MonkeyValue([&] { return std::to_string(link.SatelliteCount()); });
}

[[gnu::noinline]] std::string MonkeyDirectionText(const MapMonkeyState& monkey) { return monkey.NextManeuverType; }

// Any other key as a request: the link takes it as a text of its own.
[[gnu::noinline]] std::string MonkeyRequestCodeText(MapMonkeyLinkForm& link, std::string_view written, std::string_view format) {
  return MonkeyRequestText(link, std::string(written), format);
}

[[gnu::noinline]] std::string MonkeyOffText() { return kMonkeyNoData; }

// The text of a code for the link whose state is monkey. Labels ask on
// every refresh: the key as written is compared in place with the one key
// its slot names, and its text comes from that key's function. Built into
// its callers (the labels' hook), so a code costs one call before its key's.
[[gnu::always_inline]] inline std::string MonkeyCodeTextOf(MapMonkeyState& monkey, std::string_view code, std::string_view format) {
  // Not up (not loaded, or on its way out while the unload pumps the
  // loop): the program is not asked.
  if (!monkey.MapMonkeyOn) return MonkeyOffText();
  MapMonkeyLinkForm& link = monkey.form;
  const std::string_view written = code.size() > 3 ? code.substr(3) : std::string_view();
  const char* p = written.data();
  switch (MonkeyKeyCandidate(written)) {
    case MonkeyKey::City:
      if (IsMonkeyKey<MonkeyKey::City>(p)) return MonkeyAddressText<&MapMonkeyLinkForm::GetCity>(link);
      break;
    case MonkeyKey::Street:
      if (IsMonkeyKey<MonkeyKey::Street>(p)) return MonkeyAddressText<&MapMonkeyLinkForm::GetStreet>(link);
      break;
    case MonkeyKey::Zip:
      if (IsMonkeyKey<MonkeyKey::Zip>(p)) return MonkeyAddressText<&MapMonkeyLinkForm::GetZip>(link);
      break;
    case MonkeyKey::Eta:
      if (IsMonkeyKey<MonkeyKey::Eta>(p)) return MonkeyArrivalCodeText<MonkeyKey::Eta>(link);
      break;
    case MonkeyKey::Etr:
      if (IsMonkeyKey<MonkeyKey::Etr>(p)) return MonkeyArrivalCodeText<MonkeyKey::Etr>(link);
      break;
    case MonkeyKey::SatelliteCount:
      if (IsMonkeyKey<MonkeyKey::SatelliteCount>(p)) return MonkeySatelliteText(link);
      break;
    case MonkeyKey::Direction:
      if (IsMonkeyKey<MonkeyKey::Direction>(p)) return MonkeyDirectionText(monkey);
      break;
    case MonkeyKey::Distance:
      if (IsMonkeyKey<MonkeyKey::Distance>(p)) return link.ManeuverDistance();
      break;
    case MonkeyKey::NextRoad:
      if (IsMonkeyKey<MonkeyKey::NextRoad>(p)) return link.ManeuverStreet();
      break;
    case MonkeyKey::Request: break;
  }
  return MonkeyRequestCodeText(link, written, format);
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
