// A receiver's stream cut into reads anywhere: the cutting helper the fuzz
// targets share (support/InputPieces.h) and the port device that hands the
// pieces out, and the GPS poll, which must find the same sentences whether
// the stream comes a byte a read, a few bytes a read or in one read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/gps/PollGPS.h"
#include "navigation/serial/DevicePorts.h"
#include "shell/FileManager.h"
#include "support/GpsReceiverFixture.h"
#include "support/InputPieces.h"
#include "support/PieceSerialDevice.h"
#include "support/SerialFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace nmea_reads {

using ::testing::ElementsAreArray;

TEST(InputPiecesTest, TheFirstByteCutsTheRest) {
  const struct {
    const char* name;
    std::string input;
    std::vector<std::string> pieces;
  } cases[] = {
      {"empty input", "", {}},
      {"a mark alone is one empty piece", "|", {""}},
      {"cut where the mark stands", "|ab|c", {"ab", "c"}},
      {"marks side by side give empty pieces", "|ab||", {"ab", "", ""}},
      {"a mark never seen again", "xabc", {"abc"}},
      {"any byte can be the mark", std::string("\0a\0\0b", 5), {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    for (std::string_view piece : InputPieces(c.input)) got.emplace_back(piece);
    EXPECT_THAT(got, ElementsAreArray(c.pieces));
  }
}

TEST(InputPiecesTest, AStreamCutEveryFewBytesComesBackWhole) {
  const std::string stream = std::string(kPartRmc) + "|" + std::string(kPartGga);
  for (size_t size : {size_t{0}, size_t{1}, size_t{7}, stream.size(), stream.size() + 5}) {
    SCOPED_TRACE(size);
    const std::string input = PiecesInput(stream, size);
    ASSERT_FALSE(input.empty());
    std::string joined;
    const std::vector<std::string_view> pieces = InputPieces(input);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (size != 0 && i + 1 < pieces.size()) {
        EXPECT_EQ(pieces[i].size(), size);
      }
      joined += pieces[i];
    }
    EXPECT_EQ(joined, stream);
    if (size == 0) {
      EXPECT_EQ(pieces.size(), 1u);
    }
  }
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  EXPECT_EQ(PiecesInput(everyByte, 1), "") << "no byte is left for the mark";
}

// The GPS poll on a port whose device hands out pieces, one a read.
class NmeaReadsTest : public SerialTest {
 protected:
  static constexpr int kPort = 4;

  void SetUp() override {
    SerialTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    AddSerialDeviceKind("pieces:", PieceDeviceMaker(feed));
    NameDevice(kPort, "pieces:");
    app().shell.gpsport = kPort;
    OpenComPorts();
    ASSERT_TRUE(CommPort(kPort).PortIsOpen);
  }
  void TearDown() override {
    CloseComPorts();
    SerialTest::TearDown();
  }

  // What the poll made of the stream cut every size bytes.
  struct Seen {
    std::vector<std::string> sentences;
    std::string rest;
    double lat, speed, alt;
    int16_t sats;
    bool valid;
  };
  Seen Read(std::string_view stream, size_t size) {
    ResetGps();
    const std::string input = PiecesInput(stream, size);
    for (std::string_view piece : InputPieces(input)) feed->pieces.emplace_back(piece);
    for (int polls = 0; !feed->Done() && polls < 100000; ++polls) PollGPS();
    EXPECT_TRUE(feed->Done());
    const GpsState& gps = app().navigation.gps;
    Seen seen{{}, gps.Poll.GPSBuffer, gps.GPSLat, gps.GPSSpeed, gps.GPSAlt, gps.GPSSats, gps.GPSValid};
    for (const char* id : {"$GPRMC", "$GPGGA", "$SDDPT", "$GPGSV"})
      seen.sentences.push_back(gps.NMEASentences.Find(id) ? *gps.NMEASentences.Find(id) : "(none)");
    return seen;
  }
  static void ResetGps() {
    GpsState& gps = app().navigation.gps;
    gps = GpsState{};
  }

  TempDir dir;
  std::shared_ptr<PieceFeed> feed = std::make_shared<PieceFeed>();
};

TEST_F(NmeaReadsTest, OneByteAReadFindsWhatOneReadFinds) {
  // Sentences, a damaged one, a line of noise longer than any sentence, and
  // an unfinished sentence at the end.
  const std::string stream = std::string(kPartRmc) + Nmea("SDDPT,12.5,0.5") +
                             "$GPGSV,3,1,11,03,03,111,00*FF\r\n" + std::string(300, 'x') + "\r\n" +
                             std::string(kPartGga) + Nmea("SDDPT,7.1,0.5") + "$GPRMC,123520,A,48";
  const Seen whole = Read(stream, 0);
  ASSERT_EQ(whole.sentences[0], kPartRmc.substr(0, kPartRmc.size() - 1));
  ASSERT_EQ(whole.sentences[3], "(none)") << "the damaged sentence is not kept";
  ASSERT_EQ(whole.rest, "$GPRMC,123520,A,48");
  ASSERT_TRUE(whole.valid);
  for (size_t size : {size_t{1}, size_t{2}, size_t{7}, size_t{81}}) {
    SCOPED_TRACE(size);
    const Seen cut = Read(stream, size);
    EXPECT_EQ(cut.sentences, whole.sentences);
    EXPECT_EQ(cut.rest, whole.rest);
    EXPECT_DOUBLE_EQ(cut.lat, whole.lat);
    EXPECT_DOUBLE_EQ(cut.speed, whole.speed);
    EXPECT_DOUBLE_EQ(cut.alt, whole.alt);
    EXPECT_EQ(cut.sats, whole.sats);
    EXPECT_EQ(cut.valid, whole.valid);
  }
}

}  // namespace nmea_reads
}  // namespace dw::test
