// The real program, headless, plays built-in video: "load;video_player.skin"
// brings up the video form behind the video screen, the first movie of
// videos.m3u plays on libmpv (null sound) and shows through the screen's
// hole; the status and position labels follow it; leaving the screen writes
// video.ini. "zoom" steps the picture's shape and shows the mode's caption
// for 3 s; "hidecontrols" gives the picture the whole display in that mode.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace {

// The caption's text colour, exactly.
bool IsCaptionGreen(uint32_t argb) { return (argb & 0xFFFFFFu) == 0x00FF00u; }

bool IsBlack(uint32_t argb) { return (argb & 0xFFFFFFu) == 0; }

int CaptionPixels(const platform::Surface& frame, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y <= bottom && y < frame.Height(); ++y)
    for (int x = left; x <= right && x < frame.Width(); ++x) n += IsCaptionGreen(frame.Pixel(x, y));
  return n;
}

bool IsVideoRed(uint32_t argb) {
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return r > 200 && g < 60 && b < 60;
}

// A label's text as "writetofile" writes it; "" when nothing came within a minute.
std::string VideoLabelText(ProgramLauncher& p, const std::string& code) {
  std::filesystem::remove(p.File("label.txt"));
  if (p.Send({"writetofile;label.txt;" + code}) != 0) return {};
  const auto end = std::chrono::steady_clock::now() + Patience();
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
  // The screen as it settles: the film in the hole and the video screen's
  // own picture composed over the rest (a frame taken while the screen
  // loads may show the form alone).
  const auto frame = p.FrameWhen(
      [](const platform::Surface& f) { return IsVideoRed(f.Pixel(260, 180)) && !IsVideoRed(f.Pixel(600, 400)); });
  ASSERT_TRUE(frame.has_value());
  EXPECT_TRUE(IsVideoRed(frame->Pixel(260, 180))) << std::hex << frame->Pixel(260, 180) << "\n"
                                                    << p.dir.Read("debug.txt");
  // Outside the hole the video screen's own picture covers the form.
  EXPECT_FALSE(IsVideoRed(frame->Pixel(600, 400)));

  EXPECT_EQ(p.WrittenWhen("writetofile;v.txt;status", "v.txt", 1, "PLAY"), "PLAY");
  // The position moves: the label shows another second of the film, as
  // soon as the player has played on (a busy machine gives it less time).
  const std::string first = VideoLabelText(p, "currenttracktime");
  std::string later = first;
  for (const auto end = std::chrono::steady_clock::now() + Patience();
       later == first && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    later = VideoLabelText(p, "currenttracktime");
  }
  EXPECT_NE(first, later) << "the position moves";
  EXPECT_EQ(later.size(), 5u) << later;

  // Back to the menu: the position is kept for the next time.
  EXPECT_EQ(p.Send({"load;menu.skin"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: load;menu.skin"));
  const std::string resume = p.CacheFolder() + "/video.ini";
  const auto end = std::chrono::steady_clock::now() + Patience();
  while (!std::filesystem::exists(resume) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(resume));
  EXPECT_EQ(p.Stop(), 0);
}

TEST(VideoSystem, ZoomShowsItsCaptionOverTheVideoWindowAndHidingTheControlsKeepsTheMode) {
  ProgramLauncher p;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/video";
  // A wide screen; the controls stay up while the test looks.
  options.ini = "builtinvideo=true\r\nscreentype=16:9\r\nvideohidetime=60\r\n";
  p.Prepare(options);
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/menu.bmp"), platform::Surface(800, 480, 0xFF203080u)));
  ASSERT_TRUE(platform::SaveBmp32(p.File("skin/video.bmp"), platform::Surface(800, 480, 0xFF208030u)));
  const std::string clip = SilentRedClip(p.File("red.mp4"), 60);
  ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
  std::ofstream(p.CacheFolder() + "/videos.m3u", std::ios::binary) << clip << "\r\n";
  ASSERT_TRUE(p.Start(options));

  EXPECT_EQ(p.Send({"load;video_player.skin"}), 0);
  // Load's own caption ("Full") goes after 3 s; the picture fills the video window.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  auto frame = p.FrameWhen([](const platform::Surface& f) {
    return IsVideoRed(f.Pixel(110, 180)) && CaptionPixels(f, 100, 60, 328, 146) == 0;
  });
  ASSERT_TRUE(frame.has_value());
  ASSERT_TRUE(IsVideoRed(frame->Pixel(110, 180))) << p.dir.Read("debug.txt");
  EXPECT_EQ(CaptionPixels(*frame, 100, 60, 328, 146), 0);

  // "-4:3" in the 320 x 240 window at (100, 60): 241 wide from x 140.
  EXPECT_EQ(p.Send({"zoom"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  frame = p.FrameWhen([](const platform::Surface& f) {
    return CaptionPixels(f, 100, 60, 328, 146) > 50 && IsBlack(f.Pixel(110, 180)) && IsVideoRed(f.Pixel(260, 180));
  });
  ASSERT_TRUE(frame.has_value());
  EXPECT_GT(CaptionPixels(*frame, 100, 60, 328, 146), 50) << p.dir.Read("debug.txt");
  EXPECT_TRUE(IsBlack(frame->Pixel(110, 180))) << std::hex << frame->Pixel(110, 180);
  EXPECT_TRUE(IsVideoRed(frame->Pixel(260, 180))) << std::hex << frame->Pixel(260, 180);
  // The caption is the only pure green on the display, and it goes by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  frame = p.FrameWhen([](const platform::Surface& f) { return CaptionPixels(f, 0, 0, 799, 479) == 0; });
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(CaptionPixels(*frame, 0, 0, 799, 479), 0);

  // Hidden controls: the same mode over the whole display, 602 wide from x 99.
  EXPECT_EQ(p.Send({"hidecontrols"}), 0);
  frame = p.FrameWhen([](const platform::Surface& f) {
    return IsVideoRed(f.Pixel(110, 400)) && IsVideoRed(f.Pixel(690, 20)) && IsBlack(f.Pixel(60, 240));
  });
  ASSERT_TRUE(frame.has_value());
  EXPECT_TRUE(IsVideoRed(frame->Pixel(110, 400))) << std::hex << frame->Pixel(110, 400);
  EXPECT_TRUE(IsVideoRed(frame->Pixel(690, 20))) << std::hex << frame->Pixel(690, 20);
  EXPECT_TRUE(IsBlack(frame->Pixel(60, 240))) << std::hex << frame->Pixel(60, 240);
  EXPECT_TRUE(IsBlack(frame->Pixel(740, 240))) << std::hex << frame->Pixel(740, 240);
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
