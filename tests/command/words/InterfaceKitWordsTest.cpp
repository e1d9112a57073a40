// "phidon" and "phidoff" through the dispatcher on a kit that records what
// it is told: which outputs are switched and in what order, the numbers
// that name no output, a kit that fails on one output, and no kit at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "startup/OutsideObjects.h"

namespace dw::test {
namespace interface_kit_commands {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Each call is noted before the chosen output throws, so told also lists the attempt that failed.
class RecordingKit : public PhidgetInterfaceKit {
 public:
  explicit RecordingKit(int outputs) : outputs_(outputs) {}
  void Open() override {}
  int SensorCount() override { return 8; }
  int inputcount() override { return 8; }
  int OutputCount() override { return outputs_; }
  int SensorValue(int) override { return 0; }
  bool OutputState(int) override { return false; }
  bool InputState(int) override { return false; }
  void SetOutputState(int index, bool on) override {
    told.push_back(std::to_string(index) + (on ? " on" : " off"));
    if (index == failing) throw std::runtime_error("output stuck");
  }
  std::vector<std::string> told;
  // -1 matches no output index, so the kit does not fail unless a test asks for it.
  int failing = -1;

 private:
  int outputs_;
};

class InterfaceKitWordsTest : public CommandTest {
 protected:
  // The test and the program share the kit, so a test can read told after the command. The log is
  // cleared last to keep lines from the setup out of the checks.
  void SetUp() override {
    CommandTest::SetUp();
    kit = std::make_shared<RecordingKit>(8);
    app().startup.PhidgetKit = kit;
    ClearLog();
  }
  // Every output of the kit of eight, in order.
  static std::vector<std::string> All(const std::string& state) {
    std::vector<std::string> out;
    for (int i = 0; i < 8; ++i) out.push_back(std::to_string(i) + " " + state);
    return out;
  }
  std::shared_ptr<RecordingKit> kit;
};

// Commands count outputs from 1 and the kit from 0, so "phidon;3" switches index 2. 2.6 rounds to
// 3 and also gives index 2, and "5abc" reads as 5. A field that is missing, empty, not a number or
// 0 means all outputs, in rising order.
TEST_F(InterfaceKitWordsTest, ACommandSwitchesItsOutputOrEveryOutputInOrder) {
  struct Case {
    const char* command;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"phidon;3", {"2 on"}},
      {"phidoff;3", {"2 off"}},
      {"PHIDON;1", {"0 on"}},
      {"phidon;8", {"7 on"}},
      {"phidon;2.6", {"2 on"}},  // the field's number rounded
      {"phidoff;5abc", {"4 off"}},
      {"phidoff;0", All("off")},
      {"phidoff", All("off")},
      {"phidoff;abc", All("off")},
      {"phidoff;", All("off")},
      {"phidon", All("on")},
      {"phidon;0;7", All("on")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The kit is reused for all rows, so its record has to start empty in each.
    kit->told.clear();
    Run(std::string("\"") + c.command + "\"");
    EXPECT_THAT(kit->told, ElementsAreArray(c.told));
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  EXPECT_THAT(LogStarting("WARNING"), IsEmpty());
}

// On a kit of eight, 9 is one past the end, and -1 must not be taken for "all". The huge values do
// not fit in 32 bits and must not wrap round to a valid output. The record is not cleared between
// rows because it has to stay empty throughout.
TEST_F(InterfaceKitWordsTest, ANumberNamingNoOutputSwitchesNothingAndSaysNothing) {
  for (const char* command : {"phidon;9", "phidon;-1", "phidoff;99999999999", "phidon;1e300", "phidon;-3000000000"}) {
    SCOPED_TRACE(command);
    Run(std::string("\"") + command + "\"");
    EXPECT_THAT(kit->told, IsEmpty());
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
  EXPECT_THAT(LogStarting("WARNING"), IsEmpty());
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

// The kit throws at index 4, yet 5 to 7 are still switched, so the failure is caught per output
// and not around the whole loop. It is not logged either.
TEST_F(InterfaceKitWordsTest, AnOutputThatFailsCostsOnlyItself) {
  kit->failing = 4;
  Run("\"phidon\"");
  EXPECT_THAT(kit->told, ElementsAreArray(All("on")));
  kit->told.clear();
  Run("\"phidoff;5\"");
  EXPECT_THAT(kit->told, ElementsAre("4 off"));
  // The next command in the chain still runs.
  kit->told.clear();
  // The failing command comes first in the chain, so "5 on" proves that the exception did not end
  // the chain.
  Run("\"phidoff;5||phidon;6\"");
  EXPECT_THAT(kit->told, ElementsAre("4 off", "5 on"));
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
  EXPECT_THAT(LogStarting("WARNING"), IsEmpty());
}

// Only the program's pointer is dropped. The fixture still holds the kit, so its record can be
// read and must be empty.
TEST_F(InterfaceKitWordsTest, WithoutAKitNothingHappensAndNothingIsLogged) {
  app().startup.PhidgetKit.reset();
  ClearLog();
  for (const char* command : {"phidon;3", "phidoff", "phidon"}) Run(std::string("\"") + command + "\"");
  EXPECT_THAT(kit->told, IsEmpty());
  for (const std::string& line : Log()) {
    EXPECT_FALSE(line.starts_with("Command not executed")) << line;
    EXPECT_FALSE(line.starts_with("WARNING")) << line;
    EXPECT_FALSE(line.starts_with("ERROR")) << line;
  }
}

// A kit of four accepts number 4 (index 3) but not 5. A count of zero or below switches nothing.
// The kit that claims 1 << 30 outputs is switched 256 times, which keeps an absurd count from
// tying up the program.
TEST_F(InterfaceKitWordsTest, AKitOfOtherSizeIsSwitchedAsFarAsItGoes) {
  struct Case {
    int outputs;
    const char* command;
    size_t switched;
  };
  const Case cases[] = {{4, "phidon", 4}, {4, "phidon;4", 1}, {4, "phidon;5", 0},
                        {0, "phidon", 0}, {-3, "phidon", 0},  {1 << 30, "phidoff", 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outputs) + " outputs, " + c.command);
    // A fresh kit per row starts with an empty record, and it must be handed to the program before
    // the command runs.
    kit = std::make_shared<RecordingKit>(c.outputs);
    app().startup.PhidgetKit = kit;
    Run(std::string("\"") + c.command + "\"");
    EXPECT_EQ(kit->told.size(), c.switched);
  }
}

}  // namespace interface_kit_commands
}  // namespace dw::test
