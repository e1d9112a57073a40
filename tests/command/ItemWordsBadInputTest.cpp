// Every skin item verb with numbers that name no item, numbers that do not
// fit, texts that are no numbers and missing fields: nothing changes,
// nothing crashes, and each command ends done without the invalid-command
// line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "command/ItemWordsFixture.h"
#include "command/HandlerStages.h"
#include "draw/Flash.h"
#include "support/MoviePlayers.h"
#include "values/IndicatorValues.h"

namespace dw::test {
namespace {

using ::testing::IsEmpty;

// What the item verbs can change on a screen, gathered for comparison.
struct ItemSnapshot {
  std::vector<std::string> commands, tags, captions, zones;
  std::vector<bool> labelsVisible, moviesVisible;
  std::vector<long long> movieVarCalls;
  size_t customIndicators = 0;
  // The defaulted comparison covers all fields, so one added later is compared too once Snapshot
  // fills it.
  bool operator==(const ItemSnapshot&) const = default;
};

class ItemWordsBadInputTest : public ItemWordsTest {
 protected:
  // Puts one item of each kind on the menu. The button and the label hold two parts around ">>",
  // so a switch verb that wrongly found them would have something to change, and the movie starts
  // visible so that hiding it would show.
  void SetUp() override {
    ItemWordsTest::SetUp();
    Button(*menu, "B_ONE", "\"one>>two\"");
    Label(*menu, "L_ONE", "a>>b");
    menu->AddFlash("F,0,0,10,10,\"m.swf\"");
    menu->SF[1]->SetVisible(true);
    menu->NGs.Add("NG,1,1,2,2");
    app().screen.Hooks.UpdateScreen = [](SkinForm&) {};
  }
  // Items are numbered from 1, and the single label and movie have that number. The custom
  // indicators are counted from the program's own collection, not from the screen.
  ItemSnapshot Snapshot() const {
    ItemSnapshot s;
    s.commands = Commands(*menu);
    s.tags = Tags(*menu);
    s.captions = {menu->GetCaption(1)};
    s.zones = menu->NGs.Items();
    s.labelsVisible = {menu->ScrLbl(1)->Visible};
    s.moviesVisible = {menu->SF[1]->Visible()};
    s.movieVarCalls = {SetVarCalls(*menu->SF[1])};
    s.customIndicators = indicatorValues().CustomIndicators.Count();
    return s;
  }
};

TEST_F(ItemWordsBadInputTest, NumbersNamingNoItemAndMissingFieldsChangeNothing) {
  const ItemSnapshot before = Snapshot();
  std::vector<std::string> commands;
  // 32768 and -32769 lie just outside a signed 16-bit integer, and the hex number has more than 32
  // bits. The empty text leaves the number field blank.
  for (const char* n : {"0", "99", "-1", "abc", "1e99", "", "32768", "-32769", "&HFFFFFFFFFF", "NaN"})
    for (const char* verb : {"switchlabel;", "switchbutton;", "setbutton;", "setlabelcode;", "showlabel;",
                             "showflash;"}) {
      std::string cmd = std::string(verb) + n;
      // A complete second field makes the number the sole fault; "false" would hide an item that
      // was wrongly found.
      if (std::string_view(verb).starts_with("show")) cmd += ";false";
      else if (std::string_view(verb).starts_with("set")) cmd += ";x";
      commands.push_back(cmd);
    }
  for (const char* cmd : {"switchlabel;", "switchbutton;", "setbutton;", "setbuttonid;", "setlabelcode;",
                          "setlabelcodeid;", "setflashvar;", "setflashvar;v", "showflash;", "showflash;1",
                          "showlabel;", "showlabel;1", "loadimg;1", "ldimg;1;2;3;4", "setbuttonid;nobody;x",
                          "setlabelcodeid;nobody;x", "setlabel;x"})
    commands.push_back(cmd);
  // Each command runs twice, first straight through ExecArgsCommand, to see its result and that
  // the text stays the same, then through Exec as a button sends it.
  for (const std::string& cmd : commands) {
    SCOPED_TRACE(cmd);
    // The verb gets the text by reference and could rewrite it, so it works on a copy that is
    // compared with the original.
    std::string text = cmd;
    bool repeat = false;
    EXPECT_EQ(ExecArgsCommand(text, menu, repeat), StageResult::None);
    EXPECT_EQ(text, cmd) << "the text is not rewritten";
    Do(cmd);
    EXPECT_TRUE(Snapshot() == before);
  }
  EXPECT_THAT(NotExecuted(), IsEmpty());
  EXPECT_THAT(LogStarting("ERROR"), IsEmpty());
}

TEST_F(ItemWordsBadInputTest, TheVerbsAloneFindNoFieldAndEndDone) {
  // Without a ";" the dispatcher never hands a word to the verbs; called
  // directly they find no field and change nothing.
  const ItemSnapshot before = Snapshot();
  // Covers the verbs left out of the number cases above as well, such as setind, addng and delng.
  for (const char* cmd : {"switchlabel", "switchbutton", "setbutton", "setbuttonid", "setlabel", "setlabelcode",
                          "setlabelcodeid", "setind", "loadimg", "ldimg", "setflashvar", "showflash", "showlabel",
                          "addng", "delng"}) {
    SCOPED_TRACE(cmd);
    std::string text = cmd;
    bool repeat = false;
    EXPECT_EQ(ExecArgsCommand(text, menu, repeat), StageResult::None);
    EXPECT_TRUE(Snapshot() == before);
  }
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(ItemWordsBadInputTest, AnIssuingScreenUnloadedMeanwhileIsLeftAlone) {
  // The screen gets a real button before it is unloaded, so button 1 and the id b_x did name
  // something on it.
  ScreenHandle gone = AddScreen("gone.skin");
  Button(*gone, "B_X", "\"x\"");
  // The handle is kept past the unloading and then passed as the issuing screen, so each verb has
  // to notice that the screen is gone before it looks for items.
  UnloadScreen(gone);
  for (const char* cmd : {"setbutton;1;y", "switchbutton;1", "setbuttonid;b_x;y", "setlabelcode;1;y",
                          "setlabelcodeid;l;y", "switchlabel;1", "setind;customx;on", "loadimg;0;0;1;1;p.bmp",
                          "setflashvar;a;b", "addng;0,0,1,1", "delng;0,0,1,1"}) {
    SCOPED_TRACE(cmd);
    std::string text = cmd;
    bool repeat = false;
    EXPECT_EQ(ExecArgsCommand(text, gone, repeat), StageResult::None);
  }
  // setind is the exception among these commands: it needs nothing from the issuing screen, so its
  // indicator is added all the same.
  EXPECT_TRUE(indicatorValues().CustomIndicators.Has("customx")) << "the collection is the program's own";
}

}  // namespace
}  // namespace dw::test
