// The real program, headless, with a gestures.ini in its (Legacy) program
// folder: pointer input over the bus draws strokes on the main menu. A
// stroke to the right runs its line's command and the frame then shows the
// screen it loads; a stroke that barely moves runs nothing, nor does one
// drawn while gestures are off, nor the button the stroke began on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test::gesture_system {
namespace {

constexpr int kW = 800, kH = 480;
constexpr uint32_t kBase = 0x202020;    // 0xRRGGBB
constexpr uint32_t kSecond = 0x30A030;  // green

std::string Picture(uint32_t colour) { return Bmp24(std::vector<uint32_t>(kW * kH, colour), kW, kH); }

// A main menu with a wide button under the strokes, and a second screen of
// one colour that leaves again with a stroke to the left.
bool StartWithGestures(ProgramLauncher& p) {
  ProgramLauncher::Options options;
  options.skin.clear();
  p.Prepare(options);
  p.dir.Write("skin/general.ini",
              "originalwidth=800\r\noriginalheight=480\r\nshowwidth=800\r\nshowheight=480\r\n"
              "xposition=0\r\nyposition=0\r\n");
  p.dir.Write("skin/menu.bmp", Picture(kBase));
  p.dir.Write("skin/second.bmp", Picture(kSecond));
  p.dir.Write("skin/menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Menu\r\nmenu.bmp,menu.bmp,menu.bmp,menu.bmp\r\n"
                                "B,80,280,300,60,\"setvar;pressed;1\"\r\n");
  p.dir.Write("skin/second.skin",
              "DASHWRIGHT SKIN\r\nSKINNAME=Second\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n");
  // The Legacy layout: the config folder is the program's.
  p.dir.Write("gestures.ini", "// strokes and their commands\r\n\"load;second.skin\",E\r\n  \"exit\",W  \r\n");
  return p.Start(options);
}

// A stroke along y = 100 (clear of the button) from x0 to x1 in three
// moves, 30 ms apart.
int Stroke(ProgramLauncher& p, int x0, int x1) {
  const auto at = [](const char* what, int x) { return std::string(what) + " " + std::to_string(x) + " 100"; };
  std::vector<std::string> args = {"--pace", "30", "--input", at("down", x0)};
  for (int i = 1; i <= 3; ++i) args.insert(args.end(), {"--input", at("move", x0 + (x1 - x0) * i / 3)});
  args.insert(args.end(), {"--input", at("up", x1)});
  return p.Send(args);
}

uint32_t Rgb(const platform::Surface& f, int x, int y) { return f.Pixel(x, y) & 0xFFFFFFu; }

TEST(GestureSystem, AStrokeRunsItsCommandAndOnlyAStrokeThatCountsDoes) {
  ProgramLauncher p;
  ASSERT_TRUE(StartWithGestures(p));

  // Within 8 pixels of its start: no gesture, and the button's own press.
  ASSERT_EQ(p.Send({"--pace", "30", "--input", "down 100 300", "--input", "move 104 304", "--input", "move 108 300",
                    "--input", "up 108 300"}),
            0);
  ASSERT_TRUE(p.WaitForLog("Executing: setvar;pressed;1")) << "a tap on the button is the button's";

  // Drawn while gestures are off: nothing.
  ASSERT_EQ(p.Send({"gesturesoff"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: gesturesoff"));
  ASSERT_EQ(Stroke(p, 100, 300), 0);
  ASSERT_EQ(p.Send({"gestureson"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: gestureson"));

  // The stroke the reviewer draws: down at 100, moves to 160, 220 and 300.
  ASSERT_EQ(p.Send({"--pace", "30", "--input", "down 100 300", "--input", "move 160 300", "--input", "move 220 300",
                    "--input", "move 300 300", "--input", "up 300 300"}),
            0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;second.skin"));
  auto frame = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 400, 240) == kSecond; });
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(Rgb(*frame, 400, 240), kSecond);
  EXPECT_EQ(Rgb(*frame, 100, 300), kSecond) << "no trail left behind";
  EXPECT_EQ(p.LogStarting("Executing: load;second.skin").size(), 1u)
      << "neither the short stroke nor the one drawn while off ran it";
  EXPECT_EQ(p.LogStarting("Executing: setvar;pressed;1").size(), 1u) << "the stroke kept the button from running";

  // Leftwards on the second screen: its line runs.
  ASSERT_EQ(Stroke(p, 500, 200), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: exit"));
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test::gesture_system
