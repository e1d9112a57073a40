// The GPS object's members as other programs call them: the fix's values in
// "C" numbers, the stored sentences, the receiver port's close and open
// (only ever "gpsport"), and texts that name no member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "navigation/gps/GpsObject.h"
#include "support/GpsReceiverFixture.h"

namespace dw::test {
namespace gps_object {

using ::testing::HasSubstr;

class GpsObjectTest : public GpsReceiverTest {
 protected:
  static std::optional<std::string> Run(std::string_view text) {
    std::string why;
    return RunGpsObjectMember(text, why);
  }
};

TEST_F(GpsObjectTest, MembersAnswerTheFixInAnyCase) {
  SendAndPoll(std::string(kPartRmc) + std::string(kPartGga));
  GpsState& gps = Gps();
  gps.GPSLat = -48.1173;
  gps.GPSSpeed = 22.39;
  gps.GPSSats = -1;
  const struct {
    const char* text;
    const char* answer;
  } cases[] = {
      {"Lat", "Lat||-48.1173"},
      {"LON", "Lon||11.516666666666667"},
      {"alt", "Alt||545.4"},
      {"Speed", "Speed||22.39"},
      {"Hdg", "Hdg||84"},
      {"Sats", "Sats||-1"},  // widened with its sign
      {"valid", "Valid||True"},
      {"Clients", "Clients||0"},  // no bus here
      {"NMEA;$gprmc", "NMEA||$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r"},
      {"nmea;$GPGGA", "NMEA||$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r"},
      {"NMEA;$XXX", "NMEA||"},
  };
  for (const auto& c : cases) {
    const auto answer = Run(c.text);
    ASSERT_TRUE(answer) << c.text;
    EXPECT_EQ(*answer, c.answer) << c.text;
  }
}

TEST_F(GpsObjectTest, NumbersUseAPointWhateverTheLocale) {
  Gps().GPSLat = 1.5;
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) continue;
    EXPECT_EQ(Run("Lat"), "Lat||1.5") << locale;
  }
  std::setlocale(LC_NUMERIC, "C");
}

TEST_F(GpsObjectTest, TextsThatNameNoMemberAreRefusedWithWhy) {
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {std::string(60000, 'L'), "60000 characters"},
      {"NMEA", "needs a sentence id"},
      {"NMEA;", "needs a sentence id"},
      {"Latitude", "no member \"Latitude\""},
      {"", "no member \"\""},
      {"Lat;3", "takes no argument"},
      {"ClosePORT;7", "takes no argument"},
      {"OpenPort;/dev/sda", "takes no argument"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(RunGpsObjectMember(c.text, why)) << c.text.substr(0, 20);
    EXPECT_THAT(why, HasSubstr(c.why));
  }
  EXPECT_TRUE(CommPort(kPort).PortIsOpen) << "no refused text touched the port";
}

// ClosePORT loses the fix at once; OpenPort on an open port fails inside
// the open and leaves DTR alone; on a closed one it opens and raises DTR.
TEST_F(GpsObjectTest, ClosePortAndOpenPortActOnTheReceiversPortOnly) {
  SendAndPoll(std::string(kPartGga));
  ASSERT_TRUE(Gps().GPSValid);
  const auto callsBefore = lines->calls;
  EXPECT_EQ(Run("OpenPort"), "OpenPort||");
  EXPECT_EQ(CommLastError().ErrorText, "Port in use.");
  EXPECT_EQ(lines->calls, callsBefore) << "DTR unchanged";

  EXPECT_EQ(Run("closeport"), "ClosePORT||");
  EXPECT_FALSE(CommPort(kPort).PortIsOpen);
  EXPECT_EQ(Run("Valid"), "Valid||False");

  lines->calls.clear();
  EXPECT_EQ(Run("OPENPORT"), "OpenPort||");
  ASSERT_TRUE(CommPort(kPort).PortIsOpen);
  EXPECT_TRUE(lines->Of(CommPort(kPort).Handle).dtr);

  // With no receiver port, ClosePORT still clears the fix.
  Gps().GPSValid = true;
  app().shell.gpsport = 0;
  EXPECT_EQ(Run("ClosePORT"), "ClosePORT||");
  EXPECT_FALSE(Gps().GPSValid);
  EXPECT_TRUE(CommPort(kPort).PortIsOpen);
}

}  // namespace gps_object
}  // namespace dw::test
