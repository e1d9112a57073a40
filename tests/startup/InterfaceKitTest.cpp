// The interface kit from the settings to the commands and indicators: the
// simulated kit's sensor and input settings (good, bad and too many
// entries), its output log lines, the start-up with and without it, and
// "phidon"/"phidoff" reaching its outputs and the "phidout"/"phidin"
// indicators after a real start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/Exec.h"
#include "startup/InterfaceKit.h"
#include "startup/SimulatedInterfaceKit.h"
#include "startup/StartupFixture.h"
#include "values/GetIndicatorState.h"
#include "values/SensorCodes.h"

namespace dw::test {
namespace interface_kit {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// ---- The simulated kit on its own ----

class SimulatedKitTest : public CommandTest {
 protected:
  // The log is emptied after the base set-up, so that tests can compare the whole log with the
  // kit's own lines.
  void SetUp() override {
    CommandTest::SetUp();
    ClearLog();
  }
  // Reads channels 0 to 7 in order; the position in the result is the kit's index, one less than
  // the number used in log lines and commands.
  static std::vector<int> Sensors(SimulatedInterfaceKit& kit) {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(kit.SensorValue(i));
    return out;
  }
  static std::vector<bool> Inputs(SimulatedInterfaceKit& kit) {
    std::vector<bool> out;
    for (int i = 0; i < 8; ++i) out.push_back(kit.InputState(i));
    return out;
  }
};

// Builds a kit from each pair of settings and compares every channel and the number of warnings.
// The settings are read in the constructor, so its warnings are in the log as soon as the kit
// exists.
TEST_F(SimulatedKitTest, TheSettingsGiveTheSensorsAndInputs) {
  struct Case {
    const char* sensors;
    const char* inputs;
    std::vector<int> readings;
    std::vector<bool> on;
    size_t warnings;
  };
  const std::vector<int> defaults(8, 500);
  const std::vector<bool> off(8, false);
  // Entries go by position, and spaces around them do not matter. In "0,1000, 7 ,,3" the fourth
  // entry is empty: sensor 4 keeps 500 without a warning and the 3 still goes to sensor 5. Both
  // ends of the range, 0 and 1000, are accepted.
  const Case cases[] = {
      {"", "", defaults, off, 0},
      {"  ", " ", defaults, off, 0},
      {"100,200", "1,0,1", {100, 200, 500, 500, 500, 500, 500, 500}, {true, false, true, false, false, false, false, false}, 0},
      {"0,1000, 7 ,,3", ",1", {0, 1000, 7, 500, 3, 500, 500, 500}, {false, true, false, false, false, false, false, false}, 0},
      {"1,2,3,4,5,6,7,8", "1,1,1,1,1,1,1,1", {1, 2, 3, 4, 5, 6, 7, 8}, std::vector<bool>(8, true), 0},
      // Bad entries keep their default, each with a warning.
      {"x,1001,-1,2.5,9e99", "2,-1,yes,1", {500, 500, 500, 500, 500, 500, 500, 500}, {false, false, false, true, false, false, false, false}, 8},
      // More than eight: the first eight, and one warning.
      {"1,2,3,4,5,6,7,8,9,10", "1,1,1,1,1,1,1,1,1", {1, 2, 3, 4, 5, 6, 7, 8}, std::vector<bool>(8, true), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sensors) + " / " + c.inputs);
    // Without this the warnings of earlier rows would be counted again.
    ClearLog();
    SimulatedInterfaceKit kit(c.sensors, c.inputs);
    EXPECT_EQ(Sensors(kit), c.readings);
    EXPECT_EQ(Inputs(kit), c.on);
    // Each bad entry counts once: five bad sensors and three bad inputs make 8. Surplus entries
    // count once per list, however many there are, so ten sensors and nine inputs make 2.
    EXPECT_EQ(LogStarting("WARNING! Interface kit: ").size(), c.warnings);
    // The same number for the whole log shows that nothing but these warnings was written.
    EXPECT_EQ(Log().size(), c.warnings);
  }
}

TEST_F(SimulatedKitTest, ABadEntryIsNamedInItsWarning) {
  // Entry numbers in the warnings start at 1: "abc" is entry 2 and "7" is entry 3. Sensor warnings
  // come before input warnings.
  SimulatedInterfaceKit kit("5,abc", "1,0,7");
  EXPECT_THAT(Log(), ElementsAre("WARNING! Interface kit: interfacekitsensors entry 2 \"abc\" is not a whole number "
                                 "from 0 to 1000; it keeps 500",
                                 "WARNING! Interface kit: interfacekitinputs entry 3 \"7\" is not a whole number "
                                 "from 0 to 1; it keeps 0"));
}

TEST_F(SimulatedKitTest, OutputsKeepTheirStateAndEachSetIsLogged) {
  SimulatedInterfaceKit kit("", "");
  EXPECT_EQ(kit.SensorCount(), 8);
  EXPECT_EQ(kit.inputcount(), 8);
  EXPECT_EQ(kit.OutputCount(), 8);
  // Indexes start at 0 while the log counts from 1, so index 2 is logged as output 3.
  kit.SetOutputState(2, true);
  kit.SetOutputState(7, true);
  kit.SetOutputState(2, false);
  // Output 7 is on already. Setting it again still writes a line, so the log shows calls and not
  // changes.
  kit.SetOutputState(7, true);
  EXPECT_FALSE(kit.OutputState(2));
  EXPECT_TRUE(kit.OutputState(7));
  EXPECT_THAT(Log(), ElementsAre("Interface kit: output 3 on", "Interface kit: output 8 on",
                                 "Interface kit: output 3 off", "Interface kit: output 8 on"));
  // Channels the kit does not have: nothing read, nothing set, nothing said.
  ClearLog();
  // One below the range, one just past its end and one far outside it.
  for (int index : {-1, 8, 1 << 30}) {
    kit.SetOutputState(index, true);
    EXPECT_FALSE(kit.OutputState(index));
    EXPECT_FALSE(kit.InputState(index));
    EXPECT_EQ(kit.SensorValue(index), 0);
  }
  EXPECT_THAT(Log(), IsEmpty());
}

// ---- From the start-up on ----

class InterfaceKitStartupTest : public StartupTest {
 protected:
  // The kit support is installed before a test calls Run(), because the start-up decides there
  // whether a kit is made. Tests write their ini between the two.
  void SetUp() override {
    StartupTest::SetUp();
    InstallInterfaceKit();
  }
  // Runs the text as a quoted command on the first screen. The screens come from the start-up, so
  // Run() has to be called before this.
  static void Command(const std::string& text) { Exec("\"" + text + "\"", app().screen.Screens.front()); }
  // The log from line number "first" on. A number past the end is cut to the log's size and gives
  // an empty list instead of an invalid range.
  Names LinesFrom(size_t first) const {
    const Names all = Log();
    return Names(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
  }
  Names LogStarting(const std::string& prefix) const {
    Names out;
    for (const std::string& line : Log())
      if (line.starts_with(prefix)) out.push_back(line);
    return out;
  }
  // Keeps the lines that begin with the kit's prefix. Warnings begin with "WARNING! " and so are
  // not among them.
  Names KitLines(size_t first = 0) const {
    Names out;
    for (const std::string& line : LinesFrom(first))
      if (line.starts_with("Interface kit: ")) out.push_back(line);
    return out;
  }
};

// One value of the interfacekit setting and what the start-up makes of it: "warned" for a warning
// about the value itself, "made" for whether a kit object exists afterwards.
struct KitChoice {
  const char* name;
  const char* ini;
  const char* line;  // the start-up's line about the kit
  bool warned;
  bool made;
};

class KitChoiceTest : public InterfaceKitStartupTest, public ::testing::WithParamInterface<KitChoice> {};

// An unknown value such as "usb" ends like no setting at all, without a kit, but with a warning.
// The known value is accepted in any case and with spaces around it.
TEST_P(KitChoiceTest, TheSettingChoosesWhetherTheStartUpFindsAKit) {
  const KitChoice& c = GetParam();
  WriteIni(c.ini);
  Run();
  EXPECT_THAT(Log(), Contains(c.line));
  EXPECT_EQ(!LogStarting("WARNING! Interface kit: interfacekit=").empty(), c.warned);
  EXPECT_EQ(app().startup.PhidgetKit != nullptr, c.made);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KitChoiceTest,
    ::testing::Values(
        KitChoice{"None", "", "No Phidgets interface detected.", false, false},
        KitChoice{"Simulated", "interfacekit=simulated\r\n", "Phidgets interface installed. Sensors=8, Inputs=8, Outputs=8",
                  false, true},
        KitChoice{"SimulatedAnyCase", "interfacekit= Simulated \r\n",
                  "Phidgets interface installed. Sensors=8, Inputs=8, Outputs=8", false, true},
        KitChoice{"Unknown", "interfacekit=usb\r\n", "No Phidgets interface detected.", true, false}),
    [](const ::testing::TestParamInfo<KitChoice>& info) { return std::string(info.param.name); });

// disablephidgets wins over interfacekit. Unlike a start without a kit, it leaves out even the "No
// Phidgets interface detected." line.
TEST_F(InterfaceKitStartupTest, SwitchedOffThereIsNoKitAndNoLine) {
  WriteIni("interfacekit=simulated\r\ndisablephidgets=true\r\n");
  Run();
  EXPECT_EQ(app().startup.PhidgetKit, nullptr);
  EXPECT_THAT(Log(), Not(Contains(HasSubstr("Phidgets interface"))));
}

// Follows one kit from the ini to the indicators. Channel numbers in commands and indicator names
// start at 1, so "phidin2" shows the second entry of interfacekitinputs, the 0, and "phid2" the
// second sensor, 760.
TEST_F(InterfaceKitStartupTest, TheCommandsReachTheKitAndItsIndicatorsLight) {
  WriteIni("interfacekit=simulated\r\ninterfacekitsensors=250,760\r\ninterfacekitinputs=1,0,1\r\n");
  Run();
  ASSERT_NE(app().startup.PhidgetKit, nullptr) << prog.Read("debug.txt");
  const ScreenHandle menu = app().screen.Screens.front();
  EXPECT_EQ(GetIndicatorState("phidin1", menu), "True");
  EXPECT_EQ(GetIndicatorState("phidin2", menu), "False");
  EXPECT_EQ(GetIndicatorState("phidin3", menu), "True");
  EXPECT_EQ(GetIndicatorState("phidout3", menu), "False");
  EXPECT_EQ(PhidgetSensorText("phid2", ""), "760");

  // Remembers the log's length, so that the next check sees only lines written by the command that
  // follows.
  size_t from = Log().size();
  Command("phidon;3");
  EXPECT_THAT(KitLines(from), ElementsAre("Interface kit: output 3 on"));
  EXPECT_EQ(GetIndicatorState("phidout3", menu), "True");
  EXPECT_EQ(GetIndicatorState("phidout2", menu), "False");

  from = Log().size();
  // Without a number the command goes to all eight outputs in order. Only output 3 was on, yet
  // eight lines are expected, since the kit logs each call.
  Command("phidoff");
  std::vector<std::string> eight;
  for (int n = 1; n <= 8; ++n) eight.push_back("Interface kit: output " + std::to_string(n) + " off");
  EXPECT_THAT(KitLines(from), ElementsAreArray(eight));
  EXPECT_EQ(GetIndicatorState("phidout3", menu), "False");

  from = Log().size();
  // There is no output 99: the kit is not touched, and the command does not count as failed
  // either.
  Command("phidon;99");
  EXPECT_THAT(KitLines(from), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// No ini is written, so there is no kit. The indicators answer "False" and the command writes no
// kit line.
TEST_F(InterfaceKitStartupTest, WithoutAKitTheIndicatorsStayOff) {
  Run();
  const ScreenHandle menu = app().screen.Screens.front();
  EXPECT_EQ(GetIndicatorState("phidout1", menu), "False");
  EXPECT_EQ(GetIndicatorState("phidin1", menu), "False");
  Command("phidon");
  EXPECT_THAT(KitLines(), IsEmpty());
}

}  // namespace interface_kit
}  // namespace dw::test
