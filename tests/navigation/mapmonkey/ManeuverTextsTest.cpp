// The next maneuver's distance text and its picture by name.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "navigation/mapmonkey/ManeuverTexts.h"

namespace dw::test {
namespace {

// Checks the two lookups that turn a maneuver into something to show: its distance as text and its
// name as a picture file. Both tests walk a table of inputs and expected results through a plain
// function call, so no link, form or state is needed.
TEST(ManeuverDistanceText, MetresUpToAKilometreThenTenthsCutOff) {
  // Above 100 the metres fall to the hundred below, so 999 gives 900. From 1001 on the tenths are
  // cut, not rounded: 1999 gives 1.9, and 1099 gives 1 with no ".0". Negative values are printed
  // as they are, down to INT32_MIN, which has no positive counterpart in 32 bits.
  const std::vector<std::pair<int32_t, std::string>> table = {
      {0, ""},
      {-5, "-5 METERS"},
      {1, "1 METERS"},
      {100, "100 METERS"},
      {101, "100 METERS"},
      {150, "100 METERS"},
      {999, "900 METERS"},
      {1000, "1000 METERS"},
      {1001, "1 KM"},
      {1099, "1 KM"},
      {1234, "1.2 KM"},
      {1999, "1.9 KM"},
      {3000, "3 KM"},
      {INT32_MAX, "2147483.6 KM"},
      {INT32_MIN, "-2147483648 METERS"},
  };
  for (const auto& [metres, text] : table) EXPECT_EQ(ManeuverDistanceText(metres), text) << metres;
}

TEST(ManeuverPictureFile, EveryNameExactlyAsWrittenElseTheEmptyPicture) {
  // File names can't be built by dropping the spaces: "Keep Straight" shares the picture of
  // "Straight", and "Roundabout U Turn" loses its U. Case and trailing spaces count.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"No Solution", "MM_NoSolution.jpg"},
      {"Straight", "MM_Straight.jpg"},
      {"Turn Left", "MM_TurnLeft.jpg"},
      {"Turn Right", "MM_TurnRight.jpg"},
      {"U Turn", "MM_UTurn.jpg"},
      {"Roundabout U Turn", "MM_RoundaboutTurn.jpg"},
      {"Roundabout Left", "MM_RoundaboutLeft.jpg"},
      {"Roundabout Right", "MM_RoundaboutRight.jpg"},
      {"Roundabout Straight", "MM_RoundaboutStraight.jpg"},
      {"Keep Left", "MM_KeepLeft.jpg"},
      {"Keep Right", "MM_KeepRight.jpg"},
      {"Keep Straight", "MM_Straight.jpg"},
      {"Exit to Roundabout", "MM_ExitToRoundabout.jpg"},
      {"Arrive at Destination", "MM_Arrive.jpg"},
      {"Unknown", "MM_Unknown.jpg"},
      {"turn left", "MM_Empty.jpg"},
      {"Turn Left ", "MM_Empty.jpg"},
      {"Exit To Roundabout", "MM_Empty.jpg"},
      {"", "MM_Empty.jpg"},
  };
  for (const auto& [name, picture] : table) EXPECT_EQ(ManeuverPictureFile(name), picture) << '"' << name << '"';
}

}  // namespace
}  // namespace dw::test
