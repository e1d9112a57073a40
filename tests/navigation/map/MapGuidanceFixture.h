#pragma once
// The map screen loaded on the simulated map over a small town, with the
// GPS fix coming from a scripted GPS server through the real poll, the
// spoken texts recorded, and the map's timer run on the fake clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/CommandFixture.h"
#include "navigation/MapRoute.h"
#include "navigation/MapScreen.h"
#include "navigation/MapWindow.h"
#include "navigation/gps/GpsServer.h"
#include "navigation/map/MapGuidance.h"
#include "navigation/map/MapTimer.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/forms/Form.h"

namespace dw::test {

// A GPS server whose fix the test sets; it counts the polls that ask it.
class ScriptedGpsFix final : public GpsServer {
 public:
  bool valid = true;
  double lat = 0, lon = 0, alt = 0, speed = 0;
  int16_t heading = 0, sats = 7;
  int polls = 0;

  std::optional<bool> Valid() override {
    ++polls;
    return valid;
  }
  std::optional<double> Lat() override { return lat; }
  std::optional<double> Lon() override { return lon; }
  std::optional<double> Alt() override { return alt; }
  std::optional<int16_t> Hdg() override { return heading; }
  std::optional<double> Speed() override { return speed; }
  std::optional<int16_t> Sats() override { return sats; }
};

// About 111.2 km to a degree of latitude on the simulated map's earth.
inline constexpr double kKmPerDegreeLat = 6371.0 * 3.14159265358979323846 / 180.0;

class MapGuidanceTest : public CommandTest {
 protected:
  // A road north from Start to the Corner 3 km on, then east to the End.
  static constexpr double kStartLat = 40.0, kStartLon = -90.0;
  static double CornerLat() { return kStartLat + 3.0 / kKmPerDegreeLat; }

  void SetUp() override {
    CommandTest::SetUp();
    menu->PosX = 0, menu->PosY = 0, menu->W = 800, menu->H = 480;
    overlay = AddScreen("mappoint_gps.skin");
    InstallMapScreenHooks();
    app().shell.videohidetime = 100;
    gps = std::make_shared<ScriptedGpsFix>();
    app().shell.GPSServ = gps;
    map = std::make_shared<SimulatedMap>(ReadMapPlaceTable(text::SplitLines(Places()), "places"));
    Form().Map = map;
    Hooks().SpeakText = [this](const std::string& text, bool duck) { spoken.emplace_back(text, duck); };
    FixAt(kStartLat, kStartLon);
  }

  std::string Places() const {
    const std::string corner = std::to_string(CornerLat());
    return "place,Springfield,1 Main St,Springfield,IL,62701,USA,40.0000,-90.0000\n"
           "place,Springfield Zoo,2 Park Ave,Springfield,MO,65801,USA,37.2000,-93.3000\n"
           "street,North Rd,40.0000 -90.0000," + corner + " -90.0000\n"
           "street,East St," + corner + " -90.0000," + corner + " -89.9000\n";
  }

  static MapForm& Form() { return app().navigation.frmMPT; }
  ActiveMap& Open() { return *map->Active(); }
  MapRoute& Route() { return Open().ActiveRoute(); }

  void FixAt(double lat, double lon, double knots = 20, int16_t heading = 0) {
    gps->lat = lat, gps->lon = lon, gps->speed = knots, gps->heading = heading;
  }
  // A position `km` east of the corner.
  static double EastOfCorner(double km) {
    return kStartLon + km / (kKmPerDegreeLat * std::cos(CornerLat() * 3.14159265358979323846 / 180.0));
  }
  // The position `km` before the corner on the road north.
  static double BeforeCorner(double km) { return CornerLat() - km / kKmPerDegreeLat; }

  // One second on, and the loop runs the map's timer.
  void Tick() {
    platform.Clock().Advance(std::chrono::seconds(1));
    platform.Loop().DoEvents();
  }
  void AddStop(double lat, double lon, const std::string& name) {
    Route().AddWaypoint(*Open().LocationAt(lat, lon, 0), name);
  }
  std::string Status(const char* label) const { return MapStatusText(label); }
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& [text, duck] : spoken) out.push_back(text);
    return out;
  }

  ScreenHandle overlay;
  std::shared_ptr<SimulatedMap> map;
  std::shared_ptr<ScriptedGpsFix> gps;
  std::vector<std::pair<std::string, bool>> spoken;
};

}  // namespace dw::test
