// The shipped skin's video screens in the real program, headless, with the
// built-in player on two generated films: the Video tile plays the video
// folder through the screen's hole, the film browser chooses a film and goes
// back to it, zoom shows its caption, hidden controls give the film the
// whole display and a tap brings them back, the position slider seeks,
// "stop" and "exit" end it. Bad input still shows the screens, and with no
// film they say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/Picture.h"
#include "support/ChildState.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace {

constexpr platform::Rect kVideoHole{0, 72, 800, 328};
constexpr platform::Rect kStrip{0, 400, 800, 80};
// The browser's first film row (row 1, under the ".." row), 56 pixels high.
constexpr platform::Rect kFirstFilmRow{32, 176, 540, 48};
constexpr uint32_t kAccentRgb = 0xF0A020;
// The program's own kinds of video file, and MP4.
constexpr const char* kVideoKinds = ".AVI,.MPG,.MPEG,.RM,.RAM,.VOB,.ASF,.WMV,.MOV,.M3U,.MP4";

// Sampled pixels of the rectangle that differ between two frames.
int ChangedPixels(const platform::Surface& a, const platform::Surface& b, platform::Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; y += 4)
    for (int x = r.x; x < r.x + r.w; x += 4) n += (a.Pixel(x, y) & 0xFFFFFFu) != (b.Pixel(x, y) & 0xFFFFFFu);
  return n;
}

// The share of the rectangle's sampled pixels that are the video screen's
// own rest picture: its control strip shows.
double StripShare(const platform::Surface& frame) {
  static const platform::Surface strip = [] {
    auto load = platform::LoadPicture(ShippedSkinSource() + "video_off.png", platform::PictureMode::Alpha);
    return load.Ok() ? std::move(load.picture) : platform::Surface(800, 480, 0);
  }();
  int same = 0, all = 0;
  for (int y = kStrip.y + 2; y < kStrip.y + kStrip.h; y += 5)
    for (int x = 2; x < kStrip.w; x += 5, ++all)
      same += (frame.Pixel(x, y) & 0xFFFFFFu) == (strip.Pixel(x, y) & 0xFFFFFFu);
  return static_cast<double>(same) / all;
}

bool IsCaptionGreen(uint32_t argb) { return (argb & 0xFFFFFFu) == 0x00FF00u; }

int CaptionPixels(const platform::Surface& frame, platform::Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += IsCaptionGreen(frame.Pixel(x, y));
  return n;
}

int BlackPixels(const platform::Surface& frame, platform::Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += (frame.Pixel(x, y) & 0xFFFFFFu) == 0;
  return n;
}

// Seconds of a "mm:ss" text; -1 when it is none.
int Seconds(const std::string& clock) {
  if (clock.size() != 5 || clock[2] != ':') return -1;
  return std::atoi(clock.substr(0, 2).c_str()) * 60 + std::atoi(clock.substr(3).c_str());
}

class ShippedVideoSystemTest : public ::testing::Test {
 protected:
  // The shipped skin with the built-in player; videopath names `films`
  // (nothing when empty). The controls stay up while the test looks.
  void Start(const std::string& films, int hideSeconds = 60, const std::string& moreIni = "") {
    PrepareShippedSkin(p, {.tones = false});
    std::ofstream(p.IniFile(), std::ios::binary | std::ios::app)
        << "builtinvideo=true\r\nvideohidetime=" << hideSeconds << "\r\nvideofiles=" << kVideoKinds << "\r\n"
        << (films.empty() ? "" : "videopath=" + films + "/\r\n") << moreIni;
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }

  // Two generated films: a minute of colour bars (long enough to play on
  // through the whole test) and 10 s of a second pattern; ten frames a
  // second, enough to see them move, cost the tests less to make and play.
  std::string MakeFilms() {
    const std::string films = p.File("films");
    std::filesystem::create_directories(films);
    first = LavfiClip(films + "/A Colour Bars.mp4", "testsrc2=s=640x360:r=10", 60, true);
    second = LavfiClip(films + "/B Second Film.mp4", "testsrc=s=640x360:r=10", 10, true);
    EXPECT_FALSE(first.empty() || second.empty()) << "ffmpeg made no films";
    return films;
  }

  bool Tap(const std::string& skin, const std::string& code) { return TapShippedItem(p, skin, code); }

  bool TapAt(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return p.Send({"--pace", "50", "--input", "down " + at, "--input", "up " + at}) == 0;
  }

  // The film runs in the hole: two frames a second apart differ there.
  bool FilmRuns() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      auto a = p.Frame();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      auto b = p.Frame();
      if (a && b && ChangedPixels(*a, *b, kVideoHole) > 500) return true;
    }
    return false;
  }

  bool StripShown(bool shown) {
    auto frame = p.FrameWhen([&](const platform::Surface& f) { return (StripShare(f) > 0.6) == shown; });
    return frame && (StripShare(*frame) > 0.6) == shown;
  }

  std::string Value(const std::string& code, const std::string& wanted) {
    return p.WrittenWhen("writetofile;" + p.File("value.txt") + ";" + code, "value.txt", 1, wanted);
  }

  ProgramLauncher p;
  std::string first, second;
};

TEST_F(ShippedVideoSystemTest, TheVideoTilePlaysTheFilmsAndTheBrowserChoosesOne) {
  const std::string films = MakeFilms();
  ASSERT_FALSE(first.empty());
  Start(films);

  // The Video tile: the folder's films play, the first one shows in the hole.
  ASSERT_TRUE(Tap("menu.skin", "B_VIDEO"));
  ASSERT_TRUE(FilmRuns()) << p.LogText();
  ASSERT_TRUE(StripShown(true));

  // Films: the browser lists ".." and both films; the first film is selected.
  ASSERT_TRUE(Tap("video_player.skin", "B_FILMS"));
  ASSERT_TRUE(ShippedScreenShown(p, "vbrowser")) << p.LogText();
  auto list = p.FrameWhen(
      [](const platform::Surface& f) { return PixelsNear(f, kFirstFilmRow, kAccentRgb, 8) > 540 * 48 / 2; });
  ASSERT_TRUE(list);
  EXPECT_GT(PixelsNear(*list, kFirstFilmRow, kAccentRgb, 8), 540 * 48 / 2) << "the first film's row is not selected";

  // Play: back on the video screen, the list starts with the first film.
  ASSERT_TRUE(TapAt(692, 200));
  ASSERT_TRUE(StripShown(true)) << p.LogText();
  ASSERT_TRUE(WaitFor([&] { return p.dir.Read("videos.m3u").find("\r\n") != std::string::npos; },
                      std::chrono::seconds(10)));
  const std::string m3u = p.dir.Read("videos.m3u");
  EXPECT_EQ(m3u.substr(0, m3u.find("\r\n")), first) << m3u;
  EXPECT_NE(m3u.find(second), std::string::npos) << m3u;
  EXPECT_EQ(Value("status", "PLAY"), "PLAY");
  EXPECT_TRUE(FilmRuns());

  // Zoom: the caption over the hole's top left (its green text on a black
  // box, where the film shows otherwise), gone after 4 s. The colour bars
  // have a green of their own, so the box tells the caption.
  ASSERT_TRUE(Tap("video_player.skin", "B_ZOOM"));
  const platform::Rect caption{0, 72, 229, 87}, belowText{104, 122, 86, 34};
  auto shown = [&](const platform::Surface& f) {
    return CaptionPixels(f, caption) > 50 && BlackPixels(f, belowText) * 10 >= belowText.w * belowText.h * 9;
  };
  auto zoomed = p.FrameWhen(shown);
  ASSERT_TRUE(zoomed);
  EXPECT_TRUE(shown(*zoomed)) << CaptionPixels(*zoomed, caption) << " " << BlackPixels(*zoomed, belowText);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  auto gone =
      p.FrameWhen([&](const platform::Surface& f) { return BlackPixels(f, belowText) * 10 < belowText.w * belowText.h; });
  ASSERT_TRUE(gone);
  EXPECT_LT(BlackPixels(*gone, belowText) * 10, belowText.w * belowText.h);

  // Hidden controls: the film over the whole frame; a tap brings them back.
  ASSERT_TRUE(Tap("video_player.skin", "B_HIDE"));
  ASSERT_TRUE(StripShown(false)) << p.LogText();
  ASSERT_TRUE(TapAt(400, 236));
  ASSERT_TRUE(StripShown(true)) << p.LogText();

  // The position slider's middle: half the film's minute.
  ASSERT_TRUE(TapAt(16 + 292 / 2, 418));
  const int at = Seconds(Value("currenttracktime", "00:30"));
  EXPECT_NEAR(at, 30, 2);

  ASSERT_TRUE(Tap("video_player.skin", "B_STOP"));
  EXPECT_EQ(Value("status", "STOP"), "STOP");
  ASSERT_TRUE(Tap("video_player.skin", "B_BACK"));
  ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(p.CacheFolder() + "/video.ini"); },
                      std::chrono::seconds(10)));
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

// With the controls hiding after 2 s, a tap on the film brings them back
// and a tap on a control half a second later acts, every time.
TEST_F(ShippedVideoSystemTest, ATapOnAControlRightAfterTheControlsCameBackActs) {
  const std::string films = MakeFilms();
  ASSERT_FALSE(first.empty());
  Start(films, 2);
  ASSERT_TRUE(Tap("menu.skin", "B_VIDEO"));
  ASSERT_TRUE(FilmRuns()) << p.LogText();
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StripShown(false)) << p.LogText();
    ASSERT_TRUE(TapAt(400, 236));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Tap("video_player.skin", "B_PAUSE"));
    EXPECT_EQ(Value("status", "PAUSE"), "PAUSE") << p.LogText();
    ASSERT_TRUE(Tap("video_player.skin", "B_PLAY"));
    EXPECT_EQ(Value("status", "PLAY"), "PLAY");
  }
  EXPECT_EQ(p.Stop(), 0);
}

// The bounding box of the frame's red pixels within r; empty when none.
platform::Rect RedBox(const platform::Surface& frame, platform::Rect r) {
  int left = r.x + r.w, top = r.y + r.h, right = -1, bottom = -1;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t px = frame.Pixel(x, y);
      if (((px >> 16) & 0xFF) < 200 || ((px >> 8) & 0xFF) > 60 || (px & 0xFF) > 60) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return right < 0 ? platform::Rect{} : platform::Rect{left, top, right - left + 1, bottom - top + 1};
}

// The video lines of the dw.ini scripts/first-settings writes for a newcomer.
std::string FirstSettingsVideoLines(const std::string& home, const std::string& outFile) {
  const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", DW_SOURCE_DIR},
                          {"HOME=" + home, "PATH=/usr/bin:/bin"}, outFile);
  if (pid <= 0 || WaitExit(pid, std::chrono::seconds(20)) != 0) return {};
  std::ifstream in(outFile, std::ios::binary);
  std::string lines;
  for (std::string line; std::getline(in, line);)
    for (const char* key : {"builtinvideo=", "nozoom=", "videofiles="})
      if (line.starts_with(key)) lines += line + "\n";
  return lines;
}

// A 16:9 film with a newcomer's settings keeps its shape in the screen's
// frame, and over the whole display once the controls hide.
TEST_F(ShippedVideoSystemTest, AWideFilmKeepsItsShapeWithTheFirstSettings) {
  const std::string films = p.File("films");
  std::filesystem::create_directories(films);
  ASSERT_FALSE(LavfiClip(films + "/Wide.mp4", "color=c=red:s=640x360:r=5", 60, true).empty());
  const std::string lines = FirstSettingsVideoLines(p.File("home"), p.File("first.ini"));
  ASSERT_NE(lines.find("builtinvideo=true"), std::string::npos) << lines;
  Start(films, 60, lines);
  ASSERT_TRUE(Tap("menu.skin", "B_VIDEO"));
  const platform::Rect whole{0, 0, 800, 480};
  const auto aspect = [](platform::Rect r) { return r.h > 0 ? static_cast<double>(r.w) / r.h : 0.0; };
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "controls hidden" : "controls shown");
    if (hidden) ASSERT_TRUE(Tap("video_player.skin", "B_HIDE"));
    // The picture as it settles: within the frame shown, the whole display hidden.
    const platform::Rect area = hidden ? whole : kVideoHole;
    auto frame = p.FrameWhen([&](const platform::Surface& f) {
      const platform::Rect box = RedBox(f, whole);
      return box.w > 100 && (StripShare(f) > 0.6) != hidden && (hidden ? box.w == 800 || box.h > 328 : true);
    });
    ASSERT_TRUE(frame) << p.LogText();
    const platform::Rect box = RedBox(*frame, whole);
    EXPECT_NEAR(aspect(box), 16.0 / 9.0, 16.0 / 9.0 * 0.02) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    // It fills the area one way.
    EXPECT_TRUE(box.w >= area.w - 2 || box.h >= area.h - 2) << box.w << "x" << box.h;
  }
  EXPECT_EQ(p.Stop(), 0);
}

struct BadFilms {
  const char* name;
  bool folder;      // videopath names a folder that exists
  bool brokenFilm;  // holding one file that is no film
};

class ShippedVideoBadInputTest : public ShippedVideoSystemTest, public ::testing::WithParamInterface<BadFilms> {};

TEST_P(ShippedVideoBadInputTest, TheScreensStillShowWithoutAnError) {
  const BadFilms& c = GetParam();
  std::string films;
  if (c.folder) {
    films = p.File("films");
    std::filesystem::create_directories(films);
    if (c.brokenFilm) std::ofstream(films + "/Broken.mp4", std::ios::binary) << "this is no film";
  }
  Start(c.name == std::string("missing") ? p.File("no-such-folder") : films);
  ASSERT_TRUE(Tap("menu.skin", "B_VIDEO"));
  ASSERT_TRUE(StripShown(true)) << p.LogText();
  // The picture stays black and the title empty: the line under the title
  // says that there is no film and that Films chooses one.
  const std::optional<platform::Rect> hint = ShippedSkinItem("video_player.skin", "L_HINT");
  ASSERT_TRUE(hint) << "the video screen says nothing of a missing film";
  const std::string said = ShippedLabelCode("video_player.skin", "L_HINT");
  EXPECT_NE(said.find("No film"), std::string::npos) << said;
  EXPECT_NE(said.find("Films"), std::string::npos) << said;
  auto shown = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, *hint, kShippedDimRgb, 30) > 50; });
  ASSERT_TRUE(shown);
  EXPECT_GT(PixelsNear(*shown, *hint, kShippedDimRgb, 30), 50) << "the line is not shown";
  ASSERT_TRUE(Tap("video_player.skin", "B_FILMS"));
  ASSERT_TRUE(ShippedScreenShown(p, "vbrowser")) << p.LogText();
  ASSERT_TRUE(Tap("video_browser.skin", "B_NOWSHOWING"));
  ASSERT_TRUE(StripShown(true)) << p.LogText();
  if (c.brokenFilm) EXPECT_EQ(p.LogStarting("MCI Open Error: ").size(), 1u) << p.LogText();
  // Nothing plays: the status says so. A film that did not open is still
  // played, and the log says that play failed; with no film at all there
  // is nothing to play.
  EXPECT_EQ(Value("status", "STOP"), "STOP") << p.LogText();
  EXPECT_EQ(p.LogStarting("MCI Play Error: ").empty(), !c.brokenFilm) << p.LogText();
  EXPECT_EQ(p.LogStarting("ERROR: "), std::vector<std::string>{});
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Films, ShippedVideoBadInputTest,
                         ::testing::Values(BadFilms{"missing", false, false}, BadFilms{"empty", true, false},
                                           BadFilms{"undecodable", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
