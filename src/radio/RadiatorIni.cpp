/*
 * Turns the text of a station table into presets in two stages. Reading fills the fixed table
 * RadiatorStations, where a station's name and frequency come from different sections and meet
 * under the same entry number. Appending then copies the complete entries to the end of the four
 * preset columns, so the table has to be read first.
 */
#include "radio/RadiatorIni.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "command/words/RadioPurposes.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The entry number before "=", 1 to 24.
std::optional<size_t> EntryNumber(std::string_view key) {
  key = text::TrimSpaces(key);
  int n = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  // The whole key must be digits: "3" and "03" give 3, while "3a" stops before the end and is
  // refused. The upper limit guards the table index n - 1 used by the caller.
  if (key.empty() || ec != std::errc{} || end != key.data() + key.size() || n < 1 || n > 24) return std::nullopt;
  return static_cast<size_t>(n);
}

// "101.10" (MHz) as 10 kHz units; nullopt for no number or one out of range.
std::optional<int16_t> Frequency(std::string_view value) {
  const std::optional<double> mhz = num::StrictNumber(value);
  if (!mhz || !std::isfinite(*mhz)) return std::nullopt;
  const std::optional<int16_t> units = num::ToInt16(*mhz * 100);
  // Zero is refused because AppendRadiatorPresets takes frequency 0 as "none"; 87.50 becomes 8750.
  if (!units || *units <= 0) return std::nullopt;
  return units;
}

}  // namespace

void ReadRadiatorStations(std::string_view whole) {
  auto& stations = app().radio.RadiatorStations;
  // Lines before any heading count as frequencies. Other headings hold no "=" and so leave the
  // current section in force.
  bool names = false;
  for (const std::string& line : text::SplitLines(whole)) {
    const std::string lower = text::ToLower(text::TrimSpaces(line));
    if (lower == "[frequency]") {
      names = false;
      continue;
    }
    if (lower == "[station name]") {
      names = true;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::optional<size_t> n = EntryNumber(std::string_view(line).substr(0, eq));
    if (!n) continue;
    const std::string_view value = std::string_view(line).substr(eq + 1);
    RadiatorStation& station = stations[*n - 1];
    if (names) {
      station.Name = PresetNameText(value);
    } else if (const std::optional<int16_t> freq = Frequency(value)) {
      station.Frequency = *freq;
    }
  }
}

bool ReadRadiatorIni(const std::string& path) {
  const std::optional<std::string> found = paths::Resolve(paths::ToSlashes(path));
  if (!found || !paths::FileExists(*found)) return false;
  const std::optional<std::string> whole = text::ReadText(*found);
  if (!whole) return false;
  // Cleared only once the text is in hand, so a failed read keeps the old table; the reading
  // itself overwrites just the entries it finds.
  app().radio.RadiatorStations = {};
  ReadRadiatorStations(*whole);
  return true;
}

void AppendRadiatorPresets() {
  auto& paths = app().player.PlaylistPaths;
  auto& titles = app().player.PlaylistTitles;
  RadioState& r = app().radio;
  for (const RadiatorStation& station : r.RadiatorStations) {
    if (station.Name.empty() || station.Frequency == 0) continue;
    // Index 0 stays unused: empty columns put the first station at 1, and a size of 5 puts it at
    // 5. All four columns are then resized to the same length so that one index means one preset.
    const size_t at = std::max(paths.size(), size_t{1});
    paths.resize(at + 1);
    titles.resize(at + 1);
    r.PresetPICodes.resize(at + 1);
    r.PresetExtras.resize(at + 1);
    paths[at] = std::to_string(station.Frequency);
    titles[at] = station.Name;
    r.PresetPICodes[at] = "&H0000";
    r.PresetExtras[at] = "";
  }
}

}  // namespace dw
