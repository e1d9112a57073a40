// The kernel's hwmon tree as the two monitor records, read by the
// temperature poll from a fake tree in a scratch folder: the order of
// devices and sensors, the units, the 16-bit clamp, files that hold no
// number, at most one reading a second and one search a minute, a tree
// that goes away, and a tree far larger than any machine's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "navigation/sensors/HwmonSensors.h"
#include "navigation/sensors/PollSensors.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace hwmon_sensors {

using namespace std::chrono_literals;

class HwmonSensorsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.Variables.Set("hwmonroot", dir / "hwmon");
  }
  void Put(const std::string& file, const std::string& text) { dir.Write("hwmon/" + file, text); }

  // One poll, as the screen refresh runs it (no board is set).
  static void Poll() { PollSensors(); }
  static const SpeedFanRecord& SpeedFan() { return app().navigation.sensors.SpeedFanData; }
  static const MBMRecord& Mbm() { return app().navigation.sensors.MBMData; }
  static uint64_t FilesRead() { return app().navigation.sensors.Hwmon.FilesRead(); }

  // The tree of the examples: a processor sensor with a fan, and a board
  // with the supply voltage and its own temperature.
  void ExampleTree() {
    Put("hwmon0/temp1_input", "45500\n");
    Put("hwmon0/fan1_input", "1200\n");
    Put("hwmon1/in0_input", "12050\n");
    Put("hwmon1/temp1_input", "30000\n");
  }

  TempDir dir;
};

TEST_F(HwmonSensorsTest, TheTreeFillsBothRecordsInItsOrder) {
  ExampleTree();
  Poll();
  EXPECT_EQ(SpeedFan().Temperatures[0], 4550);
  EXPECT_EQ(SpeedFan().Temperatures[1], 3000);
  EXPECT_EQ(SpeedFan().Temperatures[2], 0);
  EXPECT_EQ(SpeedFan().Fans[0], 1200);
  EXPECT_EQ(SpeedFan().Fans[1], 0);
  EXPECT_EQ(SpeedFan().Voltages[0], 1205);
  EXPECT_EQ(SpeedFan().Voltages[1], 0);
  // Temperatures, then voltages, then fans.
  EXPECT_DOUBLE_EQ(Mbm().Sensors[0], 45.5);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[1], 30);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[2], 12.05);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[3], 1200);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[4], 0);
  // The two readers answer the same records.
  EXPECT_EQ(ReadSpeedFanMemory(), SpeedFan());
  EXPECT_EQ(ReadMBMData(), Mbm());
}

TEST_F(HwmonSensorsTest, DevicesAndSensorsCountAsNumbersAndOtherFilesAreNotRead) {
  Put("hwmon10/temp1_input", "10000");
  Put("hwmon2/temp10_input", "2100");
  Put("hwmon2/temp2_input", "2020");
  Put("hwmon2/temp1_label", "Package");
  Put("hwmon2/temp3_max", "90000");
  Put("hwmon2/tempx_input", "1");
  Put("hwmon2/name", "board");
  Put("hwmonx/temp1_input", "1");
  Put("other/temp1_input", "1");
  Put("hwmon2/in1_input", "3300");
  Put("hwmon2/in0_input", "1100");
  Poll();
  EXPECT_THAT(SpeedFan().Temperatures, testing::ElementsAreArray({202, 210, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SpeedFan().Voltages[0], 110);
  EXPECT_EQ(SpeedFan().Voltages[1], 330);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[2], 10);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[3], 1.1);
}

TEST_F(HwmonSensorsTest, TheFanMonitorsValuesAreClampedToSixteenBits) {
  const struct {
    const char* file;
    const char* text;
    int16_t speedFan;
    double mbm;
  } cases[] = {
      {"fan1_input", "70000", 32767, 70000},
      {"fan1_input", "65535", 32767, 65535},
      {"temp1_input", "400000", 32767, 400},   // 400 degrees
      {"temp1_input", "-400000", -32768, -400},
      {"temp1_input", "-5500", -550, -5.5},
      {"temp1_input", "45567", 4557, 45.567},  // hundredths, rounded
      {"in0_input", "-400000", -32768, -400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    std::filesystem::remove_all(dir / "hwmon");
    Put(std::string("hwmon0/") + c.file, c.text);
    platform.Clock().Advance(61s);
    Poll();
    const std::string file = c.file;
    const int16_t got = file.starts_with("fan")    ? SpeedFan().Fans[0]
                        : file.starts_with("temp") ? SpeedFan().Temperatures[0]
                                                   : SpeedFan().Voltages[0];
    EXPECT_EQ(got, c.speedFan);
    EXPECT_DOUBLE_EQ(Mbm().Sensors[0], c.mbm);
  }
}

TEST_F(HwmonSensorsTest, VoltageThirtyLiesPastTheBlockAndReadsZero) {
  for (int n = 0; n < 40; ++n) Put("hwmon0/in" + std::to_string(n) + "_input", std::to_string(1000 + n * 10));
  Poll();
  EXPECT_EQ(SpeedFan().Voltages[29], 129);
  EXPECT_EQ(SpeedFan().Voltages[30], 0);
  // The motherboard list has them all.
  EXPECT_DOUBLE_EQ(Mbm().Sensors[30], 1.3);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[39], 1.39);
}

TEST_F(HwmonSensorsTest, AFileWithoutANumberKeepsItsLastValue) {
  const std::string bad[] = {"abc", "", "12 34", "1.5", "99999999999999999999", "0x10", std::string(100, '7')};
  Put("hwmon0/temp1_input", "abc");
  Poll();
  EXPECT_EQ(SpeedFan().Temperatures[0], 0);
  for (const std::string text : {"  42000\n", "42000"}) {
    SCOPED_TRACE(text);
    Put("hwmon0/temp1_input", "1000");
    platform.Clock().Advance(1s);
    Poll();
    Put("hwmon0/temp1_input", text);
    platform.Clock().Advance(1s);
    Poll();
    EXPECT_EQ(SpeedFan().Temperatures[0], 4200);
  }
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Put("hwmon0/temp1_input", text);
    platform.Clock().Advance(1s);
    Poll();
    EXPECT_EQ(SpeedFan().Temperatures[0], 4200);
    EXPECT_DOUBLE_EQ(Mbm().Sensors[0], 42);
  }
}

TEST_F(HwmonSensorsTest, TheFilesAreReadAtMostOnceASecond) {
  ExampleTree();
  Poll();
  const uint64_t once = FilesRead();
  EXPECT_EQ(once, 4u);
  Put("hwmon0/temp1_input", "50000");
  for (int i = 0; i < 100; ++i) {
    platform.Clock().Advance(9ms);
    Poll();
  }
  EXPECT_EQ(FilesRead(), once);
  EXPECT_EQ(SpeedFan().Temperatures[0], 4550);
  platform.Clock().Advance(100ms);  // a second since the reading
  Poll();
  EXPECT_EQ(FilesRead(), 2 * once);
  EXPECT_EQ(SpeedFan().Temperatures[0], 5000);
}

TEST_F(HwmonSensorsTest, TheTreeIsLookedForAgainOnceAMinute) {
  ExampleTree();
  Poll();
  Put("hwmon2/fan3_input", "900");
  platform.Clock().Advance(59s);
  Poll();
  EXPECT_EQ(SpeedFan().Fans[1], 0);
  platform.Clock().Advance(1s);
  Poll();
  EXPECT_EQ(SpeedFan().Fans[1], 900);
  // Another root named: looked for at the next reading.
  dir.Write("other/hwmon0/temp1_input", "20000");
  app().shell.Variables.Set("hwmonroot", "other");  // relative to the config folder
  platform.Clock().Advance(1s);
  Poll();
  EXPECT_EQ(SpeedFan().Temperatures[0], 2000);
  EXPECT_EQ(SpeedFan().Fans[0], 0);
}

TEST_F(HwmonSensorsTest, ATreeThatGoesAwayGivesZerosAndComesBack) {
  ExampleTree();
  Poll();
  ASSERT_EQ(SpeedFan().Temperatures[0], 4550);
  std::filesystem::remove_all(dir / "hwmon");
  platform.Clock().Advance(1s);
  Poll();
  EXPECT_EQ(SpeedFan(), SpeedFanRecord{});
  EXPECT_EQ(Mbm(), MBMRecord{});
  ExampleTree();
  platform.Clock().Advance(1s);
  Poll();
  EXPECT_EQ(SpeedFan().Temperatures[0], 4550);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[3], 1200);
}

TEST_F(HwmonSensorsTest, NoTreeGivesZeros) {
  const std::string roots[] = {dir / "missing", dir / "dw.ini", ""};
  ExampleTree();
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    app().shell.Variables.Set("hwmonroot", root);
    platform.Clock().Advance(1s);
    Poll();
    EXPECT_EQ(SpeedFan(), SpeedFanRecord{});
    EXPECT_EQ(Mbm(), MBMRecord{});
  }
  // Hibernated: nothing is read at all.
  app().shell.Variables.Set("hwmonroot", dir / "hwmon");
  app().screen.Services.shell.Hibernated = true;
  platform.Clock().Advance(1s);
  Poll();
  EXPECT_EQ(FilesRead(), 0u);
}

TEST_F(HwmonSensorsTest, TenThousandSensorsCostOnlyTheOnesShown) {
  for (int n = 1; n <= 10000; ++n) Put("hwmon0/temp" + std::to_string(n) + "_input", std::to_string(n * 1000));
  Put("hwmon1/fan1_input", "800");
  Poll();
  EXPECT_EQ(SpeedFan().Temperatures[30], 3100);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[0], 1);
  EXPECT_DOUBLE_EQ(Mbm().Sensors[99], 100);
  EXPECT_EQ(SpeedFan().Fans[0], 800);
  // 100 temperatures for the motherboard list, the one fan for the fan
  // monitor's table.
  EXPECT_EQ(FilesRead(), 101u);
}

}  // namespace hwmon_sensors
}  // namespace dw::test
