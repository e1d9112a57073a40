// The window verbs run through the dispatcher, as a button runs them: on a
// fake X server's windows, on bus windows and on the issuing screen itself;
// their unreadable fields, and the keys they send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/words/ScreenChangeSteps.h"
#include "command/words/WindowWords.h"
#include "platform/forms/Form.h"
#include "support/WindowScene.h"

namespace dw {
namespace {

using platform::WindowHandle;

// The fixture puts two windows on the fake X server, which notes each operation as text with the
// window's number, such as "Show 1". Tests compare the whole list, so an extra or misdirected call
// fails as well as a missing one. Commands of one test share the window last activated, which is
// where sendkey types.
class WindowWords : public test::WindowScene<test::CommandTest> {
 protected:
  void SetUp() override {
    WindowScene::SetUp();
    // Window 1 can be named by part of its title in any case, as in "tool win", or by its two
    // class names, as in "!tool!Tool".
    x->Add(1, "Tool Window", {"tool", "Tool"});
    x->Add(2, "iGuidance", {"IntellinavWCls"});
  }
  // Runs the commands; none of them may take the unknown-verb path.
  void Do(std::initializer_list<const char*> commands) {
    for (const char* c : commands) Command(c);
    EXPECT_TRUE(LogStarting("Command not executed").empty()) << ::testing::PrintToString(Log());
  }
  platform::Form& MenuForm() { return menu->Window(); }
  // A command as a skin line gives it: in double quotes.
  void Command(const std::string& text) { Run("\"" + text + "\""); }
};

// An empty list of calls means that the command must not touch a window at all. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct VerbCase {
  const char* name;
  std::string command;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const VerbCase& c, std::ostream* os) { *os << c.name; }

class WindowWordTable : public WindowWords, public ::testing::WithParamInterface<VerbCase> {};

TEST_P(WindowWordTable, ActsOnTheNamedWindow) {
  Command(GetParam().command);
  EXPECT_EQ(x->calls, GetParam().calls);
  EXPECT_TRUE(LogStarting("Command not executed").empty());
}

// An unreadable switch is treated differently by each verb: showwindow does nothing, settopmost
// takes it as true, and transparent takes its click-through field as false. The percentage is
// rounded before it is scaled: 49.5 becomes 50, and 50 % of 255 is 127.5, cut to 127. At 100 the
// opacity is taken off altogether, and click-through with it.
INSTANTIATE_TEST_SUITE_P(
    Commands, WindowWordTable,
    ::testing::Values(VerbCase{"ShowTrue", "showwindow;tool win;True", {"Show 1"}},
                      VerbCase{"ShowNumberIsASwitch", "showwindow;tool win;-1", {"Show 1"}},
                      VerbCase{"ShowFalseHides", "showwindow;tool win;false", {"Hide 1"}},
                      VerbCase{"ShowUnreadableDoesNothing", "showwindow;tool win;maybe", {}},
                      VerbCase{"ShowMissingSwitchDoesNothing", "showwindow;tool win", {}},
                      VerbCase{"ShowNoSuchWindow", "showwindow;no such;true", {}},
                      VerbCase{"TopMostTrue", "settopmost;!tool!Tool;true", {"TopMost 1"}},
                      VerbCase{"TopMostFalse", "settopmost;tool win;0", {"NotTopMost 1"}},
                      VerbCase{"TopMostUnreadableIsTrue", "settopmost;tool win;maybe", {"TopMost 1"}},
                      VerbCase{"TopMostMissingIsTrue", "settopmost;tool win", {"TopMost 1"}},
                      VerbCase{"Transparent", "transparent;tool win;50", {"Opacity 1 127"}},
                      VerbCase{"TransparentClickThrough", "transparent;tool win;50;TRUE", {"Opacity 1 127 through"}},
                      VerbCase{"TransparentUnreadableClickIsFalse", "transparent;tool win;50;abc", {"Opacity 1 127"}},
                      VerbCase{"TransparentHundredIsPlain", "transparent;tool win;100;true", {"Opacity 1 none"}},
                      VerbCase{"TransparentRounds", "transparent;tool win;49.5", {"Opacity 1 127"}},
                      VerbCase{"TransparentUnreadablePercent", "transparent;tool win;abc", {}},
                      VerbCase{"TransparentHugePercent", "transparent;tool win;1e30", {}},
                      VerbCase{"TransparentMissingPercent", "transparent;tool win", {}},
                      VerbCase{"Close", "closewindow;TOOL WINDOW", {"Close 1"}},
                      VerbCase{"CloseNavigation", "closewindow;iguidance", {"Close 2"}},
                      VerbCase{"CloseNothing", "closewindow;", {}}),
    [](const ::testing::TestParamInfo<VerbCase>& i) { return std::string(i.param.name); });

TEST_F(WindowWords, TopMostOfDwIsTheIssuingScreen) {
  // Set first, so that the following "false" has something to change.
  MenuForm().SetTopMost(true);
  Do({"settopmost;DW;false"});
  EXPECT_FALSE(MenuForm().TopMost());
  Do({"settopmost;dw;true"});
  EXPECT_TRUE(MenuForm().TopMost());
  // The screen's own form is changed directly, so the X server sees no call.
  EXPECT_TRUE(x->calls.empty());
}

TEST_F(WindowWords, NegativeTransparencyChangesNothingAndWarnsOnce) {
  // -5 is readable as a number but below the range, so it is refused with a warning before a
  // window is touched.
  Do({"transparent;tool win;-5"});
  EXPECT_TRUE(x->calls.empty());
  EXPECT_EQ(LogStarting("WARNING! ").size(), 1u);
}

TEST_F(WindowWords, ActivateThenSendKeyTypesIntoThatWindow) {
  Do({"activate;tool win", "sendkey;a{SC}b{qt}"});
  EXPECT_EQ(app().command.ExtAppWnd, X(1));
  // "Foreground" appears twice because activate raises the window and sendkey raises it again
  // before typing. ExtAppWnd carries the target from one command to the other.
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Foreground 1", "Foreground 1", "Keys 1 a;b\""}));
}

TEST_F(WindowWords, ActivateOfNothingSendsNoKeys) {
  // Starts with a valid window, so the failed activate has to reset it to 0; otherwise the keys
  // would go to the earlier program.
  app().command.ExtAppWnd = X(1);
  Do({"activate;none", "sendkey;x"});
  EXPECT_EQ(app().command.ExtAppWnd, 0u);
  EXPECT_TRUE(x->calls.empty());
}

TEST_F(WindowWords, KeysForAClosedWindowAreNotSent) {
  Do({"activate;tool win"});
  // ExtAppWnd still holds the handle of the removed window, so sendkey has to notice by itself
  // that the window is gone.
  x->Remove(1);
  x->calls.clear();
  Do({"sendkey;abc"});
  EXPECT_TRUE(x->calls.empty());
}

TEST_F(WindowWords, TheNavigationScreenTypesIntoTheNavigationProgram) {
  app().shell.gpsname = "IGUIDANCE";
  app().screen.Services.navigation.IGuidanceWnd = X(2);
  // Both targets are set, and only CurScreen differs between the two halves: on gps_main.skin the
  // keys go to window 2, on menu.skin to window 1.
  app().command.ExtAppWnd = X(1);
  app().screen.CurScreen = "gps_main.skin";
  Do({"sendkey;Z"});
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Foreground 2", "Keys 2 Z"}));
  x->calls.clear();
  app().screen.CurScreen = "menu.skin";
  Do({"sendkey;Z"});
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Foreground 1", "Keys 1 Z"}));
}

TEST_F(WindowWords, AnUnknownKeyNameIsLoggedOnce) {
  Do({"activate;tool win", "sendkey;a{NOPE}b"});
  EXPECT_EQ(LogStarting("SendKeysToApp: unknown key {NOPE}").size(), 1u);
  // An unknown name does not stop the command: the text is passed on with the braces still in it.
  EXPECT_EQ(x->calls.back(), "Keys 1 a{NOPE}b");
}

TEST_F(WindowWords, ABraceAloneSendsWithoutHarm) {
  // The brace is never closed, so the search for a key name runs to the end of the text; it is
  // logged once.
  Do({"activate;tool win", "sendkey;{"});
  EXPECT_EQ(LogStarting("SendKeysToApp: ").size(), 1u);
}

TEST_F(WindowWords, BusWindowsAreToldWhatWasDone) {
  Announce("dwsend", "Bus Tool");
  Do({"showwindow;bus tool;false", "showwindow;bus tool;true", "settopmost;bus tool;true", "settopmost;bus tool;0",
      "transparent;bus tool;50;true", "activate;bus tool", "sendkey;a{SC}b{QT}", "closewindow;bus tool"});
  // The bus window gets the same steps as messages, in the order of the commands: 50 % with
  // click-through becomes "@opacity 127 1", and sendkey again asks for the foreground before its
  // keys.
  EXPECT_EQ(Told(0), (std::vector<std::string>{"@hide", "@show", "@topmost 1", "@topmost 0", "@opacity 127 1",
                                               "@foreground", "@foreground", "@keys a;b\"", "@close"}));
}

TEST_F(WindowWords, TheOnScreenKeyboardTypesCharactersAsThemselves) {
  appwindows::InstallAppWindowServices();
  Do({"activate;tool win"});
  x->calls.clear();
  // In SendKeys notation a bare plus means Shift, so a typed plus has to be sent in braces as {+}.
  app().command.Hooks.SendKeystrokeToApp("+");
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Foreground 1", "Keys 1 {+}"}));
}

struct KeyTextCase {
  const char* in;
  const char* out;
};

TEST(SendKeyText, ReplacesTheThreeStandIns) {
  const KeyTextCase cases[] = {{"a{SC}b{qt}", "a;b\""}, {"{cm}{Cm}{CM}", ",,,"}, {"{SC", "{SC"},
                               {"{S C}", "{S C}"},      {"{{SC}}", "{;}"},       {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(SendKeyText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace dw
