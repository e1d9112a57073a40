// The real program, headless, on skins whose item lines it reads itself: a
// movie from an "F" line and a jog wheel from a "T" line both run commands
// through the dispatcher, and "V" and "C" lines show in the composed frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

// A skin folder of screens, each one picture of one colour; the program is
// prepared on it but not started.
class SkinLinesSystemTest : public ::testing::Test {
 protected:
  void Prepare(int w, int h) {
    options.skin = "";
    program.Prepare(options);
    Write("general.ini", "originalwidth=" + std::to_string(w) + "\r\noriginalheight=" + std::to_string(h) +
                             "\r\nshowwidth=" + std::to_string(w) + "\r\nshowheight=" + std::to_string(h) +
                             "\r\nxposition=0\r\nyposition=0\r\n");
    width = w;
    height = h;
  }
  void Screen(const std::string& name, uint32_t rgb, const std::string& lines) {
    const std::string picture = name + ".bmp";
    Write(picture, Bmp24(std::vector<uint32_t>(static_cast<size_t>(width * height), rgb), width, height));
    const std::string layers = picture + "," + picture + "," + picture + "," + picture;
    Write(name + ".skin", "DASHWRIGHT SKIN\r\nSKINNAME=" + name + "\r\n" + layers + "\r\n" + lines);
  }
  void Write(const std::string& name, const std::string& bytes) { program.dir.Write("skin/" + name, bytes); }

  ProgramLauncher program;
  ProgramLauncher::Options options;
  int width = 0, height = 0;
};

TEST_F(SkinLinesSystemTest, AMovieLineAndAWheelLineRunTheirCommands) {
  Prepare(400, 300);
  // The wheel at 100,50 of 200 x 200: its centre key (zone 4, field 9) at 200,150.
  std::string wheel = "T,100,50,200,200";
  for (int zone = 0; zone <= 17; ++zone) wheel += zone == 4 ? ",\"load;third.skin\"" : ",\"\"";
  Screen("menu", 0x336699, "F,10,10,80,40,\"clock.swf\"\r\n" + wheel + "\r\n");
  Screen("second", 0xCC3311, "B,0,0,40,20,\"exit\"\r\n");
  Screen("third", 0x11CC33, "B,0,0,40,20,\"exit\"\r\n");
  ASSERT_TRUE(program.Start(options));

  EXPECT_EQ(program.Send({"--input", "fscommand 1 load;second.skin"}), 0);
  ASSERT_TRUE(program.WaitForLog("Executing: load;second.skin"));
  EXPECT_EQ(program.Send({"load;menu.skin"}), 0);
  ASSERT_TRUE(program.WaitForLog("Executing: load;menu.skin"));
  EXPECT_EQ(program.Send({"--input", "down 200 150", "--input", "up 200 150", "--pace", "50"}), 0);
  ASSERT_TRUE(program.WaitForLog("Executing: load;third.skin"));
  EXPECT_THAT(program.LogStarting("Executing: "),
              ::testing::ElementsAre("Executing: load;second.skin", "Executing: load;menu.skin",
                                     "Executing: load;third.skin"));
  EXPECT_EQ(program.Stop(), 0);
}

TEST_F(SkinLinesSystemTest, AnOpacityLineAndACutShowInTheFrame) {
  Prepare(200, 120);
  Screen("menu", 0x336699, "V,50\r\nC,0,0,50,50\r\n");
  ASSERT_TRUE(program.Start(options));
  auto frame = program.Frame();
  ASSERT_TRUE(frame.has_value());

  // Half of the base colour over the black desktop: 127 of 255 of each part.
  const uint32_t blended = frame->Pixel(100, 100) & 0xFFFFFFu;
  const int want[] = {0x33 * 127 / 255, 0x66 * 127 / 255, 0x99 * 127 / 255};
  for (int part = 0; part < 3; ++part) {
    const int got = static_cast<int>((blended >> (16 - 8 * part)) & 0xFF);
    EXPECT_NEAR(got, want[part], 1) << "part " << part << " of " << std::hex << blended;
  }
  EXPECT_EQ(frame->Pixel(10, 10) & 0xFFFFFFu, 0u) << "the desktop shows through the hole";
  EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
