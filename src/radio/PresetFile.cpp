// The preset columns and the preset file (rcache.ini and the lists
// "loadlist" gives the radio).
#include <algorithm>
#include <cmath>

#include "command/words/RadioPurposes.h"
#include "platform/system/AtomicFile.h"
#include "radio/Presets.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr std::string_view kUnknownPI = "&H0000";
constexpr std::string_view kLineEnd = "\r\n";

// Every column as long as the frequencies, so a row is never half there.
void EvenColumns() {
  // The frequencies lead: the other three columns are cut or padded to their length. Row 0 is a
  // placeholder, so the list holds at least that one row and preset n sits at index n.
  auto& paths = app().player.PlaylistPaths;
  if (paths.empty()) paths.assign(1, "");
  const size_t size = paths.size();
  app().player.PlaylistTitles.resize(size);
  RadioState& r = app().radio;
  // Only the rows added here get the unknown code; codes already stored stay as they are.
  r.PresetPICodes.resize(size, std::string(kUnknownPI));
  r.PresetExtras.resize(size);
}

// A field of a written line: no line end may split it.
std::string OneLine(std::string_view field) {
  std::string out(field);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

// A field before the extras: no "," either, or the line reads back shifted.
std::string OneField(std::string_view field) {
  std::string out = OneLine(field);
  std::replace(out.begin(), out.end(), ',', ' ');
  return out;
}

// Line 1: a whole frequency the radio can hold, else nothing.
std::optional<int16_t> FileFrequency(std::string_view line) {
  // PresetFileText writes a blank on either side of the number, so the line is trimmed before the
  // strict reading.
  const std::optional<double> value = num::StrictNumber(text::TrimSpaces(line));
  if (!value) return std::nullopt;
  const std::optional<int16_t> freq = num::ToInt16(*value);
  if (!freq || *freq <= 0) return std::nullopt;
  return freq;
}

// The line must hold at least one comma, since fields[1] is read unchecked. Each field from the
// fourth on gets its comma back in front: "10330,News,&HD3A,10550,9870" gives the extras
// ",10550,9870".
void AddPresetLine(std::string_view line) {
  const std::vector<std::string_view> fields = text::SplitAt(line, ',');
  std::string extras;
  for (size_t k = 3; k < fields.size(); ++k) {
    extras += ',';
    extras += fields[k];
  }
  AppendPreset(std::string(fields[0]), std::string(fields[1]),
               fields.size() > 2 ? std::string(fields[2]) : std::string(kUnknownPI), extras);
}

}  // namespace

// Row 0 is not counted: three rows are two presets, and a column without rows counts none.
size_t PresetCount() {
  const size_t size = app().player.PlaylistPaths.size();
  return size > 0 ? size - 1 : 0;
}

void ClearPresets() {
  app().player.PlaylistPaths.assign(1, "");
  app().player.PlaylistTitles.assign(1, "");
  app().radio.PresetPICodes.assign(1, "");
  app().radio.PresetExtras.assign(1, "");
}

// Row 0 and a number past the end remove nothing. Each column checks its own length, as they may
// differ here; the presets after n move down by one number.
void RemovePreset(size_t n) {
  const auto remove = [n](std::vector<std::string>& column) {
    if (n > 0 && n < column.size()) column.erase(column.begin() + static_cast<std::ptrdiff_t>(n));
  };
  remove(app().player.PlaylistPaths);
  remove(app().player.PlaylistTitles);
  remove(app().radio.PresetPICodes);
  remove(app().radio.PresetExtras);
}

void AppendPreset(const std::string& frequency, const std::string& name, const std::string& pi,
                  const std::string& extras) {
  // Evened first, so that the four values pushed below land on the same row.
  EvenColumns();
  app().player.PlaylistPaths.push_back(frequency);
  app().player.PlaylistTitles.push_back(PresetNameText(name));
  app().radio.PresetPICodes.push_back(pi);
  app().radio.PresetExtras.push_back(extras);
}

// Row 0, a row past the end and a value that is not finite read 0, so the last preset of an empty
// list can be asked for without a check.
double PresetFrequency(size_t n) {
  const auto& paths = app().player.PlaylistPaths;
  if (n == 0 || n >= paths.size()) return 0;
  const double value = num::LeadingNumber(paths[n]);
  return std::isfinite(value) ? value : 0;
}

int32_t PresetTuneFrequency(size_t n) { return num::ToInt32(PresetFrequency(n)).value_or(0); }

void LoadPresets(const std::string& path) {
  // The old list goes before the path is looked at: an empty path or a missing or empty file
  // leaves no presets, and RadioFreq unchanged.
  app().player.PlaylistStale = false;
  ClearPresets();
  if (path.empty()) return;
  const std::optional<std::string> found = paths::Resolve(paths::ToSlashes(path));
  if (!found) return;
  const std::optional<std::vector<std::string>> lines = text::ReadLines(*found);
  if (!lines || lines->empty()) return;
  if (const std::optional<int16_t> freq = FileFrequency(lines->front()))
    app().radio.RadioFreq = *freq;
  else
    WriteDebugLog("WARNING! LoadPresets: line 1 of " + *found + " is no frequency; the frequency stays " +
                  std::to_string(app().radio.RadioFreq));
  for (size_t i = 1; i < lines->size(); ++i)
    if ((*lines)[i].find(',') != std::string::npos) AddPresetLine((*lines)[i]);
}

std::string PresetFileText() {
  // The loop below indexes all four columns by the length of the first.
  EvenColumns();
  const auto& paths = app().player.PlaylistPaths;
  const auto& titles = app().player.PlaylistTitles;
  const RadioState& r = app().radio;
  // The frequency as a number is printed: a blank on either side.
  std::string out = (r.RadioFreq >= 0 ? " " : "") + std::to_string(r.RadioFreq) + " ";
  out += kLineEnd;
  for (size_t n = 1; n < paths.size(); ++n) {
    out += OneField(paths[n]);
    out += ',';
    out += OneField(titles[n]);
    out += ',';
    out += OneField(r.PresetPICodes[n]);
    // The extras bring their own leading comma, so none is written before them and theirs are
    // kept.
    out += OneLine(r.PresetExtras[n]);
    out += kLineEnd;
  }
  return out;
}

void SavePresets(const std::string& path) {
  const std::string target = path.empty() ? CachePath("rcache.ini") : paths::ToSlashes(path);
  std::string error;
  // A failed write is only logged; the caller is not told.
  if (!platform::WriteFileAtomic(target, PresetFileText(), &error))
    WriteDebugLog("ERROR: SavePresets: " + target + " could not be written: " + error);
}

}  // namespace dw
