// The real program, headless, whose start command loads a skin file that is
// not there: the frame written a second after the start-up shows the error
// screen over the main menu, and the debug log says why.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

struct Channels {
  int r, g, b;
};
Channels ChannelsAt(const platform::Surface& frame, int x, int y) {
  const uint32_t p = frame.Pixel(x, y);
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

// Some pixel of rows [top, bottom) matches.
template <class Match>
bool AnyInRows(const platform::Surface& frame, int top, int bottom, Match match) {
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (match(ChannelsAt(frame, x, y))) return true;
  return false;
}

TEST(ErrorScreenSystem, AMissingSkinShowsTheErrorScreenOverTheMenu) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/menu";
  options.ini = "startcommand=load;missing.skin\r\n";
  options.env = {"DW_DUMP_FRAME=" + program.File("error.png")};
  // The menu designed at 200 x 120, shown on the whole 800 x 480 display.
  program.Prepare(options);
  std::ofstream(program.File("skin/general.ini"), std::ios::trunc)
      << "originalwidth=200\r\noriginalheight=120\r\nshowwidth=800\r\nshowheight=480\r\n";
  EXPECT_EQ(program.Run(options, 60s), 0);

  auto load = platform::LoadPicture(program.File("error.png"), platform::PictureMode::Alpha);
  ASSERT_TRUE(load.Ok()) << "no frame was written";
  const platform::Surface& frame = load.picture;
  ASSERT_EQ(frame.Width(), 800);

  // The menu's dark grey base, away from every text, under 90 percent black.
  const Channels base = ChannelsAt(frame, 780, 150);
  EXPECT_LE(base.r, 5);
  EXPECT_LE(base.g, 5);
  EXPECT_LE(base.b, 5);
  EXPECT_TRUE(AnyInRows(frame, 185, 215, [](Channels p) { return p.r > 200 && p.g > 200 && p.b < 60; }))
      << "the yellow title near 480 / 2.5";
  EXPECT_TRUE(AnyInRows(frame, 0, 20, [](Channels p) { return p.r > 200 && p.g < 60 && p.b < 60; }))
      << "the red notice at the top";
  EXPECT_TRUE(AnyInRows(frame, 455, 480, [](Channels p) { return p.r > 200 && p.g < 60 && p.b < 60; }))
      << "the red notice at the bottom";
  EXPECT_TRUE(AnyInRows(frame, 264, 455, [](Channels p) { return p.r > 200 && p.g > 200 && p.b > 200; }))
      << "the white message";

  bool logged = false;
  for (const std::string& line : program.Log()) logged = logged || line.find("missing.skin not found.") != std::string::npos;
  EXPECT_TRUE(logged) << program.LogText();
}

}  // namespace
}  // namespace dw::test
