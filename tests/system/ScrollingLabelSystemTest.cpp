// The real program, headless, driven over the bus: scrolling labels drawn
// over the screen's picture in the composed frame. A long "scroll-up" text
// rests below the label's bottom edge for 2 s and then moves up into view;
// a short "scroll-left" text stands at its label's left edge. The shipped
// skin's scrolling labels show the screen picture beneath them.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/pictures/Picture.h"
#include "platform/pixels/Rect.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr platform::Rect kUp{10, 10, 180, 40};
constexpr platform::Rect kLeftLabel{10, 70, 180, 30};

int Red(uint32_t p) { return (p >> 16) & 0xFF; }
int Green(uint32_t p) { return (p >> 8) & 0xFF; }

// The yellow text of the scroll-up label: its topmost row, nullopt for none.
std::optional<int> TopYellowRow(const platform::Surface& frame, const platform::Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t p = frame.Pixel(x, y);
      if (Red(p) > 100 && Green(p) > 100) return y;
    }
  return std::nullopt;
}

// The red text of the scroll-left label: its leftmost column, nullopt for none.
std::optional<int> LeftRedColumn(const platform::Surface& frame, const platform::Rect& r) {
  for (int x = r.x; x < r.x + r.w; ++x)
    for (int y = r.y; y < r.y + r.h; ++y) {
      const uint32_t p = frame.Pixel(x, y);
      if (Red(p) > 100 && Green(p) < 60) return x;
    }
  return std::nullopt;
}

TEST(ScrollingLabelSystem, AnUpwardTextEntersFromBelowAfterItsRestAndAShortTextStandsLeft) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/scroll";
  ASSERT_TRUE(program.Start(options));
  const auto started = Clock::now();

  auto first = program.Frame();
  ASSERT_TRUE(first.has_value());
  const auto firstTaken = Clock::now();
  // Only a frame taken within the 2 s rest can show the text still waiting;
  // on a loaded machine the first frame may come later.
  if (firstTaken - started < std::chrono::milliseconds(2000)) {
    EXPECT_EQ(TopYellowRow(*first, kUp), std::nullopt) << "the text waits below the bottom edge";
  }
  const auto hi = LeftRedColumn(*first, kLeftLabel);
  ASSERT_TRUE(hi.has_value()) << "\"Hi\" is drawn";
  EXPECT_LE(*hi, kLeftLabel.x + 3) << "at the label's left edge";

  // After the 2 s rest the text moves up a pixel every 80 ms: it comes into
  // view at the bottom and rises.
  std::optional<int> entered;
  std::optional<platform::Surface> frame;
  auto lastEmpty = Clock::now();  // the last frame without the text
  auto enteredAt = lastEmpty;
  const auto end = Clock::now() + std::chrono::seconds(15);
  while (!entered && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto asked = Clock::now();
    frame = program.Frame();
    if (frame) entered = TopYellowRow(*frame, kUp);
    if (!entered) lastEmpty = asked;
    enteredAt = Clock::now();
  }
  ASSERT_TRUE(entered.has_value()) << "the text never came into view";
  // Only a frame that followed an empty one closely can show where the text
  // came in; on a loaded machine frames may come too slowly to see it.
  if (enteredAt - lastEmpty < std::chrono::milliseconds(1000)) {
    EXPECT_GT(*entered, kUp.y + kUp.h / 2) << "it enters from below";
  }
  // Asked again until the text has risen (at most 20 s).
  std::optional<int> later;
  frame = program.FrameWhen([&](const platform::Surface& f) {
    later = TopYellowRow(f, kUp);
    return later && *later < *entered;
  });
  ASSERT_TRUE(frame.has_value());
  ASSERT_TRUE(later.has_value());
  EXPECT_LT(*later, *entered) << "and rises";
  EXPECT_EQ(program.Stop(), 0);
}

// The frame's pixels over r are the picture's at the same place.
::testing::AssertionResult ShowsPicture(const platform::Surface& frame, const platform::Surface& picture,
                                        const platform::Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if ((frame.Pixel(x, y) & 0xFFFFFFu) != (picture.Pixel(x, y) & 0xFFFFFFu))
        return ::testing::AssertionFailure() << "differs at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

TEST(ScrollingLabelSystem, TheShippedSkinsScrollingLabelsShowTheScreenBeneathThem) {
  ProgramLauncher program;
  ProgramLauncher::Options options;
  options.skin = std::string(DW_SOURCE_DIR) + "/skins/default";
  ASSERT_TRUE(program.Start(options));
  const std::string skin = std::string(DW_SOURCE_DIR) + "/skins/default/";
  struct Screen {
    const char* load;  // "" for the main menu shown at start
    const char* picture;
    platform::Rect label;
  };
  const Screen screens[] = {
      {"load;audio_player.skin", "audio_off.png", {256, 176, 528, 28}},
      {"load;audio_player.skin", "audio_off.png", {256, 140, 448, 32}},
      {"load;radio_player.skin", "radio_off.png", {28, 164, 428, 24}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.picture);
    if (*s.load) {
      ASSERT_EQ(program.Send({s.load}), 0);
      ASSERT_TRUE(program.WaitForLog(std::string("Executing: ") + s.load));
    }
    auto picture = platform::LoadPicture(skin + s.picture, platform::PictureMode::Alpha);
    ASSERT_TRUE(picture.Ok());
    // The log names the load before it runs: asked until the screen is drawn.
    auto frame = program.FrameWhen(
        [&](const platform::Surface& f) { return static_cast<bool>(ShowsPicture(f, picture.picture, s.label)); });
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(ShowsPicture(*frame, picture.picture, s.label));
  }
  EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
