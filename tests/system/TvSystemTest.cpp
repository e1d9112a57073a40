// The real program, headless, with the simulated TV viewer: opening the TV
// screen parks the music list and shows the test pattern over the screen's
// A rectangle, "next" changes the channel the pattern names, and leaving
// gives the player its music list back byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/AudioFiles.h"
#include "support/ChildState.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

uint32_t TvFrameRgb(const platform::Surface& frame, int x, int y) { return frame.Pixel(x, y) & 0xFFFFFFu; }

// The pattern's first bar (grey-white) and seventh (blue) at the A line's
// place, 200,20 and 160 wide.
bool ShowsPattern(const platform::Surface& f) {
  return TvFrameRgb(f, 205, 25) == 0xC0C0C0u && TvFrameRgb(f, 200 + 160 * 6 / 8 + 5, 25) == 0x0000C0u;
}

TEST(TvSystem, TheTvScreenShowsTheViewerPlaysTheChannelsAndGivesTheMusicBack) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/tv";
  const std::string folder = p.Folder();
  options.ini = "tvviewer=simulated\r\ntvpresets=" + folder + "tv\r\nwinamppath=" + folder + "\r\n";
  p.Prepare(options);
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) p.dir.Write(name, WavBytes(60000));
  for (const char* name : {"tv/ch1.wav", "tv/ch2.wav", "tv/ch3.wav"}) p.dir.Write(name, WavBytes(60000));
  p.dir.Write("winamp.m3u", "#EXTM3U\n" + folder + "a.wav\n" + folder + "b.wav\n" + folder + "c.wav\n");
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"load;tv.skin"}), 0);
  const auto shown = p.FrameWhen(ShowsPattern);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(ShowsPattern(*shown)) << p.dir.Read("debug.txt");
  // The music list as the player saved it, its own bytes.
  const std::string music = p.dir.Read("music.m3u");
  EXPECT_EQ(music, "#EXTM3U\r\n" + folder + "a.wav\r\n" + folder + "b.wav\r\n" + folder + "c.wav\r\n");
  EXPECT_TRUE(WaitFor([&] { return !p.LogStarting("TV viewer (simulated): ch1").empty(); }))
      << p.dir.Read("debug.txt");

  EXPECT_EQ(p.Send({"next"}), 0);
  EXPECT_TRUE(WaitFor([&] { return !p.LogStarting("TV viewer (simulated): ch2").empty(); }))
      << p.dir.Read("debug.txt");

  EXPECT_EQ(p.Send({"exit"}), 0);
  ASSERT_TRUE(WaitFor([&] { return !p.LogStarting("TVExit: ").empty(); })) << p.dir.Read("debug.txt");
  EXPECT_EQ(p.dir.Read("winamp.m3u"), music);
  EXPECT_FALSE(std::filesystem::exists(p.dir / "music.m3u"));
  EXPECT_THAT(p.dir.Read("tv/channels.ini"), ::testing::MatchesRegex("[0-9]+\r\n"));
  const auto left = p.FrameWhen([](const platform::Surface& f) { return !ShowsPattern(f); });
  ASSERT_TRUE(left);
  EXPECT_FALSE(ShowsPattern(*left));
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_THAT(p.LogStarting("ERROR"), ElementsAre());
}

}  // namespace
}  // namespace dw::test
