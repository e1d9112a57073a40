// The map screen's searches and guidance on the simulated map: the address
// search of the form's fields, favourites turned into waypoints (rows of
// favorites.ini counted as the favourites list shows them), and starting
// and ending guidance.
#include <string>
#include <vector>

#include "navigation/gps/PollGPS.h"
#include "navigation/map/MapGuidanceFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class MapSearchTest : public MapGuidanceTest {
 protected:
  void SetUp() override {
    MapGuidanceTest::SetUp();
    PollGPS();
    LoadMapScreen();
  }
  SimulatedRoute& Waypoints() { return dynamic_cast<SimulatedRoute&>(Route()); }
  std::vector<std::string> Found() const {
    std::vector<std::string> names;
    for (const auto& place : Form().Results) names.push_back(place->Name());
    return names;
  }
};

// "City, Region" splits at the first comma, each part trimmed.
TEST_F(MapSearchTest, TheCityFieldMayNameTheRegionAfterAComma) {
  const struct {
    const char* city;
    std::vector<std::string> found;
  } cases[] = {
      {"Springfield, IL", {"Springfield"}},
      {"Springfield", {"Springfield", "Springfield Zoo"}},
      {" Springfield ,MO ", {"Springfield Zoo"}},
      {"Springfield, TX", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.city);
    Form().City = c.city;
    GetResults();
    EXPECT_EQ(Found(), c.found);
  }
}

TEST_F(MapSearchTest, FavouriteRowsBecomeWaypointsAndUnreadableOnesAreLogged) {
  dir.Write("favorites.ini",
            "Home||47,5||-122,3\r\n\r\nBad\r\nWork||1 Main St, Springfield, IL 62701\r\nX||a||b\r\n");
  const struct {
    int64_t row;
    bool added;
    double lat, lon;
  } cases[] = {
      {0, true, 47.5, -122.3}, {1, true, 40.0, -90.0}, {2, false, 0, 0}, {9, false, 0, 0}, {-1, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Route().Clear();
    ClearLog();
    EXPECT_EQ(AddFavorite(c.row, "Fav"), c.added);
    if (c.added) {
      ASSERT_THAT(Waypoints().Waypoints, SizeIs(1));
      EXPECT_EQ(Waypoints().Waypoints[0].name, "Fav");
      EXPECT_DOUBLE_EQ(Waypoints().Waypoints[0].at.lat, c.lat);
      EXPECT_DOUBLE_EQ(Waypoints().Waypoints[0].at.lon, c.lon);
      EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
    } else {
      EXPECT_THAT(Waypoints().Waypoints, IsEmpty());
      EXPECT_THAT(LogStarting("WARNING!"),
                  ElementsAre("WARNING! MAP: favourite " + std::to_string(c.row) + " unreadable"));
    }
  }
}

// A file of binary bytes, of huge lines, of an address nobody finds, or
// missing: each row adds nothing, with one line, and nothing hangs.
TEST_F(MapSearchTest, BrokenFavouriteFilesAddNothing) {
  const std::string megabyte(1 << 20, '7');
  const std::vector<std::string> files = {
      std::string("\x00\x01||\xff\xfe||\x80\r\n", 12),
      "Far||" + megabyte + "||" + megabyte + "\r\n",
      megabyte + "||" + megabyte + "\n",
      "Nowhere||9 Lost Ln, Atlantis, ZZ 00000\n",
      "Pole||91||0\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 12));
    dir.Write("favorites.ini", file);
    ClearLog();
    EXPECT_FALSE(AddFavorite(0, "Fav"));
    EXPECT_THAT(LogStarting("WARNING!"), SizeIs(1));
  }
  std::filesystem::remove(dir / "favorites.ini");
  EXPECT_FALSE(AddFavorite(0, "Fav"));
  EXPECT_THAT(Waypoints().Waypoints, IsEmpty());
}

TEST_F(MapSearchTest, ARouteOfOnePlaceStartsAtTheCar) {
  for (bool fix : {true, false}) {
    SCOPED_TRACE(fix ? "with a fix" : "without a fix, at the position last held");
    StopRouting();
    spoken.clear();
    gps->valid = true;
    FixAt(CornerLat(), kStartLon);
    Tick();
    gps->valid = fix;
    PollGPS();
    AddStop(40.0, -90.0, "Work");
    StartRouting();
    EXPECT_TRUE(Form().Routing);
    EXPECT_EQ(Form().FromPoint, 1);
    ASSERT_EQ(Route().WaypointCount(), 2);
    EXPECT_EQ(Route().WaypointName(1), "G.P.S. Position");
    EXPECT_DOUBLE_EQ(Waypoints().Waypoints[0].at.lat, CornerLat());
    EXPECT_EQ(Route().SelectedDirection(), 2);
    EXPECT_EQ(Form().AddressCaption, "Arrive Work");
    EXPECT_NEAR(Form().DistTo, 3.0, 1e-6);
    EXPECT_EQ(spoken, (std::vector<std::pair<std::string, bool>>{{"Depart G.P.S. Position on North Rd. for 3.0 km", true}}));
    EXPECT_GT(Waypoints().Waypoints[0].departure, 0) << "leaving now";
  }
}

// Flags for the rows further than the first turn are set as announced;
// the nearest row keeps its flag.
TEST_F(MapSearchTest, StartingSetsTheAnnouncementsAlreadyPassed) {
  FixAt(BeforeCorner(0.7), kStartLon);
  Tick();
  auto& rows = Form().Tables.AnnounceTable;
  rows.back().announced = 1;
  AddStop(BeforeCorner(0.7), kStartLon, "Here");
  AddStop(CornerLat(), kStartLon, "Corner");
  AddStop(CornerLat(), EastOfCorner(1), "End");
  StartRouting();
  std::vector<int> flags;
  for (const AnnounceRow& row : rows) flags.push_back(row.announced);
  EXPECT_THAT(flags, ElementsAre(1, 1, 0, 1));
}

TEST_F(MapSearchTest, WithoutPlacesOrWhileGuidingStartingDoesNothing) {
  StartRouting();
  EXPECT_FALSE(Form().Routing);
  EXPECT_EQ(Route().WaypointCount(), 0);
  EXPECT_THAT(spoken, IsEmpty());

  AddStop(40.0, -90.0, "A");
  AddStop(40.01, -90.0, "B");
  Form().Routing = true;  // "routing" switched it on without a route
  StartRouting();
  EXPECT_EQ(Route().DirectionCount(), 0);
  EXPECT_THAT(spoken, IsEmpty());

  StopRouting();
  EXPECT_FALSE(Form().Routing);
  EXPECT_EQ(Route().WaypointCount(), 0);
}

// Without a map every operation is skipped quietly.
TEST_F(MapSearchTest, WithoutAMapNothingFailsLoudly) {
  Form().Map = nullptr;
  dir.Write("favorites.ini", "Home||47,5||-122,3\r\n");
  ClearLog();
  StartRouting();
  StopRouting();
  GetResults();
  EXPECT_FALSE(AddFavorite(0, "Home"));
  EXPECT_FALSE(Form().Routing);
  EXPECT_THAT(Form().Results, IsEmpty());
  EXPECT_THAT(LogStarting("WARNING!"), ElementsAre("WARNING! MAP: favourite 0 unreadable"));
}

// A route of 500 waypoints is calculated and guided like any other.
TEST_F(MapSearchTest, ALongRouteIsGuided) {
  for (int i = 0; i < 500; ++i) AddStop(40.0 + 0.001 * i, -90.0 + (i % 2) * 0.001, "Stop " + std::to_string(i));
  FixAt(40.0, -90.0);
  Tick();
  StartRouting();
  EXPECT_TRUE(Form().Routing);
  EXPECT_EQ(Route().DirectionCount(), 500);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_TRUE(Form().Routing);
}

}  // namespace
}  // namespace dw::test
