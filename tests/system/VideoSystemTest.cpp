// The real program, headless, plays built-in video: "load;video_player.skin"
// brings up the video form behind the video screen, the first movie of
// videos.m3u plays on libmpv (null sound) and shows through the screen's
// hole; the status and position labels follow it; leaving the screen writes
// video.ini.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"
#include "support/ProgramLauncher.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace {

bool IsVideoRed(uint32_t argb) {
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 200 && g < 60 && b < 60;
}

// A label's text as "writetofile" writes it; "" when nothing came within 5 s.
std::string VideoLabelText(ProgramLauncher& p, const std::string& code) {
  std::filesystem::remove(p.File("label.txt"));
  if (p.Send({"writetofile;label.txt;" + code}) != 0) return {};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string text;
  while (text.empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    text = p.dir.Read("label.txt");
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

TEST(VideoSystem, TheVideoScreenPlaysTheFirstMovieThroughItsHole) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/video";
  options.ini = "builtinvideo=true\r\n";
  p.Prepare(options);
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/menu.bmp"), platform::Surface(800, 480, 0xFF203080u)));
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/video.bmp"), platform::Surface(800, 480, 0xFF208030u)));
  const std::string clip = SilentRedClip(p.File("red.mp4"), 30);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  std::ofstream(p.CacheFolder() + "/videos.m3u", std::ios::binary) << clip << "\r\n";
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"load;video_player.skin"}), 0);
  const auto frame = p.FrameWhen([](const platform::Surface& f) { return IsVideoRed(f.Pixel(260, 180)); });
  ASSERT_TRUE(frame.has_value());
  EXPECT_TRUE(IsVideoRed(frame->Pixel(260, 180))) << std::hex << frame->Pixel(260, 180) << "\n"
                                                    << p.dir.Read("debug.txt");
  // Outside the hole the video screen's own picture covers the form.
  EXPECT_FALSE(IsVideoRed(frame->Pixel(600, 400)));

  EXPECT_EQ(p.WrittenWhen("writetofile;v.txt;status", "v.txt", 1, "PLAY"), "PLAY");
  const std::string first = VideoLabelText(p, "currenttracktime");
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  const std::string later = VideoLabelText(p, "currenttracktime");
  EXPECT_NE(first, later) << "the position moves";
  EXPECT_EQ(later.size(), 5u) << later;

  // Back to the menu: the position is kept for the next time.
  EXPECT_EQ(p.Send({"load;menu.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;menu.skin"));
  const std::string resume = p.CacheFolder() + "/video.ini";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(resume) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(resume));
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
