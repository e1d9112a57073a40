// "menu;": a screen shown over the current one, closed by "exit"; the
// on-screen keyboard's starting text.
#include "command/words/MenuScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ScreenWordsFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the "menu;" stage over a visible "screen.skin", both directly through MenuCommand and
// through the dispatcher, and checks what opening and closing leave behind. SetUp makes that
// screen current, visible and newest in the history, so "exit" has something to return to. Effects
// are read from shared records: the recorded calls, the command queue, the log and the history. A
// test that checks a second step clears the calls or the queue first, because they keep growing.
class MenuScreensTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    screen = AddPlain("screen.skin");
    cs().History.Push("screen.skin", "load;screen.skin");
    app().screen.CurScreen = "screen.skin";
    screen->Window().Show();
  }
  // Takes the command by value because the stage may rewrite it; the text as the stage left it is
  // kept in "last". Without a "from" screen the command is issued by "screen".
  StageResult Menu(std::string cmd, ScreenHandle from = {}) {
    bool repeat = false;
    last = cmd;
    const StageResult r = MenuCommand(cmd, from ? from : screen, repeat);
    last = cmd;
    return r;
  }
  // Gives an empty handle when no screen has the tag. Tags are looked up in lower case here, since
  // "menu;X.skin" ends up as "x.skin".
  ScreenHandle Slot(const std::string& tag) const {
    const int i = FindScreen(tag);
    return i < 0 ? ScreenHandle() : app().screen.Screens[static_cast<size_t>(i)];
  }
  ScreenHandle screen;
  std::string last;
};

TEST_F(MenuScreensTest, AMenuOpensOverTheScreenAndExitClosesIt) {
  EXPECT_EQ(Menu("menu;X.skin;Choose"), StageResult::None);
  EXPECT_EQ(app().screen.CurScreen, "x.skin");
  EXPECT_TRUE(app().skin.ResizeMenus);
  EXPECT_THAT(Queue(), ElementsAre("\"ONSCREENCHANGE\""));
  EXPECT_THAT(HistoryScreens(), ElementsAre("x.skin", "screen.skin", "menu.skin"));
  EXPECT_TRUE(screen->Window().Visible());  // the screen below stays
  // No sources' steps, and the issuing screen loses its top-most place.
  EXPECT_THAT(CallsStarting("Before"), IsEmpty());
  EXPECT_THAT(CallsStarting("After"), IsEmpty());
  EXPECT_THAT(CallsStarting("NotTopMost"), ElementsAre("NotTopMost screen.skin"));
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak Choose"));

  ScreenHandle x = Slot("x.skin");
  // Shown by hand, so that the hidden window further down can only be the work of "exit".
  x->Window().Show();
  // Drops the "ONSCREENCHANGE" left by opening, so the dispatcher starts from an empty queue.
  cs().CommandQueue.Clear();
  Run("\"exit\"", x);
  EXPECT_EQ(app().screen.CurScreen, "screen.skin");
  EXPECT_FALSE(x->Window().Visible());
  EXPECT_THAT(HistoryScreens(), ElementsAre("screen.skin", "menu.skin"));
  EXPECT_FALSE(app().skin.ResizeMenus);
}

TEST_F(MenuScreensTest, AMenuOverAMenuClosesTheFirstThroughCancel) {
  Menu("menu;a.skin;First");
  // Nothing opens on this pass: the stage puts a "cancel" in front of its own command and asks for
  // a restart, so a.skin is still current.
  EXPECT_EQ(Menu("menu;b.skin;Second"), StageResult::Restart);
  EXPECT_EQ(last, "\"cancel||menu;b.skin;Second\"");
  EXPECT_EQ(app().screen.CurScreen, "a.skin");

  // Through the dispatcher: a closes, b opens, the title spoken both times.
  ScreenHandle a = Slot("a.skin");
  a->Window().Show();
  cs().CommandQueue.Clear();
  calls.clear();
  Run("\"menu;b.skin;Second\"", a);
  EXPECT_EQ(app().screen.CurScreen, "b.skin");
  EXPECT_FALSE(a->Window().Visible());
  // b.skin takes the place of a.skin rather than lying on top of it, so one "exit" would lead back
  // to screen.skin.
  EXPECT_THAT(HistoryScreens(), ElementsAre("b.skin", "screen.skin", "menu.skin"));
  // The command passes the menu stage twice, once to be rewritten with "cancel" and once to open
  // b.skin.
  EXPECT_THAT(CallsStarting("Speak"), ElementsAre("Speak Second", "Speak Second"));
}

TEST_F(MenuScreensTest, AMenuSkinThatFailsIsLoggedAndChangesNothing) {
  // Skins listed here fail to load. The name is in lower case because the stage lowers "Bad.skin"
  // before loading, as the logged line shows.
  missing = {"bad.skin"};
  EXPECT_EQ(Menu("menu;Bad.skin"), StageResult::Done);
  EXPECT_THAT(LogStarting("Invalid Skin file: "), ElementsAre("Invalid Skin file: bad.skin"));
  EXPECT_EQ(app().screen.CurScreen, "screen.skin");
  EXPECT_THAT(Queue(), IsEmpty());
  // The failed skin leaves no slot behind.
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "screen.skin"));
}

TEST_F(MenuScreensTest, ASnapshotIsTakenOnlyWhenTransitionsAreOn) {
  // Loaded beforehand so that its effect and time can be set; "menu;" then uses this loaded
  // screen.
  ScreenHandle m = AddPlain("m.skin");
  m->Effect = 2;
  m->TransTime = 0.3;
  Menu("menu;m.skin");
  EXPECT_THAT(CallsStarting("CopyCat"), IsEmpty());
  EXPECT_THAT(CallsStarting("HideEx"), ElementsAre("HideEx 2 0.3"));  // the menu's own effect

  // The menu has to be closed first: opening one over another gives a restart instead of a second
  // opening.
  Run("\"exit\"", m);
  calls.clear();
  // Zero is the setting with which the snapshot is taken; the fixture's own value above took none.
  app().shell.transition = 0;
  Menu("menu;m.skin");
  EXPECT_THAT(CallsStarting("CopyCat"), ElementsAre("CopyCat"));
  // With transition 0 the screen below loses its top-most place before and after.
  EXPECT_THAT(CallsStarting("NotTopMost"), ElementsAre("NotTopMost screen.skin", "NotTopMost screen.skin"));
}

TEST_F(MenuScreensTest, TheDimmerStaysOverAMenu) {
  std::vector<std::string> dimmer;
  app().draw.Dimmer.OnWindowCall = [&](const std::string& c) { dimmer.push_back(c); };
  Menu("menu;a.skin");
  EXPECT_THAT(dimmer, IsEmpty());
  Run("\"exit\"", Slot("a.skin"));
  // With a level set, the dimmer is raised again after the menu opens; at the level before, it got
  // no call at all.
  app().skin.dimmerlevel = 30;
  Menu("menu;a.skin");
  EXPECT_THAT(dimmer, ElementsAre("SetTopMost"));
}

TEST_F(MenuScreensTest, AMenuOverAProgramHidesTheProgramsWindow) {
  screen->AppName = "Navigator";
  Menu("menu;a.skin");
  EXPECT_THAT(CallsStarting("ShowAppWindow"), ElementsAre("ShowAppWindow Navigator hide"));
}

TEST_F(MenuScreensTest, AKeyboardForAProgramFloatsAboveItsWindow) {
  struct Case {
    const char* target;
    bool screenHidden;
  };
  // Only "searchfiles" leaves the issuing screen visible; an empty target behaves like the targets
  // of a program.
  for (const Case& c : {Case{"weburl", true}, Case{"", true}, Case{"apposk", true}, Case{"searchfiles", false}}) {
    SCOPED_TRACE(c.target);
    cs().OSKTarget = c.target;
    cs().ExtAppWnd = 77;
    screen->AppName = "Browser";
    // The round before may have hidden this screen, so each case shows it again.
    screen->Window().Show();
    calls.clear();
    EXPECT_EQ(Menu("menu;osk.skin"), StageResult::None);
    ScreenHandle osk = Slot("osk.skin");
    EXPECT_EQ(screen->Window().Visible(), !c.screenHidden);
    EXPECT_EQ(osk->AppName, "Browser");
    // The program's window, 77, gives up its top-most place and the keyboard takes it, while the
    // program itself is not hidden as it is under an ordinary menu.
    EXPECT_THAT(CallsStarting("NotTopMost"), ElementsAre("NotTopMost 77"));
    EXPECT_THAT(CallsStarting("TopMost"), ElementsAre("TopMost osk.skin"));
    EXPECT_THAT(CallsStarting("ShowAppWindow"), IsEmpty());
    Run("\"exit\"", osk);
  }
}

TEST_F(MenuScreensTest, TheKeyboardStartsWithTheTextItEdits) {
  ScreenHandle radio = AddPlain("radio_player.skin");
  radio->PL = &radio->Window().Add<TouchList>("PL", 0);
  for (const char* row : {"a", "b", "c"}) radio->PL->AddItem(row);
  radio->PL->SetValue(1);
  // The titles start at index 1, with an empty entry at 0: the selected row 1 ("b") therefore
  // belongs to titles[2], "Preset 2".
  app().player.PlaylistTitles = {"", "Preset 1", "Preset 2", "Preset 3"};
  screen->DL = &screen->Window().Add<TouchList>("DL", 0);
  for (const char* row : {"one.mp3", "two.mp3"}) screen->DL->AddItem(row);
  screen->DL->SetValue(1);

  struct Case {
    const char* target;
    const char* text;
  };
  const Case cases[] = {
      {"editpreset", "Preset 2"}, {"weburl", ""},        {"renamefile", "two.mp3"},
      {"searchlist", "ünchanged"}, {"tune", ""},         {"editcontact", "ünchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    cs().OSKTarget = c.target;
    // This first opening only gets the keyboard loaded, so that its text box can be filled; the
    // second opening is the one checked.
    Menu("menu;osk.skin");
    platform::TextBox& box = *Slot("osk.skin")->txt[0];
    box.SetText("ünchanged");  // what the keyboard held last
    Run("\"exit\"", Slot("osk.skin"));
    Menu("menu;osk.skin");
    EXPECT_EQ(box.Text(), c.text);
    // The caret stands behind the last character, counted in characters: 9 for "ünchanged",
    // although its UTF-8 text has 10 bytes.
    EXPECT_EQ(box.SelStart(), static_cast<int>(text::CharCount(box.Text())));
    Run("\"exit\"", Slot("osk.skin"));
  }
}

TEST_F(MenuScreensTest, TheNumericKeyboardStartsEmptyButForAContactsField) {
  cs().OSKTarget = "editcontact";
  Menu("menu;numosk.skin");
  platform::TextBox& box = *Slot("numosk.skin")->txt[0];
  box.SetText("123");
  Run("\"exit\"", Slot("numosk.skin"));
  Menu("menu;numosk.skin");
  EXPECT_EQ(box.Text(), "");  // contactdetails.skin is not loaded

  ScreenHandle contact = AddPlain("contactdetails.skin");
  contact->txt[0]->SetText("0171 555");
  // Tells the keyboard which text box of the contact screen is edited, here txt[0] with "0171
  // 555".
  contact->LastTextbox = 0;
  Run("\"exit\"", Slot("numosk.skin"));
  Menu("menu;numosk.skin");
  EXPECT_EQ(box.Text(), "0171 555");
}

}  // namespace
}  // namespace dw::test
