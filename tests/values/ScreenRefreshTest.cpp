// The screen refresh's frame: which screens do work at all, and the label
// step: captions written only when their text changed, the "!" and
// "custom" tags left alone, the "byind;" choice by an indicator's state and
// the label values handed to the screen's Flash movies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MoviePlayers.h"
#include "touchlist/TouchList.h"
#include "values/ScreenRefreshFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;

// The window is still shown here, so being visible is not enough: the Tag must match CurScreen as
// well.
TEST_F(ScreenRefreshTest, ALoadedScreenThatIsNotCurrentPollsNothingAndWritesNoCaption) {
  const int n = Label("dwscreen");
  screen().Tag = "other.skin";
  Refresh();
  EXPECT_THAT(trace, ElementsAre());
  EXPECT_EQ(screen().GetCaption(n), "");
  EXPECT_EQ(Writes(n), 0u);
}

TEST_F(ScreenRefreshTest, TheHiddenCurrentScreenPollsInOrderAndDoesNothingElse) {
  const int n = Label("dwscreen");
  screen().AddInd("I,0,0,10,10,\"lit\"");
  // The embedded window, voice control and speed volume are set up to give the refresh more it
  // could do; the exact trace below shows that it stops after the polls.
  screen().AppName = "nav";
  screen().AppWindow = "v,1,2,3,4";
  app().shell.usevoicecontrol = true;
  app().shell.Variables.Set("speedatt", "True");
  screen().Window().Hide();
  Refresh();
  EXPECT_THAT(trace, ElementsAre("PollGPS", "PollSensors", "PollVoltageSensors"));
  EXPECT_EQ(Writes(n), 0u);
}

TEST_F(ScreenRefreshTest, TheShownCurrentScreenRefreshesSlidersIndicatorsAndLabels) {
  const int n = Label("dwscreen");
  screen().AddInd("I,0,0,10,10,\"lit\"");
  Refresh();
  EXPECT_THAT(trace, ElementsAre("PollGPS", "PollSensors", "PollVoltageSensors", "ReadMixer", "GetIndicatorState lit"));
  EXPECT_EQ(screen().GetCaption(n), "menu.skin");
}

TEST_F(ScreenRefreshTest, AnUnchangedTextWritesNoCaptionAgain) {
  // Parts are split at "||" and "=" starts literal text, so the three parts give "menu.skin", "/"
  // and "1".
  const int n = Label("dwscreen||=/||screencount");
  const int empty = Label("nosuchcode");
  Refresh();
  EXPECT_EQ(screen().GetCaption(n), "menu.skin/1");
  EXPECT_EQ(Writes(n), 1u);
  EXPECT_EQ(Writes(empty), 0u) << "\"\" is the caption it has";
  Refresh();
  EXPECT_EQ(Writes(n), 1u);
  // A caption that differs only in case is written.
  screen().SetCaption(n, "MENU.SKIN/1");
  Refresh();
  EXPECT_EQ(screen().GetCaption(n), "menu.skin/1");
  EXPECT_EQ(Writes(n), 3u);
}

TEST_F(ScreenRefreshTest, TheLabelsFormatIsItsMode) {
  const int n = Label("time", "\"hh\"");
  Refresh();
  // The hour depends on the clock, so the length is checked and not the text: "hh" gives two
  // digits.
  EXPECT_EQ(screen().GetCaption(n).size(), 2u) << screen().GetCaption(n);
}

// The movie gets the stored caption under the tag in upper case. Both labels are sent, the one
// with an empty caption too, which makes two calls.
TEST_F(ScreenRefreshTest, BangAndCustomTagsAreNeverResolvedButReachTheMovies) {
  const int bang = Label("!dwscreen");
  const int custom = Label("customdwscreen");
  screen().SetCaption(bang, "kept");
  Flash& movie = Movie();
  Refresh();
  EXPECT_EQ(screen().GetCaption(bang), "kept");
  EXPECT_EQ(screen().GetCaption(custom), "");
  EXPECT_EQ(Writes(bang), 1u) << "only the test's own write";
  EXPECT_EQ(MovieVar(movie, "!DWSCREEN"), "kept");
  EXPECT_EQ(MovieVar(movie, "CUSTOMDWSCREEN"), "");
  EXPECT_EQ(SetVarCalls(movie), 2);
}

// One tag, the answer of the indicator, and the caption expected from them. The tag reads
// "byind;", the indicator, ";", then the code for off, "<<" and the code for on.
struct RefreshByIndicatorCase {
  const char* name;
  const char* tag;
  const char* state;
  const char* shown;
};

class RefreshByIndicatorTest : public ScreenRefreshTest, public ::testing::WithParamInterface<RefreshByIndicatorCase> {};

TEST_P(RefreshByIndicatorTest, TheIndicatorsStateChoosesTheCode) {
  indicatorState = GetParam().state;
  const int n = Label(GetParam().tag);
  // Starts from another caption, so a row that expects no text proves that the old one was
  // overwritten and not just left alone.
  screen().SetCaption(n, "before");
  Refresh();
  EXPECT_EQ(screen().GetCaption(n), GetParam().shown);
  EXPECT_THAT(trace, ::testing::Contains("GetIndicatorState ind"));
}

// The comparison with "False" minds case, so "false" counts as on, and so does a picture path. For
// "=a<<=b<<=c" with "True" the second choice gives "b". The choices are resolved as label codes,
// so "dwscreen" shows the screen's name.
INSTANTIATE_TEST_SUITE_P(
    Tags, RefreshByIndicatorTest,
    ::testing::Values(RefreshByIndicatorCase{"FalseIsOff", "byind;ind;=off<<=on", "False", "off"},
                      RefreshByIndicatorCase{"EmptyIsOff", "byind;ind;=off<<=on", "", "off"},
                      RefreshByIndicatorCase{"TrueIsOn", "byind;ind;=off<<=on", "True", "on"},
                      RefreshByIndicatorCase{"APictureIsOn", "byind;ind;=off<<=on", "/p/pic.png", "on"},
                      RefreshByIndicatorCase{"LowerFalseIsOn", "byind;ind;=off<<=on", "false", "on"},
                      RefreshByIndicatorCase{"OnAloneWhileOnIsTheWholeTag", "byind;ind;=off", "True", ""},
                      RefreshByIndicatorCase{"OnAloneWhileOff", "byind;ind;=off", "False", "off"},
                      RefreshByIndicatorCase{"ThirdChoiceIgnored", "byind;ind;=a<<=b<<=c", "True", "b"},
                      RefreshByIndicatorCase{"ChoicesAreCodes", "byind;ind;screencount<<dwscreen", "True", "menu.skin"},
                      RefreshByIndicatorCase{"NoChoicesAtAll", "byind;ind", "False", ""}),
    [](const ::testing::TestParamInfo<RefreshByIndicatorCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenRefreshTest, WithoutIndicatorStatesAByIndicatorTagShowsItsOffText) {
  // With no hook to ask, the refresh takes the indicator as off instead of failing.
  app().screen.Hooks.GetIndicatorState = nullptr;
  const int n = Label("byind;ind;=off<<=on");
  Refresh();
  EXPECT_EQ(screen().GetCaption(n), "off");
}

TEST_F(ScreenRefreshTest, AChangedCustomListGoesToTheLowestMovieOnlyAndOnce) {
  const int pl = Label("custompl");
  const int name = Label("dwscreen");
  screen().PL->AddItem("one");
  screen().PL->AddItem("two");
  // AddItem raises this flag; the refresh sends the list while it is set and then clears it, which
  // is why the list goes out once.
  ASSERT_TRUE(screen().PL->ListChanged);
  Flash& first = Movie();
  Flash& second = Movie();
  Refresh();
  EXPECT_EQ(MovieVar(first, "CUSTOMPL"), screen().PL->GetList());
  EXPECT_EQ(MovieVar(second, "CUSTOMPL"), "");
  EXPECT_FALSE(screen().PL->ListChanged);
  EXPECT_EQ(MovieVar(first, "DWSCREEN"), "menu.skin");
  EXPECT_EQ(MovieVar(second, "DWSCREEN"), "menu.skin");
  // The first movie gets the list and the screen name, the second just the name.
  EXPECT_EQ(SetVarCalls(first), 2);
  EXPECT_EQ(SetVarCalls(second), 1);

  // Unchanged lists are not sent again; the other labels go every time.
  Refresh();
  // The second refresh adds one call to each movie, for the name: 2 becomes 3 and 1 becomes 2.
  EXPECT_EQ(SetVarCalls(first), 3);
  EXPECT_EQ(SetVarCalls(second), 2);
  EXPECT_EQ(screen().GetCaption(pl), "");
  EXPECT_EQ(screen().GetCaption(name), "menu.skin");
}

TEST_F(ScreenRefreshTest, EachCustomListCodeSendsItsOwnList) {
  Label("customdl");
  Label("customcl");
  Label("custompb");
  // Cleared by hand so that "customdl" has nothing to send. The other two lists are marked as
  // changed by AddItem, which leaves two calls for three labels.
  screen().DL->ListChanged = false;
  screen().CL->AddItem("c");
  screen().PB->AddItem("p");
  Flash& movie = Movie();
  Refresh();
  EXPECT_EQ(MovieVar(movie, "CUSTOMCL"), screen().CL->GetList());
  EXPECT_EQ(MovieVar(movie, "CUSTOMPB"), screen().PB->GetList());
  EXPECT_EQ(SetVarCalls(movie), 2) << "the browser list did not change";
}

TEST_F(ScreenRefreshTest, ALabelThatUnloadsItsScreenEndsTheRefresh) {
  // A plug-in or command behind a label code may unload the screen.
  int later = 0;
  // The code unloads the screen in the middle of the label step and still returns a text, so the
  // refresh must notice the loss before it writes that text or goes on.
  app().values.Labels.Families.Add(LabelRow::Program, "unloadme", [this](const LabelPart&) {
    UnloadScreen(handle);
    return std::string("x");
  });
  app().values.Labels.Families.Add(LabelRow::Program, "countme", [&later](const LabelPart&) {
    ++later;
    return std::string("y");
  });
  // The order matters: the first "countme" runs before the unloading and counts 1, the last one
  // would make it 2.
  Label("countme");
  Label("unloadme");
  Label("countme");
  Refresh(*handle.Get());
  EXPECT_FALSE(handle.Loaded());
  EXPECT_EQ(later, 1) << "the label after the unloading one is not resolved";
}

TEST_F(ScreenRefreshTest, AnIndicatorStateThatUnloadsTheScreenEndsTheRefresh) {
  // Here the screen goes while the refresh is still choosing between the off and the on code,
  // before a label code has been resolved.
  app().screen.Hooks.GetIndicatorState = [this](const std::string&, ScreenHandle) {
    UnloadScreen(handle);
    return std::string("True");
  };
  int resolved = 0;
  app().values.Labels.Families.Add(LabelRow::Program, "countme", [&resolved](const LabelPart&) {
    ++resolved;
    return std::string("y");
  });
  // Both choices are "countme", so whichever was picked would be counted, as would the label after
  // it. Zero proves that the refresh stopped right after the indicator's answer.
  Label("byind;ind;countme<<countme");
  Label("countme");
  Refresh(*handle.Get());
  EXPECT_FALSE(handle.Loaded());
  EXPECT_EQ(resolved, 0);
}

}  // namespace
}  // namespace dw::test
