// "locate" through the dispatcher with the real nearest-place search over
// a zips.dat in the config folder: the fix is read latitude first, and
// without a valid fix nothing changes.
#include <gtest/gtest.h>

#include "command/CommandFixture.h"
#include "navigation/zip/FindNearestZip.h"
#include "navigation/zip/ZipFixture.h"

namespace dw::test {
namespace locate_word {

class LocateWordTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallNearestZip();
    // Town A at the fix; town B where the fix lies with its two values
    // swapped.
    dir.Write("zips.dat", std::string(kZipHeader) + ZipLine("80331", 48.1173, 11.5167, "Town A", "BY", "County A") +
                              ZipLine("11111", 11.5167, 48.1173, "Town B", "XX", "County B"));
    gps().GPSLat = 48.1173;
    gps().GPSLon = 11.5167;
  }
  static GpsState& gps() { return app().navigation.gps; }
  static NavigationLink& place() { return app().screen.Services.navigation; }
};

TEST_F(LocateWordTest, AValidFixNamesTheTownAtItsLatitudeAndLongitude) {
  gps().GPSValid = true;
  Run("\"locate\"");
  EXPECT_EQ(place().currentcity, "Town A");
  EXPECT_EQ(place().currentstate, "BY");
  EXPECT_EQ(place().currentzip, "80331");
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

TEST_F(LocateWordTest, WithoutAValidFixNothingChanges) {
  gps().GPSValid = false;
  place().currentcity = "before";
  Run("\"locate\"");
  EXPECT_EQ(place().currentcity, "before");
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

TEST_F(LocateWordTest, WithoutATableTheTownStays) {
  std::filesystem::remove(dir / "zips.dat");
  gps().GPSValid = true;
  place().currentcity = "before";
  Run("\"locate\"");
  EXPECT_EQ(place().currentcity, "before");
}

}  // namespace locate_word
}  // namespace dw::test
