// The day/night words and "setgamma" through the dispatcher, as a button
// runs them: the ramp of a fake gamma device, the real dimmer, keys into a
// fake X server's recording back end, a real gamma program (a script) for
// the outside-program mode, the skin switch with no night folder, and the
// resume after hibernation that applies the night look again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/loop/ChildTable.h"
#include "shell/Gamma.h"
#include "shell/ProgramStarts.h"
#include "shell/SystemState.h"
#include "shell/power/Hibernation.h"
#include "support/ChildState.h"
#include "support/FakeGammaDevice.h"
#include "support/WindowScene.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The settings get these offsets in SetUp and Look() rebuilds its reference ramps from them, so
// the two looks must give different ramps. Otherwise a night ramp would be reported as "day",
// which is compared first.
constexpr GammaTriple kDayLook{0, 0, 0};
constexpr GammaTriple kNightLook{-60, -60, -40};

// Commands run through the real dispatcher while the gamma device is a fake that keeps the last
// ramp and counts writes. A test presses a word and then asks Look() what reached the device, so
// it sees both the applied look and the absence of a write.
class DayNightWords : public test::WindowScene<test::CommandTest> {
 protected:
  // The fake device goes in before SaveGamma(), because Look() and the tests compute their
  // expected ramps from SavedGammaRamp, which has to belong to this device. The settings are
  // written last, over whatever the scene set up.
  void SetUp() override {
    WindowScene::SetUp();
    device = std::make_shared<test::FakeGammaDevice>(test::FakeGammaDevice::Identity());
    systemState().gamma = device;
    SaveGamma();
    SettingsValues& s = app().shell;
    s.gammadayred = kDayLook.red;
    s.gammadaygreen = kDayLook.green;
    s.gammadayblue = kDayLook.blue;
    s.gammanightred = kNightLook.red;
    s.gammanightgreen = kNightLook.green;
    s.gammanightblue = kNightLook.blue;
    // Mode 2 keeps "gamma" outside the three-step cycle, and tests that want a cycle set the mode
    // to 1 themselves. Both states start at 2, so the first step of a cycle leads to 0.
    s.autogammamode = 2;
    s.autoskinmode = 2;
    s.AutoGammaState = 2;
    s.AutoSkinState = 2;
    // With no night skin, the skin words can move their state and the flag but have no folder to
    // switch to.
    s.nightskin.clear();
  }
  // The gamma script is a real child process. The loop is pumped until the child table is empty,
  // so no child of one test is left to be counted by the next. The base class goes down last
  // because the pumping still needs its runtime.
  void TearDown() override {
    test::WaitFor([] {
      app().runtime->Loop().DoEvents();
      return ProgramChildren().Count() == 0;
    });
    WindowScene::TearDown();
  }

  // What the ramp shows: "day", "night", or "other"; "-" when this word
  // wrote nothing.
  std::string Look() {
    // Reading the look consumes it. If writes is 3 and lastWrites is 2, the ramp is compared and
    // lastWrites becomes 3, so a second call without a new write returns "-". Tests also use this
    // to discard writes they don't want to judge.
    const int writes = device->writes;
    const int before = lastWrites;
    lastWrites = writes;
    if (writes == before) return "-";
    // The expected ramps come from the saved ramp and not from the current one, so looks applied
    // one after another must not add up.
    const auto& saved = systemState().SavedGammaRamp;
    if (device->ramp == GammaRampFor(saved, kDayLook.red, kDayLook.green, kDayLook.blue)) return "day";
    if (device->ramp == GammaRampFor(saved, kNightLook.red, kNightLook.green, kNightLook.blue)) return "night";
    return "other";
  }
  // A command as a button gives it: in double quotes.
  void Command(const std::string& text) { Run("\"" + text + "\""); }
  // The word, then the look it left.
  std::string Press(const std::string& word) {
    // Writes left unread by an earlier Command() count as well, so a test that mixes the two calls
    // has to read Look() in between.
    Command(word);
    return Look();
  }
  // The list grows over the whole test, so two commands in a row show up as one sequence.
  std::vector<std::string> Keys() const { return x->calls; }

  std::shared_ptr<test::FakeGammaDevice> device;
  // The device's write count at the last Look(). Zero is right at the start because SetUp itself
  // writes no ramp.
  int lastWrites = 0;
};

// The state runs from 2 to 0 (day), 1 (night) and back to 2 (automatic). Inside the cycle the flag
// ends opposite to the look just applied: holding day leaves GammaIsNight true, holding night
// leaves it false.
TEST_F(DayNightWords, GammaCyclesHeldDayHeldNightAndAutomatic) {
  app().shell.gammamode = 2;
  app().shell.autogammamode = 1;
  EXPECT_EQ(Press("gamma"), "day");
  EXPECT_EQ(app().shell.AutoGammaState, 0);
  EXPECT_TRUE(app().shell.GammaIsNight);
  EXPECT_EQ(Press("gamma"), "night");
  EXPECT_EQ(app().shell.AutoGammaState, 1);
  EXPECT_FALSE(app().shell.GammaIsNight);
  // Going back to automatic writes no ramp and leaves the flag as the night step set it.
  EXPECT_EQ(Press("gamma"), "-");
  EXPECT_EQ(app().shell.AutoGammaState, 2);
  EXPECT_FALSE(app().shell.GammaIsNight);
}

// In mode 5 the cycle copies the configured level as it stands. The level starts at 12, so seeing
// -1 proves that the unset day value was really stored, and the second press then brings 40.
TEST_F(DayNightWords, GammaCycleInDimmerModeSetsTheLevelEvenWhenUnset) {
  app().shell.gammamode = 5;
  app().shell.autogammamode = 1;
  app().shell.dimmerday = -1;
  app().shell.dimmernight = 40;
  app().skin.dimmerlevel = 12;
  Command("gamma");
  EXPECT_EQ(app().skin.dimmerlevel, -1);
  Command("gamma");
  EXPECT_EQ(app().skin.dimmerlevel, 40);
  EXPECT_EQ(app().skin.LastDimmer, 40);
  EXPECT_EQ(Look(), "-") << "the dimmer modes leave the ramp alone";
}

// Modes 0 and 2 both toggle. The flag is reset in each round because the round ends on night,
// after which the first press would give day.
TEST_F(DayNightWords, GammaOutsideTheCycleTogglesTheLook) {
  app().shell.gammamode = 2;
  for (uint8_t mode : {0, 2}) {
    app().shell.autogammamode = mode;
    app().shell.GammaIsNight = false;
    EXPECT_EQ(Press("gamma"), "night") << int(mode);
    EXPECT_EQ(Press("gamma"), "day") << int(mode);
    EXPECT_EQ(Press("lighting"), "night") << int(mode);
    EXPECT_EQ(app().shell.AutoGammaState, 2) << "the cycle did not move";
  }
}

// Each word is tried with the flag at false and at true. A word that merely toggled would pass for
// one of the two values and fail for the other.
TEST_F(DayNightWords, DirectionWordsApplyTheirSideWhateverTheFlagHeld) {
  app().shell.gammamode = 2;
  for (bool held : {false, true}) {
    app().shell.GammaIsNight = held;
    EXPECT_EQ(Press("daygamma"), "day");
    EXPECT_FALSE(app().shell.GammaIsNight);
    app().shell.GammaIsNight = held;
    EXPECT_EQ(Press("nightgamma"), "night");
    EXPECT_TRUE(app().shell.GammaIsNight);
  }
  EXPECT_EQ(Press("DayGamma"), "day") << "words compare in lower case";
}

// The keys are released in reverse order, so the letter is up before the two modifiers. The words
// differ in the letter alone: 78 for "nightgamma", 68 for "daygamma".
TEST_F(DayNightWords, HotKeyModeSendsCtrlAltAndTheLetter) {
  app().shell.gammamode = 0;
  Command("nightgamma");
  Command("daygamma");
  EXPECT_THAT(Keys(), ElementsAre("KeyDown 17", "KeyDown 18", "KeyDown 78", "KeyUp 78", "KeyUp 18", "KeyUp 17",
                                  "KeyDown 17", "KeyDown 18", "KeyDown 68", "KeyUp 68", "KeyUp 18", "KeyUp 17"));
  EXPECT_EQ(Look(), "-");
}

TEST_F(DayNightWords, ProgramModeStartsTheGammaProgramWithSwitch) {
  test::TempDir progs;
  const std::string out = progs / "args.txt";
  app().shell.gammamode = 1;
  // The script prints its own path and its arguments, with a "|" after each. The space in the file
  // name shows that the path reaches the system as one word and is not split into program and
  // argument.
  app().shell.gammapath = test::WriteScript(progs, "bin/gamma control", "printf '%s|' \"$0\" \"$@\" > '" + out + "'");
  app().shell.GammaIsNight = false;
  Command("nightgamma");
  EXPECT_THAT(LogStarting("Shell: "), ElementsAre("Shell: \"" + app().shell.gammapath + "\""));
  // The child runs beside the test, so its file may not exist yet. The loop is pumped while
  // waiting, and the closing "|" marks output that has arrived.
  ASSERT_TRUE(test::WaitFor([&] {
    app().runtime->Loop().DoEvents();
    return progs.Read("args.txt").ends_with("|");
  }));
  EXPECT_EQ(progs.Read("args.txt"), app().shell.gammapath + "|/switch|");
  EXPECT_TRUE(app().shell.GammaIsNight);
}

// An empty path and a missing file each cost one error line, and the flag flips all the same. The
// log is cleared per round to keep that count at one.
TEST_F(DayNightWords, ProgramModeWithoutAProgramLogsAndStillFlips) {
  app().shell.gammamode = 1;
  for (const char* path : {"", "/nonexistent/gammacontrol"}) {
    app().shell.gammapath = path;
    ClearLog();
    const bool before = app().shell.GammaIsNight;
    Command("lighting");
    EXPECT_EQ(app().shell.GammaIsNight, !before) << path;
    EXPECT_EQ(LogStarting("ERROR: Shell: ").size(), 1u) << path;
    EXPECT_EQ(ProgramChildren().Count(), 0u);
  }
}

// The level of 7 is a marker that has to survive. Mode 5 does set the level when "gamma" runs the
// cycle, but here "lighting" runs with autogammamode at 2.
TEST_F(DayNightWords, SunModesOnlyFlipTheFlag) {
  for (int16_t mode : {3, 5}) {
    app().shell.gammamode = mode;
    app().skin.dimmerlevel = 7;
    const bool before = app().shell.GammaIsNight;
    Command("lighting");
    EXPECT_EQ(app().shell.GammaIsNight, !before);
    EXPECT_EQ(Look(), "-");
    EXPECT_EQ(app().skin.dimmerlevel, 7);
  }
}

// The unset day level still lands in dimmerlevel, while LastDimmer keeps the 30 from the night
// word, so the two values part here.
TEST_F(DayNightWords, ClockDimmerModeTakesTheLevelsAndSkipsAnUnsetOne) {
  app().shell.gammamode = 4;
  app().shell.dimmerday = -1;
  app().shell.dimmernight = 30;
  Command("nightgamma");
  EXPECT_EQ(app().skin.dimmerlevel, 30);
  EXPECT_EQ(app().skin.LastDimmer, 30);
  Command("daygamma");
  EXPECT_EQ(app().skin.dimmerlevel, -1);
  EXPECT_EQ(app().skin.LastDimmer, 30) << "the dimmer ignores -1 and stays as it was";
}

// Three presses take the state from 2 through 0 and 1 back to 2. The first two flip the flag and
// the third leaves it alone.
TEST_F(DayNightWords, SkinCycleAdvancesWithoutANightFolder) {
  app().shell.gammamode = 2;
  app().shell.autoskinmode = 1;
  const std::string folder = app().shell.skinpath;
  Command("daynightskin");
  EXPECT_EQ(app().shell.AutoSkinState, 0);
  EXPECT_TRUE(app().shell.GammaIsNight);
  Command("daynightskin");
  EXPECT_EQ(app().shell.AutoSkinState, 1);
  EXPECT_FALSE(app().shell.GammaIsNight);
  Command("daynightskin");
  EXPECT_EQ(app().shell.AutoSkinState, 2);
  EXPECT_FALSE(app().shell.GammaIsNight);
  EXPECT_EQ(app().shell.skinpath, folder);
  EXPECT_TRUE(menu.Get()) << "no switch, the screen stays";
}

// The order of the queued words decides the result. With "daynightskin" first, the flag would
// already be true when "gamma" toggles, and the ramp would end on day.
TEST_F(DayNightWords, GammaAndSkinIsQueuedThenRunsBothInOrder) {
  app().shell.gammamode = 2;
  app().shell.autoskinmode = 1;
  app().shell.GammaIsNight = false;
  Command("daynightgammaskin");
  EXPECT_THAT(LogStarting("Queued: "), ElementsAre("Queued: -gamma||daynightskin-"));
  // "gamma" switched to night (flag true), then the skin cycle flipped it.
  EXPECT_EQ(Look(), "night");
  EXPECT_EQ(app().shell.AutoSkinState, 0);
  EXPECT_FALSE(app().shell.GammaIsNight);
}

// When applied is false the command must not write at all, and sent is then not looked at.
struct SetGammaCase {
  const char* name;
  const char* command;
  bool applied;
  GammaTriple sent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct. It must stay in the namespace of SetGammaCase.
void PrintTo(const SetGammaCase& c, std::ostream* os) { *os << c.name; }

class SetGammaWord : public DayNightWords, public ::testing::WithParamInterface<SetGammaCase> {};

TEST_P(SetGammaWord, SetsTheRampFromTheThreeFields) {
  const SetGammaCase& c = GetParam();
  Command(c.command);
  // Comparing with an absolute zero works because neither SetUp nor the setup of the scene writes
  // to the device.
  if (!c.applied) {
    EXPECT_EQ(device->writes, 0);
    return;
  }
  EXPECT_EQ(device->ramp, GammaRampFor(systemState().SavedGammaRamp, c.sent.red, c.sent.green, c.sent.blue));
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

// Three fields are required. Values are clamped to -200..200, so 99999 gives 200 and -500 gives
// -200. Halves go to the even neighbour: 2.5 gives 2, -3.5 gives -4, and "7.5 blue" gives 8 with
// its trailing text ignored. Empty or non-numeric fields read as 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, SetGammaWord,
    ::testing::Values(SetGammaCase{"Darker", "setgamma;-20;-20;-10", true, {-20, -20, -10}},
                      SetGammaCase{"TwoFieldsDoNothing", "setgamma;10;20", false, {}},
                      SetGammaCase{"EmptyDoesNothing", "setgamma;", false, {}},
                      SetGammaCase{"HugeValuesClampToTheEnds", "setgamma;99999;0;-500", true, {200, 0, -200}},
                      SetGammaCase{"HalvesToEven", "setgamma;2.5;-3.5;7.5 blue", true, {2, -4, 8}},
                      SetGammaCase{"NotNumbersReadZero", "setgamma;abc;;x", true, {0, 0, 0}},
                      SetGammaCase{"OverflowingExponent", "setgamma;1e999;-1e999;0", true, {200, -200, 0}},
                      SetGammaCase{"AnyCase", "SetGamma;-40;0;0", true, {-40, 0, 0}}));

// Entries 1 to 255 must all sit at the 16-bit maximum. A value that wrapped round would show up as
// a smaller number.
TEST_F(DayNightWords, HugeSetGammaGivesTheBrightestRampNotAWrappedOne) {
  Command("setgamma;99999;0;0");
  for (int i = 1; i < 256; ++i) ASSERT_EQ(device->ramp[i], 65535) << i;
}

TEST_F(DayNightWords, ResumeAppliesTheNightLookWhenTheWordsLeftNight) {
  app().shell.gammamode = 2;
  app().shell.hibernateaware = false;
  Command("nightgamma");
  ASSERT_EQ(Look(), "night");
  // The display sleeps with the saved ramp and wakes to the night look.
  PrepareForHibernate();
  EXPECT_EQ(device->ramp, systemState().SavedGammaRamp);
  // Drops the write made by the restore before sleep, so that the next Look() reports what the
  // resume alone did.
  Look();
  ResumeFromHibernate();
  EXPECT_EQ(Look(), "night");

  Command("daygamma");
  PrepareForHibernate();
  Look();
  ResumeFromHibernate();
  // After "daygamma" the resume writes nothing, so the ramp stays as the restore left it.
  EXPECT_EQ(Look(), "-");
}

}  // namespace
}  // namespace dw
