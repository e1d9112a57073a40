#pragma once
// The gesture table: gestures.ini's lines, each "command,directions" with one
// blank appended, kept in app().startup.Gestures in file order. A table that
// is one empty slot has no gestures and the tracker stays idle.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The matching loop counts lines in 16 bits: more lines than this are ignored.
inline constexpr size_t kMaxGestureLines = 32767;

// Reads gestures.ini from the config folder into the table. A missing file
// leaves the table as it was, silently.
void LoadGestures();

// The table holds no gesture (only the empty slot start-up made).
bool NoGestures(const std::vector<std::string>& table);

// The index of the line a stroke string (" E S ") runs, or nullopt: the
// longest whole line whose directions occur in order in the stroke, the
// earlier on equal length, and none when the stroke carries more than three
// times the winner's directions. Lines without a comma never run.
std::optional<size_t> MatchGesture(const std::vector<std::string>& table, std::string_view stroke);

// The command of a kept line: the text before its first comma.
std::string GestureCommandText(std::string_view line);

}  // namespace dw
