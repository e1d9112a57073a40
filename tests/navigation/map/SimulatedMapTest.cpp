// The simulated map control over a small place table: its searches, what
// lies at a pixel, routes and their directions, its files and its drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "navigation/map/SimulatedMap.h"
#include "platform/pictures/BmpWriter.h"
#include "shell/Text.h"
#include "support/ChildProcess.h"
#include "support/FolderAppFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Five places on a small grid of streets: Main St runs east along 40.000,
// Oak Ave north along -89.990, Elm St east along 40.010.
const char* const kFivePlaces =
    "# place,name,street,city,region,zip,country,lat,lon\n"
    "place,Springfield,Main St,Springfield,IL,62701,USA,40.0000,-90.0000\n"
    "place,Oak Garage,Oak Ave,Springfield,IL,62701,USA,40.0050,-89.9900\n"
    "place,Elm Park,Elm St,Springfield,IL,62702,USA,40.0100,-89.9950\n"
    "place,Far Farm,County Rd,Shelbyville,IL,62565,USA,40.1000,-89.8000\n"
    "place,Lake House,Shore Dr,Chatham,IL,62629,USA,39.9000,-90.1000\n"
    "street,Main St,40.0000 -90.0100,40.0000 -89.9900\n"
    "street,Oak Ave,40.0000 -89.9900,40.0100 -89.9900\n"
    "street,Elm St,40.0100 -89.9900,40.0100 -90.0100\n";

// Each test gets its own map, built from the five-place table and opened before the test body
// runs. Tests move the view, edit the active route or add pins, then read back names, pixels or
// drawn colours. Two of the drawing tests need a world with a single street and build a separate
// map for it.
class SimulatedMapTest : public FolderAppTest {
 protected:
  void SetUp() override {
    FolderAppTest::SetUp();
    // The table is parsed from memory; "places.csv" is only the name handed to the reader, which
    // puts such a name in its warnings.
    map = std::make_unique<SimulatedMap>(ReadMapPlaceTable(text::SplitLines(kFivePlaces), "places.csv"));
    map->NewMap(1);
    // An 800 by 440 map set 40 down. Pixels count from the map's own corner, so the 40 never
    // enters them and the centre is at 400,220.
    map->Place(0, 40, 800, 440);
  }
  // Keeps the order of the result, so an ElementsAre check on these names tests the order as well
  // as the contents.
  static std::vector<std::string> Names(const MapPlaces& places) {
    std::vector<std::string> names;
    for (const auto& p : places) names.push_back(p->Name());
    return names;
  }
  // Gives null for coordinates off the earth. The tests that dereference the result at once must
  // therefore pass valid ones.
  MapLocationPtr At(double lat, double lon, double alt = 0) { return map->LocationAt(lat, lon, alt); }
  // Waypoints join the active route in the order of the calls, and that is the order in which the
  // route is travelled.
  void AddWaypoint(double lat, double lon, const std::string& name) {
    map->ActiveRoute().AddWaypoint(*At(lat, lon), name);
  }

  std::unique_ptr<SimulatedMap> map;
};

TEST_F(SimulatedMapTest, ALocationFromCoordinatesIsNamedLatitudeSpaceLongitude) {
  const MapLocationPtr here = At(47.5, -122.3, 3);
  // The name carries no padding zeros: 47.5, not 47.500000.
  EXPECT_EQ(here->Name(), "47.5 -122.3");
  EXPECT_FALSE(here->StreetAddress());
  EXPECT_EQ(At(91, 0), nullptr) << "off the earth";
  map->GoTo(*here);
  EXPECT_EQ(map->Centre().lat, 47.5);
  EXPECT_EQ(map->Altitude(), 3) << "a position brings its altitude";
}

TEST_F(SimulatedMapTest, AddressSearchMatchesWithoutRegardToCase) {
  MapAddressQuery q;
  q.City = "springfield";
  EXPECT_THAT(Names(map->FindAddress(q)), ElementsAre("Springfield", "Oak Garage", "Elm Park"));
  // Fields that are set must all match: the city alone finds three places, and adding the zip
  // leaves the only one of them in 62702. Fields left empty do not narrow the search.
  q.PostalCode = "62702";
  EXPECT_THAT(Names(map->FindAddress(q)), ElementsAre("Elm Park"));
  // A fresh query, so the city and zip above do not take part. "oak" is found although it is only
  // a part of "Oak Ave".
  MapAddressQuery street;
  street.Street = "oak";
  const MapPlaces found = map->FindAddress(street);
  ASSERT_THAT(found, SizeIs(1));
  const auto parts = found[0]->AddressParts();
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->City, "Springfield");
  EXPECT_EQ(parts->PostalCode, "62701");
  EXPECT_EQ(found[0]->StreetAddress(), "Oak Ave, Springfield, IL 62701");
  MapAddressQuery none;
  none.City = "Nowhere";
  EXPECT_THAT(map->FindAddress(none), IsEmpty());
}

TEST_F(SimulatedMapTest, NearbySearchGoesByGreatCircleDistanceInTheMapUnit) {
  // Oak Garage lies about 1.0 km from Springfield, Elm Park about 1.2 km.
  const MapLocationPtr centre = At(40.0, -90.0);
  // The place at the centre itself counts, at distance 0. The radius of 1.1 falls between Oak
  // Garage at 1.02 km and Elm Park at 1.19 km.
  EXPECT_THAT(Names(map->FindNearby(*centre, 1.1)), ElementsAre("Springfield", "Oak Garage"));
  EXPECT_THAT(Names(map->FindNearby(*centre, 0.5)), ElementsAre("Springfield"));
  // Unit 0 is miles; until here the map measured in kilometres. Were the radius still read as 0.7
  // km, Oak Garage would drop out.
  map->SetUnits(0);
  EXPECT_THAT(Names(map->FindNearby(*centre, 0.7)), ElementsAre("Springfield", "Oak Garage")) << "0.7 mi is 1.13 km";
}

TEST_F(SimulatedMapTest, TheSecondObjectAtAPixelOnAStreetIsThatStreet) {
  // Altitude 2 makes the window 2 km wide, which is 400 pixels to a kilometre.
  map->GoTo(*At(40.0, -90.0, 2));
  // A point on Main St, and one on Oak Ave.
  const auto [mx, my] = map->PixelOf(*At(40.0, -89.996));
  EXPECT_THAT(Names(map->ObjectsAt(mx, my)), ElementsAre("Springfield", "Main St"));
  const auto [ox, oy] = map->PixelOf(*At(40.006, -89.99));
  EXPECT_THAT(Names(map->ObjectsAt(ox, oy)), ElementsAre("Oak Garage", "Oak Ave"));
  // Far from every street only the place answers.
  const auto [fx, fy] = map->PixelOf(*At(40.05, -89.90));
  EXPECT_THAT(map->ObjectsAt(fx, fy), SizeIs(1));
}

TEST_F(SimulatedMapTest, ThePixelOfTheCentreIsTheMiddleAndTheWidthIsTheAltitude) {
  // At altitude 10 the 800 pixels span 10 km, or 80 pixels to a kilometre.
  map->GoTo(*At(40.0, -90.0, 10));
  EXPECT_EQ(map->PixelOf(*At(40.0, -90.0)), std::make_pair(400, 220));
  // 10 km over 800 pixels: 1.11 km of latitude is 89 pixels up.
  const auto [x, y] = map->PixelOf(*At(40.01, -90.0));
  EXPECT_EQ(x, 400);
  // North is up while y grows downward, so a point north of the centre has the smaller y: 1.11 km
  // times 80 is 89. One pixel is allowed for rounding.
  EXPECT_NEAR(y, 220 - 89, 1);
  EXPECT_THROW(map->SetAltitude(0), MapError);
  EXPECT_THROW(map->SetAltitude(-5), MapError);
  EXPECT_EQ(map->Altitude(), 10) << "a refused altitude keeps the old one";
}

TEST_F(SimulatedMapTest, ARouteDepartsTurnsOnceAndArrives) {
  MapRoute& route = map->ActiveRoute();
  AddWaypoint(40.0, -90.0, "Home");        // along Main St, east
  AddWaypoint(40.0, -89.99, "Corner");     // then north on Oak Ave
  AddWaypoint(40.01, -89.99, "Work");
  route.Calculate();
  // Three waypoints give three directions: the departure, one at the middle waypoint and the
  // arrival. They are numbered from 1.
  ASSERT_EQ(route.DirectionCount(), 3);
  EXPECT_THAT(route.Instruction(1), StartsWith("Depart Home on Main St for 0.9 km"));
  EXPECT_EQ(route.Instruction(2), "Turn LEFT onto Oak Ave for 1.1 km");
  EXPECT_EQ(route.Instruction(3), "Arrive Work");
  // The distance runs from the given point to where direction 3 takes place: from the corner to
  // Work is 0.01 degrees of latitude, 1.11 km.
  EXPECT_NEAR(route.DistanceTo(3, *At(40.0, -89.99)), 1.11, 0.01);
  map->SetUnits(0);
  // The route is calculated again so that its texts are made in the new unit: 1.11 km is 0.69
  // miles, written with one decimal as 0.7.
  route.Calculate();
  EXPECT_EQ(route.Instruction(2), "Turn LEFT onto Oak Ave for 0.7 mi");
  EXPECT_NEAR(route.DistanceTo(3, *At(40.0, -89.99)), 0.69, 0.01);
  // Valid numbers are 1 to 3 here, so both one past the end and 0 must throw.
  EXPECT_THROW(route.Instruction(4), MapError);
  EXPECT_THROW(route.SelectDirection(0), MapError);
}

TEST_F(SimulatedMapTest, TurnsGoByTheChangeOfBearing) {
  struct TurnCase {
    double lat, lon;
    const char* word;
  };
  // From (40, -90) east to (40, -89.99), then on to each point.
  const TurnCase cases[] = {{39.99, -89.99, "Turn RIGHT"}, {40.01, -89.99, "Turn LEFT"}, {40.0, -89.98, "Continue"}};
  for (const TurnCase& c : cases) {
    MapRoute& route = map->ActiveRoute();
    // The active route outlives each pass of the loop. Without clearing it the new points would be
    // added behind the old ones, and direction 2 would still describe the first case.
    route.Clear();
    AddWaypoint(40.0, -90.0, "A");
    AddWaypoint(40.0, -89.99, "B");
    AddWaypoint(c.lat, c.lon, "C");
    route.Calculate();
    EXPECT_THAT(route.Instruction(2), StartsWith(c.word)) << c.lat << " " << c.lon;
  }
  map->ActiveRoute().Clear();
  AddWaypoint(40.0, -90.0, "Alone");
  // One waypoint makes no leg, so there is nothing to calculate and the route refuses.
  EXPECT_THROW(map->ActiveRoute().Calculate(), MapError);
}

TEST_F(SimulatedMapTest, OptimizeOrdersTheStopsByNearestNeighbourKeepingBothEnds) {
  MapRoute& route = map->ActiveRoute();
  AddWaypoint(40.0, -90.0, "Start");
  AddWaypoint(40.0, -89.97, "Third");
  AddWaypoint(40.0, -89.99, "First");
  AddWaypoint(40.0, -89.98, "Second");
  AddWaypoint(40.0, -89.96, "End");
  // From Start at -90.00 the nearest stop is -89.99, from there -89.98, then -89.97. The first and
  // last waypoints are not candidates and stay in place.
  route.Optimize();
  std::vector<std::string> order;
  for (int32_t i = 1; i <= route.WaypointCount(); ++i) order.push_back(route.WaypointName(i));
  EXPECT_THAT(order, ElementsAre("Start", "First", "Second", "Third", "End"));
}

TEST_F(SimulatedMapTest, AMapFileOpensAgainWithItsRouteAndViewButNoPins) {
  AddWaypoint(40.0, -90.0, "Home");
  // The map file keeps one record to a line, so a line end inside a name would split its record.
  // It comes back as a space.
  AddWaypoint(40.0, -89.99, "Corner\nwith a line end");
  AddWaypoint(40.01, -89.99, "Work");
  map->ActiveRoute().Calculate();
  map->GoTo(*At(40.005, -89.995, 3.5));
  map->SetMapStyle(5);
  map->AddPushpin(*At(40.0, -90.0), "pin");
  ASSERT_TRUE(map->SaveMap(dir / "mappoint.ptm"));
  // Closing first makes sure that what is read below comes from the file and not from the map
  // still in memory.
  map->CloseMap();
  EXPECT_EQ(map->Active(), nullptr);

  map->OpenMap(dir / "mappoint.ptm");
  ASSERT_NE(map->Active(), nullptr);
  // Compared exactly, so the file must hold enough digits for a coordinate to read back as the
  // same double.
  EXPECT_EQ(map->Centre().lat, 40.005);
  EXPECT_EQ(map->Centre().lon, -89.995);
  EXPECT_EQ(map->Altitude(), 3.5);
  EXPECT_EQ(map->MapStyle(), 5);
  EXPECT_THAT(map->Pins(), IsEmpty());
  MapRoute& route = map->ActiveRoute();
  ASSERT_EQ(route.WaypointCount(), 3);
  EXPECT_EQ(route.WaypointName(2), "Corner with a line end");
  // Calculate is not called after opening; the directions must be there already.
  ASSERT_EQ(route.DirectionCount(), 3) << "a calculated route comes back calculated";
  EXPECT_EQ(route.Instruction(3), "Arrive Work");
}

TEST_F(SimulatedMapTest, ADamagedMapFileIsRefusedAndTheOpenMapKept) {
  // None of the bad files contains altitude 7, so a file that was applied in part before being
  // refused, such as one with a view at altitude 3, would show in the check below.
  map->GoTo(*At(40.0, -90.0, 7));
  // In order: an empty file, a wrong first line, a word for a number, a latitude beyond 90, a
  // refused region, a number too large for a double, and raw bytes. The last string is given its
  // length of 19, 17 for the first line and 2 more, because a plain C string would end at the zero
  // byte.
  const std::vector<std::string> files{"", "not a map\n", "dashwright-map 1\nview 40 abc 3\n",
                                       "dashwright-map 1\nview 95 0 3\n", "dashwright-map 1\nregion 9\n",
                                       "dashwright-map 1\nwaypoint 1e999 0 0 x\n", std::string("dashwright-map 1\n\0\xff", 19)};
  for (const std::string& bytes : files) {
    dir.Write("bad.ptm", bytes);
    EXPECT_THROW(map->OpenMap(dir / "bad.ptm"), MapError) << bytes;
    EXPECT_EQ(map->Altitude(), 7);
  }
  EXPECT_THROW(map->OpenMap(dir / "missing.ptm"), MapError);
}

TEST_F(SimulatedMapTest, AMapThatCannotBeSavedKeepsTheOldFile) {
  dir.Write("ro/mappoint.ptm", "old");
  ::chmod((dir / "ro").c_str(), 0555);
  const std::string file = dir / "ro/mappoint.ptm";
  // Root may write in a read-only folder whatever its mode, so the save runs in a child that is
  // made to obey modes. The child returns 0 when SaveMap reports failure. The folder's rights are
  // given back right after, before its contents are examined.
  const int code = RunInChild({.obeyFileModes = true}, [&] { return map->SaveMap(file) ? 1 : 0; });
  ::chmod((dir / "ro").c_str(), 0755);
  EXPECT_EQ(code, 0) << "the save says it failed";
  EXPECT_EQ(dir.Read("ro/mappoint.ptm"), "old");
  const auto entries = std::distance(std::filesystem::directory_iterator(dir / "ro"), {});
  EXPECT_EQ(entries, 1) << "no temporary copy stays behind";
}

TEST_F(SimulatedMapTest, BrokenPlaceRowsAreSkippedEachWithOneLine) {
  // Two of the eight rows are good. The others have too few fields, a latitude that is no number,
  // a latitude of 95, a street with one point, a point that cannot be read, and an unknown kind of
  // row.
  const MapPlaceTable t = ReadMapPlaceTable(
      {"place,Good,S,C,R,1,US,1,2", "place,Short,1,2", "place,Bad,S,C,R,1,US,north,2", "place,Off,S,C,R,1,US,95,2",
       "street,Lonely,1 2", "street,Broken,1 2,x y", "bridge,1,2", "street,Fine,1 2,3 4,5 6"},
      "p.csv");
  ASSERT_THAT(t.places, SizeIs(1));
  EXPECT_EQ(t.places[0].name, "Good");
  ASSERT_THAT(t.streets, SizeIs(1));
  EXPECT_THAT(t.streets[0].points, SizeIs(3));
  const auto lines = Log("WARNING! Map places: p.csv line ");
  EXPECT_THAT(lines, SizeIs(6));
  EXPECT_THAT(LoadMapPlaceTable(dir / "none.csv").places, IsEmpty());
  // The shorter prefix also matches the six row warnings above; the seventh line is for the file
  // that does not exist, which gives an empty table and no exception.
  EXPECT_THAT(Log("WARNING! Map places: "), SizeIs(7));
}

TEST_F(SimulatedMapTest, TheDrawnMapShowsStreetsRouteTurnAndPinsInDayOrNightColours) {
  map->GoTo(*At(40.005, -89.995, 2.5));
  platform::Surface day;
  // Draw sizes the surface itself: it is handed in empty and comes back as large as the map.
  map->Draw(day);
  ASSERT_EQ(day.Width(), 800);
  ASSERT_EQ(day.Height(), 440);
  const uint32_t land = day.Pixel(5, 5);
  const auto [mx, my] = map->PixelOf(*At(40.0, -89.996));
  EXPECT_NE(day.Pixel(mx, my), land) << "Main St is drawn";

  AddWaypoint(40.0, -90.0, "Home");
  AddWaypoint(40.0, -89.99, "Corner");
  AddWaypoint(40.01, -89.99, "Work");
  map->ActiveRoute().Calculate();
  // The chosen direction is the turn at Corner, and its arrow is what the pixels around that point
  // are tested for.
  map->ActiveRoute().SelectDirection(2);
  platform::Surface routed;
  map->Draw(routed);
  EXPECT_NE(routed.Pixel(mx, my), day.Pixel(mx, my)) << "the route line lies over Main St";
  const auto [tx, ty] = map->PixelOf(*At(40.0, -89.99));
  const uint32_t turn = routed.Pixel(tx, ty);
  EXPECT_NE(turn, routed.Pixel(mx, my));
  // The arrow points north from the turn, up the screen.
  EXPECT_EQ(routed.Pixel(tx, ty - 20), turn);
  EXPECT_NE(routed.Pixel(tx, ty + 20), turn);

  // This spot lies between Main St and Elm St and away from the route, so only the pin can change
  // its pixel.
  const auto [px, py] = map->PixelOf(*At(40.008, -90.005));
  const MapPushpinPtr pin = map->AddPushpin(*At(40.008, -90.005), "");
  platform::Surface pinned;
  map->Draw(pinned);
  EXPECT_NE(pinned.Pixel(px, py), routed.Pixel(px, py));
  pin->Delete();
  // Drawn onto the surface that already shows the pin, so Draw must repaint everything and not
  // merely add to it.
  map->Draw(pinned);
  EXPECT_EQ(pinned.Pixel(px, py), routed.Pixel(px, py)) << "a deleted pin is gone";

  map->SetMapStyle(5);
  platform::Surface night;
  map->Draw(night);
  // Only the lowest byte, one colour channel, is compared.
  EXPECT_LT(night.Pixel(5, 5) & 0xFF, land & 0xFF) << "the night map is darker";
}

// A street is drawn once per pixel as one span a row: at any angle it must
// still be one unbroken band, no row missing and no hole within a row.
TEST_F(SimulatedMapTest, AStreetAtAnyAngleIsOneUnbrokenBandAtLeastItsWidthAcross) {
  // Half a circle is enough, since a street turned by 180 degrees covers the same line from its
  // other end.
  for (int degrees = 0; degrees < 180; degrees += 15) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    // The angle is laid out in degrees of latitude and longitude. A degree of longitude is shorter
    // here by about 0.77, so 45 degrees appears as roughly 53 on the screen.
    const double r = degrees * 3.14159265358979 / 180.0, dx = 0.004 * std::cos(r), dy = 0.004 * std::sin(r);
    const std::string table = "street,Slant," + std::to_string(40.005 - dy) + " " + std::to_string(-89.995 - dx) +
                              "," + std::to_string(40.005 + dy) + " " + std::to_string(-89.995 + dx) + "\n";
    // This street is the whole world of the map, so any pixel that is not land belongs to it.
    SimulatedMap one(ReadMapPlaceTable(text::SplitLines(table), "slant.csv"));
    one.NewMap(1);
    one.Place(0, 40, 800, 440);
    one.GoTo(*one.LocationAt(40.005, -89.995, 2.5));
    platform::Surface frame;
    one.Draw(frame);
    // The street reaches at most about 142 pixels from the middle of the window, so the corner is
    // sure to be land.
    const uint32_t land = frame.Pixel(0, 0);
    int firstRow = -1, lastRow = -1, drawnRows = 0;
    for (int y = 0; y < frame.Height(); ++y) {
      // lo and hi start beyond opposite ends, so the first drawn pixel sets both. A row without
      // holes has as many pixels as its span: from 396 to 404 is 9.
      int lo = frame.Width(), hi = -1, count = 0;
      for (int x = 0; x < frame.Width(); ++x)
        if (frame.Pixel(x, y) != land) lo = std::min(lo, x), hi = std::max(hi, x), ++count;
      if (count == 0) continue;
      if (firstRow < 0) firstRow = y;
      lastRow = y;
      ++drawnRows;
      ASSERT_EQ(hi - lo + 1, count) << "a hole in row " << y;
      // The edge is a square of 9 pixels moved along the street: every row
      // it crosses holds at least one whole row of the square.
      EXPECT_GE(count, 9) << "row " << y;
    }
    ASSERT_GE(firstRow, 0) << "the street is drawn";
    EXPECT_EQ(drawnRows, lastRow - firstRow + 1) << "no row of the band is missing";
    EXPECT_GE(lastRow - firstRow + 1, 9) << "even a level street is its width tall";
  }
}

// A street is its square moved along it a pixel at a step, the edge's (9
// pixels) under the street's own (6). Each row is filled once from runs of
// steps worked out per row; the pixels must be exactly those the squares
// stamped one by one cover, at every angle, steep or level, and at slopes
// that cross a row only after hundreds of steps.
TEST_F(SimulatedMapTest, AStreetCoversExactlyThePixelsOfItsSquareStampedAtEveryStep) {
  // Square of side `width` at every step of the walk from a to b.
  auto stamped = [](std::pair<double, double> a, std::pair<double, double> b, int width, int w, int h) {
    std::vector<bool> covered(static_cast<size_t>(w * h), false);
    const double dx = b.first - a.first, dy = b.second - a.second;
    // The longer axis sets the number of steps, so none moves more than a pixel along either axis:
    // 109.2 by 30 gives 110 steps. At least one step keeps the division below from being by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      // The halving drops the remainder. A side of 9 reaches 4 pixels to both sides of the point,
      // but a side of 6 reaches 3 before it and 2 after, and the drawing must share that
      // lopsidedness.
      const int x0 = static_cast<int>(std::lround(a.first + t * dx)) - width / 2;
      const int y0 = static_cast<int>(std::lround(a.second + t * dy)) - width / 2;
      // Parts of a square beyond the surface are cut off, which also keeps the index within the
      // vector.
      for (int y = std::max(0, y0); y < std::min(h, y0 + width); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x0 + width); ++x) covered[static_cast<size_t>(y * w + x)] = true;
    }
    return covered;
  };
  struct Slant {
    double degrees, length;  // length in thousandths of a degree
  };
  // The near-level and near-upright slopes make the longest runs within a row or column. Angles
  // past 90 walk westward, and the two past 180 walk south, so rounding is tried in each
  // direction.
  const Slant slants[] = {{0, 4},  {0.3, 4}, {2, 4},  {13, 3},  {30, 4},  {45, 4},   {61, 2},  {80, 4},
                          {89.7, 3}, {90, 4}, {104, 4}, {135, 4}, {151, 1}, {178.5, 4}, {200, 3}, {300, 2}};
  for (const Slant& slant : slants) {
    SCOPED_TRACE(std::to_string(slant.degrees) + " degrees");
    const double r = slant.degrees * 3.14159265358979 / 180.0;
    const double dlat = slant.length / 1000 * std::sin(r) / 2, dlon = slant.length / 1000 * std::cos(r) / 2;
    const GeoPoint from{40.005 - dlat, -89.995 - dlon}, to{40.005 + dlat, -89.995 + dlon};
    const std::string table = "street,Slant," + std::to_string(from.lat) + " " + std::to_string(from.lon) + "," +
                              std::to_string(to.lat) + " " + std::to_string(to.lon) + "\n";
    SimulatedMap one(ReadMapPlaceTable(text::SplitLines(table), "slant.csv"));
    one.NewMap(1);
    one.Place(0, 40, 800, 440);
    one.GoTo(*one.LocationAt(40.005, -89.995, 2.5));
    platform::Surface frame;
    one.Draw(frame);
    const auto& street = one.World().streets.at(0).points;
    // The ends come from the map's own table, because the text above rounded them to six decimals.
    // PixelAt gives them unrounded; starting from whole pixels could shift the steps.
    const auto a = one.PixelAt(street.at(0)), b = one.PixelAt(street.at(1));
    const std::vector<bool> edge = stamped(a, b, 9, frame.Width(), frame.Height());
    const std::vector<bool> inner = stamped(a, b, 6, frame.Width(), frame.Height());
    const uint32_t land = frame.Pixel(0, 0);
    // The street's colour is sampled at its midpoint, so the test depends on no particular colour
    // value.
    const uint32_t middle = frame.Pixel(static_cast<int>(std::lround((a.first + b.first) / 2)),
                                        static_cast<int>(std::lround((a.second + b.second) / 2)));
    ASSERT_NE(middle, land) << "the street is drawn";
    int wrong = 0;
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) {
        const size_t at = static_cast<size_t>(y * frame.Width() + x);
        const uint32_t pixel = frame.Pixel(x, y);
        // The street's colour, else the edge's (neither land nor street), else land.
        const bool right = inner[at] ? pixel == middle : edge[at] ? pixel != land && pixel != middle : pixel == land;
        // Every wrong pixel is counted, but only the first three are reported, so a badly drawn
        // street does not flood the log.
        if (!right && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(SimulatedMapTest, APinShowsItsSymbolPictureAroundItsPoint) {
  // A magenta square of 9 with a green square of 5 in its middle, whose centre is at 4,4.
  platform::Surface arrow(9, 9, 0xFFFF00FF);
  for (int y = 2; y < 7; ++y)
    for (int x = 2; x < 7; ++x) arrow.SetPixel(x, y, 0xFF00FF00);
  ASSERT_TRUE(platform::SaveBmp32(dir / "pointer.bmp", arrow));
  const int16_t id = map->AddSymbol(dir / "pointer.bmp");
  EXPECT_GE(id, 1);
  EXPECT_THROW(map->AddSymbol(dir / "missing.bmp"), MapError);
  map->GoTo(*At(40.005, -89.995, 2.5));
  const MapPushpinPtr pin = map->AddPushpin(*At(40.005, -89.995), "");
  pin->SetSymbol(id);
  platform::Surface frame;
  map->Draw(frame);
  // The picture is centred on the pin, which stands at the map's centre: its pixel 4,4 falls on
  // 400,220, and its corner 0,0 on 396,216.
  EXPECT_EQ(frame.Pixel(400, 220), 0xFF00FF00u);
  EXPECT_NE(frame.Pixel(396, 216), 0xFFFF00FFu) << "the key colour leaves the map showing";
}

}  // namespace
}  // namespace dw::test
