// "setbutton", "setbuttonid" and "switchbutton": what a button runs is
// changed on the issuing screen, its command stored in double quotes.
#include "command/words/ButtonWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ItemWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonWordsTest : public ItemWordsTest {
 protected:
  void SetUp() override {
    ItemWordsTest::SetUp();
    FourButtons(*menu);
  }
  // Two plain buttons and two keyboard keys, two of them with the id "ok".
  static void FourButtons(SkinForm& s) {
    Button(s, "B_ONE", "\"one\"");
    Button(s, "OK", "\"two\"");
    Button(s, "B_THREE", "\"three\"");
    Button(s, "ok", "\"four\"");
  }
};

TEST_F(ButtonWordsTest, SetButtonGivesTheNumberedButtonTheRawRestInQuotes) {
  const struct {
    const char* cmd;
    std::vector<std::string> commands;
  } cases[] = {
      {"setbutton;2;menu;exit_menu.skin", {"\"one\"", "\"menu;exit_menu.skin\"", "\"three\"", "\"four\""}},
      {"SETBUTTON; 3 ;a;;b;", {"\"one\"", "\"two\"", "\"a;;b;\"", "\"four\""}},
      {"setbutton;1.5;x", {"\"one\"", "\"x\"", "\"three\"", "\"four\""}},  // halves to even
      {"setbutton;2.5;x", {"\"one\"", "\"x\"", "\"three\"", "\"four\""}},
      {"setbutton;&H4;x", {"\"one\"", "\"two\"", "\"three\"", "\"x\""}},
      {"setbutton;1x;x", {"\"x\"", "\"two\"", "\"three\"", "\"four\""}},  // the leading number
      {"setbutton;1", {"\"\"", "\"two\"", "\"three\"", "\"four\""}},      // nothing after it: empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    ScreenHandle s = AddScreen(std::string("case") + std::to_string(&c - cases) + ".skin");
    FourButtons(*s);
    Do(c.cmd, s);
    EXPECT_EQ(Commands(*s), c.commands);
    EXPECT_THAT(NotExecuted(), IsEmpty());
  }
}

TEST_F(ButtonWordsTest, SetButtonIdChangesEveryButtonWithTheIdToFieldTwoAlone) {
  Do("setbuttonid;ok;menu;exit_menu.skin");
  EXPECT_THAT(Commands(*menu), ElementsAre("\"one\"", "\"menu\"", "\"three\"", "\"menu\""));
  Do("setbuttonid;OK ;x");  // trimmed and lower-cased
  EXPECT_THAT(Commands(*menu), ElementsAre("\"one\"", "\"x\"", "\"three\"", "\"x\""));
  Do("setbuttonid;b_three;");
  EXPECT_THAT(Commands(*menu), ElementsAre("\"one\"", "\"x\"", "\"\"", "\"x\""));
  // No button with the id, or no command field: nothing changes.
  Do("setbuttonid;nobody;y");
  Do("setbuttonid;ok");
  Do("setbuttonid;");
  EXPECT_THAT(Commands(*menu), ElementsAre("\"one\"", "\"x\"", "\"\"", "\"x\""));
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(ButtonWordsTest, SwitchButtonSwapsTheAlternativesAndTheNextPressRunsTheOther) {
  Button(*menu, "B_PLAY", "\"play>>pause\"");
  Do("switchbutton;5");
  EXPECT_EQ(menu->ButtonTable()[5].Command, "\"pause>>play\"");
  Do("switchbutton; 5");
  EXPECT_EQ(menu->ButtonTable()[5].Command, "\"play>>pause\"");
  Do("switchbutton;1");  // no alternatives: unchanged
  EXPECT_EQ(menu->ButtonTable()[1].Command, "\"one\"");
}

TEST_F(ButtonWordsTest, TheIssuingScreensButtonsChangeNotTheCurrentScreens) {
  ScreenHandle second = AddScreen("second.skin");
  Button(*second, "OK", "\"back\"");
  Button(*second, "B_PLAY", "\"play>>pause\"");
  Do("setbutton;1;load;x.skin", second);
  Do("setbuttonid;ok;y", second);
  Do("switchbutton;2", second);
  EXPECT_THAT(Commands(*second), ElementsAre("\"y\"", "\"pause>>play\""));
  EXPECT_THAT(Commands(*menu), ElementsAre("\"one\"", "\"two\"", "\"three\"", "\"four\""));
}

}  // namespace
}  // namespace dw::test
