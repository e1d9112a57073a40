// The real program, headless, on a launcher screen whose browser list shows
// the launch folder: the start command opens the launcher and launches its
// selected entry, whose item file starts a program without a shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildState.h"
#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kLauncherWidth = 200;
constexpr int kLauncherHeight = 120;

TEST(LauncherSystem, TheStartCommandLaunchesTheSelectedProgram) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin.clear();
  const std::string d = p.Folder();
  options.ini = "launchpath=" + p.File("apps/") + "\r\nstartcommand=load;launch.skin||launch\r\n";
  p.Prepare(options);
  p.dir.Write("skin/general.ini", "originalwidth=200\r\noriginalheight=120\r\nshowwidth=200\r\nshowheight=120\r\n"
                                  "xposition=0\r\nyposition=0\r\n");
  for (const char* name : {"base.bmp", "off.bmp", "on.bmp", "down.bmp"})
    p.dir.Write(std::string("skin/") + name,
                Bmp24(std::vector<uint32_t>(kLauncherWidth * kLauncherHeight, 0x808080), kLauncherWidth, kLauncherHeight));
  const std::string header = "DASHWRIGHT SKIN\r\nSKINNAME=Launcher\r\nbase.bmp,off.bmp,on.bmp,down.bmp\r\n";
  p.dir.Write("skin/menu.skin", header);
  p.dir.Write("skin/launch.skin",
              header + "SD,0,0,0,0\r\n"
                       "S_DL,0,0,200,120,255,255,255,255,255,255,255,255,255,255,255,255,0,255,0,0,0,0,0,16,"
                       "\"Arial\"\r\n");
  // The one program of the launcher.
  p.dir.Write("apps/Tool/Tool.ini", "path=/usr/bin/touch|" + d + "launched\r\n");
  ASSERT_TRUE(p.Start(options));

  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(d + "launched"); }, std::chrono::seconds(20)))
      << p.LogText();
  EXPECT_THAT(p.LogStarting("Shell: "), ElementsAre("Shell: \"/usr/bin/touch\" " + d + "launched"));
  EXPECT_THAT(p.LogStarting("Command not executed"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
