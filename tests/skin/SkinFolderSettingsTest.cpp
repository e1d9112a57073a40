/*
 * Tests the readers of a skin folder's two settings files: one sets the screen's geometry and the
 * gamma and dimmer levels, the other fills the shell's lists and variables. A test writes the ini
 * text, runs the reader, then compares the screen, the shell state or the log. Several tests seed
 * the shell state first, to tell a kept value from a written one.
 */
#include "skin/SkinFolderSettings.h"

#include <gtest/gtest.h>

#include "platform/forms/Form.h"
#include "shell/App.h"
#include "skin/SkinFixture.h"

namespace dw {
namespace {

using Names = std::vector<std::string>;

class GeneralIniTest : public test::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    Size(0, 0, 0, 0);
    // The window starts 10 wide so that a width of 0 read from bad text shows as a change.
    screen().Window().SetBounds(0, 0, 10, 10);
  }
  bool Read(std::string_view text) { return ReadGeneralIni(skin.Write("general.ini", text), screen()); }
};

TEST_F(GeneralIniTest, SizeKeysSetTheScreenAndItsWindowAsTheyAreRead) {
  // The text mixes three line ends, and the ShowWidth line adds spaces, capitals and a second
  // equals sign; 400 is still the number taken.
  ASSERT_TRUE(Read("originalwidth=800\r\noriginalheight=600\r\n ShowWidth = 400 = 9\nshowheight=300\r"
                   "xposition=12.5\r\nyposition=-7\r\n"));
  EXPECT_EQ(screen().OW, 800);
  EXPECT_EQ(screen().OH, 600);
  EXPECT_EQ(screen().W, 400);
  EXPECT_EQ(screen().H, 300);
  EXPECT_EQ(screen().PosX, 12);  // halves to even
  EXPECT_EQ(screen().PosY, -7);
  EXPECT_EQ(screen().Window().Bounds(), (platform::Rect{12, -7, 400, 300}));
  EXPECT_TRUE(LogStarting("WARNING! ").empty());
}

TEST_F(GeneralIniTest, ValuesAreLeadingNumbersAndTheLastLineOfAKeyWins) {
  // The later abc replaces 640 with 0 instead of being passed over, while originalwidth without an
  // equals sign counts as not given.
  ASSERT_TRUE(Read("showwidth=640\r\nshowwidth=abc\r\nshowheight=480px\r\noriginalwidth\r\n"
                   "# originalheight=1\r\noriginalheight=480\r\n"));
  EXPECT_EQ(screen().W, 0);  // no number reads 0
  EXPECT_EQ(screen().Window().Width(), 0);
  EXPECT_EQ(screen().H, 480);
  EXPECT_EQ(screen().OH, 480);  // the commented line is only an unknown key
  EXPECT_EQ(LogStarting("WARNING! "),
            Names{"WARNING! LoadSkin: general.ini gives no originalwidth; scaling by it is skipped"});
}

TEST_F(GeneralIniTest, GammaAndDimmerKeysReplaceTheSettingsOnlyWhenGiven) {
  ShellState& s = app().shell;
  s.gammadayred = 1;
  s.gammanightblue = 2;
  s.dimmerday = 3;
  s.gammadaygreen = 5;
  ASSERT_TRUE(Read("originalwidth=8\r\noriginalheight=8\r\nGammaDayRed=120.5\r\ndimmernight=40\r\n"
                   "gammadaygreen=99999\r\n"));
  EXPECT_EQ(s.gammadayred, 120);
  EXPECT_EQ(s.dimmernight, 40);
  EXPECT_EQ(s.gammanightblue, 2);
  EXPECT_EQ(s.dimmerday, 3);
  EXPECT_EQ(s.gammadaygreen, 5);  // too large for its 16 bits: unchanged
}

TEST_F(GeneralIniTest, AMissingFileReadsNothing) {
  EXPECT_FALSE(ReadGeneralIni(skin / "general.ini", screen()));
  EXPECT_TRUE(Log().empty());
}

class SkinIniTest : public test::SkinTest {
 protected:
  void Load(std::string_view text) {
    skin.Write("Skin.INI", text);
    LoadSkinIni();
  }
  ShellState& shell() { return app().shell; }
};

TEST_F(SkinIniTest, PreloadAndKeepLoadedNamesJoinTheirListsOnce) {
  // The seeded Radio.skin keeps its capitals and blocks radio.skin, so names are compared without
  // case; new ones are stored trimmed and in lower case. player.skin joins beside
  // audio_player.skin, since whole names are compared.
  shell().preload.push_back("Radio.skin");
  shell().keeploaded.push_back("audio_player.skin");
  Load("preload=Audio_Player.skin \r\npreload=MENU.SKIN\r\npreload=radio.skin\r\npreload=audio_player.skin\r\n"
       "keeploaded=player.skin\nkeeploaded=menu.skin\nkeeploaded=Player.skin\npreload=\r\nkeeploaded=  \r\n");
  EXPECT_EQ(shell().preload, (Names{"", "Radio.skin", "audio_player.skin"}));
  EXPECT_EQ(shell().keeploaded, (Names{"", "audio_player.skin", "player.skin", "menu.skin"}));
}

TEST_F(SkinIniTest, EveryOtherLineBecomesAVariableAsWritten) {
  // The split is at the first equals sign, and spaces around it stay. Preload with a capital
  // misses the list key, yet Get finds it as preload.
  Load("skinname=Dark = night\r\npreload = x\r\n#hidden=1\r\n/hidden=2\r\n   \r\nno equals sign\r\nPreload=menu.skin\r\n");
  const VariableStore& v = shell().Variables;
  EXPECT_EQ(v.Get("skinname"), "Dark = night");
  EXPECT_EQ(v.Get("preload "), " x");
  EXPECT_EQ(shell().preload, Names{""});  // "preload " is not the key preload
  EXPECT_EQ(v.Get("preload"), "menu.skin");
  EXPECT_FALSE(v.Has("#hidden"));
  EXPECT_FALSE(v.Has("/hidden"));
  EXPECT_FALSE(v.Has(""));
  EXPECT_EQ(v.Size(), 3u);
}

TEST_F(SkinIniTest, KeepLoadedEntriesRaiseASetScreenLimit) {
  struct Case { int16_t limit; const char* ini; int16_t want; };
  // Three names and the empty first entry make four, so 3 rises to 4 and 6 stays.
  const Case cases[] = {
      {3, "keeploaded=a.skin\r\nkeeploaded=b.skin\r\nkeeploaded=c.skin\r\n", 4},
      {6, "keeploaded=a.skin\r\nkeeploaded=b.skin\r\nkeeploaded=c.skin\r\n", 6},
      {3, "keeploaded=a.skin\r\n", 3},
      {0, "keeploaded=a.skin\r\nkeeploaded=b.skin\r\nkeeploaded=c.skin\r\n", 0},  // unset stays unset
  };
  for (const auto& c : cases) {
    // Loading adds to the list; with names left from earlier cases, the third case would count
    // four entries and raise 3 to 4.
    shell().keeploaded = {""};
    shell().screenlimit = c.limit;
    Load(c.ini);
    EXPECT_EQ(shell().screenlimit, c.want) << c.limit << " " << c.ini;
  }
}

TEST_F(SkinIniTest, WithoutTheFileOnlyTheLimitRuleRuns) {
  shell().keeploaded = {"", "a.skin", "b.skin", "c.skin"};
  shell().screenlimit = 3;
  // The rule works from the list as it stands: four entries against a limit of 3.
  LoadSkinIni();
  EXPECT_EQ(shell().screenlimit, 4);
  EXPECT_EQ(shell().Variables.Size(), 0u);
}

}  // namespace
}  // namespace dw
