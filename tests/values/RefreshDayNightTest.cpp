// The refresh's automatic day and night: the day/night state computed from
// the clock or the GPS position, the dimmer level or the gamma for it, and
// the switch to the night or day skin folder, after which the refresh ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/ScreenRefreshFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Sets up a refresh whose gamma step is switched on, leaving each test to pick the mode. The
// UpdateDayNight spy doesn't compute anything, so a test puts the state it wants into
// Refresh.DayNight itself.
class RefreshDayNightTest : public ScreenRefreshTest {
 protected:
  void SetUp() override {
    ScreenRefreshTest::SetUp();
    // This pair lets the gamma step run: with AutoGammaState 0, 1 or 3, or with autogammamode 2, a
    // test below finds that nothing is called.
    app().shell.AutoGammaState = 2;
    app().shell.autogammamode = 0;
    app().shell.gpsgammamodeoffset = 30;
    // The two coordinates differ and the spy prints the longitude first, so "9.250000 48.500000"
    // in a trace proves the order of the arguments as well as their values.
    app().navigation.gps.GPSLat = 48.5;
    app().navigation.gps.GPSLon = 9.25;
  }
  // The trace from the day/night step on, without the polls before it.
  std::vector<std::string> DayNightTrace() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The entries
    // are dropped wherever they stand, so a test about ReadMixer or the indicators has to look at
    // trace itself.
    for (const std::string& t : trace)
      if (t.rfind("Poll", 0) != 0 && t != "ReadMixer" && t.rfind("GetIndicatorState", 0) != 0) out.push_back(t);
    return out;
  }
};

// One row of the dimmer table. levelAfter is the day level, the night level or the 10 that the
// test starts from; calls is compared as a whole, so an extra or missing call fails too.
struct RefreshDimmerCase {
  const char* name;
  int16_t gammamode;
  const char* dayNight;
  int16_t dimmerday;
  int16_t dimmernight;
  int16_t levelAfter;
  std::vector<std::string> calls;
};

class RefreshDimmerTest : public RefreshDayNightTest, public ::testing::WithParamInterface<RefreshDimmerCase> {};

TEST_P(RefreshDimmerTest, TheDimmerLevelFollowsDayAndNight) {
  const RefreshDimmerCase& c = GetParam();
  app().shell.gammamode = c.gammamode;
  app().shell.dimmerday = c.dimmerday;
  app().shell.dimmernight = c.dimmernight;
  app().values.Refresh.DayNight = c.dayNight;
  // No row uses 10 as its day or night level, so finding 10 afterwards means that the level was
  // kept.
  app().skin.dimmerlevel = 10;
  Refresh();
  EXPECT_EQ(app().skin.dimmerlevel, c.levelAfter);
  EXPECT_EQ(DayNightTrace(), c.calls);
}

// Mode 4 passes a zero position and mode 5 the GPS one. With "night" and levels 80 and 40 the
// result is 40. With "sunset", or a night level of -1, the starting 10 stays but is still sent to
// SetDimmerLevel.
INSTANTIATE_TEST_SUITE_P(
    Table, RefreshDimmerTest,
    ::testing::Values(
        RefreshDimmerCase{"NightByClock", 4, "night", 80, 40, 40,
                   {"UpdateDayNight 0.000000 0.000000 30", "SetDimmerLevel 40 false"}},
        RefreshDimmerCase{"DayByClock", 4, "day", 5, 40, 5, {"UpdateDayNight 0.000000 0.000000 30", "SetDimmerLevel 5 false"}},
        RefreshDimmerCase{"SunsetKeepsTheLevel", 4, "sunset", 5, 40, 10,
                   {"UpdateDayNight 0.000000 0.000000 30", "SetDimmerLevel 10 false"}},
        RefreshDimmerCase{"NegativeNightLevelKeepsIt", 4, "night", 5, -1, 10,
                   {"UpdateDayNight 0.000000 0.000000 30", "SetDimmerLevel 10 false"}},
        RefreshDimmerCase{"NightByPosition", 5, "night", 80, 40, 40,
                   {"UpdateDayNight 9.250000 48.500000 30", "SetDimmerLevel 40 false"}},
        RefreshDimmerCase{"GammaModeOneDoesNothing", 1, "night", 80, 40, 10, {}}),
    [](const ::testing::TestParamInfo<RefreshDimmerCase>& info) { return std::string(info.param.name); });

// Follows the values through the three services: the 17 that UpdateDayNight returns becomes the
// last argument of BlendGamma, and the blended 3, -4, 5 goes to SetGamma. The negative numbers
// show that signs survive.
TEST_F(RefreshDayNightTest, TheGammaIsBlendedThenSetInItsOrder) {
  app().shell.gammamode = 2;
  app().shell.gammadayred = 11;
  app().shell.gammanightred = -22;
  minutes = 17;
  blended = GammaTriple{3, -4, 5};
  Refresh();
  EXPECT_THAT(DayNightTrace(),
              ElementsAre("UpdateDayNight 0.000000 0.000000 30", "BlendGamma 11 -22 17", "SetGamma 3 -4 5"));
}

TEST_F(RefreshDayNightTest, TheGammaByPositionUsesTheGpsFix) {
  app().shell.gammamode = 3;
  minutes = 4;
  Refresh();
  EXPECT_THAT(DayNightTrace(), ElementsAre("UpdateDayNight 9.250000 48.500000 30", "BlendGamma 0 0 4", "SetGamma 0 0 0"));
}

// Uses settings that would move the level to 40 if the step ran. The trace grows over the four
// refreshes, so the single check at the end covers them together.
TEST_F(RefreshDayNightTest, ManualGammaOrAnotherStateLeavesEverythingAlone) {
  app().shell.gammamode = 4;
  app().values.Refresh.DayNight = "night";
  app().shell.dimmernight = 40;
  const int16_t level = app().skin.dimmerlevel;
  for (int16_t state : {int16_t{0}, int16_t{1}, int16_t{3}}) {
    app().shell.AutoGammaState = state;
    Refresh();
  }
  app().shell.AutoGammaState = 2;
  app().shell.autogammamode = 2;
  Refresh();
  EXPECT_THAT(DayNightTrace(), IsEmpty());
  EXPECT_EQ(app().skin.dimmerlevel, level);
}

TEST_F(RefreshDayNightTest, WithoutTheDayNightComputationNothingIsApplied) {
  // The real computation of the day/night state is not installed yet.
  app().values.Refresh.Services.UpdateDayNight = nullptr;
  // With both services gone SetGamma must stay silent as well; its spy is still installed, so a
  // call would show in the trace.
  app().values.Refresh.Services.BlendGamma = nullptr;
  app().shell.gammamode = 2;
  Refresh();
  EXPECT_THAT(DayNightTrace(), IsEmpty());
}

TEST_F(RefreshDayNightTest, TheDimmerIsNotAppliedToAScreenThatIsCovered) {
  app().shell.gammamode = 4;
  app().values.Refresh.DayNight = "night";
  app().shell.dimmernight = 40;
  // A window of ours over the whole screen.
  platform.MakeForm({0, 0, 800, 480}, 0x000000).SetTopMost(true);
  Refresh();
  // The new level is stored even though the screen is covered; it is the call to SetDimmerLevel
  // that is held back.
  EXPECT_EQ(app().skin.dimmerlevel, 40);
  EXPECT_THAT(DayNightTrace(), Not(Contains("SetDimmerLevel 40 false")));
}

// ---- The skin folder ----

class RefreshSkinSwitchTest : public RefreshDayNightTest {
 protected:
  void SetUp() override {
    RefreshDayNightTest::SetUp();
    // Keeps gamma and dimmer out, so the traces of these tests hold the calls of the skin switch
    // alone.
    app().shell.AutoGammaState = 0;
    app().shell.AutoSkinState = 2;
    app().shell.autoskinmode = 1;
    app().shell.gammamode = 2;
    // The day folder is in use at the start, so "night" asks for a switch and "day" does not.
    app().shell.skinpath = "/skins/day/";
    app().shell.dayskin = "/skins/day/";
    app().shell.nightskin = "/skins/night/";
    // The label and the indicator show how far a refresh got: one that reaches them writes the
    // caption and asks for "lit", one that ends at the switch does neither.
    label = Label("dwscreen");
    screen().AddInd("I,0,0,10,10,\"lit\"");
  }
  int label = 0;
};

// The ChangeSkin spy returns true but unloads nothing, so here the refresh has to stop although
// its screen is still there.
TEST_F(RefreshSkinSwitchTest, NightSwitchesToTheNightSkinOnceAndTheRefreshEndsThere) {
  app().values.Refresh.DayNight = "night";
  Refresh();
  EXPECT_THAT(DayNightTrace(), ElementsAre("UpdateDayNight 0.000000 0.000000 30", "ChangeSkin nightskin"));
  EXPECT_THAT(trace, Not(Contains("ReadMixer")));
  EXPECT_THAT(trace, Not(Contains("GetIndicatorState lit")));
  EXPECT_EQ(Writes(label), 0u);
}

TEST_F(RefreshSkinSwitchTest, ASwitchThatUnloadsTheScreenEndsTheRefresh) {
  // As the real switch does: every screen goes.
  app().values.Refresh.Services.ChangeSkin = [this](const std::string& which, SkinForm&) {
    trace.push_back("ChangeSkin " + which);
    UnloadScreen(handle);
    return true;
  };
  app().values.Refresh.DayNight = "night";
  // Taken before the call, because the screen is unloaded while the refresh runs on it. Afterwards
  // the test asks the handle, not this pointer.
  SkinForm* s = handle.Get();
  Refresh(*s);
  EXPECT_FALSE(handle.Loaded());
  EXPECT_THAT(trace, Contains("ChangeSkin nightskin"));
  EXPECT_THAT(trace, Not(Contains("ReadMixer")));
}

// switchedTo holds the name passed to ChangeSkin, such as "dayskin", and not the folder path.
struct RefreshSkinCase {
  const char* name;
  const char* dayNight;
  const char* skinpath;
  const char* nightskin;
  const char* switchedTo;  // "" for no switch
};

class RefreshSkinChoiceTest : public RefreshSkinSwitchTest, public ::testing::WithParamInterface<RefreshSkinCase> {};

TEST_P(RefreshSkinChoiceTest, TheFolderInUseOrATransitionSwitchesNothing) {
  app().values.Refresh.DayNight = GetParam().dayNight;
  app().shell.skinpath = GetParam().skinpath;
  app().shell.nightskin = GetParam().nightskin;
  Refresh();
  const std::string want = GetParam().switchedTo;
  if (want.empty()) {
    EXPECT_THAT(trace, Not(Contains(::testing::StartsWith("ChangeSkin"))));
    // A refresh that switches nothing must go on to the labels, which this caption proves.
    EXPECT_EQ(screen().GetCaption(label), "menu.skin") << "the refresh went on";
  } else {
    EXPECT_THAT(trace, Contains("ChangeSkin " + want));
    EXPECT_EQ(Writes(label), 0u);
  }
}

// In DayBack the state is "day" while the night folder is in use, so "dayskin" is chosen. Sunrise
// and Sunset start from the folder of the period that is ending and still switch nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RefreshSkinChoiceTest,
    ::testing::Values(RefreshSkinCase{"NightWhileNight", "night", "/skins/night/", "/skins/night/", ""},
                      RefreshSkinCase{"DayBack", "day", "/skins/night/", "/skins/night/", "dayskin"},
                      RefreshSkinCase{"DayWhileDay", "day", "/skins/day/", "/skins/night/", ""},
                      RefreshSkinCase{"Sunrise", "sunrise", "/skins/night/", "/skins/night/", ""},
                      RefreshSkinCase{"Sunset", "sunset", "/skins/day/", "/skins/night/", ""},
                      RefreshSkinCase{"NoNightSkin", "night", "/skins/day/", "", ""}),
    [](const ::testing::TestParamInfo<RefreshSkinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::test
