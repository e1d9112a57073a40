// "--help" on the program and on every tool that takes arguments: the usage
// on standard output, nothing on standard error, exit status 0, and nothing
// done besides (the program starts nothing, the generators write nothing
// into the folder they run in).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

struct HelpCase {
  const char* name;
  std::vector<std::string> command;  // before "--help"
  const char* usage;                 // a text the usage holds
};

std::vector<HelpCase> HelpCases() {
  const std::string bin = DW_BINARY_DIR, src = DW_SOURCE_DIR;
  return {
      {"dwsend", {bin + "/dwsend"}, "usage: dwsend"},
      {"dwtag", {bin + "/dwtag"}, "usage: dwtag FILE"},
      {"dwlibsample", {bin + "/dwlibsample"}, "usage: dwlibsample --library"},
      {"dwcar2pcsim", {bin + "/dwcar2pcsim"}, "usage: dwcar2pcsim BUS DISPLAY FIFO"},
      {"dwphone", {bin + "/dwphone"}, "usage: dwphone"},
      {"check-doc-links", {"/usr/bin/python3", src + "/tools/check-doc-links"}, "check-doc-links [ROOT]"},
      {"make_default_skin.py", {"/usr/bin/python3", src + "/tools/skin/make_default_skin.py"},
       "make_default_skin.py [--preview FOLDER] [output folder]"},
      {"make_weather_icons.py", {"/usr/bin/python3", src + "/tools/skin/make_weather_icons.py"},
       "make_weather_icons.py [output folder]"},
      {"screenshots.sh", {"/bin/bash", src + "/tools/skin/screenshots.sh"}, "screenshots.sh [build folder]"},
      {"make_pointers.py", {"/usr/bin/python3", src + "/tools/nav/make_pointers.py"},
       "make_pointers.py [output folder]"},
      {"make_track.py", {"/usr/bin/python3", src + "/tools/nav/make_track.py"}, "make_track.py [repository folder]"},
  };
}

// Each tool runs in an empty folder of its own: a tool that took "--help"
// for a folder or a file would leave it there.
TEST(HelpOptionSystemTest, EveryToolPrintsItsUsageAndEndsWell) {
  for (const HelpCase& c : HelpCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir / "work");
    std::vector<std::string> args = {"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir / "work"};
    args.insert(args.end(), c.command.begin(), c.command.end());
    args.push_back("--help");
    const pid_t pid = Spawn(args, {"PATH=/usr/bin:/bin", "HOME=" + dir / "work", "LANG=C.UTF-8"}, dir / "out.txt",
                            dir / "err.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid, std::chrono::seconds(60)), 0) << dir.Read("err.txt");
    EXPECT_NE(dir.Read("out.txt").find(c.usage), std::string::npos) << dir.Read("out.txt");
    EXPECT_EQ(dir.Read("err.txt"), "");
    EXPECT_TRUE(fs::is_empty(dir / "work")) << "it wrote into the folder it ran in";
  }
}

// The program's --help, taken as --print-settings-file is: as the sole
// argument it prints the usage and starts nothing (no lock, no bus, no log,
// no frame); beside other arguments it is only part of the command line the
// start-up reads, and the program starts.
TEST(HelpOptionSystemTest, TheProgramsHelpStartsNothingWhenItIsTheSoleArgument) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.layout = ProgramLauncher::Layout::Home;
  options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  options.busInput = false;
  options.args = {"--help"};
  options.env = {"DW_DUMP_FRAME=" + program.File("frame.png")};
  ASSERT_EQ(program.Run(options), 0);
  const std::string out = program.dir.Read("stdout.txt");
  EXPECT_EQ(out.rfind("usage: dashwright", 0), 0u) << out;
  EXPECT_NE(out.find("--print-settings-file"), std::string::npos) << out;
  EXPECT_NE(out.find("/2"), std::string::npos) << out;
  EXPECT_EQ(program.dir.Read("stderr.txt"), "");
  EXPECT_FALSE(fs::exists(program.DebugLogFile()));
  EXPECT_FALSE(fs::exists(program.File("frame.png")));
  EXPECT_TRUE(fs::is_empty(program.File("run"))) << "it took the lock or opened its bus";

  options.args = {"--help", "/Q"};
  ASSERT_EQ(program.Run(options), 0);
  EXPECT_TRUE(fs::exists(program.File("frame.png"))) << program.dir.Read("stderr.txt");
  EXPECT_EQ(program.dir.Read("stdout.txt").find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace dw::test
