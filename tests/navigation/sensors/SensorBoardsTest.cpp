// The temperature and voltage boards on pseudo-terminals and as replayed
// files, read by the screen refresh's two polls: the line table, line ends
// in any order and cut anywhere, the silent temperature board's restart on
// the fake clock, hibernation, and what a broken board sends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "navigation/sensors/BoardLines.h"
#include "support/SensorBoardsFixture.h"

namespace dw::test {
namespace sensor_boards {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr float kNone = kNoTemperature;
using Four = std::array<float, 4>;

// Each case starts from no temperatures and 1 V on every voltage.
struct BoardCase {
  const char* name;
  const char* line;  // sent with the board's LF CR
  bool boardCelsius;
  std::array<bool, 5> shownCelsius;
  Four temps;
  Four volts;
};

constexpr std::array<bool, 5> kAllCelsius{false, true, true, true, true};
constexpr std::array<bool, 5> kAllFahrenheit{};

class SensorBoards : public SensorBoardsTest {
 protected:
  void StartFrom(bool boardCelsius, const std::array<bool, 5>& shownCelsius) {
    Sensors().Temps.fill(kNone);
    Sensors().Volts.fill(1);
    app().shell.tempscale = boardCelsius;
    app().shell.TempSensorCelsius = shownCelsius;
  }
  void ExpectReadings(const Four& temps, const Four& volts) {
    for (int n = 1; n <= 4; ++n) {
      EXPECT_FLOAT_EQ(Temp(n), temps[static_cast<size_t>(n - 1)]) << "temp" << n;
      EXPECT_FLOAT_EQ(Volt(n), volts[static_cast<size_t>(n - 1)]) << "volt" << n;
    }
  }
  int DtrRaised() const { return static_cast<int>(std::count(lines->calls.begin(), lines->calls.end(), "DTR on")); }
};

TEST_F(SensorBoards, TemperatureBoardLines) {
  const std::array<bool, 5> temp1F{false, false, true, true, true};
  const BoardCase cases[] = {
      {"Celsius shown in Celsius", "1:2534", true, kAllCelsius, {25.34f, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"Celsius shown in Fahrenheit", "1:2534", true, temp1F, {77.612f, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"Fahrenheit shown in Celsius", "2:7700", false, kAllCelsius, {kNone, 25, kNone, kNone}, {1, 1, 1, 1}},
      {"Fahrenheit shown in Fahrenheit", "4 7700", false, kAllFahrenheit, {kNone, kNone, kNone, 77}, {1, 1, 1, 1}},
      {"no data is never converted", "3:-100000", true, kAllFahrenheit, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"a decimal point", "1:25.34", true, kAllCelsius, {25.34f, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"a decimal comma", "1:25,34", true, kAllCelsius, {25.34f, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"any separator", "2x-512", true, kAllCelsius, {kNone, -5.12f, kNone, kNone}, {1, 1, 1, 1}},
      {"a voltage line", "V1600", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {11.78f, 1, 1, 1}},
      {"a voltage with a point", "V30.3", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 3 * 11.78f / 600, 1}},
      {"sensor 5", "5:2000", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"sensor 9", "9:100", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"voltage 9", "V9123", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"a lower-case v", "v1600", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"V alone", "V", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"an empty line", "", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      // A reading that is no number is read as 0, as the board has always
      // been read, and then shown in the sensor's unit.
      {"no number", "1:", true, kAllCelsius, {0, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"no number in Fahrenheit", "1:", true, temp1F, {32, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"letters", "2:abc", true, kAllCelsius, {kNone, 0, kNone, kNone}, {1, 1, 1, 1}},
      {"V1 without a number", "V1", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {0, 1, 1, 1}},
      // Past a float's range nothing changes.
      {"a huge number", "3:1e99", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
      {"a huge voltage", "V21e99", true, kAllCelsius, {kNone, kNone, kNone, kNone}, {1, 1, 1, 1}},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFrom(c.boardCelsius, c.shownCelsius);
    SendTemp(std::string(c.line) + "\n\r");
    ExpectReadings(c.temps, c.volts);
    EXPECT_THAT(Sensors().TempBuffer, IsEmpty());
  }
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

TEST_F(SensorBoards, VoltageBoardLines) {
  const Four none{kNone, kNone, kNone, kNone};
  const BoardCase cases[] = {
      {"600 is 11.78 V", "V1600", true, kAllCelsius, none, {11.78f, 1, 1, 1}},
      {"blanks around the number", "V2 300 ", true, kAllCelsius, none, {1, 5.89f, 1, 1}},
      {"a decimal point", "V3612.5", true, kAllCelsius, none, {1, 1, 612.5f * 11.78f / 600, 1}},
      {"not a number", "V4abc", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"a number and more", "V4600x", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"no number", "V1", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"voltage 9", "V9123", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"a lower-case v", "v1600", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"a temperature line", "1:2534", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"an empty line", "", true, kAllCelsius, none, {1, 1, 1, 1}},
      {"a huge number", "V11e99", true, kAllCelsius, none, {1, 1, 1, 1}},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartFrom(c.boardCelsius, c.shownCelsius);
    SendVolt(std::string(c.line) + "\n\r");
    ExpectReadings(c.temps, c.volts);
    EXPECT_THAT(Sensors().VoltBuffer, IsEmpty());
  }
  // The system's number format: with a decimal comma "," is the point.
  app().shell.DecimalComma = true;
  SendVolt("V1612,5\n\r");
  EXPECT_FLOAT_EQ(Volt(1), 612.5f * 11.78f / 600);
}

// Boards end their lines LF CR, some CR LF; a read may stop anywhere, also
// between the two. Every cut of either form gives both readings.
TEST_F(SensorBoards, BothLineEndsCutAnywhereLoseNoReading) {
  for (const std::string stream : {"1:2534\n\r2:2000\n\r", "1:2534\r\n2:2000\r\n"}) {
    for (size_t cut = 1; cut < stream.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(stream) + " cut after " + std::to_string(cut));
      StartFrom(true, kAllCelsius);
      SendTemp(stream.substr(0, cut));
      SendTemp(stream.substr(cut));
      EXPECT_FLOAT_EQ(Temp(1), 25.34f);
      EXPECT_FLOAT_EQ(Temp(2), 20);
      EXPECT_THAT(Sensors().TempBuffer, IsEmpty());

      const std::string volts = stream == "1:2534\n\r2:2000\n\r" ? "V1600\n\rV2300\n\r" : "V1600\r\nV2300\r\n";
      const size_t voltCut = std::min(cut, volts.size() - 1);
      SendVolt(volts.substr(0, voltCut));
      SendVolt(volts.substr(voltCut));
      EXPECT_FLOAT_EQ(Volt(1), 11.78f);
      EXPECT_FLOAT_EQ(Volt(2), 5.89f);
    }
  }
}

TEST_F(SensorBoards, ASilentTemperatureBoardIsRestartedEveryTenSecondsTheVoltageBoardNever) {
  SendTemp("1:2534\n\r");
  SendVolt("V1600\n\r");
  const int opened = DtrRaised();
  const int voltHandle = CommPort(kVoltPort).Handle;

  platform.Clock().Advance(9900ms);
  PollSensors();
  EXPECT_FLOAT_EQ(Temp(1), 25.34f);
  EXPECT_EQ(DtrRaised(), opened);

  platform.Clock().Advance(200ms);  // 10.1 s without temperature data
  PollSensors();
  EXPECT_EQ(Sensors().Temps, (Four{kNone, kNone, kNone, kNone}));
  EXPECT_EQ(DtrRaised(), opened + 1);
  ASSERT_TRUE(CommPort(kTempPort).PortIsOpen);
  EXPECT_TRUE(lines->Of(CommPort(kTempPort).Handle).dtr);
  EXPECT_EQ(CommPort(kTempPort).Settings, "baud=2400 parity=N data=8 stop=1");
  const termios t = tempBoard.Attributes();
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B2400));

  // Every further 10 s of silence, once.
  platform.Clock().Advance(5s);
  PollSensors();
  EXPECT_EQ(DtrRaised(), opened + 1);
  platform.Clock().Advance(5100ms);
  PollSensors();
  EXPECT_EQ(DtrRaised(), opened + 2);
  EXPECT_THAT(LogStarting("SENSORS: nothing from the temperature board on port 5"), SizeIs(1));

  // The voltage board silent for a minute: its reading stays, its port is
  // never touched.
  for (int s = 0; s < 60; ++s) {
    platform.Clock().Advance(1s);
    PollVoltageSensors();
  }
  EXPECT_FLOAT_EQ(Volt(1), 11.78f);
  EXPECT_EQ(CommPort(kVoltPort).Handle, voltHandle);
  EXPECT_TRUE(CommPort(kVoltPort).PortIsOpen);

  // The board back: its reading shows, and the next silence is told again.
  SendTemp("2:2100\n\r");
  EXPECT_FLOAT_EQ(Temp(2), 21);
  platform.Clock().Advance(10100ms);
  PollSensors();
  EXPECT_FLOAT_EQ(Temp(2), kNone);
  EXPECT_THAT(LogStarting("SENSORS: nothing from the temperature board"), SizeIs(2));
}

TEST_F(SensorBoards, WhileHibernatedNeitherPortIsRead) {
  SendTemp("1:2534\n\r");
  app().screen.Services.shell.Hibernated = true;
  ASSERT_TRUE(tempBoard.Send("1:3000\n\r"));
  ASSERT_TRUE(voltBoard.Send("V1600\n\r"));
  ASSERT_TRUE(tempBoard.WaitQueued(8));
  ASSERT_TRUE(voltBoard.WaitQueued(7));
  const int opened = DtrRaised();
  for (int s = 0; s < 30; ++s) {
    platform.Clock().Advance(1s);
    PollSensors();
    PollVoltageSensors();
  }
  EXPECT_EQ(tempBoard.Queued(), 8);
  EXPECT_EQ(voltBoard.Queued(), 7);
  EXPECT_FLOAT_EQ(Temp(1), 25.34f);
  EXPECT_FLOAT_EQ(Volt(1), 0);
  EXPECT_EQ(DtrRaised(), opened);

  app().screen.Services.shell.Hibernated = false;
  Poll();
  EXPECT_FLOAT_EQ(Temp(1), 30);
  EXPECT_FLOAT_EQ(Volt(1), 11.78f);
}

// What a broken board sends, each followed by a good line: nothing
// crashes, the unfinished text never passes 1 KiB, and the line after
// counts.
TEST_F(SensorBoards, GarbageIsBoundedAndTheNextGoodLineCounts) {
  std::mt19937 random(11);
  std::string binary(1 << 20, '\0');
  for (char& c : binary) c = static_cast<char>(random());
  std::string noLineFeed = binary;
  std::replace(noLineFeed.begin(), noLineFeed.end(), '\n', 'x');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"1 MB without a line feed", noLineFeed},
      {"1 MB of binary", binary},
      {"a line of 100,000 digits", "1:" + std::string(100'000, '7') + "\n\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t at = 0; at < c.bytes.size(); at += 4096) {
      const std::string_view chunk = std::string_view(c.bytes).substr(at, 4096);
      ASSERT_TRUE(tempBoard.Send(chunk));
      ASSERT_TRUE(voltBoard.Send(chunk));
      Poll();
      ASSERT_LE(Sensors().TempBuffer.size(), kMaxBoardBuffer);
      ASSERT_LE(Sensors().VoltBuffer.size(), kMaxBoardBuffer);
    }
    SendTemp("\n3:2250\n\r");
    SendVolt("\nV4600\n\r");
    EXPECT_FLOAT_EQ(Temp(3), 22.5f);
    EXPECT_FLOAT_EQ(Volt(4), 11.78f);
  }
  // Both boards overflowed many times within the minute: one line.
  const auto warnings = LogStarting("WARNING! SENSORS: ");
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("without a line end dropped"));
  platform.Clock().Advance(61s);
  SendTemp(std::string(2000, 'x'));
  EXPECT_THAT(LogStarting("WARNING! SENSORS: "), ElementsAre(warnings[0], HasSubstr("more like the last warning in the last minute")));
}

// A machine without boards replays a file of board lines, one a second of
// the loop's clock, on either port.
TEST_F(SensorBoards, AReplayedBoardFileStepsOneLineASecond) {
  CloseComPorts();
  InstallSerialPorts();
  dir.Write("board.txt", "1:2534\nV1600\n5:2000\nV9123\n3:-100000\n2:2150\n");
  NameDevice(kTempPort, "sim:board.txt");
  NameDevice(kVoltPort, "sim:" + dir / "board.txt");
  OpenComPorts();
  ASSERT_TRUE(CommPort(kTempPort).PortIsOpen);
  ASSERT_TRUE(CommPort(kVoltPort).PortIsOpen);
  StartFrom(true, kAllCelsius);
  const struct {
    Four temps;
    Four volts;
  } seconds[] = {
      {{25.34f, kNone, kNone, kNone}, {1, 1, 1, 1}},  // 1:2534
      {{25.34f, kNone, kNone, kNone}, {11.78f, 1, 1, 1}},  // V1600 on both boards
      {{25.34f, kNone, kNone, kNone}, {11.78f, 1, 1, 1}},  // 5:2000
      {{25.34f, kNone, kNone, kNone}, {11.78f, 1, 1, 1}},  // V9123
      {{25.34f, kNone, kNone, kNone}, {11.78f, 1, 1, 1}},  // 3:-100000
      {{25.34f, 21.5f, kNone, kNone}, {11.78f, 1, 1, 1}},  // 2:2150
      {{25.34f, 21.5f, kNone, kNone}, {11.78f, 1, 1, 1}},  // 1:2534 again
  };
  for (size_t s = 0; s < std::size(seconds); ++s) {
    SCOPED_TRACE("second " + std::to_string(s));
    if (s > 0) platform.Clock().Advance(1s);
    PollSensors();
    PollVoltageSensors();
    ExpectReadings(seconds[s].temps, seconds[s].volts);
  }
  EXPECT_THAT(LogStarting("WARNING!"), IsEmpty());
}

}  // namespace sensor_boards
}  // namespace dw::test
