// The map screen's tables: mappoint.ini's announcement and zoom rows with
// their defaults, the country tables by region, and commands typed on the
// map while its controls are hidden.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "navigation/map/MapCountries.h"
#include "navigation/map/MapTables.h"
#include "navigation/map/TypedCommands.h"
#include "support/FolderAppFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Checks the parts of the map screen that need no map: the announcement and zoom tables read from
// ini lines, the country names by region, and the buffer that turns typed characters into quoted
// commands. Two small helpers flatten the table rows into pairs, so that one comparison covers a
// table's content and order. Most cases pass their lines straight to ReadMapTables; two go through
// LoadMapTables to cover a missing file and a very large one. The typed-command cases keep one
// buffer across several calls where its leftover state matters.
std::vector<std::pair<double, std::string>> Announcements(const MapTables& t) {
  std::vector<std::pair<double, std::string>> rows;
  for (const auto& r : t.AnnounceTable) rows.emplace_back(r.distance, r.text);
  return rows;
}
std::vector<std::pair<double, double>> Zooms(const MapTables& t) {
  std::vector<std::pair<double, double>> rows;
  for (const auto& r : t.ZoomTable) rows.emplace_back(r.speed, r.altitude);
  return rows;
}

// The last row has no text, so at the shortest distance the instruction is announced without words
// before it.
const std::vector<std::pair<double, std::string>> kKmAnnouncements{
    {2, "In 2 Km, "}, {1, "In 1 Km, "}, {0.5, "In Half Km, "}, {0.08, ""}};
const std::vector<std::pair<double, double>> kDefaultZooms{{20, 3}, {45, 5}};

// One set of ini lines with the tables expected from it. The units flag, true for kilometres,
// picks the default announcements and so shows only where the lines set none.
struct IniCase {
  const char* name;
  std::vector<std::string> lines;
  bool isunits;
  std::vector<std::pair<double, std::string>> announcements;
  std::vector<std::pair<double, double>> zooms;
};

// GoogleTest finds this function by its argument type and prints the case's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class MapIniTable : public ::testing::TestWithParam<IniCase> {};

TEST_P(MapIniTable, ReadsRowsInFileOrderWithDefaultsForUnsetTables) {
  const IniCase& c = GetParam();
  const MapTables t = ReadMapTables(c.lines, c.isunits);
  EXPECT_EQ(Announcements(t), c.announcements);
  EXPECT_EQ(Zooms(t), c.zooms);
  // No row may start as already announced, or guidance would leave it out on the first trip.
  for (const auto& row : t.AnnounceTable) EXPECT_EQ(row.announced, 0);
}

// A text that is not empty gets one blank at its end, so "A3=Soon" gives "Soon ", while "A1" stays
// empty. A number that does not convert, or overflows as 1e999 does, counts as 0, but 1e308 still
// fits a double and is kept. A table with a single row of distance 0 counts as unset and gets the
// defaults; with two such rows it is kept. "Z10=2=9" ends at the second equals sign and gives
// altitude 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, MapIniTable,
    ::testing::Values(
        IniCase{"OnlyAZoomLine", {"Z30=4"}, true, kKmAnnouncements, {{30, 4}}},
        IniCase{"LowerCaseLetterAndTrailingBlank", {"a2=In 2 Km,"}, true, {{2, "In 2 Km, "}}, kDefaultZooms},
        IniCase{"WithoutEqualsTheTextIsEmpty", {"A1"}, true, {{1, ""}}, kDefaultZooms},
        IniCase{"OneRowOfDistanceZeroIsUnset", {"A0=x"}, true, kKmAnnouncements, kDefaultZooms},
        IniCase{"MilesWhenNotMetric",
                {},
                false,
                {{2, "In 2 Miles, "}, {0.5, "In Half Mile, "}, {0.2, "In a Quarter Mile, "}, {0.05, ""}},
                kDefaultZooms},
        IniCase{"FurtherFieldsIgnoredOtherLinesSkipped",
                {"; comment", "", "Z10=2=9", "B5=x", "z50=7", "A3=Soon", "A0.1=Now"},
                true,
                {{3, "Soon "}, {0.1, "Now "}},
                {{10, 2}, {50, 7}}},
        IniCase{"NumbersThatDoNotConvertCountAsZero",
                {"Zabc=xyz", "A1e308=x", "A1e999=y", "Z5=high"},
                true,
                {{1e308, "x "}, {0, "y "}},
                {{0, 0}, {5, 0}}},
        IniCase{"TwoZeroRowsAreKept", {"A0=a", "A0=b"}, true, {{0, "a "}, {0, "b "}}, kDefaultZooms}),
    [](const auto& info) { return std::string(info.param.name); });

using MapIniFileTest = FolderAppTest;

TEST_F(MapIniFileTest, AMissingFileGivesTheDefaults) {
  const MapTables t = LoadMapTables(dir / "mappoint.ini", true);
  EXPECT_EQ(Announcements(t), kKmAnnouncements);
  EXPECT_EQ(Zooms(t), kDefaultZooms);
}

TEST_F(MapIniFileTest, AHugeFileKeepsTheFirstRowsOfEachTableAndSaysSoOnce) {
  std::string text;
  // Even numbers become A rows and odd ones Z rows: A0, Z1, A2, Z3 and so on. Both tables thus
  // pass their cap in the same file.
  for (int i = 0; i < 100000; ++i) text += (i % 2 ? "Z" : "A") + std::to_string(i) + "=row\r\n";
  dir.Write("mappoint.ini", text);
  const MapTables t = LoadMapTables(dir / "mappoint.ini", true);
  // Fatal checks, because the lines below index into the tables and take the last row.
  ASSERT_THAT(t.AnnounceTable, SizeIs(kMapTableRowCap));
  ASSERT_THAT(t.ZoomTable, SizeIs(kMapTableRowCap));
  EXPECT_EQ(t.AnnounceTable[1].distance, 2);
  // The n-th Z row carries 2n - 1, so the last row kept under the cap has twice the cap less 1. A
  // larger number would mean that later rows had pushed out earlier ones.
  EXPECT_EQ(t.ZoomTable.back().speed, 2 * kMapTableRowCap - 1);
  EXPECT_THAT(Log("WARNING! mappoint.ini:"), SizeIs(1));
}

// A lookup by region and row, where nameCode true asks for the country's code and false for its
// name.
struct CountryCase {
  int32_t region;
  int32_t row;
  bool nameCode;
  const char* expected;
};

TEST(MapCountries, RowsByRegionNameOrCode) {
  // Row 0, a row past the region's last and a region without a table each give an empty string, so
  // a caller can ask without checking the range first.
  const CountryCase cases[] = {
      {2, 11, false, "Norway (Olso area)"}, {1, 2, true, "244"}, {1, 3, false, ""},   {1, 1, false, "Canada"},
      {2, 1, true, "14"},  {2, 16, false, "United Kingdom"},   {2, 17, false, ""}, {2, 0, false, ""},
      {3, 1, false, ""},   {0, 1, true, ""},
  };
  for (const CountryCase& c : cases)
    EXPECT_EQ(MapCountryName(c.region, c.row, c.nameCode), c.expected)
        << "region " << c.region << " row " << c.row << (c.nameCode ? " code" : " name");
  EXPECT_EQ(MapCountryCount(1), 2);
  EXPECT_EQ(MapCountryCount(2), 16);
  EXPECT_EQ(MapCountryCount(3), 0);
}

// Feeds the characters one at a time and collects the commands they complete. The buffer is taken
// by reference, so an unfinished text carries over to the next call.
std::vector<std::string> Type(TypedCommands& keys, std::u32string typed) {
  std::vector<std::string> queued;
  for (char32_t c : typed)
    if (auto command = keys.Press(c)) queued.push_back(*command);
  return queued;
}

TEST(TypedCommandsTest, AQuotedTextIsACommandAndEachQuoteStartsAnew) {
  TypedCommands keys;
  EXPECT_THAT(Type(keys, U"x\"next\""), ElementsAre("\"next\""));
  // The closing quote stays in the buffer as the possible opening of the next command.
  EXPECT_EQ(keys.Text(), "\"");
  TypedCommands pair;
  EXPECT_THAT(Type(pair, U"\"\""), IsEmpty()) << "two quotes make no command";
  TypedCommands two;
  // After "a" its closing quote waits in the buffer. The next quote makes an empty pair, which is
  // no command, and starts anew, so the b and the last quote give "b".
  EXPECT_THAT(Type(two, U"\"a\"\"b\""), ElementsAre("\"a\"", "\"b\""));
  TypedCommands wide;
  // The accented letter has code 0xE9, below 256, and is kept; the last character, 0x4E2D, is
  // dropped without breaking the command around it.
  EXPECT_THAT(Type(wide, U"\"caf\u00e9\u4e2d\""), ElementsAre("\"caf\u00e9\"")) << "codes of 256 and more are dropped";
}

TEST(TypedCommandsTest, TypingWithoutAQuoteKeepsOnlyTheLast256Characters) {
  TypedCommands keys;
  std::u32string typed;
  for (int i = 0; i < 1000; ++i) typed.push_back(U'a' + static_cast<char32_t>(i % 26));
  EXPECT_THAT(Type(keys, typed), IsEmpty());
  std::string expected;
  // The kept text begins at character 1000 - 256 = 744, and 744 % 26 = 16 makes that a q.
  for (int i = 1000 - 256; i < 1000; ++i) expected.push_back(static_cast<char>('a' + i % 26));
  EXPECT_EQ(keys.Text(), expected);
  // A full buffer still takes a command once a quote starts it.
  EXPECT_THAT(Type(keys, U"\"go\""), ElementsAre("\"go\""));
}

}  // namespace
}  // namespace dw::test
