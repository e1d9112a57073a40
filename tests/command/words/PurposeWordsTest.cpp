// The words that open the keyboard or the confirmation screen note what it
// is for and become the menu command that opens it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ContextWordsFixture.h"

namespace dw::test {
namespace {

using PurposeWordsTest = ContextWordsTest;

TEST_F(PurposeWordsTest, EachWordNotesItsPurposeAndOpensItsScreen) {
  struct Case {
    const char* word;
    std::vector<std::string> xmFavs;
    std::vector<std::string> srFavs;
    const char* target;
    const char* cmd;
  };
  const std::vector<Case> cases = {
      {"tune", {}, {}, "tune", "menu;numosk.skin"},
      {"Preset", {}, {}, "preset", "menu;numosk.skin"},
      {"xmadd1", {"0"}, {}, "xmfavlist", "menu;xmfavlist.skin"},
      {"XMadd1", {"2", "x"}, {"0"}, "xmadd1", "menu;numosk.skin"},
      {"sradd1", {"2"}, {"0"}, "srfavlist", "menu;srfavlist.skin"},
      {"sradd1", {"0"}, {"1"}, "sradd1", "menu;numosk.skin"},
      {"deletefile", {}, {}, "deletefile", "menu;confirm.skin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    app().radio.XMFavs = c.xmFavs;
    app().radio.SRFavs = c.srFavs;
    const Outcome out = Stage("xm.skin", c.word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
    EXPECT_EQ(cs().OSKTarget, c.target);
  }
}

TEST_F(PurposeWordsTest, FavouritesNotReadYetLeaveTheWordUntouched) {
  // A fresh radio state holds the "no list chosen" entry; an emptied one
  // must still not be read past its end.
  app().radio.XMFavs.clear();
  app().radio.SRFavs.clear();
  cs().OSKTarget = "tune";
  for (const char* word : {"xmadd1", "sradd1"}) {
    SCOPED_TRACE(word);
    const Outcome out = Stage("xm.skin", word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, word);
    EXPECT_EQ(cs().OSKTarget, "tune");
  }
}

TEST_F(PurposeWordsTest, ThroughTheDispatcherTheKeyboardOpensAsAMenu) {
  RecordArgsWords({"menu"});
  Run("\"tune\"");
  EXPECT_EQ(cs().OSKTarget, "tune");
  EXPECT_THAT(seen, ::testing::ElementsAre("menu;numosk.skin"));
}

}  // namespace
}  // namespace dw::test
