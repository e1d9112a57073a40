// The nearest ZIP entry: the one-pass search against the growing box it
// stands for, the four current values, the table kept between searches, the
// files that give no place, and a heartbeat during a long search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "navigation/zip/FindNearestZip.h"
#include "navigation/zip/GreatCircle.h"
#include "navigation/zip/NearestZipSearch.h"
#include "navigation/zip/ZipFixture.h"
#include "navigation/zip/ZipTable.h"
#include "platform/loop/EventLoop.h"
#include "screen/HeartbeatFixture.h"
#include "shell/App.h"

namespace dw::test {
namespace nearest_zip {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The growing box as a plain loop: step after step over the whole table
// until a step's box holds an entry; the nearest of that step's entries,
// the first on a tie. The box's sizes are written out here on their own.
std::optional<size_t> GrowingBox(const ZipTable& t, double lat, double lon) {
  const double milesPerDegree = 6076.0 / 5280.0 * 60.0;
  for (int b = 1; b / milesPerDegree <= 180; ++b) {
    const double e = b / milesPerDegree;
    const double d = b / (std::cos(lat * 3.141592653589 / 180) * 6076 / 5280 * 60);
    std::optional<size_t> best;
    double bestMiles = 0;
    // Plain arrays: this test binary is built for compile speed, and the
    // reference runs some hundred million comparisons.
    const double *lats = t.lat.data(), *lons = t.lon.data();
    const double south = lat - e, north = lat + e, west = lon - d, east = lon + d;
    for (size_t i = 0, n = t.size(); i < n; ++i) {
      // Every comparison made, as the box always made them all.
      if ((lats[i] >= south) & (lats[i] <= north) & (lons[i] >= west) & (lons[i] <= east)) {
        const double miles = GreatCircleDistance(lat, lon, lats[i], lons[i], "MI");
        if (!best || miles < bestMiles) {
          best = i;
          bestMiles = miles;
        }
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

const ZipTable& Grid() {
  static const ZipTable grid = ParseZipTable(ZipGrid(200, 210));
  return grid;
}

TEST(NearestZipSearch, TheGridHoldsEveryLineButTheHeader) {
  ASSERT_THAT(Grid().lat, SizeIs(42000));
  EXPECT_EQ(Grid().badLongitudeLine, 0u);
  const ZipPlace first = ZipPlaceOf(Grid(), 0);
  EXPECT_EQ(first.zip, "10000");
  EXPECT_EQ(first.fieldZip, "10000");
  EXPECT_EQ(first.city, "G0-0");
  EXPECT_EQ(first.state, "ST");
  EXPECT_EQ(first.county, "County");
  EXPECT_DOUBLE_EQ(Grid().lat[0], 25.0);
  EXPECT_DOUBLE_EQ(Grid().lon[0], -125.0);
}

TEST(NearestZipSearch, AgreesWithTheGrowingBoxOnAThousandPositions) {
  const ZipTable& t = Grid();
  std::mt19937 random(20261216);
  std::uniform_real_distribution<double> inLat(24.5, 49.5), inLon(-125.5, -66.5);
  std::uniform_int_distribution<size_t> anyEntry(0, t.size() - 1);
  std::uniform_int_distribution<int> anyStep(1, 6);
  struct Position {
    double lat, lon;
  };
  std::vector<Position> positions;
  for (int i = 0; i < 600; ++i) positions.push_back({inLat(random), inLon(random)});
  // Entries on a box's edges and corners at some step: the comparisons
  // there decide by the last bit.
  for (int i = 0; i < 390; ++i) {
    const size_t n = anyEntry(random);
    const int b = anyStep(random);
    const double e = ZipBoxHalfHeight(b);
    const double lat = t.lat[n] + ((i % 3 == 0) ? e : (i % 3 == 1) ? -e : 0);
    const double d = ZipBoxHalfWidth(lat, b);
    const double lon = t.lon[n] + ((i % 4 == 0) ? d : (i % 4 == 1) ? -d : 0);
    positions.push_back({lat, lon});
  }
  // Outside the grid: many steps before the first entry.
  for (const Position p : {Position{23, -100}, Position{50, -90}, Position{37, -126.5}, Position{35, -65},
                           Position{24, -126}, Position{50.5, -67}, Position{23.5, -110}, Position{50.2, -124},
                           Position{26, -127}, Position{48, -65}})
    positions.push_back(p);
  ASSERT_THAT(positions, SizeIs(1000));

  int found = 0;
  for (const Position& p : positions) {
    SCOPED_TRACE(std::to_string(p.lat) + ", " + std::to_string(p.lon));
    const std::optional<size_t> expected = GrowingBox(t, p.lat, p.lon);
    ASSERT_EQ(NearestZipEntry(t, p.lat, p.lon), expected);
    found += expected.has_value();
  }
  EXPECT_EQ(found, 1000);
}

TEST(NearestZipSearch, AnEntryOnTheBoxsEdgeCountsAtThatStep) {
  // E lies on an edge or corner of the step-b box; F lies well inside it,
  // farther away. Whether E is held at step b is the box's comparison to
  // the last bit: the answer is E or F exactly as the growing box says.
  std::mt19937 random(1216);
  std::uniform_real_distribution<double> anyLat(-60, 60), anyLon(-170, 170);
  std::uniform_int_distribution<int> anyStep(1, 40);
  int answeredE = 0, answeredF = 0;
  for (int i = 0; i < 400; ++i) {
    const int b = anyStep(random);
    const int side = i % 8;  // 0-3 the edges, 4-7 the corners
    const double latSign = side == 0 || side >= 6 ? 1 : side == 1 || side == 4 || side == 5 ? -1 : 0;
    const double lonSign = side == 2 || side == 4 || side == 6 ? 1 : side == 3 || side == 5 || side == 7 ? -1 : 0;
    // E goes through the file's text; the position is then put at exactly
    // e and d from what was read.
    const double roughLat = anyLat(random), roughLon = anyLon(random);
    const ZipTable one = ParseZipTable(ZipLine("00001", roughLat, roughLon, "E"));
    const double lat = one.lat[0] - latSign * ZipBoxHalfHeight(b);
    const double lon = one.lon[0] - lonSign * ZipBoxHalfWidth(lat, b);
    const std::string f = ZipLine("00002", lat - 0.6 * latSign * ZipBoxHalfHeight(b) + (latSign == 0) * 0.6 * ZipBoxHalfHeight(b),
                                  lon + 0.97 * (lonSign == 0 ? 1 : -lonSign) * ZipBoxHalfWidth(lat, b), "F");
    const ZipTable t = ParseZipTable((i % 2 ? f : "") + ZipLine("00001", roughLat, roughLon, "E") + (i % 2 ? "" : f));
    SCOPED_TRACE(std::to_string(i) + " step " + std::to_string(b));
    const std::optional<size_t> expected = GrowingBox(t, lat, lon);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(NearestZipEntry(t, lat, lon), expected);
    const bool isE = ZipPlaceOf(t, *expected).city == "E";
    answeredE += isE;
    answeredF += !isE;
  }
  // Both outcomes occur: the edge decides in both directions.
  EXPECT_GT(answeredE, 50);
  EXPECT_GT(answeredF, 10);
}

TEST(NearestZipSearch, TheFirstStepDecidesNotTheNearestOverall) {
  // B lies 1.1 box widths east: the first box misses it. D lies in the
  // first box's corner, farther away than B, and wins.
  const double lat = 30, lon = -90;
  const double e1 = ZipBoxHalfHeight(1), d1 = ZipBoxHalfWidth(lat, 1);
  const ZipTable t = ParseZipTable(ZipLine("00001", lat + 1.5 * e1, lon, "A") +
                                   ZipLine("00002", lat, lon + 1.1 * d1, "B") +
                                   ZipLine("00003", lat + 0.99 * e1, lon + 0.99 * d1, "D"));
  ASSERT_THAT(t.lat, SizeIs(3));
  ASSERT_LT(GreatCircleDistance(lat, lon, t.lat[1], t.lon[1], "MI"),
            GreatCircleDistance(lat, lon, t.lat[2], t.lon[2], "MI"));
  EXPECT_EQ(NearestZipEntry(t, lat, lon), std::optional<size_t>(2));
  EXPECT_EQ(GrowingBox(t, lat, lon), std::optional<size_t>(2));
}

TEST(NearestZipSearch, NoPositionAndNoTableFindNothing) {
  const ZipTable t = ParseZipTable(ZipLine("00001", 30, -90, "A"));
  EXPECT_EQ(NearestZipEntry(t, std::nan(""), -90), std::nullopt);
  EXPECT_EQ(NearestZipEntry(t, 30, INFINITY), std::nullopt);
  EXPECT_EQ(NearestZipEntry(t, 95, -90), std::nullopt);  // beyond the pole the box has no width
  EXPECT_EQ(NearestZipEntry(ParseZipTable(""), 30, -90), std::nullopt);
  EXPECT_EQ(NearestZipEntry(t, 30, -90), std::optional<size_t>(0));
}

TEST(NearestZipSearch, TheLastStepIsTheLastBelow180Degrees) {
  const int last = LastZipStep();
  EXPECT_LE(ZipBoxHalfHeight(last), 180);
  EXPECT_GT(ZipBoxHalfHeight(last + 1), 180);
  EXPECT_EQ(last, 12428);
}

// ---- The routine over the file in the config folder ----

class FindNearestZipTest : public CommandTest {
 protected:
  NavigationLink& Current() { return app().screen.Services.navigation; }
  void Keep() {
    Current().currentzip = "kept zip";
    Current().currentcity = "kept city";
    Current().currentstate = "kept state";
    Current().currentcounty = "kept county";
  }
  std::vector<std::string> Values() {
    return {Current().currentzip, Current().currentcity, Current().currentstate, Current().currentcounty};
  }
};

// A position in Alaska, away from the grid, and towns around it.
constexpr double kHereLat = 61.2, kHereLon = -149.9;
double MilesNorth(double miles) { return kHereLat + miles / 69.0933; }

TEST_F(FindNearestZipTest, TheNearerOfTwoTownsGivesAllFourValues) {
  dir.Write("zips.dat", ZipGrid(200, 210) + ZipLine("99501", MilesNorth(0.7), kHereLon, "Far Town", "AK", "Far County") +
                            ZipLine("99502", MilesNorth(-0.5), kHereLon, "Near Town", "AK", "Near County"));
  ASSERT_NEAR(GreatCircleDistance(kHereLat, kHereLon, MilesNorth(-0.5), kHereLon, "MI"), 0.5, 0.01);
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99502");
  EXPECT_THAT(Values(), ElementsAre("99502", "Near Town", "AK", "Near County"));
}

TEST_F(FindNearestZipTest, OfTwoAtTheSameDistanceTheEarlierInTheFileWins) {
  dir.Write("zips.dat", ZipLine("11111", kHereLat, kHereLon + 0.25, "East") +
                            ZipLine("22222", kHereLat, kHereLon - 0.25, "West") +
                            ZipLine("33333", kHereLat, kHereLon + 0.25, "East again"));
  ASSERT_EQ(GreatCircleDistance(kHereLat, kHereLon, kHereLat, kHereLon + 0.25, "MI"),
            GreatCircleDistance(kHereLat, kHereLon, kHereLat, kHereLon - 0.25, "MI"));
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "11111");
  EXPECT_EQ(Current().currentcity, "East");
}

TEST_F(FindNearestZipTest, TheZipCodeAnsweredIsTheColumnsTheValueIsTheField) {
  // A field with blanks around it: the columns hold the code, the field
  // keeps what stands between its commas.
  dir.Write("zips.dat", "\"12345\",\" 61.200000\",\"-149.900000\",\"Town\",\"AK\",\"Bor, ough\"\r\n");
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "12345");
  EXPECT_THAT(Values(), ElementsAre("12345", "Town", "AK", "Bor"));
}

struct NoPlaceCase {
  const char* name;
  std::optional<std::string> file;  // none: no zips.dat at all
  double lat = kHereLat;
  double lon = kHereLon;
};

TEST_F(FindNearestZipTest, FilesThatGiveNoPlaceLeaveTheValuesAlone) {
  const std::string town = ZipLine("99501", kHereLat, kHereLon, "Town");
  const NoPlaceCase cases[] = {
      {"no file", std::nullopt},
      {"empty", ""},
      {"header and blank lines", std::string(kZipHeader) + "\r\n\r\n   \r\n"},
      {"last line without its end", town.substr(0, town.size() - 2)},
      {"a longitude that is no number",
       town + "\"99502\",\" 61.200000\",\"   west    \",\"Other\",\"AK\",\"County\"\r\n"},
      // Mid-Pacific: the box grows west no further than 180 degrees.
      {"far from every entry", ZipLine("00001", 25, -80, "Miami"), 0, 170},
  };
  for (const NoPlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "zips.dat");
    if (c.file) dir.Write("zips.dat", *c.file);
    Keep();
    EXPECT_EQ(FindNearestZip(c.lat, c.lon), "");
    EXPECT_THAT(Values(), ElementsAre("kept zip", "kept city", "kept state", "kept county"));
  }
  // The longitude that is no number is named once, not at every search.
  EXPECT_THAT(LogStarting("WARNING! FindNearestZip: "),
              ElementsAre("WARNING! FindNearestZip: " + dir.Path() + "zips.dat line 2: the longitude is no number; no place is found until the file "
                                       "is mended"));
}

TEST_F(FindNearestZipTest, HeadersBlankLinesAndLineEndsOfEveryKind) {
  const std::string town = ZipLine("99501", kHereLat, kHereLon, "Town");
  const std::string lfOnly = town.substr(0, town.size() - 2) + "\n";
  const std::string crOnly = town.substr(0, town.size() - 2) + "\r";
  for (const std::string& file : {std::string(kZipHeader) + "\r\n" + town, std::string(kZipHeader) + "\n\n" + lfOnly,
                                  crOnly, "garbage\r\n" + lfOnly + "more garbage without an end"}) {
    SCOPED_TRACE(file);
    dir.Write("zips.dat", file);
    Keep();
    EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99501");
    EXPECT_EQ(Current().currentcity, "Town");
  }
}

TEST_F(FindNearestZipTest, TheTableIsReadOnceAndAgainWhenTheFileChanges) {
  dir.Write("ZIPS.DAT", ZipLine("99501", kHereLat, kHereLon, "Town"));  // any case
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99501");
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99501");
  EXPECT_EQ(app().navigation.zip.TableReads, 1);

  dir.Write("ZIPS.DAT", ZipLine("99501", kHereLat, kHereLon, "Town") + ZipLine("99599", kHereLat, kHereLon, "Twin"));
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99501");
  EXPECT_EQ(app().navigation.zip.TableReads, 2);
  dir.Write("ZIPS.DAT", ZipLine("99599", kHereLat, kHereLon, "Twin"));
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "99599");
  EXPECT_EQ(Current().currentcity, "Twin");
  EXPECT_EQ(app().navigation.zip.TableReads, 3);

  std::filesystem::remove(dir / "ZIPS.DAT");
  Keep();
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "");
  EXPECT_EQ(Current().currentcity, "kept city");
  EXPECT_EQ(app().navigation.zip.Table, nullptr);  // a removed file is not held on to
}

TEST_F(FindNearestZipTest, BinaryAndHugeLinesCostNoMoreThanTheirReading) {
  std::string binary(10u << 20, '\0');
  std::mt19937 random(7);
  for (char& c : binary) c = static_cast<char>(random());
  const std::string town = ZipLine("99501", kHereLat, kHereLon, "Town");
  const std::string longLine = "\"99502\",\" 61.300000\",\"-149.900000\",\"" + std::string(100000, 'x') + "\r\n";
  for (const std::string& file : {binary, binary + "\r\n" + town, longLine + town}) {
    dir.Write("zips.dat", file);
    Keep();
    const std::string zip = FindNearestZip(kHereLat, kHereLon);
    EXPECT_TRUE(zip == "" || zip == "99501") << zip;
  }
  EXPECT_EQ(Current().currentcity, "Town");
  // Past the size bound the file is refused with one line and no read.
  const int reads = app().navigation.zip.TableReads;
  std::filesystem::resize_file(dir / "zips.dat", kMaxZipTableBytes + 1);
  Keep();
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "");
  EXPECT_EQ(FindNearestZip(kHereLat, kHereLon), "");
  EXPECT_EQ(app().navigation.zip.TableReads, reads);
  EXPECT_THAT(LogStarting("WARNING! FindNearestZip: " + dir.Path() + "zips.dat is not read"), SizeIs(1));
}

// ---- The heartbeat's lookup ----

class NearestZipHeartbeatTest : public HeartbeatTest {};

TEST_F(NearestZipHeartbeatTest, ASearchFarFromEveryEntryRunsAloneAndChangesNothing) {
  dir.Write("zips.dat", ZipGrid(20, 21));
  InstallNearestZip();
  auto& nav = app().screen.Services.navigation;
  nav.currentcity = "kept city";
  const auto search = nav.FindNearestZip;
  int searches = 0, depth = 0, deepest = 0;
  bool postedRanDuringASearch = false;
  nav.FindNearestZip = [&](double lat, double lon) {
    ++searches;
    deepest = std::max(deepest, ++depth);
    // What the loop would run if the search let events in: a posted event
    // and a heartbeat tick overdue by two seconds.
    platform.Loop().Post([&] { postedRanDuringASearch |= depth > 0; });
    platform.Clock().Advance(std::chrono::seconds(2));
    search(lat, lon);
    --depth;
  };
  app().navigation.gps.GPSLat = 0;  // mid-Pacific
  app().navigation.gps.GPSLon = 170;
  app().navigation.gps.GPSValid = true;
  app().shell.localdatacaptureinterval = 1;
  Ticks(60);
  EXPECT_GE(searches, 2);
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(postedRanDuringASearch);
  EXPECT_EQ(nav.currentcity, "kept city");
}

}  // namespace nearest_zip
}  // namespace dw::test
