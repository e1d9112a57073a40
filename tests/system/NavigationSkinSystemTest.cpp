// The shipped skin's navigation screens in the real program, headless, on
// the navigation demo of a first dw.ini: the demo drive, boards and map from
// data/ copied into the config folder, every path relative to it. The
// screen follows the replayed drive and boards, the map shows through the
// overlay and zooms, and bad demo files cost one log line each and no screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <utility>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/Picture.h"
#include "support/ChildState.h"
#include "support/Patience.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/TempDir.h"

namespace dw::test {
namespace navigation_skin_system {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr uint32_t kNavTextRgb = 0xE6EAF0;
// The map window's status row, and the map below the overlay's title bar,
// left of its buttons.
constexpr platform::Rect kStatusRow{0, 0, 800, 40};
constexpr platform::Rect kMapArea{0, 118, 650, 360};

// The demo lines as scripts/first-settings writes them.
const char* const kDemoLines[] = {"gpsport=1", "comdevice1=sim:data/tracks/demo.nmea", "tcomport=2",
                                  "comdevice2=sim:data/sensors/demo_temp.txt", "vcomport=3",
                                  "comdevice3=sim:data/sensors/demo_volt.txt", "mapcontrol=simulated",
                                  "mapsimdata=data/maps/demo.csv", "mappointmap=2",
                                  "mapmonkeysim=data/tracks/demo.mm", "hwmonroot=data/sensors/hwmon", "gammamode=4"};

// The lines of the first dw.ini (scripts/first-settings) but its comments
// and those naming the user's folders and programs, which the launcher's
// scratch folder sets or leaves out; empty when the script fails.
std::vector<std::string> FirstIniLines() {
  TempDir home;
  const pid_t pid = Spawn({"/bin/bash", std::string(DW_SOURCE_DIR) + "/scripts/first-settings", DW_SOURCE_DIR},
                          {"HOME=" + home / "home", "PATH=/usr/bin:/bin"}, home / "dw.ini");
  if (pid <= 0 || WaitExit(pid, std::chrono::seconds(20)) != 0) return {};
  std::ifstream in(home / "dw.ini", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string key = line.substr(0, line.find('='));
    if (line.empty() || line[0] == '#' || key == "skinpath" || key == "musicpath" || key == "videopath" ||
        key == "browserpath" || key == "browsertype")
      continue;
    lines.push_back(line);
  }
  return lines;
}

class NavigationSkinSystemTest : public ::testing::Test {
 protected:
  // The shipped skin and the demo; `replace` swaps demo lines by key.
  void Start(const std::vector<std::string>& replace = {}) {
    StartWith({std::begin(kDemoLines), std::end(kDemoLines)}, replace);
  }

  // The shipped skin and these dw.ini lines beside the demo's files.
  void StartWith(const std::vector<std::string>& lines, const std::vector<std::string>& replace = {}) {
    ASSERT_FALSE(lines.empty());
    PrepareShippedSkin(p, {.tones = false});
    const std::string src = DW_SOURCE_DIR;
    // The demo's files as scripts/run puts them beside dw.ini.
    const pid_t copy = Spawn({"/bin/bash", src + "/scripts/first-settings", "--data-for", p.IniFile(), src},
                             {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(WaitExit(copy, std::chrono::seconds(60)), 0);
    fs::copy(src + "/data/MAPPOINTERS", p.File("MAPPOINTERS"), fs::copy_options::recursive);
    std::ofstream ini(p.IniFile(), std::ios::binary | std::ios::app);
    for (std::string line : lines) {
      const std::string key = line.substr(0, line.find('=') + 1);
      for (const std::string& other : replace)
        if (other.rfind(key, 0) == 0) line = other;
      ini << line << "\r\n";
    }
    ini.close();
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
  }

  // A value code as a label shows it now ("" when it cannot be read).
  std::string Value(const std::string& code) {
    fs::remove(p.File("nav-value.txt"));
    if (p.Send({"writetofile;" + p.File("nav-value.txt") + ";" + code}) != 0) return {};
    if (!WaitFor([&] { return fs::exists(p.File("nav-value.txt")); }, Patience())) return {};
    std::string value = p.dir.Read("nav-value.txt");
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
  }

  bool Tap(const std::string& skinFile, const std::string& code) { return TapShippedItem(p, skinFile, code); }

  ProgramLauncher p;
};

platform::Rect Item(const std::string& skinFile, const std::string& code) {
  const auto r = ShippedSkinItem(skinFile, code);
  EXPECT_TRUE(r) << code;
  return r.value_or(platform::Rect{0, 0, 1, 1});
}

bool SameIn(const platform::Surface& a, const platform::Surface& b, platform::Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Pixels of the map area that are neither the key colour nor black nor the
// overlay's own well: the map drawn beneath it.
int MapPixels(const platform::Surface& f) {
  const platform::Rect area = kMapArea;
  return area.w * area.h - PixelsNear(f, area, 0xFF00FF, 8) - PixelsNear(f, area, 0x000000, 8) -
         PixelsNear(f, area, 0x13171C, 2);
}

TEST_F(NavigationSkinSystemTest, TheScreenFollowsTheDemoDriveAndItsBoardsWithoutAComplaint) {
  Start();
  ASSERT_EQ(p.Send({"load;navigation.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  const platform::Rect lat = Item("navigation.skin", "L_LAT");
  const auto first = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, lat, kNavTextRgb) > 30; });
  ASSERT_TRUE(first);
  ASSERT_GT(PixelsNear(*first, lat, kNavTextRgb), 30) << "no latitude shown";
  // The car moves on: the latitude's text changes.
  const auto later = p.FrameWhen([&](const platform::Surface& f) { return !SameIn(*first, f, lat); },
                                 std::chrono::milliseconds(500));
  ASSERT_TRUE(later);
  EXPECT_FALSE(SameIn(*first, *later, lat));
  // The boards' replays reach their labels.
  std::string temp;
  EXPECT_TRUE(WaitFor(
      [&] {
        temp = Value("temp1");
        return !temp.empty() && temp != "N/A";
      },
      std::chrono::seconds(15)))
      << temp;
  EXPECT_THAT(Value("volt1"), HasSubstr("V"));
  // Every demo path was found relative to the config folder: the three
  // replays run, and nothing was missing.
  int replaying = 0;
  for (const std::string& line : p.Log()) {
    replaying += line.rfind("Simulated device: replaying ", 0) == 0 && line.find("/data/") != std::string::npos;
    EXPECT_THAT(line, ::testing::Not(HasSubstr("WARNING! "))) << line;
  }
  EXPECT_EQ(replaying, 3) << p.LogText();
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// The shipped maneuver picture the rectangle shows most nearly (by the mean
// difference of its parts), with that difference; "" when none loads.
std::pair<std::string, double> NearestManeuverPicture(const platform::Surface& frame, platform::Rect r) {
  std::pair<std::string, double> best{"", 1e9};
  for (const auto& entry : fs::directory_iterator(ShippedSkinSource())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("MM_", 0) != 0) continue;
    const platform::PictureLoad picture = platform::ReadPictureFile(entry.path().string(), platform::PictureMode::KeyColour);
    if (!picture.Ok() || picture.picture.Width() != r.w || picture.picture.Height() != r.h) continue;
    double sum = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const uint32_t a = frame.Pixel(r.x + x, r.y + y);
        const uint32_t b = picture.picture.Pixel(x, y);
        for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
      }
    const double mean = sum / (3.0 * r.w * r.h);
    if (mean < best.second) best = {name, mean};
  }
  return best;
}

// With the simulated navigation program set, the screen's "Next turn" is the
// program's: the link starts on this screen, the picture is a maneuver's,
// not the empty one, and the demo drive still moves the latitude.
TEST_F(NavigationSkinSystemTest, TheNextTurnShowsTheSimulatedProgramsManeuver) {
  Start();
  ASSERT_EQ(p.Send({"load;navigation.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  const platform::Rect turn = Item("navigation.skin", "I_DIRECTION");
  const auto isManeuver = [&](const platform::Surface& f) {
    const auto [name, difference] = NearestManeuverPicture(f, turn);
    return difference < 8 && name != "MM_Empty.jpg";
  };
  const auto shown = p.FrameWhen(isManeuver, std::chrono::milliseconds(200));
  ASSERT_TRUE(shown) << p.LogText();
  const auto [name, difference] = NearestManeuverPicture(*shown, turn);
  EXPECT_NE(name, "MM_Empty.jpg") << "next turn " << Value("mm_direction") << ", difference " << difference;
  EXPECT_LT(difference, 8) << name;
  EXPECT_THAT(Value("mm_distance"), ::testing::AnyOf(::testing::EndsWith(" METERS"), ::testing::EndsWith(" KM")))
      << p.LogText();
  const platform::Rect lat = Item("navigation.skin", "L_LAT");
  const auto later = p.FrameWhen([&](const platform::Surface& f) { return !SameIn(*shown, f, lat); },
                                 std::chrono::milliseconds(500));
  ASSERT_TRUE(later);
  EXPECT_FALSE(SameIn(*shown, *later, lat));
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// Without the program the screen starts no link: the receiver stays with the
// GPS poll (the latitude moves), the next turn shows no maneuver and the
// link's codes are "N/A".
TEST_F(NavigationSkinSystemTest, WithoutTheProgramTheScreenStartsNoLink) {
  Start({"mapmonkeysim="});
  ASSERT_EQ(p.Send({"load;navigation.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  const platform::Rect lat = Item("navigation.skin", "L_LAT");
  const auto first = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, lat, kNavTextRgb) > 30; });
  ASSERT_TRUE(first);
  const auto later = p.FrameWhen([&](const platform::Surface& f) { return !SameIn(*first, f, lat); },
                                 std::chrono::milliseconds(500));
  ASSERT_TRUE(later) << "the poll lost the receiver";
  const auto [name, difference] = NearestManeuverPicture(*later, Item("navigation.skin", "I_DIRECTION"));
  EXPECT_FALSE(difference < 8 && name != "MM_Empty.jpg") << name;
  EXPECT_EQ(Value("mm_distance"), "N/A");
  for (const std::string& line : p.Log()) EXPECT_THAT(line, ::testing::Not(HasSubstr("Map Monkey"))) << line;
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(NavigationSkinSystemTest, TheMapShowsThroughTheOverlayAndZoomsIn) {
  Start();
  ASSERT_EQ(p.Send({"load;navigation.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  ASSERT_TRUE(Tap("navigation.skin", "B_MAP"));
  const auto before = p.FrameWhen([](const platform::Surface& f) { return MapPixels(f) > 10000; });
  ASSERT_TRUE(before);
  ASSERT_GT(MapPixels(*before), 10000) << p.LogText();
  // The overlay's own column stays as the skin draws it.
  EXPECT_GT(PixelsNear(*before, Item("mappoint_gps.skin", "B_ZOOMIN"), kNavTextRgb), 20);
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_ZOOMIN"));
  ASSERT_TRUE(p.WaitForLog("Executing: zoom+")) << p.LogText();
  const platform::Rect area = kMapArea;
  const auto after = p.FrameWhen([&](const platform::Surface& f) { return !SameIn(*before, f, area); });
  ASSERT_TRUE(after);
  EXPECT_FALSE(SameIn(*before, *after, area));
  // Back leaves the map for the navigation screen.
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_BACK"));
  EXPECT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(NavigationSkinSystemTest, ATypedCityIsFoundAndJoinsTheRoute) {
  Start();
  ASSERT_EQ(p.Send({"load;mappoint_gps_location.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "mapfind")) << p.LogText();
  ASSERT_TRUE(Tap("mappoint_gps_location.skin", "B_CITY"));
  ASSERT_TRUE(ShippedScreenShown(p, "osk")) << p.LogText();
  for (const char c : std::string("SPRINGFIELD")) ASSERT_TRUE(Tap("osk.skin", std::string("K_") + c));
  ASSERT_TRUE(Tap("osk.skin", "B_ENTER"));
  ASSERT_TRUE(ShippedScreenShown(p, "mapfind")) << p.LogText();
  EXPECT_EQ(Value("city"), "springfield");
  ASSERT_TRUE(Tap("mappoint_gps_location.skin", "B_SEARCH"));
  std::string found;
  EXPECT_TRUE(WaitFor(
      [&] {
        found = Value("dltext");
        return !found.empty();
      },
      std::chrono::seconds(10)))
      << p.LogText();
  ASSERT_TRUE(Tap("mappoint_gps_location.skin", "B_SELECT"));
  ASSERT_TRUE(p.WaitForLog("Executing: addtoroute")) << p.LogText();
  ASSERT_EQ(p.Send({"load;mappoint_route_list.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "maproutes")) << p.LogText();
  EXPECT_EQ(Value("dlcount"), "0") << "one waypoint";
  EXPECT_NE(Value("dltext"), "");
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// The place search's "country" opens the country list as a menu, before
// the map was ever opened: the rows are the demo region's (mappointmap=2),
// in the table's order, and the row chosen becomes the search's country.
TEST_F(NavigationSkinSystemTest, TheCountryListShowsTheDemoRegionsCountries) {
  Start();
  ASSERT_EQ(p.Send({"load;mappoint_gps_location.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "mapfind")) << p.LogText();
  ASSERT_TRUE(Tap("mappoint_gps_location.skin", "B_COUNTRY"));
  ASSERT_TRUE(ShippedScreenShown(p, "countries")) << p.LogText();
  EXPECT_EQ(Value("dlcount"), "15") << "sixteen rows";
  EXPECT_EQ(Value("dltext"), "Austria");
  for (int i = 0; i < 10; ++i) ASSERT_EQ(p.Send({"down"}), 0);
  EXPECT_EQ(Value("dltext"), "Norway (Olso area)");
  ASSERT_TRUE(Tap("list.skin", "B_SELECT"));
  ASSERT_TRUE(ShippedScreenShown(p, "mapfind")) << p.LogText();
  EXPECT_EQ(Value("country"), "Norway (Olso area)");
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// A newcomer's first run: on the first dw.ini the navigation screen names
// the part of the demo town the drive starts in within seconds, from the
// town's ZIP table that scripts/run puts beside dw.ini.
TEST_F(NavigationSkinSystemTest, OnTheFirstDwIniThePlaceShowsTheDemoTownWithinSeconds) {
  StartWith(FirstIniLines());
  ASSERT_EQ(p.Send({"load;navigation.skin"}), 0);
  ASSERT_TRUE(ShippedScreenShown(p, "nav")) << p.LogText();
  auto ask = [&](const std::string& code) {
    std::string out;
    p.Send({"--as", "Probe", "--wait", "2", "request;Probe;" + code}, &out);
    return out;
  };
  std::string place;
  EXPECT_TRUE(WaitFor([&] { return (place = ask("currentcity")).starts_with("currentcity||Springfield"); },
                      std::chrono::seconds(10)))
      << place << p.LogText();
  EXPECT_EQ(ask("currentstate"), "currentstate||IL\n");
  const platform::Rect shown = Item("navigation.skin", "L_PLACE");
  const auto frame = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, shown, kNavTextRgb) > 30; });
  ASSERT_TRUE(frame);
  EXPECT_GT(PixelsNear(*frame, shown, kNavTextRgb), 30) << "the Place label shows nothing";
  EXPECT_THAT(p.LogStarting("WARNING! FindNearestZip"), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// While the overlay shows, the map window's status row above it stays in
// view and keeps changing with the drive; the map shows below the title bar.
TEST_F(NavigationSkinSystemTest, TheStatusRowStaysInViewUnderTheOverlay) {
  Start();
  ASSERT_EQ(p.Send({"load;mappoint_gps.skin"}), 0);
  const platform::Rect zoom = Item("mappoint_gps.skin", "B_ZOOMIN");
  const auto first = p.FrameWhen([&](const platform::Surface& f) {
    return PixelsNear(f, zoom, kNavTextRgb) > 20 && MapPixels(f) > 10000 && PixelsNear(f, kStatusRow, 0x111419, 4) < 16000;
  });
  ASSERT_TRUE(first);
  ASSERT_GT(PixelsNear(*first, zoom, kNavTextRgb), 20) << "the overlay is not shown";
  // The drive's next fix, with the overlay still shown (it hides after
  // idle seconds the program counts).
  const auto later = p.FrameWhen([&](const platform::Surface& f) { return !SameIn(*first, f, kStatusRow); });
  ASSERT_TRUE(later);
  EXPECT_FALSE(SameIn(*first, *later, kStatusRow)) << "the status row does not follow the drive";
  EXPECT_GT(PixelsNear(*later, zoom, kNavTextRgb), 20) << "the overlay hid meanwhile";
  EXPECT_EQ(p.Stop(), 0);
}

// The View menu's "Pane" lays the route's directions beside the map; a zoom
// by hand turns the zoom by speed off, the title bar's switch shows it and
// turns it on again.
TEST_F(NavigationSkinSystemTest, ThePaneShowsAndAZoomByHandHoldsItsScale) {
  Start();
  ASSERT_EQ(p.Send({"load;mappoint_gps.skin"}), 0);
  const platform::Rect zoom = Item("mappoint_gps.skin", "B_ZOOMIN");
  ASSERT_TRUE(p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, zoom, kNavTextRgb) > 20; }));
  const platform::Rect pane{4, 130, 240, 200};
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_VIEW"));
  ASSERT_TRUE(ShippedScreenShown(p, "mapview")) << p.LogText();
  ASSERT_TRUE(TapShippedMenuItem(p, "mappoint_menu_view.skin", "B_ROUTELIST"));
  // The pane is white on the day map, which has no white area that large.
  const auto shown = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, pane, 0xFFFFFF, 2) > pane.w * pane.h / 2; });
  ASSERT_TRUE(shown);
  EXPECT_GT(PixelsNear(*shown, pane, 0xFFFFFF, 2), pane.w * pane.h / 2) << p.LogText();

  auto autoZoom = [&] {
    std::string out;
    p.Send({"--as", "Probe", "--wait", "2", "request;Probe;INDICATOR;mapautozoom"}, &out);
    return out;
  };
  EXPECT_EQ(autoZoom(), "INDICATOR||mapautozoom||ON\n");
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_ZOOMIN"));
  ASSERT_TRUE(p.WaitForLog("Executing: zoom+")) << p.LogText();
  EXPECT_EQ(autoZoom(), "INDICATOR||mapautozoom||OFF\n");
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_ZOOMOUT"));
  ASSERT_TRUE(p.WaitForLog("Executing: zoom-")) << p.LogText();
  EXPECT_EQ(autoZoom(), "INDICATOR||mapautozoom||OFF\n") << "a second zoom does not switch it back on";
  ASSERT_TRUE(Tap("mappoint_gps.skin", "I_AUTOZOOM"));
  EXPECT_TRUE(WaitFor([&] { return autoZoom() == "INDICATOR||mapautozoom||ON\n"; }, std::chrono::seconds(5)));
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

// The share of sampled pixels of the area that differ between a and b
// moved by the offset (up to `reach` pixels each way) that fits best: the
// map slides under the car, and at one scale a slide is all that changes.
double SlidMismatch(const platform::Surface& a, const platform::Surface& b, platform::Rect area, int reach) {
  int all = 0;
  for (int y = area.y + reach; y < area.y + area.h - reach; y += 3)
    for (int x = area.x + reach; x < area.x + area.w - reach; x += 3) ++all;
  if (all == 0) return 1;
  // An offset is given up once it differs more than the best so far: the
  // wider reach of frames far apart stays quick.
  int best = all;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      int differ = 0;
      for (int y = area.y + reach; y < area.y + area.h - reach && differ < best; y += 3)
        for (int x = area.x + reach; x < area.x + area.w - reach; x += 3)
          differ += (a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x + dx, y + dy) & 0xFFFFFF);
      best = std::min(best, differ);
    }
  return static_cast<double>(best) / all;
}

// A frame and when it was asked for and came: the program's replay of the
// drive hands out its fixes by the real clock, a second each (catching up
// when it was kept waiting), so the time between two frames bounds how far
// the drive slid the map between them.
struct TimedFrame {
  platform::Surface frame;
  std::chrono::steady_clock::time_point asked, came;
};

// A zoom by hand holds its scale while the car drives on: each frame, a
// second or more after the one before, is that map slid along (as far as
// the drive can have gone between the two), never the map at another
// scale, which the zoom by speed would set again within a second.
TEST_F(NavigationSkinSystemTest, AfterZoomInTheScaleHoldsForFiveSeconds) {
  Start();
  ASSERT_EQ(p.Send({"load;mappoint_gps.skin"}), 0);
  const platform::Rect zoom = Item("mappoint_gps.skin", "B_ZOOMIN");
  const auto timedFrame = [&]() -> std::optional<TimedFrame> {
    const auto asked = std::chrono::steady_clock::now();
    auto frame = p.Frame();
    if (!frame) return std::nullopt;
    return TimedFrame{std::move(*frame), asked, std::chrono::steady_clock::now()};
  };
  // The map slides less than this many pixels in 1.25 s of the drive; two
  // frames further apart are looked at over a reach as much wider.
  constexpr int kReach = 16;
  const auto slid = [&](const TimedFrame& a, const TimedFrame& b) {
    const double apart = std::chrono::duration<double>(b.came - a.asked).count();
    const int reach = static_cast<int>(std::ceil(kReach * std::max(1.0, apart / 1.25)));
    return SlidMismatch(a.frame, b.frame, kMapArea, std::min(reach, kMapArea.h / 3));
  };
  // The car drives: the replay's first fix fills the status row.
  ASSERT_TRUE(p.FrameWhen([&](const platform::Surface& f) {
    return PixelsNear(f, zoom, kNavTextRgb) > 20 && MapPixels(f) > 10000 &&
           PixelsNear(f, kStatusRow, 0x111419, 4) < 16000;
  }));
  const auto previous = timedFrame();
  ASSERT_TRUE(previous);
  ASSERT_TRUE(Tap("mappoint_gps.skin", "B_ZOOMIN"));
  // The new scale shows in the frames after the tap (the program takes the
  // tap before the frame's request): as no slide of the map the drive could
  // make. A wider reach would find the new scale a near fit too.
  std::optional<TimedFrame> zoomed;
  double rescaled = 0;
  for (const auto end = std::chrono::steady_clock::now() + Patience(); !zoomed && std::chrono::steady_clock::now() < end;) {
    auto frame = timedFrame();
    ASSERT_TRUE(frame);
    if ((rescaled = SlidMismatch(previous->frame, frame->frame, kMapArea, kReach)) > 0.02) zoomed = std::move(frame);
    // Frames asked for back to back would keep the program writing
    // pictures instead of drawing the map.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(p.WaitForLog("Executing: zoom+")) << p.LogText();
  ASSERT_TRUE(zoomed) << "the zoom shows no other scale: " << rescaled;
  // Six frames a second or more apart, past the moment the overlay hides.
  // They are taken first and compared afterwards, which takes long: the
  // time between two frames is then the drive's alone.
  std::vector<TimedFrame> frames;
  frames.push_back(std::move(*zoomed));
  for (int second = 1; second <= 6; ++second) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    auto later = timedFrame();
    ASSERT_TRUE(later);
    frames.push_back(std::move(*later));
  }
  for (size_t second = 1; second < frames.size(); ++second) {
    const TimedFrame& last = frames[second - 1];
    const TimedFrame& later = frames[second];
    EXPECT_LT(slid(last, later), rescaled / 4)
        << "after " << second << " s the map is at another scale; the frames came "
        << std::chrono::duration<double>(later.came - last.asked).count() << " s apart";
  }
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty());
  EXPECT_EQ(p.Stop(), 0);
}

struct BadDemo {
  const char* name;
  std::string line;     // in place of the demo's line of the same key
  const char* logged;   // what its one log line names
  const char* says;     // and how it says what is wrong
  friend void PrintTo(const BadDemo& d, std::ostream* os) { *os << d.name; }
};

class NavigationSkinBadDemoTest : public NavigationSkinSystemTest, public ::testing::WithParamInterface<BadDemo> {};

TEST_P(NavigationSkinBadDemoTest, EveryScreenStillShowsWithOneLogLine) {
  Start({GetParam().line});
  const std::pair<const char*, const char*> screens[] = {{"navigation.skin", "nav"},
                                                         {"mappoint_gps_location.skin", "mapfind"}};
  for (const auto& [file, shown] : screens) {
    SCOPED_TRACE(file);
    ASSERT_EQ(p.Send({std::string("load;") + file}), 0);
    EXPECT_TRUE(ShippedScreenShown(p, shown)) << p.LogText();
  }
  // The overlay is mostly the map beneath: its button column shows.
  ASSERT_EQ(p.Send({"load;mappoint_gps.skin"}), 0);
  const platform::Rect zoom = Item("mappoint_gps.skin", "B_ZOOMIN");
  const auto overlay = p.FrameWhen([&](const platform::Surface& f) { return PixelsNear(f, zoom, kNavTextRgb) > 20; });
  ASSERT_TRUE(overlay);
  EXPECT_GT(PixelsNear(*overlay, zoom, kNavTextRgb), 20) << p.LogText();
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string& line : p.Log())
          if (line.find(GetParam().logged) != std::string::npos) return true;
        return false;
      },
      std::chrono::seconds(10)))
      << p.LogText();
  std::vector<std::string> said;
  for (const std::string& line : p.Log())
    if (line.find(GetParam().logged) != std::string::npos) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << p.LogText();
  EXPECT_THAT(said[0], HasSubstr(GetParam().says));
  // Nothing else complains: neither a screen nor the port that opened nothing.
  EXPECT_THAT(p.LogStarting("ERROR: "), IsEmpty()) << p.LogText();
  EXPECT_EQ(p.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationSkinBadDemoTest,
    ::testing::Values(BadDemo{"TrackMissing", "comdevice1=sim:data/tracks/gone.nmea", "gone.nmea",
                              "gone.nmea does not exist, so the port"},
                      BadDemo{"TrackNamingNothing", "comdevice1=sim:nothing.nmea", "nothing.nmea",
                              "nothing.nmea does not exist"},
                      BadDemo{"PlaceTableNamingNothing", "mapsimdata=data/maps/none.csv", "none.csv", "none.csv"}),
    [](const ::testing::TestParamInfo<BadDemo>& info) { return std::string(info.param.name); });

}  // namespace navigation_skin_system
}  // namespace dw::test
