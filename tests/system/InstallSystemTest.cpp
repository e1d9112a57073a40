// The program as a car PC has it: `cmake --install` into a prefix of its
// own, then the installed start script writes a first dw.ini from the
// installed files and starts the installed program, headless, which shows
// the installed skin's main menu and reads nothing of the source or build
// folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramLauncher.h"
#include "support/Processes.h"
#include "support/ShippedSkin.h"
#include "support/TempDir.h"

namespace dw::test {
namespace install_system {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class InstallSystemTest : public ::testing::Test {
 protected:
  // Installs the build into prefix; the installer's output is kept for a
  // failure's message.
  void Install() {
    const char* path = std::getenv("PATH");
    const pid_t pid = Spawn({"/usr/bin/env", "cmake", "--install", DW_BINARY_DIR, "--prefix", Prefix()},
                            {std::string("PATH=") + (path ? path : "/usr/bin:/bin")}, logs / "install.out",
                            logs / "install.err");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitExit(pid, std::chrono::minutes(5)), 0) << logs.Read("install.out") << logs.Read("install.err");
  }
  std::string Prefix() const { return prefix / "car"; }
  std::string Installed(const std::string& name) const { return Prefix() + "/" + name; }

  TempDir prefix;
  TempDir logs;
};

TEST_F(InstallSystemTest, TheInstallHoldsEveryProgramTheSkinTheDemoAndThePictures) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const char* const programs[] = {"bin/dashwright", "bin/dwsend",      "bin/dwtag",
                                  "bin/dwphone",    "bin/dwcar2pcsim", "bin/dashwright-start",
                                  "share/dashwright/first-settings"};
  for (const char* name : programs) {
    std::error_code ec;
    const fs::perms perms = fs::status(Installed(name), ec).permissions();
    EXPECT_TRUE(!ec && (perms & fs::perms::owner_exec) != fs::perms::none) << name << " is no program";
  }
  const char* const files[] = {"share/dashwright/skins/default/menu.skin",
                               "share/dashwright/skins/default/general.ini",
                               "share/dashwright/skins/default/config/keytbl.ini",
                               "share/dashwright/skins/default/weather-sample/search/search",
                               "share/dashwright/data/tracks/demo.nmea",
                               "share/dashwright/data/maps/demo.csv",
                               "share/dashwright/data/sensors/demo_temp.txt",
                               "share/dashwright/weather/na.png",
                               "share/dashwright/weather/32.png",
                               "share/dashwright/MAPPOINTERS/pointer.bmp",
                               "share/dashwright/MAPPOINTERS/pointer350.bmp",
                               "include/dashwright/dw_plugin.h"};
  for (const char* name : files) EXPECT_TRUE(fs::is_regular_file(Installed(name))) << name;
  // The pictures lie in one place only: share/dashwright/.
  EXPECT_FALSE(fs::exists(Installed("bin/weather")));
  EXPECT_FALSE(fs::exists(Installed("share/dashwright/data/MAPPOINTERS")));
}

TEST_F(InstallSystemTest, TheInstalledStartScriptShowsTheMainMenuOfTheInstalledSkin) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.layout = ProgramLauncher::Layout::Home;
  options.skin.clear();
  options.program = Installed("bin/dashwright-start");
  // No radio tuner of this machine: the first dw.ini takes the simulated one.
  fs::create_directories(p.File("dev"));
  options.env = {"DW_DEV_DIR=" + p.File("dev")};
  p.Prepare(options);
  fs::remove(p.IniFile());  // a first run: the script writes it
  ASSERT_TRUE(p.Start(options)) << p.LogText() << p.dir.Read("stderr.txt");
  EXPECT_TRUE(ShippedScreenShown(p, "menu"));

  const std::string ini = p.dir.Read("home/Documents/Dashwright/Config/dw.ini");
  EXPECT_THAT(ini, HasSubstr("skinpath=" + Installed("share/dashwright/skins/default/") + "\r\n"));
  EXPECT_THAT(ini, HasSubstr("weatherbase=file://" + Installed("share/dashwright/skins/default/weather-sample")));
  EXPECT_THAT(ini, HasSubstr("phocopath=" + Installed("bin/dwphone") + "\r\n"));
  EXPECT_TRUE(fs::is_regular_file(p.ConfigFolder() + "/keytbl.ini"));
  EXPECT_TRUE(fs::is_regular_file(p.ConfigFolder() + "/data/tracks/demo.nmea"));
  // Nothing names the source or the build folder.
  for (const std::string& folder : {std::string(DW_SOURCE_DIR), std::string(DW_BINARY_DIR)}) {
    EXPECT_THAT(ini, Not(HasSubstr(folder)));
    EXPECT_THAT(p.LogText(), Not(HasSubstr(folder)));
  }

  // The installed bus client closes it.
  const pid_t send = Spawn({Installed("bin/dwsend"), "--close"}, p.Environment());
  ASSERT_GT(send, 0);
  EXPECT_EQ(WaitExit(send, std::chrono::seconds(30)), 0);
  EXPECT_EQ(p.WaitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace install_system
}  // namespace dw::test
