#pragma once
// A skin's wheel line as the screen keeps it in its wheel's Tag: the kind,
// the place, and field 5 + zone the command of each zone in double quotes
// ("" where a test gives none).
#include <map>
#include <string>

namespace dw::test {

inline std::string WheelLine(const std::map<int, std::string>& zoneCommands) {
  std::string line = "W,100,100,300,300";
  for (int zone = 0; zone <= 17; ++zone) {
    auto it = zoneCommands.find(zone);
    line += ",\"" + (it == zoneCommands.end() ? std::string() : it->second) + "\"";
  }
  return line;
}

}  // namespace dw::test
