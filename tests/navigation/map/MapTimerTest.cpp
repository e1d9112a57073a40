// The map screen's once-a-second timer on the simulated map: the status
// row, the position pin's symbol and the zoom by speed, the pace of the
// ticks on the steady clock, the overlay's idle hiding and recall, and
// guidance with its announcements up to the arrival.
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "navigation/gps/PollGPS.h"
#include "platform/forms/Shape.h"
#include "draw/ScrollLabel.h"
#include "navigation/map/MapGuidanceFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MapTimerTest : public MapGuidanceTest {
 protected:
  void Load() {
    PollGPS();
    LoadMapScreen();
    // Distinct ids for the 37 pointer pictures: 100 + k.
    for (size_t k = 0; k < Form().PointerSymbols.size(); ++k) Form().PointerSymbols[k] = static_cast<int16_t>(100 + k);
  }
  int16_t PinSymbol() const { return map->Pins().back()->Symbol; }
  double TmplocAltitude() const {
    const auto* at = dynamic_cast<const SimulatedLocation*>(Form().TMPLOC.get());
    return at && at->Altitude ? *at->Altitude : std::numeric_limits<double>::quiet_NaN();
  }
  uint32_t ValidLamp() const { return MapWindowForm()->FindAs<platform::Shape>("shpValid")->FillColour(); }
  std::vector<std::string> MapLines() const { return LogStarting("MAP: "); }
};

TEST_F(MapTimerTest, TheTimerRunsFromTheEndOfLoadingUntilUnloading) {
  EXPECT_FALSE(MapTimerOn());
  Load();
  EXPECT_TRUE(MapTimerOn());
  const int before = gps->polls;
  Tick();
  Tick();
  EXPECT_EQ(gps->polls, before + 2) << "every tick polls the GPS";
  EXPECT_EQ(Status("lblLat"), "40.00000");
  UnloadMapScreen();
  EXPECT_FALSE(MapTimerOn());
}

// The status row in both units; the lamp follows the fix.
TEST_F(MapTimerTest, TheStatusRowShowsTheFixInTheMapsUnits) {
  gps->alt = 123.4;
  gps->sats = 9;
  FixAt(47.123456, -122.654321, 10.0);
  Load();
  Tick();
  EXPECT_EQ(Status("lblLat"), "47.12346");
  EXPECT_EQ(Status("lblLon"), "-122.65432");
  EXPECT_EQ(Status("lblSats"), "9");
  EXPECT_EQ(Status("lblSpeed"), "19 Km/h");
  EXPECT_EQ(Status("lblAlt"), "123.4 m");
  EXPECT_EQ(Status("lblCenter"), "AC");
  EXPECT_EQ(Status("lblPos"), "GPS");
  EXPECT_EQ(ValidLamp(), 65280u);

  map->SetUnits(0);
  gps->valid = false;
  Form().AutoCenter = false;
  Tick();
  EXPECT_EQ(Status("lblSpeed"), "12 Mi/h");
  EXPECT_EQ(Status("lblAlt"), "405 ft");
  EXPECT_EQ(Status("lblCenter"), "");
  EXPECT_EQ(ValidLamp(), 255u);
  Form().ShowPos = 0;
  Tick();
  EXPECT_EQ(Status("lblPos"), "");
}

// The pin's picture by heading while moving, the standing-still one at a
// speed of 1 knot and below; the altitude of the zoom row the speed reaches.
TEST_F(MapTimerTest, ThePinTurnsToTheHeadingAndTheMapZoomsBySpeed) {
  app().shell.mapautozoom = true;
  Load();
  const struct {
    double knots;
    int16_t heading;
    int16_t symbol;
  } symbols[] = {{1.0, 90, 100}, {0.0, 180, 100}, {5.0, 0, 101}, {5.0, 9, 101},   {5.0, 10, 102},
                 {5.0, 359, 136}, {5.0, 360, 136}, {5.0, 900, 136}, {5.0, -40, 101}};
  for (const auto& c : symbols) {
    SCOPED_TRACE(std::to_string(c.knots) + " kn heading " + std::to_string(c.heading));
    FixAt(40.0, -90.0, c.knots, c.heading);
    Tick();
    EXPECT_EQ(PinSymbol(), c.symbol);
  }
  const struct {
    double kmh;
    double altitude;
  } zooms[] = {{1.0, 1}, {10.0, 1}, {19.0, 1}, {21.0, 3}, {30.0, 3}, {44.0, 3}, {46.0, 5}, {50.0, 5}, {200.0, 5}};
  for (const auto& c : zooms) {
    SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
    FixAt(40.0, -90.0, c.kmh / 1.852);
    Tick();
    EXPECT_EQ(TmplocAltitude(), c.altitude);
  }
  // Without automatic zoom the map's own altitude stays.
  app().shell.mapautozoom = false;
  Open().SetAltitude(7);
  FixAt(40.0, -90.0, 50 / 1.852);
  Tick();
  EXPECT_EQ(TmplocAltitude(), 7);
}

TEST_F(MapTimerTest, ThePinIsAddedWithTheFixAndDroppedWhileThePositionIsNotShown) {
  gps->valid = false;
  Load();
  EXPECT_EQ(Form().ShowPos, 0);
  Tick();
  EXPECT_EQ(Form().PosPin, nullptr);
  Form().ShowPos = 1;
  gps->valid = true;
  FixAt(40.001, -90.0, 0);
  Tick();
  ASSERT_NE(Form().PosPin, nullptr);
  const auto pin = map->Pins().back();
  EXPECT_NEAR(pin->At.lat, 40.001, 1e-9) << "the pin stands at the position";
  Form().ShowPos = 0;
  Tick();
  EXPECT_EQ(Form().PosPin, nullptr);
  EXPECT_TRUE(pin->Deleted);
  EXPECT_NE(Form().TMPLOC, nullptr) << "the position is taken also while not shown";
}

// Centring: always while automatic, else only near an edge of the map.
TEST_F(MapTimerTest, TheMapFollowsThePositionOnlyOnTheMapScreen) {
  Load();
  app().screen.CurScreen = "menu.skin";
  FixAt(40.01, -90.0);
  Tick();
  EXPECT_NE(map->Centre().lat, 40.01) << "another screen is current";
  app().screen.CurScreen = "mappoint_gps.skin";
  Tick();
  EXPECT_EQ(map->Centre().lat, 40.01);

  Form().AutoCenter = false;
  Open().SetAltitude(10);  // 800 pixels over 10 km
  FixAt(40.01 + 0.5 / kKmPerDegreeLat, -90.0);
  Tick();
  EXPECT_EQ(map->Centre().lat, 40.01) << "40 pixels from the centre: the map stays";
  FixAt(40.01 + 2.5 / kKmPerDegreeLat, -90.0);
  Tick();
  EXPECT_NEAR(map->Centre().lat, 40.01 + 2.5 / kKmPerDegreeLat, 1e-12) << "within 100 pixels of the top";
}

// A tick closer than a second to the last full one only polls; the next
// one a second on does the whole work.
TEST_F(MapTimerTest, ATickWithinASecondOfTheLastOnlyPollsTheGps) {
  Load();
  Tick();
  ASSERT_EQ(Status("lblLat"), "40.00000");
  FixAt(41.0, -90.0);
  const int polls = gps->polls;
  platform.Clock().Advance(std::chrono::milliseconds(990));
  MapTimerUpdate();
  EXPECT_EQ(gps->polls, polls + 1);
  EXPECT_EQ(app().navigation.gps.GPSLat, 41.0) << "the poll took the new fix";
  EXPECT_EQ(Status("lblLat"), "40.00000") << "but the row waits for the full tick";
  platform.Clock().Advance(std::chrono::milliseconds(10));
  MapTimerUpdate();
  EXPECT_EQ(Status("lblLat"), "41.00000");
}

TEST_F(MapTimerTest, TheOverlayHidesAfterTheIdleTimeAndComesBackWhenThePointerReturns) {
  std::vector<std::pair<int16_t, double>> hidden;
  Form().HideOverlayEx = [&](platform::Form& window, int16_t effect, double step) {
    hidden.emplace_back(effect, step);
    window.Hide();
  };
  app().shell.videohidetime = 4;
  overlay->Effect = 3;
  Load();
  app().screen.CurScreen = "mappoint_gps.skin";
  app().player.ScreenChange.ShowMapWindow();
  ASSERT_TRUE(overlay->Window().Visible());
  platform.Runtime().SetCursorPos(400, 300);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_THAT(hidden, IsEmpty());
  Tick();
  EXPECT_THAT(hidden, ElementsAre(std::pair<int16_t, double>(3, 0.2)));
  EXPECT_FALSE(overlay->Window().Visible());
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 0);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(Form().SC, 5) << "the count rests one past the idle time";
  EXPECT_EQ(hidden.size(), 1u);
  EXPECT_FALSE(overlay->Window().Visible()) << "the pointer at the corner brings nothing back";

  // The pointer moves onto the screen: back with the next tick.
  platform.Runtime().SetCursorPos(400, 300);
  Tick();
  EXPECT_TRUE(overlay->Window().Visible());
  EXPECT_EQ(Form().SC, 1);

  // A touch on the map brings it back at once.
  overlay->Window().Hide();
  Form().SC = 5;
  MapWindowForm()->OnMouseDown(1, 0, 300, 300);
  EXPECT_TRUE(overlay->Window().Visible());
  EXPECT_EQ(Form().SC, 0);
}

TEST_F(MapTimerTest, WhileAnotherScreenIsCurrentTheCountRunsButNothingIsHidden) {
  int hides = 0;
  Form().HideOverlayEx = [&](platform::Form&, int16_t, double) { ++hides; };
  app().shell.videohidetime = 2;
  Load();
  app().screen.CurScreen = "menu.skin";
  overlay->Window().Hide();
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(Form().SC, 3);
  EXPECT_EQ(hides, 0);
}

TEST_F(MapTimerTest, NotGuidingTheAddressShowsTheStreetAtThePosition) {
  Load();
  FixAt(40.0 + 1.0 / kKmPerDegreeLat, -90.0);
  app().screen.CurScreen = "mappoint_gps.skin";
  Tick();
  EXPECT_EQ(Form().AddressCaption, "North Rd");
  EXPECT_EQ(MapWindowForm()->FindAs<ScrollLabel>("lblAddress")->Caption(), "North Rd");
}

// ---- Guidance ----

class MapRouteTimerTest : public MapTimerTest {
 protected:
  // Start, 3 km north to the corner, then east to the End 1 km on.
  void StartTrip() {
    Load();
    Tick();
    AddStop(kStartLat, kStartLon, "Start");
    AddStop(CornerLat(), kStartLon, "Corner");
    AddStop(CornerLat(), EastOfCorner(1.0), "End");
    StartRouting();
    ClearLog();
    spoken.clear();
  }
  void DriveNorthTo(double kmBeforeCorner) {
    FixAt(BeforeCorner(kmBeforeCorner), kStartLon);
    Tick();
  }
  void DriveEastTo(double kmAfterCorner) {
    FixAt(CornerLat(), EastOfCorner(kmAfterCorner));
    Tick();
  }
};

TEST_F(MapRouteTimerTest, EachAnnouncementComesOnceAsTheTurnNears) {
  StartTrip();
  ASSERT_TRUE(Form().Routing);
  ASSERT_EQ(Form().AddressCaption, "Turn RIGHT onto East St for 1.0 km");
  for (double km : {2.5, 1.9, 1.8, 1.5, 0.9, 0.7, 0.45, 0.3, 0.07, 0.05}) DriveNorthTo(km);
  const std::vector<std::string> expected = {
      "In 2 Km, Turn RIGHT onto East St for 1.0 km", "In 1 Km, Turn RIGHT onto East St for 1.0 km",
      "In Half Km, Turn RIGHT onto East St for 1.0 km", "Turn RIGHT onto East St for 1.0 km"};
  EXPECT_EQ(Said(), expected);
  for (const auto& [text, duck] : spoken) EXPECT_TRUE(duck) << text;
  std::vector<std::string> logged;
  for (const std::string& s : expected) logged.push_back("MAP: " + s);
  EXPECT_EQ(MapLines(), logged) << "every announcement is in the log too";
  // The row is written before the tick measures: it shows the last tick's.
  EXPECT_EQ(Status("lblPos"), "0.07 Km");
  Tick();
  EXPECT_EQ(Status("lblPos"), "0.05 Km");
  EXPECT_EQ(Form().FromPoint, 1);
}

TEST_F(MapRouteTimerTest, AReachedTurnLeadsToTheNextDirectionAndTheArrivalEndsGuidance) {
  StartTrip();
  for (double km : {1.9, 0.9, 0.45, 0.07, 0.005}) DriveNorthTo(km);
  EXPECT_EQ(Form().FromPoint, 2);
  EXPECT_EQ(Route().SelectedDirection(), 3);
  EXPECT_EQ(Form().AddressCaption, "Arrive End");
  spoken.clear();
  for (double km : {0.1, 0.3, 0.6, 0.95, 0.995}) DriveEastTo(km);
  EXPECT_EQ(Said(), (std::vector<std::string>{"In 1 Km, End", "In Half Km, End", "You have arrived at End"}));
  EXPECT_FALSE(Form().Routing);
  EXPECT_EQ(Route().WaypointCount(), 0) << "the route is cleared";
  EXPECT_FALSE(Open().DirectionsVisible());
  // The tick of the arrival ends early: the idle count did not move then.
  const int16_t sc = Form().SC;
  DriveEastTo(1.0);
  EXPECT_EQ(Form().SC, sc + 1);
}

// After a turn the flags are set for the distance to the next direction:
// a next turn 0.7 km on has only "In Half Km, " and the last row to come;
// one nearer than the last row is announced in the same tick.
TEST_F(MapRouteTimerTest, AfterATurnOnlyTheRowsNearerThanTheNextDirectionAreToCome) {
  Load();
  Tick();
  const double bendLon = EastOfCorner(0.7);
  AddStop(kStartLat, kStartLon, "Start");
  AddStop(CornerLat(), kStartLon, "Corner");
  AddStop(CornerLat(), bendLon, "Bend");
  AddStop(CornerLat() + 0.05 / kKmPerDegreeLat, bendLon, "Nook");
  AddStop(CornerLat() + 1.05 / kKmPerDegreeLat, bendLon, "Last");
  StartRouting();
  for (double km : {1.9, 0.9, 0.45, 0.07, 0.005}) DriveNorthTo(km);
  ASSERT_EQ(Form().FromPoint, 2);
  std::vector<int> flags;
  for (const AnnounceRow& row : Form().Tables.AnnounceTable) flags.push_back(row.announced);
  EXPECT_THAT(flags, ElementsAre(1, 1, 0, 0));
  spoken.clear();
  for (double km : {0.1, 0.4, 0.63, 0.695}) DriveEastTo(km);
  const std::string atBend = Route().Instruction(3), atNook = Route().Instruction(4);
  EXPECT_EQ(Form().FromPoint, 3) << "the bend is reached";
  // The nook 0.05 km after the bend: its short instruction comes at once.
  EXPECT_EQ(Said(), (std::vector<std::string>{"In Half Km, " + atBend, atBend, atNook}));
  EXPECT_EQ(atNook, "Continue onto Last for 1.0 km");
}

// Broken directions from a map do no harm: no distance, an empty or a
// huge instruction, a route of no directions.
TEST_F(MapRouteTimerTest, BadDistancesAndInstructionsNeitherCrashNorLoop) {
  StartTrip();
  auto& route = dynamic_cast<SimulatedRoute&>(Route());
  route.Directions[1].instruction = std::string(10000, 'x') + ", Rd (N) [";
  route.Directions[1].at = {std::numeric_limits<double>::quiet_NaN(), 0};
  for (int i = 0; i < 5; ++i) DriveNorthTo(1.0 - 0.2 * i);
  EXPECT_TRUE(Form().Routing);
  EXPECT_EQ(Form().FromPoint, 1) << "no distance: never reached";
  route.Directions[1].at = {CornerLat(), kStartLon};
  route.Directions[1].instruction.clear();
  DriveNorthTo(0.001);
  EXPECT_EQ(Form().FromPoint, 2);
  route.Directions.clear();
  DriveNorthTo(0.0);
  EXPECT_TRUE(Form().Routing) << "a route without directions is not followed";
}

}  // namespace
}  // namespace dw::test
