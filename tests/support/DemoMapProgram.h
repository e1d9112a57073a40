#pragma once
// The real program set up as the map's system tests run it: the map test
// skin, the simulated map over the demo place table, the demo drive
// replayed as the GPS receiver on port 4, and the map's pointer pictures
// beside the program.
//
//   ProgramLauncher program;
//   const auto options = DemoMapOptions("mapautozoom=false\r\n");
//   PrepareDemoMap(program, options);
//   ASSERT_TRUE(program.Start(options));
//   ASSERT_TRUE(WaitForReplayedFix(program));
#include <chrono>
#include <filesystem>
#include <string>

#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {

// `moreIni` is added to the map's own dw.ini lines.
inline ProgramLauncher::Options DemoMapOptions(const std::string& moreIni = "") {
  const std::string src = DW_SOURCE_DIR;
  ProgramLauncher::Options options;
  options.skin = src + "/tests/fixtures/map";
  options.ini = "mapcontrol=simulated\r\nmapsimdata=" + src + "/data/maps/demo.csv\r\ncomdevice4=sim:" + src +
                "/data/tracks/demo.nmea\r\ngpsport=4\r\nmappointmap=1\r\n" + moreIni;
  return options;
}

inline void PrepareDemoMap(ProgramLauncher& program, const ProgramLauncher::Options& options) {
  program.Prepare(options);
  std::filesystem::copy(std::string(DW_SOURCE_DIR) + "/data/MAPPOINTERS", program.File("MAPPOINTERS"));
}

// The replayed receiver has a fix after its first second; asked as an
// outside program asks the GPS service.
inline bool WaitForReplayedFix(ProgramLauncher& program) {
  using namespace std::chrono_literals;
  return WaitFor(
      [&] {
        std::string out;
        program.Send({"--as", "P", "--class", "Trailhound.GPS", "--wait", "1", "--to", "Trailhound.GPS", "Valid"},
                     &out);
        return out == "Valid||True\n";
      },
      20s);
}

}  // namespace dw::test
