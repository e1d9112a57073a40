#pragma once
// The simulated navigation program's script: one record a second, lines of
// "|"-separated fields ("#" lines are comments):
//   GGA sentence | RMC sentence | metres to the next maneuver |
//   maneuver type | street of the maneuver | street now | city | zip |
//   ETA | ETR | satellites | route active (1/0)
// data/tracks/demo.mm is one (tools/nav/make_track.py writes it).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "navigation/mapmonkey/MonkeyTalk.h"

namespace dw {

struct MonkeyRecord {
  std::string GGA;
  std::string RMC;
  int32_t Distance = 0;
  std::string Type;
  std::string Street;  // of the maneuver
  MonkeyLocation Location;
  std::string ETA;
  std::string ETR;
  int16_t Satellites = 0;
  bool RouteActive = false;
};

// Scripts larger than this are refused: a drive of a day at one record a
// second is far smaller.
inline constexpr size_t kMaxMonkeyScriptBytes = 64u << 20;

// The records of the script text; a line that is no record is skipped and
// counted in `skipped` (its number, from 1, in `firstSkipped`).
std::vector<MonkeyRecord> ParseMonkeyScript(std::string_view text, size_t& skipped, size_t& firstSkipped);

// The records of the script file; nullopt, after one log line, when it cannot
// be read or is too large. Skipped lines are reported in one log line.
std::optional<std::vector<MonkeyRecord>> LoadMonkeyScript(const std::string& path);

}  // namespace dw
