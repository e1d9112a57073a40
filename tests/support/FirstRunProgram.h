#pragma once
// The real program as a newcomer first starts it: scripts/start on the
// shipped skin with the whole first dw.ini of scripts/first-settings, so with
// every device it turns on (the replayed GPS drive, the sensor boards, the
// simulated map, the simulated phone and tuner), in the launcher's scratch
// folder, the phone on a port no other copy uses. The home has the Music and Videos folders a desktop gives a user,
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
#include <thread>

#include "support/AudioFiles.h"
#include "support/ProgramLauncher.h"
#include "support/SocketPeer.h"
#include "support/VideoFiles.h"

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
  // The phone link and its simulated phone on a port of their own, as on a
  // machine where this is the one copy: on the shared port another copy's
  // phone program (tests side by side) would keep the link trying.
  options.env = {"DW_PHONE_PORT=" + std::to_string(ClosedLoopbackPort())};
  return options;
}

// Starts p as on a first run and waits until it has settled (WaitSettled)
// and the devices' first readings are in, for a test that takes a
// baseline; false when it did not start or settle.
inline bool StartSettledFirstRun(ProgramLauncher& p) {
  auto options = FirstRunOptions(p);
  if (!options) return false;
  options->busInput = true;  // the settled program's first frame is asked for
  if (!p.Start(*options) || !p.WaitSettled()) return false;
  std::this_thread::sleep_for(std::chrono::seconds(5));
  return true;
}

// Sends command over the bus and waits until the program has run it and
// answers again; false when it did not.
inline bool RunCommand(ProgramLauncher& p, const std::string& command) {
  return p.Send({command}) == 0 && p.WaitForLog("Executing: " + command) &&
         p.Answers(std::chrono::steady_clock::now() + std::chrono::seconds(30));
}

// A driver's session with media in the first run's program: a minute's
// song from the music folder plays, then a 720p film of the video folder
// (the video screen plays the folder), each for some seconds; the film is
// stopped and its screen left, and the music it gave back stopped. ""
// when it went so, else what failed.
inline std::string PlaySongAndFilm(ProgramLauncher& p) {
  const std::string song = FirstRunMusicFolder(p) + "/Song.ogg";
  const std::string film = FirstRunVideoFolder(p) + "/Film.mp4";
  if (!std::filesystem::exists(song) && !SoxTone(song, 60)) return "sox made no song";
  if (!std::filesystem::exists(film) && LavfiClip(film, "testsrc2=s=1280x720:r=30", 60, true).empty())
    return "ffmpeg made no film";
  const std::string list = p.File("song.m3u");
  std::ofstream(list, std::ios::binary) << song << "\r\n";
  if (!RunCommand(p, "loadlist;" + list)) return "the song did not play";
  std::this_thread::sleep_for(std::chrono::seconds(5));
  if (!RunCommand(p, "load;video_player.skin")) return "the video screen did not show";
  std::this_thread::sleep_for(std::chrono::seconds(10));
  for (const char* command : {"stop", "exit"})
    if (!RunCommand(p, command)) return std::string("the video screen did not run ") + command;
  // Leaving the film gives the music back (first dw.ini): it is stopped too.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  if (!RunCommand(p, "stop")) return "the music did not stop";
  return "";
}

}  // namespace dw::test
