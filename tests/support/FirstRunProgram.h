#pragma once
// The real program as a newcomer first starts it: scripts/start on the
// shipped skin with the whole first dw.ini of scripts/first-settings, so with
// every device it turns on (the replayed GPS drive, the sensor boards, the
// simulated map, the simulated phone and tuner), in the launcher's scratch
// folder. The home has the Music and Videos folders a desktop gives a user,
// which the first dw.ini names; a test may put songs and films in them
// before the start.
//
//   ProgramLauncher p;
//   const auto options = FirstRunOptions(p);
//   ASSERT_TRUE(options && p.Start(*options));
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/ProgramLauncher.h"

namespace dw::test {

inline std::string FirstRunMusicFolder(const ProgramLauncher& p) { return p.Home() + "/Music"; }
inline std::string FirstRunVideoFolder(const ProgramLauncher& p) { return p.Home() + "/Videos"; }

// The options that start p as scripts/start does on a first run; nullopt
// when scripts/first-settings failed. The first dw.ini is written as the
// script prints it for p's home, but for its skin path (the launcher's copy
// of the shipped skin) and the debug log (which the launcher turns on).
inline std::optional<ProgramLauncher::Options> FirstRunOptions(ProgramLauncher& p) {
  const std::string source = DW_SOURCE_DIR;
  std::filesystem::create_directories(FirstRunMusicFolder(p));
  std::filesystem::create_directories(FirstRunVideoFolder(p));
  const std::string printed = p.File("first-settings.ini");
  const pid_t pid = Spawn({"/bin/bash", source + "/scripts/first-settings", source},
                          {"HOME=" + p.Home(), "PATH=/usr/bin:/bin"}, printed);
  if (pid <= 0 || WaitExit(pid, std::chrono::seconds(20)) != 0) return std::nullopt;
  ProgramLauncher::Options options;
  options.layout = ProgramLauncher::Layout::Home;
  options.skin = source + "/skins/default";
  options.busInput = false;
  std::ifstream in(printed, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("skinpath=") || line.starts_with("debugmode=")) continue;
    options.ini += line + "\n";  // the line keeps its CR
  }
  if (options.ini.empty()) return std::nullopt;
  // scripts/start adds the radio's and the phone's lines, the skin's key and
  // exec tables and the navigation demo's files, then becomes the program.
  options.program = source + "/scripts/start";
  options.args = {"--root", source, "--programs", DW_BINARY_DIR};
  return options;
}

}  // namespace dw::test
