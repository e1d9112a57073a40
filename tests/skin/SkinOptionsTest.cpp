/*
 * Puts single option lines of a skin through ApplySkinOption and checks what they leave in the
 * screen, the shell state and the skin text still to be read. The table tests put the fields they
 * check back before each row, because a value left by one row would otherwise decide the next.
 */
#include "skin/SkinOptions.h"

#include <gtest/gtest.h>

#include "platform/forms/Form.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"
#include "skin/SkinText.h"

namespace dw {
namespace {

class SkinOptionsTest : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    Defaults();
  }
  // What the settings gave before the option lines.
  void Defaults() {
    // No effect or time line below gives 7 or 0.7, so reading them back shows that a line was
    // ignored.
    screen().Effect = 7;
    screen().EffectIn = -1;
    screen().TransTime = 0.7;
  }
  void Apply(std::initializer_list<const char*> lines) {
    for (const char* l : lines) ApplySkinOption(screen(), source, text, l);
  }
  SkinSource source{"", "Audio_Player.skin"};
  SkinText text{""};
};

// /EFFECTOUT and /EFFECT write the same field, so their order decides: 3 then 5 leaves 5, and 5
// then 3 leaves 3.
TEST_F(SkinOptionsTest, EffectsTakeWholeNumbersAndTheLaterLineWins) {
  struct Case { std::vector<const char*> lines; int16_t effect, effectIn; };
  const std::vector<Case> cases = {
      {{"/EFFECTOUT=3", "/EFFECT=5"}, 5, -1},
      {{"/EFFECT=5", "/effectout= 3 "}, 3, -1},
      {{"/EFFECT=abc"}, 7, -1},
      {{"/EFFECT=2.5", "/EFFECTIN=3.5"}, 2, 4},  // halves to even
      {{"/EFFECT=1e9"}, 7, -1},                  // too large for 16 bits
      {{"/EFFECTIN=&H10"}, 7, 16},
      {{"/EFFECT 5", "/EFFECTS=5"}, 7, -1},      // not the option's text
  };
  for (const auto& c : cases) {
    Defaults();
    for (const char* l : c.lines) ApplySkinOption(screen(), source, text, l);
    EXPECT_EQ(screen().Effect, c.effect) << c.lines.front();
    EXPECT_EQ(screen().EffectIn, c.effectIn) << c.lines.front();
  }
}

// Values under the floor are raised to it, and abc also ends at 0.2. 1.5abc is dropped instead, so
// the earlier 0.7 stays.
TEST_F(SkinOptionsTest, TransTimeIsAtLeastAFifthOfASecond) {
  struct Case { const char* line; double want; };
  const Case cases[] = {
      {"/TRANSTIME=0.1", 0.2}, {"/TRANSTIME=abc", 0.2},  {"/TRANSTIME=0.2", 0.2},
      {"/TRANSTIME=1.5", 1.5}, {"/TRANSTIME= 1.5 ", 1.5}, {"/TRANSTIME=1.5abc", 0.7},
      {"/TRANSTIME=-3", 0.2},
  };
  for (const auto& c : cases) {
    screen().TransTime = 0.7;
    Apply({c.line});
    EXPECT_DOUBLE_EQ(screen().TransTime, c.want) << c.line;
  }
}

TEST_F(SkinOptionsTest, ForceEffectsAndDiscardable) {
  struct Case { const char* line; bool before, want; };
  const Case cases[] = {
      {"/FORCEEFFECTS=1", false, true},     {"/FORCEEFFECTS=True", false, true},
      {"/FORCEEFFECTS=false", true, false}, {"/FORCEEFFECTS=0", true, false},
      {"/FORCEEFFECTS=maybe", false, false}, {"/FORCEEFFECTS=maybe", true, true},
  };
  // The unreadable word is tried from both states, since one row could not tell keeping the old
  // value from setting a fixed one.
  for (const auto& c : cases) {
    screen().ForceEffects = c.before;
    Apply({c.line});
    EXPECT_EQ(screen().ForceEffects, c.want) << c.line;
  }
  EXPECT_FALSE(screen().Discardable);
  Apply({"/discardable whatever"});
  EXPECT_TRUE(screen().Discardable);
}

TEST_F(SkinOptionsTest, PositionsFixTheWindowEdgeAndStoreANegativeOffset) {
  struct Case { const char* line; int32_t posBefore; int32_t windowEdge; int32_t pos; };
  const Case cases[] = {
      {"/POSX=10", 0, 10, -10},
      {"/POSX=0", 0, 0, 0},
      {"/POSX=10", 5, 10, -15},
      {"/POSX=abc", 5, 0, -5},
  };
  // PosX becomes minus the sum of the option's value and the old PosX: 10 with 5 before gives -15.
  // abc counts as 0, which gives -5.
  for (const auto& c : cases) {
    screen().Window().SetBounds(100, 50, 400, 300);
    screen().PosX = c.posBefore;
    Apply({c.line});
    EXPECT_EQ(screen().Window().Bounds(), (platform::Rect{c.windowEdge, 50, 400, 300})) << c.line;
    EXPECT_EQ(screen().PosX, c.pos) << c.line;
  }
  screen().PosY = 20;
  Apply({"/POSY=30.5"});
  EXPECT_EQ(screen().Window().Top(), 30);
  EXPECT_EQ(screen().PosY, -50);  // -(30.5 + 20) rounded, halves to even
}

TEST_F(SkinOptionsTest, KeepLoadedListsTheFileOnceAndRaisesASetLimit) {
  ShellState& s = app().shell;
  struct Case { int16_t limit; std::vector<std::string> before; int16_t want; };
  const Case cases[] = {
      {3, {""}, 3},
      {1, {""}, 2},
      {0, {""}, 0},  // unset stays unset
      {3, {"", "a.skin", "b.skin"}, 4},
      {3, {"", "a.skin", "audio_player.skin"}, 3},  // listed already, in another case
  };
  for (const auto& c : cases) {
    s.keeploaded = c.before;
    s.screenlimit = c.limit;
    // Applied three times so that a second entry or a second raise would show. A set limit ends no
    // lower than the number of list entries: three entries plus this file turn 3 into 4.
    for (int i = 0; i < 3; ++i) Apply({"/KEEPLOADED"});
    EXPECT_EQ(s.screenlimit, c.want) << c.limit;
    EXPECT_EQ(std::count(s.keeploaded.begin(), s.keeploaded.end(), "Audio_Player.skin") +
                  std::count(s.keeploaded.begin(), s.keeploaded.end(), "audio_player.skin"),
              1);
  }
}

TEST_F(SkinOptionsTest, DefineActsOnTheUnreadText) {
  // #COLOR# is replaced although the definition is in lower case; the last #color has no closing
  // mark and stays.
  text = SkinText("L,#COLOR#,#color\r\n");
  screen().W = 640;
  Apply({"/define color 255,0,0", "/DEFINExyz 1", "/SHOWWIDTH=800"});
  EXPECT_EQ(text.NextLine(), "L,255,0,0,#color");
  EXPECT_EQ(screen().W, 640);  // the size settings act before the lines are read, not as options
}

}  // namespace
}  // namespace dw
