/*
 * Turns script text into records in three steps: the loader checks and reads the file, the parser
 * walks its lines, and a strict per-line reader either yields a whole record or nothing. Bad lines
 * are only counted during parsing; the loader turns the counts into a single log line, so a broken
 * script cannot flood the log.
 */
#include "navigation/mapmonkey/MonkeyScript.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/bus/BusPacket.h"
#include "shell/DebugLog.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kMonkeyScriptFields = 12;

template <class Int>
std::optional<Int> MonkeyScriptInteger(std::string_view field) {
  // Surrounding spaces are allowed, but the number must fill the rest of the field: " 250 " gives
  // 250, while "250 m", "+5", an empty field or a value too large for Int gives nullopt.
  field = text::TrimSpaces(field);
  Int value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::optional<MonkeyRecord> MonkeyScriptRecord(std::string_view line) {
  const std::vector<std::string_view> f = text::SplitAt(line, '|');
  // A "|" inside a street name makes a 13th field, so the whole line is refused rather than read
  // with its fields shifted.
  if (f.size() != kMonkeyScriptFields) return std::nullopt;
  const std::optional<int32_t> distance = MonkeyScriptInteger<int32_t>(f[2]);
  if (!distance) return std::nullopt;
  MonkeyRecord r;
  r.GGA = f[0];
  r.RMC = f[1];
  r.Distance = *distance;
  r.Type = f[3];
  r.Street = f[4];
  r.Location = {std::string(f[5]), std::string(f[6]), std::string(f[7])};
  r.ETA = f[8];
  r.ETR = f[9];
  // Unlike the distance, a bad satellite count does not cost the record: it becomes 0.
  r.Satellites = MonkeyScriptInteger<int16_t>(f[10]).value_or(0);
  r.RouteActive = text::TrimSpaces(f[11]) == "1";
  return r;
}

}  // namespace

std::vector<MonkeyRecord> ParseMonkeyScript(std::string_view text, size_t& skipped, size_t& firstSkipped) {
  std::vector<MonkeyRecord> records;
  skipped = firstSkipped = 0;
  const std::vector<std::string> lines = text::SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (text::TrimSpaces(line).empty() || text::TrimSpaces(line)[0] == '#') continue;
    if (std::optional<MonkeyRecord> r = MonkeyScriptRecord(line)) {
      records.push_back(std::move(*r));
    } else if (++skipped == 1) {
      firstSkipped = i + 1;
    }
  }
  return records;
}

std::optional<std::vector<MonkeyRecord>> LoadMonkeyScript(const std::string& path) {
  const std::string where = platform::QuotedForLog(path);
  struct stat info {};
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<unsigned long long>(info.st_size) > kMaxMonkeyScriptBytes) {
    WriteDebugLog("WARNING! Map Monkey (simulated): the script " + where + " is larger than " +
                  std::to_string(kMaxMonkeyScriptBytes >> 20) + " MB; no navigation program is simulated");
    return std::nullopt;
  }
  const std::optional<std::string> text = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                                              ? text::ReadText(path)
                                              : std::nullopt;
  if (!text) {
    WriteDebugLog("WARNING! Map Monkey (simulated): the script " + where +
                  " (setting mapmonkeysim) cannot be read; no navigation program is simulated");
    return std::nullopt;
  }
  size_t skipped = 0, first = 0;
  std::vector<MonkeyRecord> records = ParseMonkeyScript(*text, skipped, first);
  if (skipped)
    WriteDebugLog("WARNING! Map Monkey (simulated): " + std::to_string(skipped) + " line(s) of " + where +
                  " are no record of " + std::to_string(kMonkeyScriptFields) +
                  " \"|\"-separated fields with a whole number of metres and were skipped (the first: line " +
                  std::to_string(first) + ")");
  // Text without a valid record gives an empty vector, not nullopt, so the caller still gets a
  // script.
  return records;
}

}  // namespace dw
