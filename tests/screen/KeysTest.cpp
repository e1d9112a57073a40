// Keys on a screen: the key table's command for a key going down (screen
// rows only on their screen, the first match winning), the cursor parked
// below the screen, and commands typed between double quotes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/KeyTable.h"
#include "platform/forms/TextBox.h"
#include "screen/TouchFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class KeysTest : public TouchTest {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    // "CANCEL" would leave the main menu; here it is only recorded.
    cs().Handlers.ExitPath = [this](std::string& Cmd, ScreenHandle, bool&) {
      exits.push_back(Cmd);
      return ExitPathNext::Drain;
    };
  }
  void KeyTable(const std::string& rows) {
    dir.Write("keytbl.ini", rows);
    LoadKeyTable();
  }
  // A key going down on a screen, as the window passes it on.
  void Down(SkinForm& s, int key, int shift = 0) { s.Form_KeyDown(key, shift); }
  void Down(int key, int shift = 0) { Down(screen(), key, shift); }
  // A character typed on the menu; answers what is left of it.
  int Press(int ch) {
    screen().Form_KeyPress(ch);
    return ch;
  }
  void Type(std::string_view chars) {
    for (char c : chars) Press(static_cast<unsigned char>(c));
  }
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < cs().CommandQueue.Count(); ++i) out.push_back(cs().CommandQueue.Item(i));
    return out;
  }
  CommandState& cs() const { return app().command; }

  std::vector<std::string> exits;
};

// ---- The key table ----

TEST_F(KeysTest, TheBuiltInTableRunsTheBoundCommandWithTheRepeatFlagOff) {
  LoadKeyTable();
  ScreenHandle osk = AddScreen("osk.skin");
  ScreenHandle numosk = AddScreen("numosk.skin");
  struct Case {
    ScreenHandle screen;
    int key, shift;
    std::vector<std::string> want;
  } cases[] = {
      {osk, 13, 0, {"\"ENTER\", False"}},
      {numosk, 13, 0, {"\"ENTER\", False"}},
      {menu, 13, 0, {"\"CTRLEXEC\", False"}},
      {menu, 27, 0, {"\"CANCEL\", False"}},
      {menu, 34, 0, {"\"PGDOWN\", False"}},
      {menu, 33, 0, {"\"PGUP\", False"}},
      {menu, 38, 1, {}},  // Shift+Up, 1038: no row
      {menu, 13, 2, {}},  // Ctrl+Enter, 2013
      {menu, 65, 0, {}},
  };
  for (const Case& c : cases) {
    ClearLog();
    Down(*c.screen, c.key, c.shift);
    EXPECT_EQ(ExecTexts(), c.want) << c.screen->Tag << " " << c.key << "/" << c.shift;
  }
  // The keyboards' "enter" leaves them through the exit path.
  EXPECT_THAT(exits, ElementsAre("ENTER", "ENTER", "CANCEL"));
}

TEST_F(KeysTest, AScreenRowAppliesOnlyOnItsScreenAndOnlyWhenNoEarlierRowMatches) {
  ScreenHandle radio = AddScreen("radio_player.skin");
  struct Case {
    const char* table;
    ScreenHandle screen;
    std::vector<std::string> want;
  } cases[] = {
      // A general row first wins everywhere, the radio screen too.
      {"38,\"UP\"\r\n38,\"VOL+\",radio_player.skin\r\n", radio, {"\"UP\", False"}},
      {"38,\"UP\"\r\n38,\"VOL+\",radio_player.skin\r\n", menu, {"\"UP\", False"}},
      // Alone, the screen row binds the key on its screen only.
      {"38,\"VOL+\", Radio_Player.skin \r\n", radio, {"\"VOL+\", False"}},
      {"38,\"VOL+\", Radio_Player.skin \r\n", menu, {}},
      // One comma in the command: three fields, a screen named "b\"".
      {"38,\"a,b\"\r\n", menu, {}},
      {"38,\"a,b\"\r\n", radio, {}},
      // More commas: a general row, its command cut at the first one.
      {"38,\"a,b,c\"\r\n", menu, {"\"a, False"}},
      // A row without a command takes the key and runs nothing.
      {"38\r\n38,\"UP\"\r\n", menu, {}},
      {"38 ,\"UP\"\r\n", menu, {"\"UP\", False"}},
  };
  for (const Case& c : cases) {
    KeyTable(c.table);
    ClearLog();
    Down(*c.screen, 38);
    EXPECT_EQ(ExecTexts(), c.want) << c.table << " on " << c.screen->Tag;
  }
}

TEST_F(KeysTest, AnEmptyTableBindsNothingAndParksNothing) {
  KeyTable("; no keys\r\n");
  platform.Runtime().SetCursorPos(5, 6);
  Down(13);
  EXPECT_THAT(ExecTexts(), IsEmpty());
  EXPECT_EQ(platform.Runtime().CursorY(), 6);
  // The unbound key's character is not dropped.
  EXPECT_EQ(Press('x'), 'x');
}

TEST_F(KeysTest, ABoundKeyParksTheCursorBelowTheScreenUnlessToldToLeaveItAlone) {
  KeyTable("65,\"a1\"\r\n");
  screen().PosY = 20;
  struct Case {
    const char* leave;
    int key;
    bool parked;
  } cases[] = {{"false", 65, true}, {"", 65, true},      {"TRUE", 65, false},
               {"True", 65, false}, {"yes", 65, true},   {"false", 66, false}};
  for (const Case& c : cases) {
    app().shell.leavemousealone = c.leave;
    platform.Runtime().SetCursorPos(300, 200);
    Down(c.key);
    const bool parked = platform.Runtime().CursorX() == 0 && platform.Runtime().CursorY() == 20 + 480 + 1;
    EXPECT_EQ(parked, c.parked) << "\"" << c.leave << "\" key " << c.key;
    if (!c.parked) {
      EXPECT_EQ(platform.Runtime().CursorY(), 200) << c.leave << " " << c.key;
    }
  }
}

TEST_F(KeysTest, AKeyOnTheVideoScreenResetsTheVideoFormsIdleCount) {
  ScreenHandle video = AddScreen("video_player.skin");
  app().screen.frmMP.SC = 7;
  Down(70);  // unbound, on the menu
  EXPECT_EQ(app().screen.frmMP.SC, 7);
  Down(*video, 70);
  EXPECT_EQ(app().screen.frmMP.SC, 0);
}

TEST_F(KeysTest, AKeyGoingDownEndsNoIdlePhaseButATypedCharacterDoes) {
  LoadKeyTable();
  screen().IDLESet = 5;
  screen().IDLECount = 3;  // before the idle point a key resets the count
  Down(70);
  EXPECT_EQ(screen().IDLECount, 0);
  screen().IDLECount = 9;  // idle
  Down(40);
  EXPECT_EQ(screen().IDLECount, 9);
  EXPECT_THAT(ExecTexts(), Not(::testing::Contains("\"IDLEEND\", False")));
  Press('x');
  EXPECT_EQ(screen().IDLECount, 0);
  EXPECT_THAT(ExecTexts(), ::testing::Contains("\"IDLEEND\", False"));
}

// ---- Typed commands ----

TEST_F(KeysTest, ATextBetweenDoubleQuotesGoesToTheBackOfTheQueue) {
  cs().CommandQueue.Add("\"first\"");
  Type("ab\"vol+\"cd");
  EXPECT_THAT(Queue(), ElementsAre("\"first\"", "\"vol+\""));
  // The collection started afresh: letters outside quotes are ignored again.
  Type("\"x\"");
  EXPECT_THAT(Queue(), ElementsAre("\"first\"", "\"vol+\"", "\"x\""));
}

TEST_F(KeysTest, TwoQuotesInARowQueueNothingAndTheCollectionGoesOn) {
  Type("\"\"");
  EXPECT_THAT(Queue(), IsEmpty());
  Type("play\"");
  EXPECT_THAT(Queue(), ElementsAre("\"\"play\""));
}

TEST_F(KeysTest, EnterAndTheCharacterOfABoundKeyAreDropped) {
  KeyTable("65,\"a1\"\r\n");
  Type("\"b");
  EXPECT_EQ(Press(13), 0);
  Down(65);
  EXPECT_EQ(Press('a'), 0);
  // The next key clears the mark: its character is collected.
  Down(67);
  EXPECT_EQ(Press('c'), 'c');
  Type("\"");
  EXPECT_THAT(Queue(), ElementsAre("\"bc\""));
}

TEST_F(KeysTest, TypingCountsOnlyOnTheCurrentScreenWithoutVideo) {
  struct Case {
    const char* current;
    bool video;
    bool queued;
  } cases[] = {{"menu.skin", false, true}, {"other.skin", false, false}, {"menu.skin", true, false}};
  for (const Case& c : cases) {
    cs().CommandQueue.Clear();
    app().screen.CurScreen = c.current;
    app().touchlist.VideoIsActive = c.video;
    Type("\"go\"");
    app().screen.CurScreen = "menu.skin";
    app().touchlist.VideoIsActive = false;
    EXPECT_EQ(Queue().size(), c.queued ? 1u : 0u) << c.current << " video " << c.video;
    // Nothing half-typed was kept: a quoted text now queues by itself.
    cs().CommandQueue.Clear();
    Type("\"z\"");
    EXPECT_THAT(Queue(), ElementsAre("\"z\"")) << c.current << " video " << c.video;
  }
}

TEST_F(KeysTest, CharactersUpTo255AreCollectedAsUtf8AndLaterOnesAreSkipped) {
  Press('"');
  Press(0xE9);    // é
  Press(0x263A);  // a smiling face: not collected
  Press(0);
  Press('"');
  EXPECT_THAT(Queue(), ElementsAre("\"\xC3\xA9\""));
}

TEST_F(KeysTest, AnUnterminatedTextIsDroppedAtItsLimitWithoutBeingLogged) {
  Press('"');
  for (int i = 0; i < 5000; ++i) Press('k');
  EXPECT_THAT(Queue(), IsEmpty());
  ASSERT_THAT(LogStarting("Typed command dropped"), ::testing::SizeIs(1));
  for (const std::string& line : Log()) EXPECT_THAT(line, Not(HasSubstr("kkkk")));
  Type("\"ok\"");
  EXPECT_THAT(Queue(), ElementsAre("\"ok\""));
}

TEST_F(KeysTest, ATypedCommandRunsOnTheNextHeartbeat) {
  LoadKeyTable();
  app().screen.Heartbeat.KnownScreenSize = {800, 480};
  menu->TimerUpdate->SetEnabled(true);
  platform.Type("\"mycmd\"");
  EXPECT_THAT(LogStarting("Executing: "), IsEmpty());
  platform.Loop().RunFor(std::chrono::milliseconds(100));
  EXPECT_THAT(LogStarting("Executing: "), ElementsAre("Executing: mycmd"));
}

// ---- Text boxes ----

TEST_F(KeysTest, ATextBoxTakingTheFocusBecomesTheLastTextBox) {
  screen().AddTextbox("T,10,10,100,20");
  screen().AddTextbox("T,10,40,100,20");
  screen().AddTextbox("T,10,70,100,20");
  ASSERT_EQ(screen().txt.size(), 3u);
  screen().txt[2]->SetFocus();
  EXPECT_EQ(screen().LastTextbox, 2);
  screen().txt[0]->SetFocus();
  EXPECT_EQ(screen().LastTextbox, 0);
  // Through a touch, as a finger gives it.
  platform.Tap(50, 50);
  EXPECT_EQ(screen().LastTextbox, 1);
}

}  // namespace
}  // namespace dw::test
