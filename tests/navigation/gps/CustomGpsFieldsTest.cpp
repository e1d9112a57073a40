// GPS values an outside program feeds through "setlabel;customfd...;value",
// run as the dispatcher runs the word, with the GPS installed as the
// program installs it.
#include "navigation/gps/CustomGpsFields.h"

#include <gtest/gtest.h>

#include <string>

#include "command/CommandFixture.h"
#include "command/words/LabelWords.h"

namespace dw::test {
namespace custom_gps_fields {

// Drives label commands through the dispatcher and checks what they leave in the shared GPS state.
// A command's tag picks the GPS value and its text is parsed into it; a reading that is accepted
// also marks the fix valid, while a maneuver text only swaps the picture. The fixture installs the
// GPS after the base setup and starts in metric units, so a test that wants miles has to switch
// "isunits" itself. The picture lookup is also tested directly, without the fixture.
class CustomGpsFieldsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallGps();
    app().navigation.gps.ClockSetter = nullptr;  // never the machine's clock in a test
    app().shell.Variables.Set("isunits", "true");
  }
  void TearDown() override {
    // Taken out before the base teardown, so the field hook does not outlast this test.
    InstallCustomGpsField(nullptr);
    CommandTest::TearDown();
  }
  static GpsState& Gps() { return app().navigation.gps; }
  // The quotes are part of the command, keeping a value with spaces such as "Turn Left" in one
  // piece.
  void SetLabel(const std::string& tag, const std::string& value) { Run("\"setlabel;" + tag + ";" + value + "\""); }
};

TEST_F(CustomGpsFieldsTest, SpeedInTheUsersUnitBecomesKnots) {
  SetLabel("customfdspeed", "100");
  // 100 km/h / 1.852 = 53.9957 knots.
  EXPECT_NEAR(Gps().GPSSpeed, 53.9957, 1e-4);
  EXPECT_TRUE(Gps().GPSValid);
  app().shell.Variables.Set("isunits", "false");
  SetLabel("CustomFDSpeed", "100");
  // Now read as miles: 100 * 1.609344 / 1.852 = 86.8976 knots. The mixed-case tag must match too.
  EXPECT_NEAR(Gps().GPSSpeed, 86.8976, 1e-4);
}

TEST_F(CustomGpsFieldsTest, EachTagItsValue) {
  SetLabel("customfdsats", "7.6");
  SetLabel("customfdheaddeg", "184.5 deg");
  SetLabel("customfdlat", "-33.8688");
  SetLabel("customfdlong", "151.2093");
  SetLabel("customfdalt", "1,024.5");
  // 7.6 rounds up to 8, yet the heading 184.5 gives 184 with its trailing unit ignored.
  EXPECT_EQ(Gps().GPSSats, 8);
  EXPECT_EQ(Gps().GPSHeading, 184);
  EXPECT_DOUBLE_EQ(Gps().GPSLat, -33.8688);
  EXPECT_DOUBLE_EQ(Gps().GPSLon, 151.2093);
  EXPECT_DOUBLE_EQ(Gps().GPSAlt, 1024.5);
  EXPECT_TRUE(Gps().GPSValid);
}

// A value that does not read changes nothing, not even GPSValid; nor does
// a tag of no GPS value.
TEST_F(CustomGpsFieldsTest, UnreadableValuesAndOtherTagsChangeNothing) {
  // Nonzero starting values, so that a bad value stored as 0 would show.
  Gps().GPSLat = 12.5;
  Gps().GPSLon = 3;
  Gps().GPSHeading = 90;
  for (const char* command : {"customfdlat;abc", "customfdlat;95", "customfdlong;-180.5", "customfdspeed;fast",
                              "customfdalt;", "customfdheaddeg;1e9", "customfdlat", "title;48.5"}) {
    // Built by hand because "customfdlat" has to arrive without any value part.
    Run(std::string("\"setlabel;") + command + "\"");
    EXPECT_FALSE(Gps().GPSValid) << command;
  }
  EXPECT_DOUBLE_EQ(Gps().GPSLat, 12.5);
  EXPECT_DOUBLE_EQ(Gps().GPSLon, 3);
  EXPECT_EQ(Gps().GPSHeading, 90);
  EXPECT_DOUBLE_EQ(Gps().GPSSpeed, 0);
}

TEST_F(CustomGpsFieldsTest, TheNextManeuversPictureLeavesValidityAlone) {
  SetLabel("CustomFDNextMan", "Turn Left");
  EXPECT_EQ(Gps().ManeuverPic, "MM_TurnLeft.jpg");
  EXPECT_FALSE(Gps().GPSValid);
  // Starting from true as well shows that an unknown text does not clear the flag.
  Gps().GPSValid = true;
  SetLabel("customfdnextman", "somewhere else");
  EXPECT_EQ(Gps().ManeuverPic, "MM_Empty.jpg");
  EXPECT_TRUE(Gps().GPSValid);
}

TEST(ManeuverPictures, EveryTextInAnyCase) {
  // The whole text must match: a trailing space is enough to give the empty picture.
  const std::pair<const char*, const char*> table[] = {
      {"STRAIGHT", "MM_Straight.jpg"},
      {"Turn Right", "MM_TurnRight.jpg"},
      {"u turn", "MM_UTurn.jpg"},
      {"Roundabout U Turn", "MM_RoundaboutTurn.jpg"},
      {"Turn Left at the Roundabout", "MM_RoundaboutLeft.jpg"},
      {"turn right at the roundabout", "MM_RoundaboutRight.jpg"},
      {"Go straight on at the roundabout", "MM_RoundaboutStraight.jpg"},
      {"Keep Left", "MM_KeepLeft.jpg"},
      {"Keep Right", "MM_KeepRight.jpg"},
      {"Keep Straight", "MM_Straight.jpg"},
      {"Exit Roundabout", "MM_ExitToRoundabout.jpg"},
      {"Destination", "MM_Arrive.jpg"},
      {"", "MM_Empty.jpg"},
      {"turn left ", "MM_Empty.jpg"},
  };
  for (const auto& [text, picture] : table) EXPECT_EQ(ManeuverPicture(text), picture) << text;
}

}  // namespace custom_gps_fields
}  // namespace dw::test
