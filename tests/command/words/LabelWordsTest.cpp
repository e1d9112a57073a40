// "setlabelcode", "setlabelcodeid", "switchlabel", "showlabel" and
// "setlabel": label codes change on the issuing screen; visibility and
// pushed texts on the current screen.
#include "command/words/LabelWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "command/ItemWordsFixture.h"
#include "values/SetLabelByTag.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The main menu gets three labels, numbered from 1. The first and third share the id L_CLOCK, so a
// change by number and a change by id give different results.
class LabelWordsTest : public ItemWordsTest {
 protected:
  void SetUp() override {
    ItemWordsTest::SetUp();
    Label(*menu, "L_CLOCK", "time");
    Label(*menu, "L_TITLE", "title");
    Label(*menu, "L_CLOCK", "date");
    app().screen.Hooks.UpdateScreen = [this](SkinForm& s) { refreshed.push_back(s.Tag); };
  }
  void TearDown() override {
    // The GPS callback a test installs holds references to that test's local variables, which are
    // gone by now. It has to be taken out before anything else can call it.
    InstallCustomGpsField(nullptr);
    ItemWordsTest::TearDown();
  }
  std::vector<std::string> refreshed;
};

TEST_F(LabelWordsTest, SetLabelCodeFromTheQueueKeepsBothAlternativesForSwitchLabel) {
  Queued({"setlabelcode;3;a>>b"});
  EXPECT_THAT(Tags(*menu), ElementsAre("time", "title", "a>>b"));
  // The two halves around ">>" change places, so a>>b becomes b>>a and a second switch restores
  // it. This works only because setlabelcode stored the whole text and not just one half.
  Queued({"switchlabel;3"});
  EXPECT_EQ(menu->GetTag(3), "b>>a");
  Queued({"switchlabel;3"});
  EXPECT_EQ(menu->GetTag(3), "a>>b");
  // Each switch refreshes the screen, so the label shows its new value.
  EXPECT_THAT(refreshed, ElementsAre("menu.skin", "menu.skin"));
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(LabelWordsTest, SetLabelCodeTakesTheRawRestAndTheLeadingNumber) {
  // Everything after the second semicolon is the code, including further semicolons, as "a;b;"
  // shows. The number may have blanks around it and loses its fraction, 2.5 giving 2. A missing
  // code empties the label, and numbers outside 1 to 3 change nothing.
  const struct {
    const char* cmd;
    std::vector<std::string> tags;
  } cases[] = {
      {"setlabelcode;1;a;b;", {"a;b;", "title", "date"}},
      {"SetLabelCode; 2 ;x", {"time", "x", "date"}},
      {"setlabelcode;2.5;x", {"time", "x", "date"}},
      {"setlabelcode;3", {"time", "title", ""}},
      {"setlabelcode;4;x", {"time", "title", "date"}},
      {"setlabelcode;0;x", {"time", "title", "date"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    // Each case gets a screen of its own, named by its index in the table, so a changed label
    // cannot carry over into the next case.
    ScreenHandle s = AddScreen(std::string("case") + std::to_string(&c - cases) + ".skin");
    Label(*s, "L_CLOCK", "time");
    Label(*s, "L_TITLE", "title");
    Label(*s, "L_CLOCK", "date");
    Do(c.cmd, s);
    EXPECT_EQ(Tags(*s), c.tags);
  }
  EXPECT_THAT(Tags(*menu), ElementsAre("time", "title", "date"));
}

// Ids are compared without regard to case or surrounding blanks, and both L_CLOCK labels change
// together. The text keeps its own semicolons, so "a;b" arrives whole. An unknown id or a word
// without fields leaves all three as they were.
TEST_F(LabelWordsTest, SetLabelCodeIdChangesEveryLabelWithTheId) {
  Queued({"setlabelcodeid;l_clock;x>>y"});
  EXPECT_THAT(Tags(*menu), ElementsAre("x>>y", "title", "x>>y"));
  Do("setlabelcodeid; L_Title ;a;b");
  EXPECT_THAT(Tags(*menu), ElementsAre("x>>y", "a;b", "x>>y"));
  Do("setlabelcodeid;nobody;z");
  Do("setlabelcodeid");
  EXPECT_THAT(Tags(*menu), ElementsAre("x>>y", "a;b", "x>>y"));
}

TEST_F(LabelWordsTest, AScreenWithoutLabelsChangesNothing) {
  ScreenHandle bare = AddScreen("bare.skin");
  for (const char* cmd : {"setlabelcodeid;l_clock;x", "setlabelcode;1;x", "switchlabel;1", "setlabelcodeid;;x"})
    Do(cmd, bare);
  // This screen reports a count of "1" although no label was added, so number 1 passes for a valid
  // one. The empty code is what shows that nothing was written.
  EXPECT_EQ(bare->GetLabelCount(), "1");
  EXPECT_EQ(bare->GetTag(1), "");
  EXPECT_THAT(Tags(*menu), ElementsAre("time", "title", "date"));
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(LabelWordsTest, ShowLabelActsOnTheCurrentScreensLabelControl) {
  ScreenHandle second = AddScreen("second.skin");
  Label(*second, "L_A", "a");
  Label(*second, "L_B", "b");
  app().screen.CurScreen = "second.skin";
  // "True", "true" and -1 show the label; 0, "FALSE", an unknown word, an empty field and a
  // missing field hide it. The number is rounded with halves going to the even side, so 2.5 and
  // 1.5 both mean label 2, unlike setlabelcode, which takes the leading whole number.
  const struct {
    const char* cmd;
    bool visible;
  } steps[] = {
      {"showlabel;2;0", false},    {"showlabel;2;True", true}, {"showlabel;2;FALSE", false},
      {"showlabel;2;maybe", false}, {"showlabel;2;", false},    {"showlabel;2", false},
      {"showlabel;2.5;true", true}, {"showlabel;2;-1", true},   {"showlabel;1.5;0", false},
  };
  // The steps run on one screen and build on each other. The last one, 1.5, proves its rounding
  // only because the step before left label 2 visible.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.cmd);
    Do(s.cmd, menu);  // issued from the main menu
    EXPECT_EQ(second->ScrLbl(2)->Visible, s.visible);
  }
  // Had 1.5 been cut to 1, this label would now be hidden.
  EXPECT_TRUE(second->ScrLbl(1)->Visible);
  EXPECT_TRUE(menu->ScrLbl(2)->Visible) << "the issuing screen's labels stay";
}

TEST_F(LabelWordsTest, SetLabelPushesTheTextThenPassesAllFieldsToTheGpsValues) {
  std::vector<std::pair<std::string, std::string>> pushed;
  std::vector<std::vector<std::string>> gps;
  app().screen.Services.refresh.SetLabelByTag = [&](const std::string& name, const std::string& text) {
    pushed.emplace_back(name, text);
  };
  InstallCustomGpsField([&](const std::vector<std::string>& fields) { gps.push_back(fields); });
  Do("setlabel;TITLE;hello");
  // Without a text field there is nothing to push, yet the GPS values still receive the two
  // fields.
  Do("setlabel;x");
  Do("setlabel;customfdspeed;55;extra");
  // The label service gets the name in lower case and only the first text field. The GPS values
  // get the fields as typed, with "TITLE" in capitals and "extra" included.
  EXPECT_THAT(pushed, ElementsAre(std::pair<std::string, std::string>("title", "hello"),
                                  std::pair<std::string, std::string>("customfdspeed", "55")));
  EXPECT_THAT(gps, ElementsAre(ElementsAre("setlabel", "TITLE", "hello"), ElementsAre("setlabel", "x"),
                               ElementsAre("setlabel", "customfdspeed", "55", "extra")));
  // A failing label service does not keep the fields from the GPS values.
  app().screen.Services.refresh.SetLabelByTag = [](const std::string&, const std::string&) {
    throw std::runtime_error("no labels");
  };
  // The service throws on this call, but the GPS callback must still run, which makes four calls
  // in all.
  Do("setlabel;a;b");
  EXPECT_EQ(gps.size(), 4u);
  EXPECT_THAT(NotExecuted(), IsEmpty());
}

TEST_F(LabelWordsTest, SetLabelWritesIntoTheCurrentScreenNotTheIssuingOne) {
  // The real function replaces the recorder here, so the text is followed into the label itself.
  app().screen.Services.refresh.SetLabelByTag = SetLabelByTag;
  ScreenHandle over = AddScreen("exit_menu.skin");
  Label(*over, "L_T", "title");
  app().screen.CurScreen = "exit_menu.skin";
  // Both screens have a label with the code "title", number 1 on the exit menu and number 2 on the
  // main menu. A text sent to the issuing screen would therefore show up in the second check.
  Do("setlabel;TITLE;hello", menu);
  EXPECT_EQ(over->GetCaption(1), "hello");
  EXPECT_EQ(menu->GetCaption(2), "");
  // Without a current screen the text goes nowhere.
  app().screen.CurScreen = "gone.skin";
  Do("setlabel;title;again", menu);
  EXPECT_EQ(over->GetCaption(1), "hello");
  EXPECT_EQ(menu->GetCaption(2), "");
}

}  // namespace
}  // namespace dw::test
