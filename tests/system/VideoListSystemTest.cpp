// The real program, headless, with built-in video on libmpv (null sound):
// entering the video screen with no video list makes one from the video
// folder and plays it; the video browser, opened from the video screen,
// lists that folder; a touch on a film's row and "select" make a new list
// from that film and go back to the video screen, where the chosen film
// plays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"
#include "shell/Text.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace {

// Where the rows' text starts, and the list's size.
constexpr int kVideoRowTextLeft = 24;
constexpr int kVideoListWidth = 300;
constexpr int kVideoListHeight = 240;

bool IsListVideoRed(uint32_t argb) {
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 200 && g < 60 && b < 60;
}

// The middle line of each row showing text (pure white or black), from the top.
std::vector<int> VideoRowMiddles(const platform::Surface& frame) {
  std::vector<int> middles;
  int top = -1;
  int gap = 0;
  for (int y = 0; y <= kVideoListHeight; ++y) {
    bool inked = false;
    for (int x = kVideoRowTextLeft; y < kVideoListHeight && x < kVideoListWidth && !inked; ++x) {
      const uint32_t c = frame.Pixel(x, y) & 0xFFFFFFu;
      inked = c == 0xFFFFFF || c == 0x000000;
    }
    if (inked) {
      if (top < 0) top = y;
      gap = 0;
    } else if (top >= 0 && ++gap > 2) {
      middles.push_back((top + y - gap) / 2);
      top = -1;
    }
  }
  return middles;
}

class VideoListSystemTest : public ::testing::Test {
 protected:
  void Touch(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    ASSERT_EQ(p.Send({"--input", "down " + at, "--input", "up " + at, "--pace", "50"}), 0);
  }
  // The label code's text once it reads `wanted` (any case), asked again
  // for at most a minute; else as last read.
  std::string LabelWhen(const std::string& code, const std::string& wanted) {
    std::string shown;
    const auto end = std::chrono::steady_clock::now() + Patience();
    while (std::chrono::steady_clock::now() < end) {
      std::filesystem::remove(p.File("label.txt"));
      if (p.Send({"writetofile;label.txt;" + code}) == 0) {
        for (int i = 0; i < 100 && !std::filesystem::exists(p.File("label.txt")); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shown = p.dir.Read("label.txt");
        while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
        if (text::IEquals(shown, wanted)) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return shown;
  }
  // videos.m3u once it reads `wanted`, waiting at most a minute; else as last read.
  std::string VideoListWhen(const std::string& wanted) {
    std::string read;
    const auto end = std::chrono::steady_clock::now() + Patience();
    const std::string list = p.CacheFolder() + "/videos.m3u";
    while ((read = text::ReadBytes(list).value_or("")) != wanted && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return read;
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
};

TEST_F(VideoListSystemTest, AFilmChosenOnTheVideoBrowserPlaysOnTheVideoScreen) {
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/video";
  options.ini = "builtinvideo=true\r\nhidedots=true\r\nvideohidetime=60\r\nvideofiles=.MP4,.AVI\r\nvideopath=" +
                p.File("films/") + "\r\n";
  p.Prepare(options);
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/menu.bmp"), platform::Surface(800, 480, 0xFF203080u)));
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/video.bmp"), platform::Surface(800, 480, 0xFF208030u)));
  p.dir.Write("skin/video_browser.skin",
              "DASHWRIGHT SKIN\r\nSKINNAME=Video browser\r\nvideo.bmp,video.bmp,video.bmp,video.bmp\r\n"
              "SD,0,0,0,0\r\n"
              "S_DL,0,0,300,240,255,255,255,255,255,255,255,255,255,255,255,255,0,255,0,0,0,0,0,16,\"Arial\"\r\n"
              "B,300,100,100,40,\"select\"\r\n");
  std::filesystem::create_directories(p.File("films"));
  const std::string bars = LavfiClip(p.File("films/bars.mp4"), "smptebars=s=160x120:r=25", 30, false);
  const std::string red = SilentRedClip(p.File("films/red.mp4"), 30);
  ASSERT_FALSE(bars.empty() || red.empty()) << "ffmpeg made no clip";
  ASSERT_TRUE(p.Start(options)) << p.LogText();

  // No list yet: the video folder in name order.
  EXPECT_EQ(p.Send({"load;video_player.skin"}), 0);
  EXPECT_EQ(VideoListWhen(bars + "\r\n" + red + "\r\n"), bars + "\r\n" + red + "\r\n") << p.LogText();

  EXPECT_EQ(p.Send({"load;video_browser.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;video_browser.skin")) << p.LogText();
  std::vector<int> middles;
  p.FrameWhen([&](const platform::Surface& f) { return (middles = VideoRowMiddles(f)).size() >= 2; });
  ASSERT_GE(middles.size(), 2u) << "the list shows too few rows";
  Touch(kVideoRowTextLeft + 40, middles[1]);
  EXPECT_TRUE(text::IEquals(LabelWhen("dltext", "red.mp4"), "red.mp4"));
  Touch(350, 120);
  ASSERT_TRUE(p.WaitForLog("Executing: select")) << p.LogText();

  // The list starts at the chosen film and wraps; the video screen is back
  // and the film plays through its hole.
  EXPECT_EQ(VideoListWhen(red + "\r\n" + bars + "\r\n"), red + "\r\n" + bars + "\r\n") << p.LogText();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const auto frame = p.FrameWhen([](const platform::Surface& f) { return IsListVideoRed(f.Pixel(260, 180)); });
  ASSERT_TRUE(frame.has_value()) << p.LogText();
  EXPECT_TRUE(IsListVideoRed(frame->Pixel(260, 180))) << std::hex << frame->Pixel(260, 180);
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
