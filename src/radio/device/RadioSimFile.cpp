/*
 * Reads the simulated tuner's text into a table of stations, receiver options and a traffic
 * schedule. Each line is trimmed and taken as a comment, an option or a station; a station's
 * fields are split, checked one by one and copied into the table only when all of them hold. The
 * traffic option is read after the last line, and problems are counted on the way so that skipped
 * and left out lines share one warning. The built-in stations go through the same parser.
 */
#include "radio/device/RadioSimFile.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kFieldCount = 13;

std::optional<int64_t> Whole(std::string_view s, int base = 10) {
  s = text::TrimSpaces(s);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // The number must fill the whole field: "80x" is refused, not read as 80. With base 16 a "0x"
  // prefix is refused too.
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A whole number from lo to hi; an empty field is 0 when 0 is allowed.
std::optional<int32_t> InRange(std::string_view s, int64_t lo, int64_t hi, int base = 10) {
  // A signal or PTY may thus be left empty, but a sub-channel number, which starts at 1, may not.
  if (text::TrimSpaces(s).empty()) return lo <= 0 && 0 <= hi ? std::optional<int32_t>(0) : std::nullopt;
  const auto v = Whole(s, base);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return static_cast<int32_t>(*v);
}

bool IsFm(int64_t units) { return units >= 8750 && units <= 10800; }
bool IsAm(int64_t units) { return units >= 530 && units <= 1710; }

// The first n characters (not bytes) of s.
std::string FirstChars(std::string_view s, size_t n) {
  // The index i moves on by whole characters, so the cut never splits a UTF-8 sequence: 64
  // two-byte letters keep 128 bytes.
  size_t i = 0;
  for (size_t count = 0; i < s.size() && count < n; ++count) text::DecodeUtf8At(s, i);
  return std::string(s.substr(0, i));
}

std::optional<std::vector<int32_t>> AfList(std::string_view s) {
  std::vector<int32_t> list;
  if (text::TrimSpaces(s).empty()) return list;
  for (std::string_view piece : text::SplitAt(s, ';')) {
    const auto f = Whole(piece);
    // One bad entry, an empty one or a 26th refuses the whole list, and with it the station.
    if (!f || !IsFm(*f) || list.size() >= 25) return std::nullopt;
    list.push_back(static_cast<int32_t>(*f));
  }
  return list;
}

std::optional<std::vector<SimHDSubChannel>> SubChannels(std::string_view s) {
  std::vector<SimHDSubChannel> list;
  if (text::TrimSpaces(s).empty()) return list;
  for (std::string_view piece : text::SplitAt(s, ';')) {
    const std::vector<std::string_view> parts = text::SplitAt(piece, ':');
    // Exactly three parts are needed, so a ":" inside an artist or title refuses the station. Both
    // texts may be empty and are kept untrimmed.
    const auto n = parts.size() == 3 ? InRange(parts[0], 1, 8) : std::nullopt;
    if (!n) return std::nullopt;
    list.push_back({*n, std::string(parts[1]), std::string(parts[2])});
  }
  return list;
}

std::optional<SimStation> ParseStation(std::string_view line) {
  std::vector<std::string_view> f = text::SplitAt(line, '|');
  if (f.size() > kFieldCount) return std::nullopt;
  // Pads a short line with empty fields so that every index below exists: "1010|70|0" has three
  // fields and gets ten empty ones. Only the frequency must be given.
  f.resize(kFieldCount);
  SimStation s;
  const auto freq = Whole(f[0]);
  if (!freq || !(IsFm(*freq) || IsAm(*freq))) return std::nullopt;
  s.Frequency = static_cast<int32_t>(*freq);
  const auto signal = InRange(f[1], 0, 100);
  const auto stereo = InRange(f[2], 0, 1);
  const auto pi = InRange(f[3], 0, 0xFFFF, 16);
  const auto pty = InRange(f[6], 0, 31);
  const auto tp = InRange(f[7], 0, 1);
  const auto ta = InRange(f[8], 0, 1);
  const auto af = AfList(f[9]);
  const auto bad = InRange(f[10], 0, 100);
  const auto subs = SubChannels(f[12]);
  // A single field out of range drops the station whole; the values below are read only after this
  // test.
  if (!signal || !stereo || !pi || !pty || !tp || !ta || !af || !bad || !subs) return std::nullopt;
  s.Signal = *signal;
  s.Stereo = *stereo == 1;
  s.PI = static_cast<uint16_t>(*pi);
  // The range check above makes the narrowing lossless: "D301" becomes 54017.
  s.PS = FirstChars(f[4], 8);
  s.RT = FirstChars(f[5], 64);
  s.PTY = *pty;
  s.TP = *tp == 1;
  s.TA = *ta == 1;
  s.AF = *af;
  s.BadBlocks = *bad;
  s.HDCallSign = std::string(text::TrimSpaces(f[11]));
  s.HDSubChannels = *subs;
  return s;
}

// "PERIOD,LENGTH" in seconds, 0 < LENGTH <= PERIOD <= a day.
std::optional<SimTrafficSchedule> TrafficSchedule(std::string_view s) {
  const std::vector<std::string_view> parts = text::SplitAt(s, ',');
  if (parts.size() != 2) return std::nullopt;
  const std::optional<double> period = num::StrictNumber(text::TrimSpaces(parts[0]));
  const std::optional<double> length = num::StrictNumber(text::TrimSpaces(parts[1]));
  constexpr double kSimTrafficLongestPeriod = 86'400;
  // The comparisons are negated so that a NaN, which fails every comparison, is refused as well.
  if (!period || !length || !(*length > 0) || !(*period >= *length) || !(*period <= kSimTrafficLongestPeriod))
    return std::nullopt;
  return SimTrafficSchedule{*period, *length};
}

}  // namespace

bool SimTrafficSchedule::OnAir(double seconds) const {
  // Covers the default schedule of 0 and 0, and keeps a zero period away from fmod.
  if (!(Period > 0) || !(Length > 0) || !(seconds >= 0)) return false;
  // With a period of 60 and a length of 20, second 75 gives 15 and is on the air; second 80 gives
  // 20 and is not.
  return std::fmod(seconds, Period) < Length;
}

RadioSimTable ParseRadioSim(std::string_view whole, std::string_view name) {
  RadioSimTable table;
  size_t skipped = 0, firstSkipped = 0, leftOut = 0, lineNumber = 0;
  for (const std::string& raw : text::SplitLines(whole)) {
    // Blank lines and comments count too, so the number in the warning matches the file.
    ++lineNumber;
    const std::string_view line = text::TrimSpaces(raw);
    if (line.empty() || line.starts_with('#')) continue;
    // A "|" makes the line a station even when its radio text holds "=". A line that is too long
    // skips both readings and is counted as skipped.
    if (line.size() <= kMaxSimLineBytes && line.find('|') == std::string_view::npos) {
      const size_t eq = line.find('=');
      if (eq != std::string_view::npos && eq > 0) {
        // A key given twice keeps its later value.
        table.Options[text::ToLower(text::TrimSpaces(line.substr(0, eq)))] =
            std::string(text::TrimSpaces(line.substr(eq + 1)));
        continue;
      }
    }
    std::optional<SimStation> station;
    if (line.size() <= kMaxSimLineBytes) station = ParseStation(line);
    if (!station) {
      if (skipped++ == 0) firstSkipped = lineNumber;
    } else if (table.Stations.size() >= kMaxSimStations) {
      ++leftOut;
    } else {
      table.Stations.push_back(std::move(*station));
    }
  }
  // A refused value leaves the schedule at 0 and 0, so OnAir answers false throughout; the
  // option's text stays in Options.
  if (const auto traffic = table.Options.find("traffic"); traffic != table.Options.end()) {
    if (const std::optional<SimTrafficSchedule> schedule = TrafficSchedule(traffic->second))
      table.Traffic = *schedule;
    else
      WriteDebugLog("WARNING! " + std::string(name) + ": traffic=\"" + traffic->second.substr(0, 40) +
                    "\" is not PERIOD,LENGTH in seconds (0 < LENGTH <= PERIOD <= 86400); no announcements are scripted");
  }
  if (skipped || leftOut) {
    std::string line = "WARNING! " + std::string(name) + ":";
    if (skipped)
      line += " " + std::to_string(skipped) + " line(s) skipped, the first line " + std::to_string(firstSkipped) + ";";
    if (leftOut)
      line += " " + std::to_string(leftOut) + " station(s) past " + std::to_string(kMaxSimStations) + " left out;";
    // Each part ends in ";", and at least one was added, so this removes the last semicolon.
    line.pop_back();
    WriteDebugLog(line);
  }
  return table;
}

// There is no traffic line here, so no announcements are scripted although some stations have TP
// 1. The last line is an AM station at 1010 kHz that leaves the remaining fields to the padding.
RadioSimTable BuiltInRadioSim() {
  return ParseRadioSim(
      "8790|80|1|D301|ALPHA FM|Alpha FM - the hits all day|10|1|0|9990;10110|0\n"
      "9410|55|1|D302|BRAVO|Bravo news and talk|3|1|0||5\n"
      "10110|90|1|D303|CHARLIE|Charlie 101.1|5|0|0|8790|0\n"
      "10550|35|0|D304|DELTA|Delta classics|14|0|0||20\n"
      "1010|70|0\n",
      "built-in stations");
}

}  // namespace dw
