// The list codes read the current screen's lists: texts and positions of
// the play, browser, phone and custom lists, the numbered custom items and
// the focused list; nothing for a list the screen does not show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "playback/FakePlayer.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"
#include "values/LabelText.h"

namespace dw::test {
namespace {

// Fills the lists of a test screen and compares the texts their label codes give. SetUp puts the
// fixture's screen into the App's screen list and makes it current by giving CurScreen the same
// name as the screen's Tag; if the two differ, the codes find no screen to read. A test then sets
// the Show flags it needs and fills the lists before it asks. Selections are set from 0, while the
// positions shown count from 1.
class ListCodesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen().Tag = "list.skin";
    app().screen.Screens = {handle};
    app().screen.CurScreen = "list.skin";
  }
  static std::string Text(const std::string& code) { return GetLabelText(code, ""); }
  // A row is a value, optionally followed by a line break and a display text; without one the
  // value is shown. The rows go in first because the selection refers to them.
  static void Fill(TouchList& list, std::initializer_list<const char*> rows, int selected) {
    for (const char* row : rows) list.AddItem(row);
    list.SetValue(selected);
  }
};

TEST_F(ListCodesTest, CustomListCodes) {
  screen().ShowCL = true;
  Fill(*screen().CL, {"one\nFirst One", "two", "three\nThird"}, 2);
  // Plain "cltext" gives the selected row's display text, but "cltext1" gives the first row's
  // value and "cldesc1" its display text. The number is rounded, so "cltext2.6" reads item 3; a
  // number outside 1 to 3, or text that is no number, gives nothing.
  struct Case {
    std::string code, expected;
  } cases[] = {
      {"cltext", "Third"},  // the selected item's display text
      {"cldesc", "Third"},
      {"CLTEXT", "Third"},
      {"clpos", "3"},
      {"clmax", "3"},
      {"cltext1", "one"},  // item values from 1
      {"cldesc1", "First One"},
      {"cldesc2", "two"},  // no display text: its value
      {"cltext3", "three"},
      {"cltext2.6", "three"},  // rounded
      {"cltext 2", "two"},
      {"cltext4", ""},
      {"cltext0", ""},
      {"cltext-5", ""},
      {"cltextx", ""},
      {"cltext99999999999", ""},
      {"cltext1e999", ""},
      {"cltext-2147483648", ""},
      {"cldescx", ""},
      {"=[||cltext1||=/||cldesc1||=]", "[one/First One]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.code), c.expected) << c.code;
  // Compared with the list itself instead of fixed numbers; TopLine counts from 0 and the code
  // from 1.
  EXPECT_EQ(Text("cltop"), std::to_string(screen().CL->TopLine() + 1));
  EXPECT_EQ(Text("cllines"), std::to_string(screen().CL->Lines()));
}

TEST_F(ListCodesTest, AClearedCustomListCountsOneItem) {
  screen().ShowCL = true;
  Fill(*screen().CL, {"a", "b"}, 1);
  screen().CL->Clear();
  EXPECT_EQ(Text("clmax"), "1");
  EXPECT_EQ(Text("cltext"), "");
  EXPECT_EQ(Text("cltext1"), "");
}

TEST_F(ListCodesTest, AListTheScreenDoesNotShowGivesNothing) {
  // The lists get rows but this test sets no Show flag, so the empty answers cannot come from
  // empty lists.
  Fill(*screen().CL, {"a", "b"}, 1);
  Fill(*screen().PL, {"song"}, 0);
  Fill(*screen().DL, {"dir"}, 0);
  Fill(*screen().PB, {"anna"}, 0);
  app().player.Player = std::make_shared<FakePlayer>(1);  // something plays
  for (const char* code : {"cltext", "cldesc", "clpos", "clmax", "cltop", "cllines", "cltext1", "cldesc1", "pltext",
                           "plpos", "dltext", "dlpath", "dlpos", "pbtext", "pbpos", "listtext", "listpos"})
    EXPECT_EQ(Text(code), "") << code;
}

TEST_F(ListCodesTest, PlayBrowserAndPhoneLists) {
  screen().ShowPL = true;
  screen().ShowDL = true;
  screen().ShowPB = true;
  Fill(*screen().PL, {"/music/a.mp3\nFirst song", "/music/b.mp3\nSecond song"}, 1);
  Fill(*screen().DL, {"x", "y", "z"}, 2);
  Fill(*screen().PB, {"anna\nAnna Smith"}, 0);
  EXPECT_EQ(Text("pltext"), "Second song");
  EXPECT_EQ(Text("plpos"), "2");
  EXPECT_EQ(Text("dltext"), "z");
  EXPECT_EQ(Text("dlpos"), "3");
  EXPECT_EQ(Text("dlpath"), screen().DL->path());
  EXPECT_EQ(Text("pbtext"), "Anna Smith");
  EXPECT_EQ(Text("pbpos"), "1");
}

TEST_F(ListCodesTest, ListCodesFollowTheFocus) {
  screen().ShowPL = true;
  screen().ShowDL = true;
  Fill(*screen().PL, {"a", "b"}, 1);
  Fill(*screen().DL, {"x", "y", "z"}, 2);
  EXPECT_EQ(Text("listpos"), "");  // no list has the focus
  // Only the focus moves from here on; the selections stay at 1 and 2, so the position shown goes
  // from 2 to 3.
  screen().CurrControl = screen().PL;
  EXPECT_EQ(Text("listpos"), "2");
  EXPECT_EQ(Text("listtext"), "b");
  screen().CurrControl = screen().DL;
  EXPECT_EQ(Text("listpos"), "3");
  EXPECT_EQ(Text("listtext"), "z");
}

TEST_F(ListCodesTest, TheCurrentScreenIsReadWhateverScreenAsks) {
  ScreenHandle other = NewScreen();
  other->Tag = "other.skin";
  other->ShowCL = true;
  Fill(*other->CL, {"elsewhere"}, 0);
  app().screen.Screens.push_back(other);
  EXPECT_EQ(Text("cltext"), "");  // list.skin is current and shows no custom list
  app().screen.CurScreen = "other.skin";
  EXPECT_EQ(Text("cltext"), "elsewhere");
  // No screen carries this tag, so the text of the screen that was current before must not linger.
  app().screen.CurScreen = "gone.skin";
  EXPECT_EQ(Text("cltext"), "");
}

TEST_F(ListCodesTest, ScreenCountFollowsTheScreenList) {
  EXPECT_EQ(Text("screencount"), "1");
  // Reports success without reading a skin, so the two placements add one screen each and the
  // count goes from 1 to 3.
  auto load = [](SkinForm&) { return true; };
  ASSERT_GE(PlaceScreen("radio.skin", handle, load), 1);
  ASSERT_GE(PlaceScreen("video.skin", handle, load), 1);
  EXPECT_EQ(Text("screencount"), "3");
}

}  // namespace
}  // namespace dw::test
