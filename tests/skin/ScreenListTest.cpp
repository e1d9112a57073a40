#include "skin/ScreenList.h"

#include <gtest/gtest.h>

#include "screen/frmSkin.h"
#include "support/AppFixture.h"

namespace dw {
namespace {

class ScreenListTest : public test::AppTest {
 protected:
  void Slots(std::initializer_list<const char*> tags) {
    for (const char* t : tags) {
      ScreenHandle h = NewScreen();
      h->Tag = t;
      app().screen.Screens.push_back(h);
    }
  }
};

TEST_F(ScreenListTest, FindsExactNamesOnlyOnceAScreenIsCurrent) {
  Slots({"menu.skin", "audio_player.skin", "radio.skin", "audio_player.skin"});
  EXPECT_EQ(FindScreen("audio_player.skin"), -1);  // nothing shown yet
  app().screen.CurScreen = "menu.skin";
  EXPECT_EQ(FindScreen("audio_player.skin"), 3);  // the higher of two
  EXPECT_EQ(FindScreen("Audio_player.skin"), -1);
  EXPECT_EQ(FindScreen("menu.skin"), 0);
  UnloadScreen(app().screen.Screens[3]);
  EXPECT_EQ(FindScreen("audio_player.skin"), 1);  // an empty slot is passed over
}

}  // namespace
}  // namespace dw
