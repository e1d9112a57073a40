// The weather screen of the shipped skin in the real program, headless: the
// offline sample the skin ships shown through a file:// weatherbase (the
// temperature, the sky's picture and five days), a service that cannot be
// reached (empty labels, no picture, one error a refresh, the Refresh button
// asking again), and the More screen's Weather and Exit tiles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <optional>
#include <set>
#include <vector>

#include "platform/pictures/Picture.h"
#include "support/ChildState.h"
#include "support/FakeHttpServer.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

constexpr uint32_t kTextRgb = 0xE6EAF0;

class WeatherScreenSystemTest : public ::testing::Test {
 protected:
  // Starts the program on the shipped skin with these dw.ini lines and
  // waits for its main menu.
  void Start(const std::string& ini) {
    PrepareShippedSkin(p, {.tones = false});
    p.dir.Write("dw.ini", p.dir.Read("dw.ini") + ini);
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(Shows("menu")) << p.LogText();
  }

  bool Shows(const std::string& screen) { return ShippedScreenShown(p, screen); }
  void Tap(const std::string& skinFile, const std::string& code) {
    ASSERT_TRUE(TapShippedItem(p, skinFile, code)) << code << " in " << skinFile;
  }

  // Text pixels in the rectangle of a label of weather.skin, over what the
  // screen's rest picture has there.
  static int TextIn(const platform::Surface& frame, const std::string& label) {
    static const platform::Surface rest =
        platform::LoadPicture(ShippedSkinSource() + "weather_off.png", platform::PictureMode::Alpha).picture;
    const platform::Rect r = ShippedSkinItem("weather.skin", label).value_or(platform::Rect{});
    return PixelsNear(frame, r, kTextRgb, 40) - PixelsNear(rest, r, kTextRgb, 40);
  }

  // Pixels of the sky's picture frame that differ from the screen's base.
  static int IconPixels(const platform::Surface& frame) {
    static const platform::Surface base =
        platform::LoadPicture(ShippedSkinSource() + "weather_base.png", platform::PictureMode::Alpha).picture;
    const platform::Rect r = ShippedSkinItem("weather.skin", "I_WICON").value_or(platform::Rect{});
    int differ = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) differ += (frame.Pixel(x, y) & 0xFFFFFF) != (base.Pixel(x, y) & 0xFFFFFF);
    return differ;
  }

  static bool ForecastShown(const platform::Surface& frame) {
    for (int d = 0; d < 5; ++d)
      if (TextIn(frame, "L_HI" + std::to_string(d)) < 20 || TextIn(frame, "L_DAY" + std::to_string(d)) < 20)
        return false;
    return true;
  }

  size_t InternetErrors() const { return p.LogStarting("ERROR: Internet: ").size(); }

  ProgramLauncher p;
};

TEST_F(WeatherScreenSystemTest, TheOfflineSampleShowsTheTemperatureTheSkyAndFiveDays) {
  Start("weatherbase=file://" + p.File("skins/default/weather-sample") + "\r\n");
  ASSERT_EQ(p.Send({"weather"}), 0);
  auto frame = p.FrameWhen([](const platform::Surface& f) {
    return ShownShippedScreen(f) == "weather" && TextIn(f, "L_TEMP") > 40 && IconPixels(f) > 1000 &&
           ForecastShown(f);
  });
  ASSERT_TRUE(frame) << p.LogText();
  EXPECT_EQ(ShownShippedScreen(*frame), "weather");
  EXPECT_GT(TextIn(*frame, "L_TEMP"), 40) << "w_tmp";
  EXPECT_GT(TextIn(*frame, "L_PLACE"), 40) << "w_dnam";
  EXPECT_GT(IconPixels(*frame), 1000) << "wicon";
  EXPECT_TRUE(ForecastShown(*frame));
  // What the labels read, as a label would show them.
  const std::string file = p.File("w.txt");
  EXPECT_EQ(p.WrittenWhen("writetofile;" + file + ";w_dnam||addtofile;" + file + ";w_tmp||addtofile;" + file +
                              ";w_4day_ppcp",
                          "w.txt", 3, "Sample Town (offline sample) 7\u00B0 C 0 %"),
            "Sample Town (offline sample) 7\u00B0 C 0 %");
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// The columns of r in which the frame shows text of the label colour where
// the screen's rest picture has none.
std::vector<int> TextColumns(const platform::Surface& frame, platform::Rect r) {
  static const platform::Surface rest =
      platform::LoadPicture(ShippedSkinSource() + "weather_off.png", platform::PictureMode::Alpha).picture;
  std::vector<int> columns;
  for (int x = r.x; x < r.x + r.w; ++x)
    if (PixelsNear(frame, {x, r.y, 1, r.h}, kTextRgb, 60) > PixelsNear(rest, {x, r.y, 1, r.h}, kTextRgb, 60))
      columns.push_back(x);
  return columns;
}

// The caption of a title-bar button: the light ink right of its icon (the
// first run of columns, 10 pixels before the caption), as the bounding box.
platform::Rect Caption(const platform::Surface& frame, platform::Rect button) {
  const platform::Rect inside{button.x + 3, button.y + 3, button.w - 6, button.h - 6};
  std::vector<int> ink;
  for (int x = inside.x; x < inside.x + inside.w; ++x)
    if (PixelsNear(frame, {x, inside.y, 1, inside.h}, kTextRgb, 60) > 0) ink.push_back(x);
  size_t first = 0;
  while (first + 1 < ink.size() && ink[first + 1] - ink[first] < 6) ++first;
  if (first + 1 >= ink.size()) return {};
  const int left = ink[first + 1], right = ink.back();
  int top = inside.y + inside.h, bottom = inside.y;
  for (int y = inside.y; y < inside.y + inside.h; ++y)
    if (PixelsNear(frame, {left, y, right - left + 1, 1}, kTextRgb, 60) > 0) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Opened from the More tile with the offline sample: the place and the five
// day names fit their labels (none is clipped at an edge, none scrolls over
// five seconds, which a label does when its text is wider than itself), and
// the title bar's home-town button beside Home has a caption of another
// shape (its width to its height) than Home's.
TEST_F(WeatherScreenSystemTest, FromTheMoreTileTheLabelsFitAndOneTitleButtonReadsHome) {
  Start("weatherbase=file://" + p.File("skins/default/weather-sample") + "\r\n");
  Tap("menu.skin", "B_MORE");
  ASSERT_TRUE(Shows("more")) << p.LogText();
  Tap("more.skin", "B_WEATHER");
  const auto first = p.FrameWhen([](const platform::Surface& f) {
    return ShownShippedScreen(f) == "weather" && TextIn(f, "L_PLACE") > 40 && ForecastShown(f);
  });
  ASSERT_TRUE(first) << p.LogText();
  ASSERT_TRUE(ForecastShown(*first)) << p.LogText();
  std::vector<std::string> labels = {"L_PLACE"};
  for (int d = 0; d < 5; ++d) labels.push_back("L_DAY" + std::to_string(d));
  for (const std::string& label : labels) {
    SCOPED_TRACE(label);
    const platform::Rect r = ShippedSkinItem("weather.skin", label).value_or(platform::Rect{});
    const std::vector<int> text = TextColumns(*first, r);
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.back(), r.x + r.w - 2) << "the text reaches the label's right edge";
    if (label != "L_PLACE") {
      EXPECT_GT(text.front(), r.x + 1) << "the text reaches the label's left edge";
    }
  }
  // A scrolling label rests two seconds at each end and moves in between.
  std::set<std::string> moved;
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(500ms);
    const auto later = p.Frame();
    ASSERT_TRUE(later);
    for (const std::string& label : labels) {
      const platform::Rect r = ShippedSkinItem("weather.skin", label).value_or(platform::Rect{});
      if (TextColumns(*first, r) != TextColumns(*later, r)) moved.insert(label);
    }
  }
  EXPECT_THAT(moved, IsEmpty()) << "these labels scroll";

  const platform::Rect home = Caption(*first, ShippedSkinItem("weather.skin", "B_HOME").value_or(platform::Rect{}));
  ASSERT_GT(home.h, 0);
  const double homeShape = static_cast<double>(home.w) / home.h;
  const platform::Rect town =
      Caption(*first, ShippedSkinItem("weather.skin", "B_HOMEWEATHER").value_or(platform::Rect{}));
  ASSERT_GT(town.h, 0);
  const double shape = static_cast<double>(town.w) / town.h;
  EXPECT_GT(std::abs(shape / homeShape - 1), 0.1) << "the home-town button's caption has Home's shape: " << town.w
                                                  << " x " << town.h << " against " << home.w << " x " << home.h;
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// A folder that does not exist, or a web server that knows no such address
// (which counts the requests); no saved answers from earlier.
class WeatherOutOfReach : public WeatherScreenSystemTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Http() const { return GetParam(); }
  FakeHttpServer server;
};

TEST_P(WeatherOutOfReach, TheScreenShowsEmptyAndRefreshAsksAgain) {
  Start("weatherbase=" + (Http() ? server.Url("") : "file://" + p.File("no-such-folder")) + "\r\n");
  Tap("menu.skin", "B_MORE");
  ASSERT_TRUE(Shows("more")) << p.LogText();
  Tap("more.skin", "B_WEATHER");
  ASSERT_TRUE(Shows("weather")) << p.LogText();
  ASSERT_TRUE(WaitFor([&] { return InternetErrors() >= 1; }, 20s)) << p.LogText();
  auto frame = p.Frame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(TextIn(*frame, "L_TEMP"), 0);
  EXPECT_EQ(TextIn(*frame, "L_PLACE"), 0);
  EXPECT_EQ(TextIn(*frame, "L_HI0"), 0);
  EXPECT_EQ(IconPixels(*frame), 0);
  EXPECT_EQ(InternetErrors(), 1u) << p.LogText();
  if (Http()) {
    EXPECT_EQ(server.Requests().size(), 1u);
  }

  Tap("weather.skin", "B_RELOAD");
  ASSERT_TRUE(WaitFor([&] { return InternetErrors() >= 2; }, 20s)) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("Executing: reloadweather"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(InternetErrors(), 2u) << p.LogText();
  if (Http()) {
    EXPECT_EQ(server.Requests().size(), 2u);
  }
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Base, WeatherOutOfReach, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "WebServer" : "MissingFolder");
});

TEST_F(WeatherScreenSystemTest, TheMoreScreenOpensTheWeatherAndItsExitTileEndsTheProgram) {
  Start("weatherbase=file://" + p.File("skins/default/weather-sample") + "\r\n");
  Tap("menu.skin", "B_MORE");
  ASSERT_TRUE(Shows("more")) << p.LogText();
  Tap("more.skin", "B_WEATHER");
  ASSERT_TRUE(Shows("weather")) << p.LogText();
  EXPECT_TRUE(p.WaitForLog("Executing: weather")) << p.LogText();
  Tap("weather.skin", "B_BACK");
  ASSERT_TRUE(Shows("more")) << p.LogText();
  Tap("more.skin", "B_EXIT");
  EXPECT_TRUE(p.Ended(20s)) << p.LogText();
}

}  // namespace
}  // namespace dw::test
