#include "values/MapMonkeyCodes.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <string_view>
#include <utility>

#include "navigation/mapmonkey/MapMonkeyLink.h"
#include "navigation/mapmonkey/frmMM.h"
#include "shell/App.h"
#include "shell/Numbers.h"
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
  // Only the first character that is not a space counts.
  for (const char c : text) {
    if (c == ' ') continue;
    if (c == '$') text.clear();
    return;
  }
}

// The arrival text from one of the link's members (ETA, ETR).
std::string MonkeyArrivalText(frmMM& link, std::string (frmMM::*member)()) {
  std::string text = (link.*member)();
  ToMonkeyArrivalText(text);
  return text;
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
std::string MonkeyRequestText(frmMM& link, const std::string& request, std::string_view format) {
  // A failed request counts as an empty answer.
  std::string answer = MonkeyValueOr("", [&] { return link.Request(request); });
  if (format.size() != 2) answer = MonkeyRequestNumberText(answer, format);
  return answer;
}

enum class MonkeyKey { City, Street, Zip, Eta, Etr, SatelliteCount, Direction, Distance, NextRoad, Request };

// A key of up to 16 characters as two little-endian words, every byte with
// bit 0x20 set (bytes past the end stay 0). The table's keys hold only the
// letters a to z, and a byte with bit 0x20 set equals one of them exactly
// when it was that letter in either case: a key matches a row when its size
// and both words are the row's.
struct MonkeyKeyWords {
  uint64_t lo = 0;
  uint64_t hi = 0;
  bool operator==(const MonkeyKeyWords&) const = default;
};

constexpr size_t kMonkeyKeyMaxSize = 16;

// Bit 0x20 in each of the first n (at most 8) bytes of a word.
constexpr uint64_t MonkeyFoldBits(size_t n) {
  return n >= 8 ? 0x2020202020202020ULL : 0x2020202020202020ULL & ((uint64_t{1} << (8 * n)) - 1);
}

constexpr MonkeyKeyWords MonkeyRowWords(std::string_view lower) {
  MonkeyKeyWords w;
  for (size_t i = 0; i < lower.size() && i < kMonkeyKeyMaxSize; ++i)
    (i < 8 ? w.lo : w.hi) |= uint64_t{static_cast<unsigned char>(lower[i])} << (8 * (i % 8));
  return w;
}

uint64_t LoadMonkeyKeyWord(const char* at) {
  uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

uint32_t LoadMonkeyKeyHalf(const char* at) {
  uint32_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// The first n (1 to 8) bytes at p as a word, in a few loads: the second
// load overlaps the first where n is not a whole 4 or 8.
uint64_t MonkeyKeyPart(const char* p, size_t n) {
  if (n == 8) return LoadMonkeyKeyWord(p);
  if (n >= 4) return LoadMonkeyKeyHalf(p) | uint64_t{LoadMonkeyKeyHalf(p + n - 4)} << (8 * (n - 4));
  const auto byte = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}

// The key as written, folded as the rows are (size 1 to 16).
MonkeyKeyWords MonkeyWrittenWords(std::string_view written) {
  const char* p = written.data();
  const size_t n = written.size();
  MonkeyKeyWords w;
  if (n > 8) {
    w.lo = LoadMonkeyKeyWord(p);
    // The last 8 bytes, their first 16 - n (already in lo) shifted out.
    w.hi = n == 16 ? LoadMonkeyKeyWord(p + 8) : LoadMonkeyKeyWord(p + n - 8) >> (8 * (16 - n));
    w.lo |= MonkeyFoldBits(8);
    w.hi |= MonkeyFoldBits(n - 8);
  } else {
    w.lo = MonkeyKeyPart(p, n) | MonkeyFoldBits(n);
  }
  return w;
}

struct MonkeyKeyRow {
  size_t size;
  MonkeyKeyWords words;
  MonkeyKey key;
};

constexpr MonkeyKeyRow MonkeyRow(std::string_view lower, MonkeyKey key) {
  return {lower.size(), MonkeyRowWords(lower), key};
}

constexpr MonkeyKeyRow kMonkeyKeyRows[] = {
    MonkeyRow("zip", MonkeyKey::Zip),
    MonkeyRow("eta", MonkeyKey::Eta),
    MonkeyRow("etr", MonkeyKey::Etr),
    MonkeyRow("city", MonkeyKey::City),
    MonkeyRow("street", MonkeyKey::Street),
    MonkeyRow("distance", MonkeyKey::Distance),
    MonkeyRow("nextroad", MonkeyKey::NextRoad),
    MonkeyRow("direction", MonkeyKey::Direction),
    MonkeyRow("satellitecount", MonkeyKey::SatelliteCount),
};
constexpr size_t kMonkeyKeyRowCount = std::size(kMonkeyKeyRows);

// A key's slot: its size and its last byte's low five bits (the same for a
// letter in either case). Each row has a slot of its own, so one row at most
// is compared.
constexpr size_t MonkeyKeySlot(size_t size, char last) {
  return size << 5 | (static_cast<unsigned char>(last) & 0x1F);
}
constexpr size_t kMonkeyKeySlotCount = (kMonkeyKeyMaxSize + 1) << 5;
constexpr uint8_t kNoMonkeyRow = 0xFF;

constexpr std::array<uint8_t, kMonkeyKeySlotCount> MonkeyRowsBySlot() {
  std::array<uint8_t, kMonkeyKeySlotCount> rows{};
  for (uint8_t& row : rows) row = kNoMonkeyRow;
  for (size_t row = 0; row < kMonkeyKeyRowCount; ++row) {
    const MonkeyKeyRow& r = kMonkeyKeyRows[row];
    // The row's last letter, from its words.
    const uint64_t word = r.size > 8 ? r.words.hi : r.words.lo;
    const char last = static_cast<char>(word >> (8 * ((r.size - 1) % 8)));
    rows[MonkeyKeySlot(r.size, last)] = static_cast<uint8_t>(row);
  }
  return rows;
}
constexpr auto kMonkeyRowsBySlot = MonkeyRowsBySlot();

constexpr bool MonkeyRowsHaveSlotsOfTheirOwn() {
  for (size_t row = 0; row < kMonkeyKeyRowCount; ++row) {
    if (kMonkeyKeyRows[row].size == 0 || kMonkeyKeyRows[row].size > kMonkeyKeyMaxSize) return false;
    size_t found = 0;
    for (const uint8_t r : kMonkeyRowsBySlot) found += r == row;
    if (found != 1) return false;
  }
  return true;
}
static_assert(MonkeyRowsHaveSlotsOfTheirOwn(), "every key row has 1 to 16 letters and a slot no other row has");

// The key as written, compared in lower case; labels ask on every refresh,
// so nothing is copied to compare: its slot names the one row it can be,
// and two words decide.
MonkeyKey MonkeyKeyOf(std::string_view written) {
  const size_t n = written.size();
  if (n == 0 || n > kMonkeyKeyMaxSize) return MonkeyKey::Request;
  const uint8_t row = kMonkeyRowsBySlot[MonkeyKeySlot(n, written[n - 1])];
  if (row == kNoMonkeyRow || kMonkeyKeyRows[row].words != MonkeyWrittenWords(written)) return MonkeyKey::Request;
  return kMonkeyKeyRows[row].key;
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
