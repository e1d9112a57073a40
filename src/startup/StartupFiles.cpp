/*
 * Reads three small text files from the config folder into the program's state, and works out the
 * time zone offset and the decimal sign. DynEQ.ini and ScreenSaver.ini are split line by line into
 * key and value, and a known key with a usable value overwrites its setting, so whatever a file
 * leaves out stays as it was. voltable.ini instead rebuilds its table from nothing at each load.
 * Switches and the volume table are read by app().shell.DecimalComma, so that must be settled
 * before the loaders run.
 */
#include "startup/StartupFiles.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <optional>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Numbers.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The lines of a config-folder file; none when it is missing or unreadable.
std::optional<std::vector<std::string>> ConfigFileLines(std::string_view name) {
  auto path = paths::Resolve(ConfigPath(name));
  if (!path || !paths::FileExists(*path)) return std::nullopt;
  return text::ReadLines(*path);
}

struct KeyValue {
  std::string key;    // lower-cased, blanks kept
  std::string value;  // trimmed
};

// One "key=value" line of DynEQ.ini or ScreenSaver.ini; none for a comment,
// a blank line or a line without "=".
std::optional<KeyValue> ReadKeyValue(std::string_view line) {
  // The blank test comes first because front() needs a character. The "#" test sees the untrimmed
  // line, so an indented "#" line is split like the others, and its key then matches no name.
  if (text::TrimSpaces(line).empty() || line.front() == '#') return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(eq + 1);
  // A second "=" ends the value: "maxvol=60=70" gives "60".
  value = value.substr(0, value.find('='));
  return KeyValue{text::ToLower(line.substr(0, eq)), std::string(text::TrimSpaces(value))};
}

void SetSwitch(bool& target, std::string_view value) {
  if (auto on = num::ParseSwitch(value, app().shell.DecimalComma)) target = *on;
}

void SetInt16(int16_t& target, std::string_view value) {
  if (auto n = num::ToInt16(num::LeadingNumber(value))) target = *n;
}

void ApplyDynEQLine(const KeyValue& kv) {
  DynEQValues& eq = app().startup.DynEQ;
  if (kv.key == "eqboost") {
    SetSwitch(eq.eqboost, kv.value);
  } else if (kv.key == "maxvol") {
    eq.maxvol = num::LeadingNumber(kv.value);
  } else if (kv.key == "minvol") {
    eq.minvol = num::LeadingNumber(kv.value);
  } else if (kv.key.size() == 3 && kv.key.starts_with("eq")) {
    // A third character that is not a digit reads as band 0.
    const double band = num::LeadingNumber(kv.key.substr(2));
    // Only one character follows "eq" here, so "eq7=12" sets EqBoostTable[7], while "eq10" is
    // ignored for its length.
    if (band >= 0 && band <= 9) eq.EqBoostTable[static_cast<size_t>(band)] = num::LeadingNumber(kv.value);
  }
}

void ApplyScreenSaverLine(const KeyValue& kv) {
  ScreenSaverValues& ss = app().screen.ScreenSaver;
  if (kv.key == "secondstofade") {
    SetInt16(ss.secondstofade, kv.value);
  } else if (kv.key == "fadeinterval") {
    SetInt16(ss.fadeinterval, kv.value);
  } else if (kv.key == "maxopacity") {
    SetInt16(ss.maxopacity, kv.value);
  } else if (kv.key == "defaultopacity") {
    // Kept as text in the variables; LoadScreenSaverSettings reads it back from there after the
    // last line.
    app().shell.Variables.Set("opacityvisu", kv.value);
  } else if (kv.key == "avstransparent") {
    app().shell.Variables.Set("transparentvisu", kv.value);
  } else if (kv.key == "fadeonidle") {
    SetSwitch(ss.fadeonidle, kv.value);
  }
}

// One number of a voltable.ini pair; none when it does not convert.
std::optional<float> VolumeNumber(std::string_view text, bool decimalComma) {
  auto n = num::StrictNumber(text, decimalComma);
  // Tested after narrowing: 1e39 is finite as a double but infinite as a float, so it counts as
  // not converted.
  if (!n || !std::isfinite(static_cast<float>(*n))) return std::nullopt;
  return static_cast<float>(*n);
}

}  // namespace

void SetDynEQDefaults() { app().startup.DynEQ = DynEQValues{}; }

void LoadDynEQ() {
  auto lines = ConfigFileLines("DynEQ.ini");
  if (!lines) return;
  for (const std::string& line : *lines)
    if (auto kv = ReadKeyValue(line)) ApplyDynEQLine(*kv);
}

void LoadScreenSaverSettings() {
  if (auto lines = ConfigFileLines("ScreenSaver.ini"))
    for (const std::string& line : *lines)
      if (auto kv = ReadKeyValue(line)) ApplyScreenSaverLine(*kv);

  ScreenSaverValues& ss = app().screen.ScreenSaver;
  if (ss.fadeinterval != 0) {
    // The cast keeps the fraction until ToInt16 sees it: 10 and 4 give 2.5, where whole-number
    // division would give 2.
    const double steps = static_cast<double>(ss.secondstofade) / ss.fadeinterval;
    if (auto n = num::ToInt16(steps)) ss.FadeSteps = *n;
  }
  // Read from the variable and not from the file, so a value set earlier still counts when
  // ScreenSaver.ini is missing or has no "defaultopacity".
  const std::string opacity = app().shell.Variables.Get("opacityvisu").value_or("");
  if (auto n = num::ToByte(num::LeadingNumber(opacity))) ss.IdleOpacity = *n;
}

void LoadVolumeTable() {
  std::vector<VolTableRow>& table = app().startup.VolTable;
  // While reading, the last row is a spare: each pair fills it and adds a new one. Two pairs make
  // three rows, and the final pop_back leaves two. Without a pair the single (0, 0) row stays, so
  // the table is never empty.
  table.assign(1, VolTableRow{});
  auto lines = ConfigFileLines("voltable.ini");
  if (!lines) return;
  const bool comma = app().shell.DecimalComma;
  for (const std::string& raw : *lines) {
    std::string line(text::TrimSpaces(raw));
    // Comments start with "/" in this file; a "#" line without "=" would end the reading.
    if (line.empty() || line.front() == '/') continue;
    if (comma) std::replace(line.begin(), line.end(), '.', ',');
    const size_t eq = line.find('=');
    if (eq == std::string::npos) break;
    auto left = VolumeNumber(std::string_view(line).substr(0, eq), comma);
    auto right = VolumeNumber(std::string_view(line).substr(eq + 1), comma);
    if (!left || !right) break;
    table.back() = VolTableRow{*left, *right};
    table.emplace_back();
  }
  if (table.size() > 1) table.pop_back();
  // A step up from 100 percent finds no row then, and changes nothing.
  const bool beyondFull = std::any_of(table.begin(), table.end(), [](const VolTableRow& row) { return row.threshold > 100; });
  // A table of one row, be it the default or a single pair, gives no warning.
  if (table.size() >= 2 && !beyondFull) WriteDebugLog("WARNING! voltable.ini: no row above 100");
}

// The sign is turned round: a zone five hours behind UTC has tm_gmtoff -18000, which gives 5, and
// one at +5:30 gives -5.5. A failed conversion gives 0, the same as UTC.
float GetTimeZoneOffsetHours(std::time_t at) {
  std::tm local{};
  if (!::localtime_r(&at, &local)) return 0;
  // tm_gmtoff is seconds east of UTC, daylight saving included.
  return static_cast<float>(-local.tm_gmtoff) / 3600.0f;
}

float GetTimeZoneOffsetHours() { return GetTimeZoneOffsetHours(std::time(nullptr)); }

std::string NumberText(float value, bool decimalComma) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same float, with a point whatever the
  // locale; 32 characters hold any float.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string out(buffer, end);
  if (decimalComma) std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

bool LocaleUsesDecimalComma() {
  // The empty name takes the locale from the environment, and the program's own global locale
  // stays unchanged.
  locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (!user) return false;
  const std::string_view radix = ::nl_langinfo_l(RADIXCHAR, user);
  // Searched before freelocale, because radix points into the locale's own data.
  const bool comma = radix.find(',') != std::string_view::npos;
  ::freelocale(user);
  return comma;
}

std::string FindWinampPath() { return {}; }

std::string TrimAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// There is no registry file layer yet, so the keys are not written.
void WriteProgIdKeys() {}

}  // namespace dw
