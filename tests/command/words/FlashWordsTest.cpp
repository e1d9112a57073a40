// "setflashvar" and "showflash" on the Flash movies the screens hold: the
// variable goes to every movie of the issuing screen, visibility to one
// movie of the current screen.
#include "command/words/FlashWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ItemWordsFixture.h"
#include "draw/Flash.h"
#include "support/MoviePlayers.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// Entry 0 of a screen's SF list is a template, so a screen given n movies has n + 1 entries and
// its real movies start at index 1.
class FlashWordsTest : public ItemWordsTest {
 protected:
  // Every movie of a Flash line is handed the mixer's names and volumes.
  static constexpr long long kMixerVars = 2;
  // Each movie is placed ten units to the right of the one before, at its own width, so they lie
  // side by side.
  static void Movies(SkinForm& s, int count) {
    for (int i = 0; i < count; ++i) s.AddFlash("F," + std::to_string(i * 10) + ",0,10,10,\"m.swf\"");
  }
};

// The expected count is the two mixer variables plus one for each command that set something,
// which makes four here. The values are read back under upper-case names although the commands
// used other spellings.
TEST_F(FlashWordsTest, SetFlashVarReachesEveryMovieOfTheIssuingScreenButTheTemplate) {
  Movies(*menu, 3);
  ScreenHandle second = AddScreen("second.skin");
  Movies(*second, 1);
  Do("setflashvar;vol;5");
  Do("SetFlashVar;Title;a b");
  ASSERT_EQ(menu->SF.size(), 4u);
  EXPECT_EQ(SetVarCalls(*menu->SF[0]), 0);
  for (size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(MovieVar(*menu->SF[i], "VOL"), "5");
    EXPECT_EQ(MovieVar(*menu->SF[i], "TITLE"), "a b");
    EXPECT_EQ(SetVarCalls(*menu->SF[i]), kMixerVars + 2);
  }
  EXPECT_EQ(SetVarCalls(*second->SF[1]), kMixerVars) << "only the issuing screen's movies";
  // Missing fields set nothing; an empty value is a value.
  Do("setflashvar;vol");
  Do("setflashvar;");
  EXPECT_EQ(SetVarCalls(*menu->SF[1]), kMixerVars + 2);
  Do("setflashvar;vol;", second);
  EXPECT_EQ(SetVarCalls(*second->SF[1]), kMixerVars + 1);
  EXPECT_EQ(MovieVar(*second->SF[1], "VOL"), "");
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

// The list holds the template alone, and it must not receive the variable in place of a movie.
TEST_F(FlashWordsTest, SetFlashVarOnAScreenWithoutMoviesSetsNothing) {
  Do("setflashvar;vol;5");
  ASSERT_EQ(menu->SF.size(), 1u);
  EXPECT_EQ(SetVarCalls(*menu->SF[0]), 0);
}

// The rows build on each other, because visible is the state of movie 1 after the row. "true" in
// any letter case shows, and the other values or a missing one hide. Numbers round half to even:
// 1.5 addresses movie 2 and 0.5 entry 0, so those rows leave movie 1 as it was.
TEST_F(FlashWordsTest, ShowFlashActsOnTheCurrentScreensMovieWhicheverScreenIssuedIt) {
  Movies(*menu, 2);
  ScreenHandle second = AddScreen("second.skin");
  Movies(*second, 2);
  // All movies start visible, so one that is hidden later was hidden by a command.
  for (size_t i = 1; i < 3; ++i) {
    second->SF[i]->SetVisible(true);
    menu->SF[i]->SetVisible(true);
  }
  app().screen.CurScreen = "second.skin";
  const struct {
    const char* cmd;
    bool visible;
  } steps[] = {
      {"showflash;1;false", false}, {"showflash;1;TRUE", true},  {"showflash;1;0", false},
      {"showflash;1;maybe", false}, {"showflash;1", false},      {"showflash;1.5;0", false},
      {"showflash;0.5;yes", false}, {"showflash;0.5;true", false}, {"showflash; 1 ;True", true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.cmd);
    Do(s.cmd, menu);
    EXPECT_EQ(second->SF[1]->Visible(), s.visible);
  }
  EXPECT_FALSE(second->SF[2]->Visible()) << "1.5 rounds to movie 2";
  EXPECT_TRUE(menu->SF[1]->Visible());
  EXPECT_TRUE(menu->SF[2]->Visible());
  EXPECT_FALSE(second->SF[0]->Visible()) << "0.5 rounds to the template, which is no movie";
  // The list has entries 0 to 2, so 3 and -1 are both out of range and are dropped without a log
  // line.
  Do("showflash;3;false", menu);
  Do("showflash;-1;false", menu);
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

}  // namespace
}  // namespace dw::test
