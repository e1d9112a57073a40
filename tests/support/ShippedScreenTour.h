#pragma once
// Every screen of the shipped skin shown once in the running program, then
// the main menu again, over its bus: the tour a user takes through the
// front end, for measuring what stays behind (memory, timers). The loader
// screen (the start-up's own) and the menu itself are not visited.
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"

namespace dw::test {

// The shipped skin's screens but the menu and the loader, sorted by name.
inline std::vector<std::string> ShippedTourScreens(const std::string& skinFolder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(skinFolder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".skin" && name != "menu.skin" && name != "loader.skin") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Loads each screen, waits until the program has run the load and answers
// again, and ends on the menu. The name of the first screen that failed,
// "" when all were shown.
inline std::string TourShippedScreens(ProgramLauncher& p, const std::string& skinFolder) {
  std::vector<std::string> screens = ShippedTourScreens(skinFolder);
  screens.push_back("menu.skin");
  for (const std::string& screen : screens) {
    const std::string command = "load;" + screen;
    if (p.Send({command}) != 0 || !p.WaitForLog("Executing: " + command)) return screen;
    if (!p.Answers(std::chrono::steady_clock::now() + std::chrono::seconds(30))) return screen;
  }
  return "";
}

// The "key=value" line (with its CR LF) of the first dw.ini that
// scripts/first-settings writes for a newcomer (a home of its own, so the
// user's own folders do not show), "" when it sets no such key.
inline std::string FirstSettingsLine(const std::string& key) {
  const TempDir home;
  const std::string command = "HOME='" + home.Path() + "' " + DW_SOURCE_DIR + "/scripts/first-settings " + DW_SOURCE_DIR;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return "";
  std::string found;
  char line[4096];
  while (::fgets(line, sizeof line, out)) {
    const std::string text = line;
    if (found.empty() && text.rfind(key + "=", 0) == 0) found = text;
  }
  ::pclose(out);
  return found;
}

}  // namespace dw::test
