/*
 * Runs the simulated tuner on small station files written to a temporary directory and compares
 * its answers with the rows of those files. The device tests write the file, build the device on
 * it and open it before tuning, since a closed tuner refuses. The parser tests skip the device and
 * feed text straight to ParseRadioSim, then read the warnings back from the debug log. Time is the
 * test platform's: advancing its clock lets a changed file be read again, and running its loop
 * makes RDS groups arrive.
 */
#include "radio/device/SimulatedRadioDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/loop/EventLoop.h"
#include "radio/device/RadioDeviceChoice.h"
#include "support/AppFixture.h"
#include "support/DebugLogFiles.h"
#include "support/TempDir.h"
#include "shell/FileManager.h"
#include "shell/Text.h"

namespace dw::test {
namespace simtuner {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SimulatedTunerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A dw.ini beside the program: the debug log is written there.
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  platform::EventLoop& Loop() { return app().runtime->Loop(); }
  // The file is written before the device is built on it. The device is returned as a temporary
  // and so is constructed directly in the caller's variable, without a move. A second call in one
  // test replaces the first one's stations.
  SimulatedRadioDevice Tuner(const std::string& stations) {
    dir.Write("radiosim.ini", stations);
    return SimulatedRadioDevice(dir / "radiosim.ini", &Loop());
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const std::string& line : text::SplitLines(dir.Read("debug.txt")))
      if (line.find("WARNING! ") != std::string::npos) out.push_back(line);
    return out;
  }

  TempDir dir;
};

// Frequencies are in the radio's units: 8790 is 87.9 MHz and 1010 is 1010 kHz. Rows may stop
// early, and the FM signals of 80, 30 and 90 let a seek threshold pass over the middle station.
constexpr const char* kStations =
    "# frequency|signal|stereo|PI|PS|RT|PTY|TP|TA|AF|bad\n"
    "8790|80|1|D301|ALPHA FM|Alpha plays|10|1|0|9990;10110|0\n"
    "10110|30|1|D303|CHARLIE\n"
    "10550|90|0\n"
    "1010|70|0\n";

struct SeekCase {
  const char* label;
  int64_t from;
  bool up;
  // On the scale of Signal(), 0 to 65535. At 32767 the station with 30 % (19660) is passed and the
  // one with 90 % (58981) stops the seek.
  int32_t threshold;
  int64_t found;
};

TEST_F(SimulatedTunerTest, SeekStopsOnTheNextStationStrongEnoughElseAtTheBandEnd) {
  const SeekCase cases[] = {
      {"up from the band start", 87'500'000, true, 0, 87'900'000},
      {"up from a station", 87'900'000, true, 0, 101'100'000},
      {"a weak station passed", 87'900'000, true, 32767, 105'500'000},
      {"nothing above: the band end", 105'500'000, true, 0, 108'000'000},
      {"down", 101'100'000, false, 0, 87'900'000},
      {"nothing below: the band start", 87'900'000, false, 0, 87'500'000},
      {"AM up", 530'000, true, 0, 1'010'000},
      {"AM past the last station", 1'010'000, true, 0, 1'710'000},
  };
  SimulatedRadioDevice tuner = Tuner(kStations);
  ASSERT_TRUE(tuner.Open());
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Tuning first makes each case independent of where the last seek ended. The start itself does
    // not count as a find: up from 87.9 MHz gives 101.1 MHz.
    ASSERT_TRUE(tuner.SetFrequency(c.from));
    EXPECT_EQ(tuner.Seek(c.up, c.threshold), c.found);
    EXPECT_EQ(tuner.Frequency(), c.found);
  }
}

TEST_F(SimulatedTunerTest, SignalAndStereoAreTheTunedStationsAndAClosedTunerDoesNothing) {
  SimulatedRadioDevice tuner = Tuner(kStations);
  EXPECT_FALSE(tuner.SetFrequency(87'900'000));
  EXPECT_EQ(tuner.Signal(), 0);
  EXPECT_EQ(tuner.Seek(true, 0), 0);

  ASSERT_TRUE(tuner.Open());
  ASSERT_TRUE(tuner.SetFrequency(87'900'000));
  // 80 % of full scale in integer arithmetic: 80 * 65535 / 100 = 52428.
  EXPECT_EQ(tuner.Signal(), 80 * 65535 / 100);
  EXPECT_TRUE(tuner.Stereo());
  tuner.SetMono(true);
  EXPECT_FALSE(tuner.Stereo());
  tuner.SetMono(false);
  ASSERT_TRUE(tuner.SetFrequency(88'000'000));
  EXPECT_EQ(tuner.Signal(), 0);
  EXPECT_FALSE(tuner.Stereo());
  // Outside both bands the tuner refuses and stays.
  EXPECT_FALSE(tuner.SetFrequency(120'000'000));
  EXPECT_EQ(tuner.Frequency(), 88'000'000);
  EXPECT_EQ(tuner.Volume(), 0);
  EXPECT_THAT(tuner.Calls(), ::testing::Contains("SetFrequency 87900000"));
  // The very first call was made on the closed tuner and returned false, yet it is recorded: the
  // list tells what was asked, not what succeeded.
  EXPECT_EQ(tuner.Calls().front(), "SetFrequency 87900000");
}

TEST_F(SimulatedTunerTest, LinesThatAreNoStationAreSkippedWithOneWarningPerRead) {
  const std::string bad[] = {
      "ABCD|80|1",                                 // letters for the frequency
      "8790" + std::string(39, '|'),               // 40 fields
      "99999999|80|1",                             // no band holds it
      "9000|" + std::string(1 << 20, '7') + "|1",  // a 1 MB line
      "9000|101|1",                                // signal above 100
      "9000|50|1|XYZ",                             // PI not hexadecimal
      "9000|50|1|1|PS|RT|40",                      // PTY above 31
      "9000|50|1|1|PS|RT|1|0|0|9000;abc",          // an AF that is no frequency
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line.substr(0, 40));
    // Without a fresh log the warnings of earlier rounds would be counted too.
    RemoveDebugLog(dir / "debug.txt");
    // The bad line sits between two good ones: the second station shows that reading goes on after
    // it, and its number, counted from 1, is 2.
    const RadioSimTable table = ParseRadioSim("8790|80|1\n" + line + "\n10110|50|0\n", "radiosim.ini");
    ASSERT_EQ(table.Stations.size(), 2u);
    EXPECT_EQ(table.Stations[1].Frequency, 10110);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("1 line(s) skipped, the first line 2"));
  }

  RemoveDebugLog(dir / "debug.txt");
  std::string many = "hdradio=absent\n";
  // The 500 rows run from 8750 to 10740 and start over after 200, so each is a valid FM station;
  // 200 are kept and 500 - 200 = 300 left out.
  for (int i = 0; i < 500; ++i) many += std::to_string(8750 + i % 200 * 10) + "|50|1\n";
  const RadioSimTable table = ParseRadioSim(many, "radiosim.ini");
  EXPECT_EQ(table.Stations.size(), kMaxSimStations);
  EXPECT_EQ(table.Options.at("hdradio"), "absent");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_THAT(Warnings()[0], HasSubstr("300 station(s) past 200 left out"));
}

TEST_F(SimulatedTunerTest, AFullRowIsReadFieldByField) {
  const RadioSimTable table =
      ParseRadioSim("8790|80|1|d301|ALPHA FM 2000|Text|10|1|1|9990;10110|15|WXYZ-FM|1:Art:Song;2:B:C\n", "x");
  ASSERT_EQ(table.Stations.size(), 1u);
  const SimStation& s = table.Stations[0];
  EXPECT_EQ(s.PI, 0xD301);
  EXPECT_EQ(s.PS, "ALPHA FM");  // eight characters at most
  EXPECT_EQ(s.RT, "Text");
  EXPECT_EQ(s.PTY, 10);
  EXPECT_TRUE(s.TP && s.TA && s.Stereo);
  EXPECT_THAT(s.AF, ElementsAre(9990, 10110));
  EXPECT_EQ(s.BadBlocks, 15);
  EXPECT_EQ(s.HDCallSign, "WXYZ-FM");
  ASSERT_EQ(s.HDSubChannels.size(), 2u);
  EXPECT_EQ(s.HDSubChannels[0].Title, "Song");
}

TEST_F(SimulatedTunerTest, TheFileIsReadAgainWhenItChangesAtMostOnceASecond) {
  SimulatedRadioDevice tuner = Tuner("8790|80|1\n");
  ASSERT_EQ(tuner.Table().Stations.size(), 1u);
  dir.Write("radiosim.ini", "8790|80|1\n9990|80|1\n");
  EXPECT_EQ(tuner.Table().Stations.size(), 1u);
  platform.Clock().Advance(std::chrono::seconds(1));
  EXPECT_EQ(tuner.Table().Stations.size(), 2u);

  // The file gone: the five built-in stations.
  std::filesystem::remove(dir / "radiosim.ini");
  platform.Clock().Advance(std::chrono::seconds(1));
  EXPECT_EQ(tuner.Table().Stations.size(), 5u);
  SimulatedRadioDevice builtIn(dir / "none.ini", &Loop());
  EXPECT_EQ(builtIn.Table().Stations.size(), 5u);
}

// The programme service name the 0A groups carry, put together.
std::string ServiceName(const std::vector<v4l2_rds_data>& blocks) {
  std::string ps(8, '?');
  for (size_t i = 0; i + 3 < blocks.size(); i += 4) {
    const int b = blocks[i + 1].msb << 8 | blocks[i + 1].lsb;
    // The top four bits are the group type, so this lets 0A and 0B through. The lowest two bits of
    // the block pick the pair of characters: segment 2 fills ps[4] and ps[5].
    if (b >> 12 != 0) continue;
    const size_t segment = static_cast<size_t>(b & 3);
    ps[segment * 2] = static_cast<char>(blocks[i + 3].msb);
    ps[segment * 2 + 1] = static_cast<char>(blocks[i + 3].lsb);
  }
  return ps;
}

TEST_F(SimulatedTunerTest, RdsGroupsOfTheTunedStationComeAboutElevenASecond) {
  SimulatedRadioDevice tuner = Tuner(
      "8790|80|1|D301|ALPHA FM|Alpha plays|10|1|0||0\n"
      "9990|80|1|D302|BAD|x|1|0|0||100\n"
      "10110|80|1\n");
  std::vector<v4l2_rds_data> blocks;
  tuner.SetRdsCallback([&](std::span<const v4l2_rds_data> got) { blocks.insert(blocks.end(), got.begin(), got.end()); });
  Loop().RunFor(std::chrono::seconds(1));
  EXPECT_TRUE(blocks.empty()) << "a closed tuner sends nothing";

  ASSERT_TRUE(tuner.Open());
  ASSERT_TRUE(tuner.SetFrequency(87'900'000));
  Loop().RunFor(std::chrono::seconds(1));
  // RDS sends 1187.5 bits a second and a group has 104, about 11.4 groups; 40 to 48 blocks are 10
  // to 12 groups of four.
  ASSERT_GE(blocks.size(), 40u);
  ASSERT_LE(blocks.size(), 48u);
  ASSERT_EQ(blocks.size() % 4, 0u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].block & V4L2_RDS_BLOCK_MSK, i % 4);
    EXPECT_EQ(blocks[i].block & V4L2_RDS_BLOCK_ERROR, 0);
  }
  EXPECT_EQ(blocks[0].msb << 8 | blocks[0].lsb, 0xD301);
  const int groupB = blocks[1].msb << 8 | blocks[1].lsb;
  const int nextB = blocks[5].msb << 8 | blocks[5].lsb;
  // Shifting by 11 keeps the version bit below the type: 0A is 0 and 2A is 2 * 2 + 0 = 4.
  EXPECT_EQ(groupB >> 11, 0) << "0A first";
  EXPECT_EQ(nextB >> 11, 4) << "then 2A";
  EXPECT_EQ((groupB >> 5) & 31, 10);
  EXPECT_EQ(ServiceName(blocks), "ALPHA FM");

  blocks.clear();
  ASSERT_TRUE(tuner.SetFrequency(99'900'000));
  Loop().RunFor(std::chrono::milliseconds(500));
  // An empty list would let the loop below pass without checking a block.
  ASSERT_FALSE(blocks.empty());
  for (const v4l2_rds_data& b : blocks) EXPECT_NE(b.block & V4L2_RDS_BLOCK_ERROR, 0);

  // A station without a programme code sends no RDS.
  blocks.clear();
  ASSERT_TRUE(tuner.SetFrequency(101'100'000));
  Loop().RunFor(std::chrono::milliseconds(500));
  EXPECT_TRUE(blocks.empty());
}

TEST_F(SimulatedTunerTest, TheSettingChoosesTheDeviceAndAPathWithoutOneIsToldOnce) {
  // Case and surrounding blanks do not matter in the setting.
  EXPECT_NE(dynamic_cast<SimulatedRadioDevice*>(MakeRadioDevice(" Sim ").get()), nullptr);
  EXPECT_EQ(MakeRadioDevice("/nonexistent"), nullptr);
  const std::string log = dir.Read("debug.txt");
  EXPECT_THAT(text::SplitLines(log), ElementsAre(HasSubstr("Radio: no radio tuner device at /nonexistent")));
}

TEST(RadioUnits, ConvertBothWays) {
  // One unit is 10 kHz for an FM number such as 10110 and 1 kHz for an AM number such as 1710.
  EXPECT_EQ(RadioUnitsToHz(10110), 101'100'000);
  EXPECT_EQ(RadioUnitsToHz(1710), 1'710'000);
  EXPECT_EQ(RadioUnitsToHz(0), 0);
  EXPECT_EQ(HzToRadioUnits(101'100'000), 10110);
  EXPECT_EQ(HzToRadioUnits(1'010'000), 1010);
  EXPECT_EQ(HzToRadioUnits(-5), 0);
}

}  // namespace simtuner
}  // namespace dw::test
