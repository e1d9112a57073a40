#include "draw/GestureTable.h"

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The first token of a direction part: up to and including the first blank
// after its opening blank (" E "). A part with no such blank has no token.
std::string_view FirstToken(std::string_view d) {
  const size_t close = d.find(' ', 1);
  return close == std::string_view::npos ? std::string_view{} : d.substr(0, close + 1);
}

// Each token must start within the first 9 characters of what the stroke
// has left after the previous token.
constexpr size_t kTokenReach = 9;

// The line's tokens occur in the stroke in order, each near the last.
bool DirectionsMatch(std::string d, std::string_view stroke) {
  std::string_view r = stroke;
  while (d != " ") {
    const std::string_view t = FirstToken(d);
    if (t.empty()) return false;
    const size_t at = r.find(t);
    if (at == std::string_view::npos || at >= kTokenReach) return false;
    // Both keep the blank that closes the token: it opens the next one.
    r = r.substr(at + t.size() - 1);
    d.erase(0, t.size() - 1);
  }
  return true;
}

}  // namespace

void LoadGestures() {
  const auto lines = text::ReadLines(ConfigPath("gestures.ini"));
  if (!lines) return;
  std::vector<std::string>& table = app().startup.Gestures;
  std::vector<std::string> kept;
  for (const std::string& raw : *lines) {
    std::string line(text::TrimSpaces(raw));
    line += ' ';
    if (line.front() == '/') continue;
    if (kept.size() == kMaxGestureLines) {
      WriteDebugLog("WARNING! gestures.ini: more than " + std::to_string(kMaxGestureLines) +
                    " gestures, the rest are ignored");
      break;
    }
    kept.push_back(std::move(line));
  }
  if (!kept.empty()) table = std::move(kept);
}

bool NoGestures(const std::vector<std::string>& table) {
  return table.empty() || (table.size() == 1 && table[0].empty());
}

std::optional<size_t> MatchGesture(const std::vector<std::string>& table, std::string_view stroke) {
  std::optional<size_t> winner;
  for (size_t i = 0; i < table.size() && i < kMaxGestureLines; ++i) {
    const std::string& line = table[i];
    const size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    std::string d = " " + line.substr(comma + 1);
    if (!DirectionsMatch(std::move(d), stroke)) continue;
    if (!winner || line.size() > table[*winner].size()) winner = i;
  }
  if (!winner) return std::nullopt;
  const std::string& line = table[*winner];
  const size_t directions = line.size() - line.find(',');  // the blank before them counted
  if (static_cast<double>(directions) < static_cast<double>(stroke.size()) / 3.0) return std::nullopt;
  return winner;
}

std::string GestureCommandText(std::string_view line) { return std::string(line.substr(0, line.find(','))); }

}  // namespace dw
