// Run under a virtual X server of its own (tests/support/with-xvfb.sh): with
// an X display at hand and mpv.conf naming X11 as mpv's video output, the
// movie still draws into our frame, and no window of mpv's own appears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "playback/video/MovieFixture.h"
#include "support/Processes.h"

namespace dw {
namespace {

using MovieUnderXvfb = test::MovieFixture;

// What `xdotool search --class mpv` prints: one window id a line.
std::string MpvWindows(const test::TempDir& dir) {
  const pid_t pid = test::Spawn({"/usr/bin/xdotool", "search", "--class", "mpv"},
                                {std::string("DISPLAY=") + std::getenv("DISPLAY")}, dir / "windows.txt");
  if (pid < 0) return "xdotool did not start";
  test::WaitExit(pid, std::chrono::seconds(10));
  return dir.Read("windows.txt");
}

TEST_F(MovieUnderXvfb, AnX11OutputInMpvConfOpensNoWindowAndThePictureComesToOurFrame) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with-xvfb.sh";
  dir.Write("mpv.conf", "ao=null\nvo=x11\nforce-window=yes\n");
  Open(silentRed_);
  ASSERT_EQ(movie->Error, 0) << Log();
  movie->playMovie();
  EXPECT_TRUE(FrameTurnsRed(80, 60));
  runtime->Loop().RunFor(std::chrono::milliseconds(300));
  EXPECT_EQ(MpvWindows(dir), "");
  movie->closeMovie();
}

}  // namespace
}  // namespace dw
