// "setind": custom indicators switched on and off by name, read back by the
// indicator states, and drawn by the issuing screen at once.
#include "command/words/IndicatorWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "screen/TouchFixture.h"
#include "values/IndicatorValues.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// Built on the touch fixture because the tests check real pixels as well as stored states. The set
// of custom indicators is shared by the program and is not owned by a screen.
class IndicatorWordsTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    InstallIndicatorStates();
  }
  // A command as a button hands it to Exec, in double quotes.
  void Do(const std::string& text) { Run("\"" + text + "\""); }
  static CustomIndicators& Custom() { return indicatorValues().CustomIndicators; }
  // The area is 20 by 20 from (x, 10), so the tests sample inside it at (x + 5, 15).
  void Indicator(int x, const std::string& code) {
    screen().AddInd("I," + std::to_string(x) + ",10,20,20,\"" + code + "\"");
  }
  // Past the indicators' 0.2 s gate, so the next command's redraw is not held back.
  void Later() { platform.Clock().Advance(std::chrono::milliseconds(200)); }
};

// The rows run on the same set, one after another. A missing second field means on. Otherwise the
// field must be exactly "on" in any letter case: " on" with a space, "yes" and an empty field all
// switch off.
TEST_F(IndicatorWordsTest, OnOffAndCaseFollowTheSecondField) {
  const struct {
    const char* cmd;
    bool on;
  } steps[] = {
      {"setind;customheat;ON", true},   {"setind;CustomHeat;off", false}, {"setind;customheat", true},
      {"setind;customheat;on", true},   {"setind;CUSTOMHEAT;On", true},   {"setind;customheat;yes", false},
      {"setind;customheat;off", false}, {"setind;customheat;oN", true},   {"setind;customheat; on", false},
      {"setind;customheat;", false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.cmd);
    Do(s.cmd);
    EXPECT_EQ(Custom().Has("customheat"), s.on);
    EXPECT_EQ(Custom().Count(), s.on ? 1u : 0u) << "one entry, whatever the letter case";
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// The "!fan" entry is there to show that the other two commands neither remove it nor add
// something beside it.
TEST_F(IndicatorWordsTest, SwitchingOffAnAbsentCodeOrGivingNoCodeChangesNothing) {
  Do("setind;!fan;on");
  Do("setind;customother;off");
  Do("setind");
  EXPECT_EQ(Custom().Count(), 1u);
  EXPECT_TRUE(Custom().Has("!fan"));
}

// The two added indicators are entries 1 and 2 of the table. State and pixel are both checked
// after the command, with no redraw requested by the test.
TEST_F(IndicatorWordsTest, TheIssuingScreensIndicatorsReadAndShowTheNewState) {
  Indicator(10, "customheat");
  Indicator(100, "!fan");
  Do("setind;customheat;on");
  EXPECT_EQ(screen().IndicatorTable()[1].State, "True");
  EXPECT_EQ(screen().IndicatorTable()[2].State, "False");
  EXPECT_EQ(Pixel(15, 15), kOnRgb);
  EXPECT_EQ(Pixel(105, 15), kEmptyRgb);

  // Without this step the gate would hold back the redraw, and the pixel check would still see the
  // old picture.
  Later();
  Do("setind;!FAN;on");
  EXPECT_EQ(screen().IndicatorTable()[2].State, "True");
  EXPECT_EQ(Pixel(105, 15), kOnRgb) << "lit from the ON layer";

  Later();
  Do("setind;CustomHeat;off");
  EXPECT_EQ(screen().IndicatorTable()[1].State, "False");
  EXPECT_EQ(Pixel(15, 15), kEmptyRgb);
  EXPECT_EQ(Pixel(105, 15), kOnRgb);
}

// The set is filled to its limit of 4096 directly. A name already in it can be switched on again
// without a warning, and switching one off makes room for the new name.
TEST_F(IndicatorWordsTest, NamesFromOutsideAreBoundedWithOneWarningEach) {
  for (int i = 0; i < 4096; ++i) Custom().Add("custom" + std::to_string(i));
  ClearLog();
  Do("setind;customnew;on");
  Do("setind;custom7;on");  // already on: no warning
  EXPECT_FALSE(Custom().Has("customnew"));
  EXPECT_EQ(Custom().Count(), 4096u);
  EXPECT_EQ(LogStarting("WARNING! setind: ").size(), 1u);
  Do("setind;custom7;off");
  Do("setind;customnew");
  EXPECT_TRUE(Custom().Has("customnew"));
}

}  // namespace
}  // namespace dw::test
