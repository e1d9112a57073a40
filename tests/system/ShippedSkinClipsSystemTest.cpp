// What a driver reads on the shipped skin's frames, in the real program,
// headless: texts that must stand apart do (the plug-ins count and the
// clock, the RDS station name and text), texts that must be read whole are
// (the XM list name, the channel rows, the lines of an empty music or video
// list), and the weather's temperatures carry their degree sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/Rect.h"
#include "platform/pixels/Surface.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"

namespace dw::test {
namespace {

using platform::Rect;
using platform::Surface;

// The skin's text colours are light, or amber; its backgrounds dark (at most
// 0x3a in every channel): a pixel with a channel above this is text.
constexpr int kTextLevel = 90;

int Brightest(uint32_t pixel) {
  return std::max({static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                   static_cast<int>(pixel & 0xFF)});
}

bool TextInColumn(const Surface& f, int x, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    if (Brightest(f.Pixel(x, y)) > kTextLevel) return true;
  return false;
}

bool TextInRow(const Surface& f, int y, int left, int right) {
  for (int x = left; x < right; ++x)
    if (Brightest(f.Pixel(x, y)) > kTextLevel) return true;
  return false;
}

class ShippedSkinClipsSystemTest : public ::testing::Test {
 protected:
  void Start(const std::string& ini = "") {
    PrepareShippedSkin(p, {.tones = false, .ini = ini});
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
    ASSERT_TRUE(ShippedScreenShown(p, "menu")) << p.LogText();
  }
  void Open(const std::string& command, const std::string& screen) {
    ASSERT_EQ(p.Send({command}), 0);
    ASSERT_TRUE(ShippedScreenShown(p, screen)) << p.LogText();
  }
  static Rect Item(const char* file, const char* code) {
    const std::optional<Rect> r = ShippedSkinItem(file, code);
    EXPECT_TRUE(r) << file << " has no " << code;
    return r.value_or(Rect{0, 0, 1, 1});
  }

  ProgramLauncher p;
};

// The count in the title bar ("Plug-ins: 0") keeps a clear gap to the clock:
// no text in the 24 pixels left of the clock's first digit.
TEST_F(ShippedSkinClipsSystemTest, ThePlugInsCountStandsApartFromTheClock) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Open("load;pluginmgr.skin", "plugins"));
  const Rect clock = Item("pluginmgr.skin", "L_CLOCK");
  const int top = clock.y, bottom = clock.y + clock.h;
  std::optional<int> clockStart;
  const auto frame = p.FrameWhen([&](const Surface& f) {
    clockStart.reset();
    for (int x = clock.x; x < clock.x + clock.w && !clockStart; ++x)
      if (TextInColumn(f, x, top, bottom)) clockStart = x;
    // The count shows too: text between the title and the clock.
    bool count = false;
    for (int x = 300; clockStart && x < *clockStart && !count; ++x) count = TextInColumn(f, x, top, bottom);
    return clockStart && count;
  });
  ASSERT_TRUE(frame && clockStart) << "no clock or no count shows";
  for (int x = *clockStart - 24; x < *clockStart; ++x)
    EXPECT_FALSE(TextInColumn(*frame, x, top, bottom)) << "text " << *clockStart - x << " px left of the clock";
}

// On the FM box the station's text stands on a line of its own below the
// station's name: at least 8 rows without text between the two.
TEST_F(ShippedSkinClipsSystemTest, TheRdsTextStandsBelowTheStationName) {
  PrepareShippedSkin(p, {.tones = false, .ini = "radiomode=2\r\nradiodevice=sim\r\n"});
  std::ofstream(p.ConfigFolder() + "/radiosim.ini", std::ios::binary)
      << "10110|90|1|D303|CITY FM|Traffic news every half hour on City FM|10\r\n";
  std::ofstream(p.CacheFolder() + "/rcache.ini", std::ios::binary) << " 10110 \r\n";
  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  ASSERT_NO_FATAL_FAILURE(Open("load;radio_player.skin", "radio"));
  ASSERT_EQ(p.WrittenWhen("writetofile;" + p.File("value.txt") + ";rdstext", "value.txt", 1,
                          "Traffic news every half hour on City FM"),
            "Traffic news every half hour on City FM");
  ASSERT_EQ(p.WrittenWhen("writetofile;" + p.File("value.txt") + ";rdsname", "value.txt", 1, "CITY FM"), "CITY FM");
  const Rect name = Item("radio_player.skin", "L_RDSNAME");
  const Rect text = Item("radio_player.skin", "L_RDSTEXT");
  // The rows of the name's and the text's boxes, over the name's width (the
  // programme type stands right of it).
  const int top = name.y, bottom = text.y + text.h, left = name.x, right = name.x + name.w;
  int gap = 0;
  const auto frame = p.FrameWhen([&](const Surface& f) {
    // The first run of text rows (the name), then the blank rows up to the next (the text).
    int y = top;
    while (y < bottom && !TextInRow(f, y, left, right)) ++y;
    while (y < bottom && TextInRow(f, y, left, right)) ++y;
    const int after = y;
    while (y < bottom && !TextInRow(f, y, left, right)) ++y;
    gap = y - after;
    return after > top && y < bottom;
  });
  ASSERT_TRUE(frame) << "the name and the text do not both show";
  EXPECT_GE(gap, 8) << "the RDS text sits on the name's baseline";
}

// On the XM screen the favourites list's name ("All channels") shows whole
// inside its label, and the channel rows end before the list's right edge
// instead of being cut there.
TEST_F(ShippedSkinClipsSystemTest, TheXmListNameAndChannelRowsShowWhole) {
  ASSERT_NO_FATAL_FAILURE(Start("xmport=1\r\nxmsimulated=true\r\n"));
  ASSERT_NO_FATAL_FAILURE(Open("xm", "xm"));
  ASSERT_EQ(p.WrittenWhen("writetofile;" + p.File("value.txt") + ";xmlistname", "value.txt", 1, "All channels"),
            "All channels");
  const Rect name = Item("xm.skin", "L_FAV");
  const Rect list = Item("xm.skin", "S_PL");
  const auto frame = p.FrameWhen([&](const Surface& f) {
    return TextInRow(f, list.y + 12, list.x, list.x + list.w) &&
           TextInColumn(f, name.x + name.w / 2, name.y, name.y + name.h);
  });
  ASSERT_TRUE(frame) << "no channel rows or no list name show";
  // A text that does not fit its label scrolls and runs to both ends.
  for (int x : {name.x, name.x + 1, name.x + name.w - 2, name.x + name.w - 1})
    EXPECT_FALSE(TextInColumn(*frame, x, name.y, name.y + name.h)) << "the list name is cut at x " << x;
  // Each row but the selected one (on its amber bar) ends 8 pixels short of the edge.
  for (int y = list.y; y < list.y + list.h; ++y) {
    int amber = 0;
    for (int x = list.x; x < list.x + list.w; ++x) {
      const uint32_t pixel = frame->Pixel(x, y);
      amber += ((pixel >> 16) & 0xFF) > 200 && (pixel & 0xFF) < 100;
    }
    if (amber > list.w / 3) continue;
    EXPECT_FALSE(TextInRow(*frame, y, list.x + list.w - 8, list.x + list.w)) << "a row is cut at y " << y;
  }
}

// The lines that say where music or a film is chosen while there is none
// show whole: no text in the last two columns of their box (a centred line
// in the first two either), where a line wider than its box is cut.
TEST_F(ShippedSkinClipsSystemTest, TheEmptyListLinesShowWhole) {
  struct Line {
    const char* file;
    const char* command;
    const char* screen;
    bool centred;
  };
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Line& line : {Line{"audio_player.skin", "load;audio_player.skin", "audio", true},
                           Line{"video_player.skin", "load;video_player.skin", "video", false}}) {
    SCOPED_TRACE(line.file);
    ASSERT_NO_FATAL_FAILURE(Open(line.command, line.screen));
    const Rect box = Item(line.file, "L_HINT");
    const int top = box.y, bottom = box.y + box.h, right = box.x + box.w;
    const auto frame = p.FrameWhen([&](const Surface& f) { return TextInColumn(f, box.x + box.w / 2, top, bottom); });
    ASSERT_TRUE(frame) << "the line does not show";
    std::vector<int> edges = {right - 2, right - 1};
    if (line.centred) edges.insert(edges.end(), {box.x, box.x + 1});
    for (int x : edges) EXPECT_FALSE(TextInColumn(*frame, x, top, bottom)) << "the line is cut at x " << x;
  }
}

// The weather's temperatures read with the degree sign the skin sets.
TEST_F(ShippedSkinClipsSystemTest, WeatherTemperaturesCarryTheDegreeSign) {
  ASSERT_NO_FATAL_FAILURE(
      Start("weatherbase=file://" + std::string(DW_SOURCE_DIR) + "/skins/default/weather-sample\r\n"));
  ASSERT_NO_FATAL_FAILURE(Open("weather", "weather"));
  for (const auto& [code, wanted] : {std::pair{"w_tmp", "7\u00B0 C"}, std::pair{"w_0day_hi", "9\u00B0 C"},
                                     std::pair{"w_3day_low", "-1\u00B0 C"}}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(p.WrittenWhen("writetofile;" + p.File("value.txt") + ";" + code, "value.txt", 1, wanted), wanted);
  }
}

}  // namespace
}  // namespace dw::test
