/*
 * Keeps equaliser settings by path in a map and turns them into text lines and back. Load replaces
 * the whole map and Save writes it out through Text. Set changes only the map, so its change
 * reaches the disk with the next Save.
 */
#include "playback/AutoEqTable.h"

#include <charconv>

#include "platform/system/AtomicFile.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr int kNumbers = 1 + Equalizer::kBands;

// One table line, nullopt when it does not end in eleven whole numbers.
std::optional<std::pair<std::string, Equalizer>> ParseLine(const std::string& line) {
  int32_t values[kNumbers];
  size_t end = line.size();
  for (int k = kNumbers - 1; k >= 0; --k) {
    // The search starts one before the previous comma, or it would find that comma again. For
    // "a,b.mp3" followed by eleven numbers, end finishes at 7 and the path keeps its comma.
    const size_t comma = line.rfind(',', end == 0 ? 0 : end - 1);
    if (comma == std::string::npos || end == 0) return std::nullopt;
    const char* first = line.data() + comma + 1;
    const char* last = line.data() + end;
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    // Parsing in 64 bits lets a number such as 5000000000 be clamped to 63 rather than rejected.
    values[k] = Equalizer::Clamp(v);
    end = comma;
  }
  Equalizer eq;
  eq.preamp = values[0];
  for (int i = 0; i < Equalizer::kBands; ++i) eq.bands[static_cast<size_t>(i)] = values[i + 1];
  return std::make_pair(line.substr(0, end), eq);
}

}  // namespace

void AutoEqTable::Load(const std::string& file) {
  lines_.clear();
  auto lines = text::ReadLines(file);
  if (!lines) return;
  // When a path occurs twice, the later line wins.
  for (const std::string& line : *lines)
    if (auto parsed = ParseLine(line)) lines_[parsed->first] = parsed->second;
}

bool AutoEqTable::Save(const std::string& file) const { return platform::WriteFileAtomic(file, Text()); }

bool AutoEqTable::Set(const std::string& path, const Equalizer& eq) {
  // A line break in the path would split its entry in two on the next Load.
  if (path.find_first_of("\r\n") != std::string::npos) return false;
  lines_[path] = eq;
  return true;
}

std::optional<Equalizer> AutoEqTable::For(const std::string& path) const {
  if (auto it = lines_.find(path); it != lines_.end()) return it->second;
  if (auto it = lines_.find(""); it != lines_.end()) return it->second;
  return std::nullopt;
}

std::string AutoEqTable::Text() const {
  std::string out;
  for (const auto& [path, eq] : lines_) {
    out += path + "," + std::to_string(eq.preamp);
    for (int32_t b : eq.bands) out += "," + std::to_string(b);
    out += "\r\n";
  }
  return out;
}

}  // namespace dw
