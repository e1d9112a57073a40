// The position's and the sensors' label codes as a label asks for them:
// the GPS fix in metric and US units, the water sentences, the nearest
// place and the map screen's address, the boards' temperatures and
// voltages, and the four families whose code carries a number or a key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/App.h"
#include "support/AppFixture.h"
#include "values/LabelFamilies.h"
#include "values/LabelText.h"
#include "values/NavigationCodes.h"
#include "values/SensorCodes.h"

namespace dw::test {
namespace position_sensor_codes {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the text a label gets for position and sensor codes. A test writes straight into the
// app's state (the GPS fix, stored water sentences, map form, sensor arrays), then asks
// GetLabelText for a code and compares the string. Nothing is cached between the two steps, so a
// test may change the state and ask again. The sensor tests build on the same fixture, and FakeKit
// replaces the interface kit with eight settable inputs, while the MapMonkey codes go through a
// hook that the test supplies.
class PositionCodesTest : public AppTest {
 protected:
  static std::string Label(const std::string& code, const std::string& format = "") {
    return GetLabelText(code, format);
  }
  GpsState& Fix() { return app().navigation.gps; }
  void Units(const std::string& isunits) { app().shell.Variables.Set("isunits", isunits); }
};

struct UnitsCase {
  const char* isunits;
  const char* speed;     // 10 knots
  const char* altitude;  // 100.5 m
};

TEST_F(PositionCodesTest, SpeedAndAltitudeFollowTheUnitsSetting) {
  // The speed is 10 knots: 18.52 km/h shows as 19, and 11.5 miles per hour as 12. The altitude is
  // 100.5 m, which is about 329.7 feet and shows as 330. A setting that reads as neither true nor
  // false blanks both labels instead of falling back to one of the systems.
  const UnitsCase cases[] = {
      {"True", "19 Km/h", "100.5 m"},  {"true", "19 Km/h", "100.5 m"}, {"-1", "19 Km/h", "100.5 m"},
      {"False", "12 Mi/h", "330 ft"}, {"FALSE", "12 Mi/h", "330 ft"}, {"0", "12 Mi/h", "330 ft"},
      {"maybe", "", ""},               {"", "", ""},
  };
  Fix().GPSSpeed = 10;
  Fix().GPSAlt = 100.5;
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.isunits);
    Units(c.isunits);
    EXPECT_EQ(Label("gpsspd"), c.speed);
    EXPECT_EQ(Label("gpsalt"), c.altitude);
  }
}

TEST_F(PositionCodesTest, TheFixsOtherValues) {
  Fix().GPSLat = -33.5;
  Fix().GPSLon = 151.2093;
  // A whole altitude is shown without decimals, unlike the 100.5 m of the units test, while
  // latitude and longitude keep six decimals whatever their value.
  Fix().GPSAlt = 12;
  Fix().GPSHeading = 271;
  Fix().GPSSats = 7;
  Units("True");
  EXPECT_EQ(Label("gpslat"), "-33.500000");
  EXPECT_EQ(Label("GPSLON"), "151.209300");  // codes match in any case
  EXPECT_EQ(Label("gpsalt"), "12 m");
  EXPECT_EQ(Label("gpshdg"), "271");
  EXPECT_EQ(Label("gpssat"), "7");
  EXPECT_EQ(Label("ighwnd"), "0");
  app().screen.Services.navigation.IGuidanceWnd = 4194305;
  EXPECT_EQ(Label("ighwnd"), "4194305");
  EXPECT_EQ(Label("gpslat "), "");  // a stray blank matches no code
}

struct WaterCase {
  const char* sentence;  // nullptr: none received
  const char* shown;
};

TEST_F(PositionCodesTest, TheWaterSentencesCarryOneDecimal) {
  // The expected figures follow from dropping the point and taking the last digit read as the
  // decimal: 18.5 gives 185 and so 18.5, 18.55 gives 1855 and so 185.5, and 18 gives 1.8. An empty
  // or non-numeric field counts as 0.0, but a sentence without a field, or no sentence, gives a
  // blank label.
  const WaterCase cases[] = {
      {"$SDMTW,18.5,C*hh", "18.5"}, {"$SDMTW,18.55,C*hh", "185.5"}, {"$SDMTW,18,C*hh", "1.8"},
      {"$SDMTW,1,8,C*hh", "0.1"},   // a "," ends the field
      {"$SDMTW,-4.5,C", "-4.5"},    {"$SDMTW,,C", "0.0"},            {"$SDMTW", ""},
      {"$SDMTW,abc", "0.0"},        {nullptr, ""},
      // A field of many digits is read to 15 of them.
      {"$SDMTW,12345678901234567890,C", "12345678901234.5"},
  };
  for (const WaterCase& c : cases) {
    SCOPED_TRACE(c.sentence ? c.sentence : "none");
    // The store is emptied for each case. Otherwise the nullptr case would still find the sentence
    // of the case before it.
    Fix().NMEASentences = {};
    if (c.sentence) Fix().NMEASentences.Store("$SDMTW", c.sentence);
    EXPECT_EQ(Label("gpswatertemp"), c.shown);
  }
  Fix().NMEASentences.Store("$SDDPT", "$SDDPT,3.4,0.0*hh");
  EXPECT_EQ(Label("gpswaterdepth"), "3.4");
}

TEST_F(PositionCodesTest, AHugeWaterFieldIsReadInBoundedTime) {
  // The field is 1,048,576 characters long. Fifteen sevens are read and the last becomes the
  // decimal, hence 77777777777777.7; the same length without a digit gives 0.0.
  std::string field(1 << 20, '7');
  Fix().NMEASentences.Store("$SDDPT", "$SDDPT," + field + ",0.0*hh");
  EXPECT_EQ(Label("gpswaterdepth"), "77777777777777.7");
  field.assign(1 << 20, 'x');
  Fix().NMEASentences.Store("$SDDPT", "$SDDPT," + field);
  EXPECT_EQ(Label("gpswaterdepth"), "0.0");
}

TEST_F(PositionCodesTest, TheNearestPlaceAndTheMapScreensAddress) {
  NavigationLink& place = app().screen.Services.navigation;
  place.currentzip = "99501";
  place.currentcity = "Anchorage";
  place.currentstate = "AK";
  place.currentcounty = "Anchorage Borough";
  MapForm& map = app().navigation.frmMPT;
  map.City = "Springfield";
  map.Street = "Main Street";
  map.Country = "United States";
  map.Zip = "62701";
  const char* codes[] = {"currentzip", "currentcity", "currentstate", "currentcounty",
                         "city",       "street",      "country",      "postcode"};
  // Asks for the eight codes anew at each call, in the order of the array, so the two expectations
  // below differ by nothing but the current screen.
  auto all = [&] {
    std::vector<std::string> out;
    for (const char* code : codes) out.push_back(Label(code));
    return out;
  };
  // The nearest place is shown on both screens. The map form's address stays blank here although
  // its fields are filled, because the map screen is not the current one.
  app().screen.CurScreen = "menu.skin";
  EXPECT_THAT(all(), ElementsAre("99501", "Anchorage", "AK", "Anchorage Borough", "", "", "", ""));
  app().screen.CurScreen = "MapPoint_GPS_Location.skin";
  EXPECT_THAT(all(), ElementsAre("99501", "Anchorage", "AK", "Anchorage Borough", "Springfield", "Main Street",
                                 "United States", "62701"));
}

TEST_F(PositionCodesTest, EachCodeSitsInItsRow) {
  // RowOf tells which family answers a code. Checking the row apart from the text catches a code
  // that has moved to another family.
  const LabelFamilies& f = app().values.Labels.Families;
  for (const char* code : {"currentzip", "currentstate", "currentcity", "currentcounty", "city", "street", "country",
                           "postcode"})
    EXPECT_EQ(f.RowOf(code), static_cast<int>(LabelRow::Place)) << code;
  for (const char* code : {"gpslat", "gpslon", "gpsalt", "gpsspd", "gpshdg", "gpssat", "gpswatertemp",
                           "gpswaterdepth", "ighwnd"})
    EXPECT_EQ(f.RowOf(code), static_cast<int>(LabelRow::Navigation)) << code;
  for (const char* code : {"temp1", "temp4", "volt1", "volt4"})
    EXPECT_EQ(f.RowOf(code), static_cast<int>(LabelRow::Sensors)) << code;
}

// ---- Sensors ----

class FakeKit : public PhidgetInterfaceKit {
 public:
  void Open() override {}
  int SensorCount() override { return 8; }
  int inputcount() override { return 8; }
  int OutputCount() override { return 8; }
  // The index is noted before the throw, so a failed reading also appears in asked. Indexes count
  // from 0 here, while the label codes count from 1.
  int SensorValue(int index) override {
    asked.push_back(index);
    if (index == failing) throw std::runtime_error("kit gone");
    return index >= 0 && index < 8 ? readings[static_cast<size_t>(index)] : 0;
  }
  bool OutputState(int) override { return false; }
  void SetOutputState(int, bool) override {}
  bool InputState(int) override { return false; }
  std::array<int, 8> readings{};
  // Index whose reading throws; -1 matches none of the eight inputs.
  int failing = -1;
  std::vector<int> asked;
};

class SensorCodesTest : public PositionCodesTest {
 protected:
  SensorsState& Sensors() { return app().navigation.sensors; }
};

TEST_F(SensorCodesTest, BoardTemperaturesAndVoltages) {
  EXPECT_EQ(Label("temp2"), "N/A");  // no data yet
  EXPECT_EQ(Label("volt3"), "N/A");  // no reading yet
  Sensors().Temps[1] = 21.46f;
  // The unit flags are indexed by the number in the code, the temperatures by that number less
  // one: temp2 reads Temps[1] and TempSensorCelsius[2]. The flag changes just the letter; the
  // figure 21.5 is not converted.
  app().shell.TempSensorCelsius[2] = true;
  EXPECT_EQ(Label("temp2"), "21.5C");
  app().shell.TempSensorCelsius[2] = false;
  EXPECT_EQ(Label("TEMP2"), "21.5F");
  Sensors().Temps[3] = -5.04f;
  EXPECT_EQ(Label("temp4"), "-5.0F");
  Sensors().Volts[2] = 11.784f;
  EXPECT_EQ(Label("volt3"), "11.78V");
  Sensors().Volts[0] = 12.05f;
  // Each part of a joined label is resolved by itself, so the missing temperature leaves its N/A
  // in front of the voltage.
  EXPECT_EQ(Label("temp1||volt1"), "N/A12.05V");
  Sensors().Temps[0] = 30;
  EXPECT_EQ(Label("temp1||volt1"), "30.0F12.05V");
}

struct PrefixCase {
  const char* code;
  const char* format;
  const char* shown;
};

TEST_F(SensorCodesTest, TheMonitorProgramsFamilies) {
  // The mbm codes count from 1, so mbm3 reads slot 2 and mbm100 slot 99. The sf codes count from
  // 0, and their temperatures and voltages are held in hundredths: 4550 is 45.5, which c2f turns
  // into 45.5 * 9 / 5 + 32 = 113.9. Fan speeds are shown unscaled. A missing, unreadable or
  // out-of-range number reads as 0, and the format still applies to it, so mbmx with c2f shows
  // 32.0F.
  Sensors().MBMData.Sensors[2] = 40;
  Sensors().MBMData.Sensors[99] = 1850;
  Sensors().MBMData.Sensors[0] = 45.5;
  Sensors().SpeedFanData.Temperatures[0] = 4550;
  Sensors().SpeedFanData.Voltages[30] = 1205;
  Sensors().SpeedFanData.Fans[2] = 1200;
  const PrefixCase cases[] = {
      {"mbm3", "\"c2f\"", "104.0F"},   {"MBM3", "\"C2F\"", "104.0F"}, {"mbm3", "\"f2c\"", "4.4C"},
      {"mbm3", "", "40"},              {"mbm1", "\"0.00\"", "45.50"}, {"mbm1", "\"\"", "45.5"},
      {"mbm100", "", "1850"},          {"mbm101", "", "0"},           {"mbm0", "", "0"},
      {"mbm", "", "0"},                {"mbmx", "\"c2f\"", "32.0F"},  {"mbm99999999999999", "", "0"},
      {"sft0", "\"c2f\"", "113.9F"},   {"sfT0", "", "45.5"},          {"sfv30", "\"0.0\"", "12.1"},
      {"sff2", "", "1200"},            {"sfx1", "", "0"},             {"sft31", "", "0"},
      {"sft-1", "", "0"},              {"sf", "", "0"},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.format);
    EXPECT_EQ(Label(c.code, c.format), c.shown);
  }
}

TEST_F(SensorCodesTest, TheInterfaceKitsFormulas) {
  EXPECT_EQ(Label("phid2", "\"f2c\""), "N/A");  // no kit
  auto kit = std::make_shared<FakeKit>();
  app().startup.PhidgetKit = kit;
  // phid2 reads the second entry, 400. Its two temperature formats agree with each other: 50.0 C
  // is 50 * 9 / 5 + 32 = 122.0 F. Formats match in any case, and an input outside 1 to 8 shows 0,
  // not the N/A of a missing kit.
  kit->readings = {0, 400, 600, 700, 300, 0, 0, 0};
  app().shell.PhidgetOffset[5] = 100;
  const PrefixCase cases[] = {
      {"phid2", "\"f2c\"", "50.0C"},  {"phid2", "\"c2f\"", "122.0F"}, {"phid3", "\"volt\"", "6.00"},
      {"PHID3", "\"VOLT\"", "6.00"},  {"phid4", "\"50amp\"", "20.00"}, {"phid4", "\"15amp\"", "6.00"},
      {"phid2", "\"gp\"", "110.00"},  {"phid2", "", "400"},            {"phid2", "\"0.0\"", "400.0"},
      {"phid5", "", "400"},           // 300 and input 5's offset of 100
      {"phid9", "", "0"},             {"phid0", "", "0"},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.format);
    EXPECT_EQ(Label(c.code, c.format), c.shown);
  }
  // A reading that fails counts as 0, and the offset still counts.
  kit->failing = 4;
  // The failed reading leaves 0 + 100 = 100, shown as 35.00. Together with 400 giving 110.00
  // above, this fits a quarter of the count plus 10.
  EXPECT_EQ(Label("phid5", "\"gp\""), "35.00");
  // Forgets the earlier readings, so the check below proves that one label costs one reading, of
  // its own input.
  kit->asked.clear();
  Label("phid7");
  EXPECT_THAT(kit->asked, ElementsAre(6));
}

// Whether the link is up is the link's to say (its codes answer "N/A"
// while it is not, MapMonkeyCodesTest): the slot hands every "mm" code to
// it as written, and has "N/A" only without a link.
TEST_F(SensorCodesTest, MapMonkeyCodesAreTheLinksToAnswer) {
  EXPECT_EQ(Label("mm_eta"), "N/A");  // no link at all
  std::vector<std::string> asked;
  // The hook receives views, so the test copies them into strings to compare them after the call.
  app().command.Hooks.MapMonkeyText = [&](std::string_view code, std::string_view format) {
    asked.push_back(std::string(code) + " " + std::string(format));
    return std::string(code == "mm_eta" ? "N/A" : "12:30");
  };
  EXPECT_EQ(Label("mm_Remaining", "\"\""), "12:30");
  EXPECT_EQ(Label("MMXdistance"), "12:30");
  EXPECT_EQ(Label("mm_eta"), "N/A");
  // A format arrives with its quotes, and a missing one as an empty text, which leaves the
  // trailing blank in the joined strings.
  EXPECT_THAT(asked, ElementsAre("mm_Remaining \"\"", "MMXdistance ", "mm_eta "));  // the codes as written
  app().command.Hooks.MapMonkeyText = nullptr;
  EXPECT_EQ(Label("mm_eta"), "N/A");
}

TEST_F(SensorCodesTest, OnlyTheFourBeginningsReachTheFamilies) {
  // The joined label below yields 45.5, 500, 0 and N/A, one after the other without a separator.
  Sensors().MBMData.Sensors[0] = 45.5;
  auto kit = std::make_shared<FakeKit>();
  kit->readings[0] = 500;
  app().startup.PhidgetKit = kit;
  // One format piece per part.
  EXPECT_EQ(Label("mbm1||phid1||sft0||mm_city", "\"0.0||0||0||\""), "45.55000N/A");
  // A family's beginning must stand at the very start of the code and be complete. Otherwise the
  // label is blank, not the 0 or N/A a family would give.
  EXPECT_EQ(Label("xmbm1"), "");
  EXPECT_EQ(Label("ph1"), "");
  EXPECT_EQ(Label("s"), "");
}

}  // namespace position_sensor_codes
}  // namespace dw::test
