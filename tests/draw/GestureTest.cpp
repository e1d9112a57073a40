// The gesture table read from gestures.ini, the directions a stroke draws,
// and which line a stroke runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/GestureStroke.h"
#include "draw/GestureTable.h"
#include "startup/StartupFixture.h"

namespace dw {
namespace {

using Table = std::vector<std::string>;
using Points = std::vector<StrokePoint>;

class GestureTableTest : public test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // LoadGestures has to find the gestures.ini that the tests write through prog, so the file
    // manager is pointed at that folder first.
    InitFileManager(prog.Path(), prog.Path());
    app().shell.debugmode = true;
  }
  Table& Gestures() { return app().startup.Gestures; }
};

TEST_F(GestureTableTest, KeepsTrimmedLinesWithOneBlankAndDropsComments) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end.size());
    Gestures() = {""};
    // Only spaces are trimmed, so the tab before "b" stays. The slash of "   /x" counts once the
    // spaces are gone, the empty line becomes a single blank, and a line without a comma is still
    // kept.
    const Table lines = {"  \"a\",E  ", "\t\"b\",S", "/ a comment", "   /x", "", "no comma", "\"c\",e"};
    std::string file;
    // The last line gets an ending too, which must not add a blank entry to the table.
    for (const std::string& l : lines) file += l + end;
    prog.Write("gestures.ini", file);
    LoadGestures();
    EXPECT_EQ(Gestures(), (Table{"\"a\",E ", "\t\"b\",S ", " ", "no comma ", "\"c\",e "}));
  }
}

TEST_F(GestureTableTest, NothingKeptLeavesTheEmptySlot) {
  LoadGestures();  // no file at all
  // The table is never left without an element here: having no gestures means one empty string,
  // and NoGestures looks for that.
  EXPECT_EQ(Gestures(), Table{""});
  EXPECT_TRUE(NoGestures(Gestures()));
  prog.Write("gestures.ini", "/one\r\n  // two\r\n");
  LoadGestures();
  EXPECT_TRUE(NoGestures(Gestures()));
  // Blank lines are gestures, though none can run: tracking is on.
  prog.Write("gestures.ini", "\r\n  \r\n");
  LoadGestures();
  EXPECT_EQ(Gestures(), (Table{" ", " "}));
  EXPECT_FALSE(NoGestures(Gestures()));
}

TEST_F(GestureTableTest, HugeFilesLoadBounded) {
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "\"c" + std::to_string(i) + "\",E\n";
  prog.Write("gestures.ini", many);
  LoadGestures();
  ASSERT_EQ(Gestures().size(), kMaxGestureLines);
  // Numbering starts at c0, so c32766 is the 32767th line and the rest of the 100000 are dropped,
  // with one warning for the whole file.
  EXPECT_EQ(Gestures().back(), "\"c32766\",E ");
  int warnings = 0;
  for (const std::string& line : Log()) warnings += line.starts_with("WARNING! gestures.ini") ? 1 : 0;
  EXPECT_EQ(warnings, 1);

  const std::string longLine = "\"x\"," + std::string(1 << 20, 'E');
  prog.Write("gestures.ini", longLine + "\n\"y\",E\n");
  LoadGestures();
  ASSERT_EQ(Gestures().size(), 2u);
  // The line is kept whole, plus its one closing blank.
  EXPECT_EQ(Gestures()[0].size(), longLine.size() + 1);
  // The longest matching line would win, so getting "y" shows that an unbroken run of E's is not
  // read as the direction E.
  EXPECT_EQ(GestureCommand(Points{{100, 100}, {200, 100}}, Gestures()), "\"y\"");
}

TEST(GestureStrokeTest, StepsGiveCompassDirections) {
  struct Case {
    StrokePoint a, b;
    std::string_view letter;
  };
  // Slopes are y over x with y growing downwards, so a negative slope moving right points up. The
  // limits at 0.4142 belong to the diagonal and those at 4.15 to the vertical: -83 / 20 = -4.15 is
  // N, -82 / 20 = -4.1 is NE. A diagonal also needs 10 pixels on both axes: 9, -11 has a slope of
  // about -1.22 and still gives N. A straight direction needs more than 10.
  const Case cases[] = {
      {{100, 100}, {120, 80}, "NE"},      // slope -1 moving right
      {{0, 0}, {10000, -4142}, "NE"},     // exactly -0.4142
      {{0, 0}, {10000, 4142}, "SE"},      // exactly 0.4142
      {{0, 0}, {20, -83}, "N"},           // exactly -4.15
      {{0, 0}, {20, -82}, "NE"},          // just under
      {{0, 0}, {20, 83}, "S"},
      {{0, 0}, {-20, -83}, "N"},          // moving left, steep up
      {{0, 0}, {-20, -20}, "NW"},
      {{0, 0}, {-20, 20}, "SW"},
      {{0, 0}, {-20, 5}, "W"},
      {{0, 0}, {10, 0}, ""},              // 10 px says nothing
      {{0, 0}, {11, 0}, "E"},
      {{0, 0}, {-11, 9}, "W"},
      {{0, 0}, {0, 11}, "S"},
      {{0, 0}, {9, -11}, "N"},
      {{0, 0}, {9, 10}, ""},
      {{0, 0}, {10, 10}, "SE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.b.x) + "," + std::to_string(c.b.y));
    EXPECT_EQ(DirectionLetter(c.a, c.b), c.letter);
  }
}

TEST(GestureStrokeTest, StrokeStringCollapsesRepeatsAndKeepsTheLastDirection) {
  // The step from 160, 100 to 162, 130 has a slope of 15 and so counts as S despite its drift to
  // the right. Each direction is followed by a blank and the string starts with one.
  EXPECT_EQ(StrokeString(Points{{100, 100}, {130, 100}, {160, 100}, {162, 130}, {164, 160}}), " E S ");
  // A short step in between keeps E going: no second E.
  EXPECT_EQ(StrokeString(Points{{0, 0}, {20, 0}, {25, 2}, {45, 0}}), " E ");
  // A stroke without any direction still gives the leading blank, the same as one point or none.
  EXPECT_EQ(StrokeString(Points{{0, 0}, {5, 5}}), " ");
  EXPECT_EQ(StrokeString(Points{{0, 0}}), " ");
  EXPECT_EQ(StrokeString(Points{}), " ");
}

// Right, down, left, up, twice over: 8 letters, 17 characters.
Points Square() {
  Points p{{0, 0}};
  // Up at the end of the first round is followed by right, so no direction repeats and nothing
  // collapses: " E S W N E S W N ".
  for (int round = 0; round < 2; ++round)
    for (StrokePoint step : {StrokePoint{50, 0}, {0, 50}, {-50, 0}, {0, -50}})
      p.push_back({p.back().x + step.x, p.back().y + step.y});
  return p;
}

TEST(GestureStrokeTest, MatchingPicksTheLongestLineAndRejectsLongStrokes) {
  const Points right{{0, 0}, {100, 0}};
  const Points rightDown{{0, 0}, {100, 0}, {100, 100}};
  struct Case {
    const char* name;
    Table table;
    Points stroke;
    std::string command;
  };
  // Length is that of the whole table line, command included: "long command" with E alone takes 17
  // characters and beats the 8 of "A" with E S, though it names fewer directions. The square's
  // 17-character stroke is too long for a line of two directions but not for one of three. The
  // command comes back with its quotes, and an empty string means that no line ran.
  const Case cases[] = {
      {"both match, the longer runs", {"\"A\",E ", "\"B\",E S "}, rightDown, "\"B\""},
      {"only the shorter matches", {"\"A\",E ", "\"B\",E S "}, right, "\"A\""},
      {"equal length, the earlier", {"\"A\",E ", "\"B\",E "}, right, "\"A\""},
      {"whole line length counts", {"\"A\",E S ", "\"long command\",E "}, rightDown, "\"long command\""},
      {"8 letters reject E S", {"\"A\",E S "}, Square(), ""},
      {"8 letters accept E S W", {"\"A\",E S W "}, Square(), "\"A\""},
      {"lower case never runs", {"\"A\",e "}, right, ""},
      {"blank lines never run", {" ", " "}, right, ""},
      {"no comma never runs", {"E ", "\"A\",E "}, right, "\"A\""},
      {"two blanks never match", {"\"A\",E  S "}, rightDown, ""},
      {"order counts", {"\"A\",S E "}, rightDown, ""},
      {"no directions on the line", {"\"A\", "}, right, ""},
      {"the empty slot", {""}, right, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GestureCommand(c.stroke, c.table), c.command);
  }
}

TEST(GestureStrokeTest, TokensMustStartWithinNineCharacters) {
  // The count starts after E and its blank, and each stray letter with its blank moves S on by
  // two: four strays put it at 1 + 8 = 9, five at 11. A match on the first line gives 0, so no
  // match has to be told apart as nullopt.
  const Table table{"\"A\",E S "};
  // Four stray single letters before S: S starts at character 9.
  EXPECT_EQ(MatchGesture(table, " E N W N W S "), 0u);
  // Five: character 11, too far.
  EXPECT_EQ(MatchGesture(table, " E N W N W N S "), std::nullopt);
  // Stray letters after the last token are allowed.
  EXPECT_EQ(MatchGesture(table, " E S W "), 0u);
}

}  // namespace
}  // namespace dw
