// "addng" and "delng": gesture-free zones added to and removed from the
// issuing screen, or from the screen that a third field names.
#include "command/words/GestureZoneWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ItemWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The menu starts with one zone of its own and the second screen with none, so a zone that lands
// on the wrong screen shows at once.
class GestureZoneWordsTest : public ItemWordsTest {
 protected:
  void SetUp() override {
    ItemWordsTest::SetUp();
    menu->NGs.Add("NG,1,1,2,2");  // the skin's own zone
    second = AddScreen("second.skin");
  }
  static std::vector<std::string> Zones(const SkinForm& s) { return s.NGs.Items(); }
  ScreenHandle second;
};

// The third field names the screen only when there are exactly three fields. With a fourth one, as
// in "menu.skin;x", the name is ignored and the issuing screen is used.
TEST_F(GestureZoneWordsTest, ThreeFieldsNameTheScreenOtherwiseTheIssuingOne) {
  Do("addng;0,0,100,100;menu.skin", second);
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2", "NG,0,0,100,100"));
  EXPECT_THAT(Zones(*second), IsEmpty());
  Do("addng;5,5,10,10;menu.skin;x", second);
  Do("addng;6,6,10,10", second);
  EXPECT_THAT(Zones(*second), ElementsAre("NG,5,5,10,10", "NG,6,6,10,10"));
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2", "NG,0,0,100,100"));
  Do("delng;0,0,100,100;menu.skin", second);
  Do("delng;6,6,10,10;a;b", second);
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2"));
  EXPECT_THAT(Zones(*second), ElementsAre("NG,5,5,10,10"));
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

// Adding a zone twice stores it once, so a single delete is enough to remove it. Deleting an
// absent zone does nothing.
TEST_F(GestureZoneWordsTest, AddThenDeleteLeavesTheZonesAsTheyWereAndRepeatsChangeNothing) {
  Do("addng;0,0,100,100");
  Do("addng;0,0,100,100");
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2", "NG,0,0,100,100"));
  Do("delng;0,0,100,100");
  Do("delng;0,0,100,100");
  Do("delng;9,9,9,9");
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2"));
  Do("delng;1,1,2,2");  // a skin's zone can go too
  EXPECT_THAT(Zones(*menu), IsEmpty());
}

// The menu issues these commands and must stay unchanged: an unknown screen name does not fall
// back to the issuer. Names are compared with their letter case, so "Second.skin" does not find
// second.skin.
TEST_F(GestureZoneWordsTest, AScreenNotLoadedOrNoRectangleChangesNothing) {
  for (const char* cmd : {"addng;0,0,1,1;nosuch.skin", "addng;0,0,1,1;Second.skin", "delng;1,1,2,2;nosuch.skin"})
    Do(cmd);
  UnloadScreen(second);
  Do("addng;0,0,1,1;second.skin");
  EXPECT_THAT(Zones(*menu), ElementsAre("NG,1,1,2,2"));
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

// The skin's zone plus 1023 added ones reach the limit of 1024. A repeated zone needs no room and
// so gives no warning, and deleting one zone frees a place for the new one.
TEST_F(GestureZoneWordsTest, ZonesFromOutsideAreBoundedWithAWarning) {
  for (int i = 0; i < 1023; ++i) Do("addng;" + std::to_string(i) + ",0,1,1");
  EXPECT_EQ(menu->NGs.Count(), 1024u);
  ClearLog();
  Do("addng;x,0,1,1");
  Do("addng;5,0,1,1");  // there already: no warning
  EXPECT_EQ(menu->NGs.Count(), 1024u);
  EXPECT_THAT(LogStarting("WARNING! addng: "),
              ElementsAre("WARNING! addng: menu.skin has 1024 gesture-free zones already; NG,x,0,1,1 is not added"));
  Do("delng;5,0,1,1");
  Do("addng;x,0,1,1");
  EXPECT_TRUE(menu->NGs.Contains("NG,x,0,1,1"));
}

}  // namespace
}  // namespace dw::test
