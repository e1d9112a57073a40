// The real program, headless, on an 800 x 480 skin written here: a
// screenshot commanded over the bus lands in the data folder as the BMP the
// frame shows, and a screen change with an entry effect first shows the
// still of the main menu over the new screen, then the new screen alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/PictureFixtures.h"
#include "support/ProgramLauncher.h"

namespace dw::test::snapshot_system {
namespace {

constexpr int kW = 800, kH = 480;
constexpr uint32_t kBase = 0x202020;    // 0xRRGGBB
constexpr uint32_t kButton = 0x0000C0;  // blue
constexpr uint32_t kSecond = 0x30A030;  // green

std::string Picture(uint32_t colour, bool withButton) {
  std::vector<uint32_t> px(kW * kH, colour);
  if (withButton)
    for (int y = 20; y < 80; ++y)
      for (int x = 20; x < 120; ++x) px[static_cast<size_t>(y) * kW + x] = kButton;
  return Bmp24(px, kW, kH);
}

// The fixture skin: a main menu with its button, and a second screen of
// one colour; `secondOptions` are option lines of second.skin.
void WriteSkin(ProgramLauncher& p, const std::string& menuOptions, const std::string& secondOptions) {
  p.dir.Write("skin/general.ini",
              "originalwidth=800\r\noriginalheight=480\r\nshowwidth=800\r\nshowheight=480\r\n"
              "xposition=0\r\nyposition=0\r\n");
  p.dir.Write("skin/menu.bmp", Picture(kBase, true));
  p.dir.Write("skin/second.bmp", Picture(kSecond, false));
  p.dir.Write("skin/menu.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Menu\r\nmenu.bmp,menu.bmp,menu.bmp,menu.bmp\r\n" +
                                    menuOptions + "B,20,20,100,60,\"load;second.skin\"\r\n");
  p.dir.Write("skin/second.skin", "DASHWRIGHT SKIN\r\nSKINNAME=Second\r\nsecond.bmp,second.bmp,second.bmp,second.bmp\r\n" +
                                      secondOptions + "B,0,0,40,20,\"exit\"\r\n");
}

// Starts the program on the fixture skin.
bool StartOnSkin(ProgramLauncher& p, const std::string& menuOptions, const std::string& secondOptions) {
  ProgramLauncher::Options options;
  options.skin.clear();
  p.Prepare(options);
  WriteSkin(p, menuOptions, secondOptions);
  return p.Start(options);
}

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// A pixel of a bottom-up 32-bit BMP as 0xRRGGBB.
uint32_t BmpPixel(const std::string& b, int x, int y) {
  const size_t at = 58 + (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
  return Le32(b, at) & 0xFFFFFFu;
}

bool WaitForFile(const std::string& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return std::filesystem::exists(path);
}

TEST(SnapshotSystem, AScreenshotOverTheBusIsTheScreensBmpInTheDataFolder) {
  ProgramLauncher p;
  ASSERT_TRUE(StartOnSkin(p, "", ""));

  EXPECT_EQ(p.Send({"screenshot;shot.bmp"}), 0);
  const std::string file = p.DataFolder() + "/shot.bmp";
  ASSERT_TRUE(WaitForFile(file));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 1536058u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bytes, 18), 800u);
  EXPECT_EQ(Le32(bytes, 22), 480u) << "positive: bottom row first";
  EXPECT_EQ(Le32(bytes, 28) & 0xFFFF, 32u);
  EXPECT_EQ(BmpPixel(bytes, 50, 50), kButton);
  EXPECT_EQ(BmpPixel(bytes, 700, 400), kBase);

  // Names that are no bare file of the data folder write nothing.
  for (const char* name : {"screenshot;/proc/x.bmp", "screenshot;../x.bmp", "screenshot;"})
    EXPECT_EQ(p.Send({name}), 0);
  ASSERT_TRUE(p.WaitForLog("WARNING! screenshot: no file name given"));
  EXPECT_EQ(p.LogStarting("WARNING! screenshot: the name may not hold a folder").size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(p.Folder() + "/../x.bmp"));
  EXPECT_EQ(p.Stop(), 0);
}

uint32_t Rgb(const platform::Surface& f, int x, int y) { return f.Pixel(x, y) & 0xFFFFFFu; }

TEST(SnapshotSystem, AnEntryEffectWipesTheMainMenusStillOffTheNewScreen) {
  ProgramLauncher p;
  // The main menu takes a still when it is left; the second screen comes in
  // with a wipe to the left lasting about 4 x 800 / 900 seconds.
  ASSERT_TRUE(StartOnSkin(p, "/EFFECT=1\r\n", "/EFFECTIN=3\r\n/TRANSTIME=4\r\n"));

  EXPECT_EQ(p.Send({"load;second.skin"}), 0);
  // Part way: the still of the menu on the left, the new screen uncovered on the right.
  auto during = p.FrameWhen(
      [](const platform::Surface& f) {
        return Rgb(f, 50, 50) == kButton && Rgb(f, 790, 240) == kSecond;
      },
      std::chrono::milliseconds(20));
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(Rgb(*during, 50, 50), kButton) << "the menu's still shows first";
  EXPECT_EQ(Rgb(*during, 790, 240), kSecond);

  // The wipe ends at the left edge.
  auto after = p.FrameWhen([](const platform::Surface& f) { return Rgb(f, 0, 0) == kSecond; });
  ASSERT_TRUE(after.has_value());
  for (const auto& [x, y] : {std::pair{50, 50}, std::pair{400, 240}, std::pair{799, 479}, std::pair{0, 0}})
    EXPECT_EQ(Rgb(*after, x, y), kSecond) << x << "," << y << ": the new screen alone";
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test::snapshot_system
