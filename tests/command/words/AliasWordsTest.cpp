// The one-word stage's aliases: what each word becomes and with which
// result, the words it only rewrites under a condition, and what a word
// that stays unchanged meets further on in the dispatcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command/ScreenWordsFixture.h"
#include "command/HandlerStages.h"
#include "platform/forms/TextBox.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Each test feeds command words to the one-word stage and compares the text it leaves and the
// result it returns. Stage calls ExecSimpleCommand directly, so a test sees the rewrite before
// anything acts on it, while Run takes a quoted command through the dispatcher to the handler the
// rewritten text reaches. Two records carry the side effects: closed holds the ports released
// through the CommClose hook, and seen holds the commands that recorded handlers received.
// Handlers and hooks must be replaced before the Run or Stage that is to use them, and they stay
// in force for the rest of the test.
std::string Upper(std::string s) { return text::ToUpper(s); }
std::string Capitalised(std::string s) {
  // The cast keeps a byte above 127 from reaching toupper as a negative number, which is undefined
  // where char is signed. An empty text has no first character to write to and comes back as it
  // is.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

class AliasWordsTest : public ScreenWordsTest {
 protected:
  void SetUp() override {
    ScreenWordsTest::SetUp();
    // Installed after the base set-up, so this hook is the one in force when a test body starts. A
    // test that needs a failing port puts its own in its place.
    Hooks().CommClose = [this](int16_t port) { closed.push_back(port); };
  }
  // The stage edits its argument in place, so both the edited text and the result are needed to
  // tell what happened: a rewritten word and an unknown one can both answer None.
  struct Outcome {
    std::string cmd;
    StageResult result;
  };
  // The stage alone, as Exec calls it after the exit test.
  Outcome Stage(std::string cmd, ScreenHandle screen = {}) {
    bool repeat = false;
    // A default handle tests false and falls back to menu. The repeat flag is required by the call
    // but dropped, so tests through this helper say nothing about it.
    const StageResult result = ExecSimpleCommand(cmd, screen ? screen : menu, repeat);
    return {cmd, result};
  }
  // The ";" verbs the aliases lead to, recorded instead of run.
  void RecordAliasArgsWords() {
    for (const char* verb : {"load", "menu", "seek"})
      cs().Handlers.ArgsWords.Replace(verb, [this](std::string& Cmd, ScreenHandle, bool&) {
        seen.push_back(Cmd);
        return StageResult::Done;
      });
  }
  std::vector<int16_t> closed;
};

TEST_F(AliasWordsTest, PlainAliasesInAnyLetterCase) {
  struct Case {
    const char* word;
    const char* becomes;
    StageResult result;
  };
  const StageResult None = StageResult::None;
  const Case cases[] = {
      {"exitmenu", "menu;exit_menu.skin", None},
      {"main", "load;menu.skin", None},
      {"audio", "load;audio_player.skin;music", None},
      {"skin", "load;skin_browser.skin;skin browser", None},
      {"tv", "load;tv.skin;T V", None},
      {"rozed", "load;rozed.skin;Phone Control", None},
      {"appearance", "menu;appearance_menu.skin;appearance", None},
      {"function", "menu;radio_menu_function.skin", None},
      {"video", "load;video_player.skin", None},
      {"mixer", "load;mixer.skin", None},
      {"web", "load;wbrowser.skin;Web", None},
      {"weather", "load;weather.skin;Weather", None},
      {"homeweather", "load;weather.skin;HomeWeather", None},
      {"pics", "load;picviewer.skin;Pictures", None},
      {"mappoint", "load;mappoint_gps.skin", None},
      {"favorites", "menu;favorites.skin", None},
      {"pluginmgr", "load;pluginmgr.skin", None},
      {"igautogps", "gps", StageResult::Rerun},
      {"igautogpsexit", "lastscr", StageResult::Rerun},
      {"igpause", "pause", None},
      {"igresume", "resume", None},
      {"surf", "scanmode", None},
      {"audioprev", "dwprev", None},
      {"audionext", "dwnext", None},
  };
  for (const Case& c : cases) {
    // Three spellings of the same word, for example "tv", "TV" and "Tv", must give the same text,
    // so the result is built from the table and not from what was typed.
    for (const std::string& word : {std::string(c.word), Upper(c.word), Capitalised(c.word)}) {
      SCOPED_TRACE(word);
      const Outcome out = Stage(word);
      EXPECT_EQ(out.cmd, c.becomes);
      // Rerun marks an alias for another one-word command: "igautogps" becomes "gps", which itself
      // still has to be rewritten by the GPS mode. None lets the text go on as it stands.
      EXPECT_EQ(out.result, c.result);
    }
  }
}

TEST_F(AliasWordsTest, OnlyTheWholeWordIsRecognised) {
  // Near misses: a blank on either side, a longer or shorter word, an argument, and "kp10", which
  // starts like the keypad word "kp1". A match by prefix or after trimming would change at least
  // one of them.
  for (const char* text : {"main ", " main", "main2", "mai", "main;x", "kp10", "kp", "gps;0"}) {
    SCOPED_TRACE(text);
    const Outcome out = Stage(text);
    EXPECT_EQ(out.cmd, text);
    EXPECT_EQ(out.result, StageResult::None);
  }
  EXPECT_THAT(closed, IsEmpty());
}

TEST_F(AliasWordsTest, HomeWeatherSetsItsModeBeforeTheLoad) {
  RecordAliasArgsWords();
  std::vector<bool> modeAtLoad;
  // This must follow RecordAliasArgsWords, which replaces "load" too. The mode is read inside the
  // handler because both words load weather.skin, and a flag set after the load would come too
  // late for the screen.
  cs().Handlers.ArgsWords.Replace("load", [&](std::string&, ScreenHandle, bool&) {
    modeAtLoad.push_back(app().weather.HomeWeatherMode);
    return StageResult::Done;
  });
  Run("\"weather\"");
  Run("\"HomeWeather\"");
  EXPECT_THAT(modeAtLoad, ElementsAre(false, true));
}

TEST_F(AliasWordsTest, ReceiverWordsRewriteOnlyWhenTheirReceiverIsUsable) {
  struct Case {
    const char* word;
    int16_t radiomode;
    int answer;  // -1 check not installed, else what it answers
    const char* becomes;
  };
  // In mode 2 "radio" opens without asking, even when the check would answer no. In mode 8 it
  // needs a check that is installed and answers yes, as "xm" and "sirius" do here in mode 0.
  for (const Case& c : {Case{"xm", 0, -1, "xm"}, Case{"xm", 0, 0, "xm"}, Case{"XM", 0, 1, "load;xm.skin;X M"},
                        Case{"sirius", 0, -1, "sirius"}, Case{"sirius", 0, 0, "sirius"},
                        Case{"Sirius", 0, 1, "load;sirius.skin;SIRIUS"},
                        Case{"radio", 2, -1, "load;radio_player.skin;radio"},
                        Case{"radio", 2, 0, "load;radio_player.skin;radio"}, Case{"radio", 8, -1, "radio"},
                        Case{"radio", 8, 0, "radio"}, Case{"RADIO", 8, 1, "load;radio_player.skin;radio"}}) {
    SCOPED_TRACE(std::string(c.word) + " mode " + std::to_string(c.radiomode) + " answer " + std::to_string(c.answer));
    app().shell.radiomode = c.radiomode;
    int asked = 0;
    // Left empty, the function stands for a check that is not installed, which must count as no
    // usable receiver and must not be called.
    std::function<bool()> check;
    if (c.answer >= 0)
      check = [&asked, &c] {
        ++asked;
        return c.answer == 1;
      };
    // One counter serves the three hooks, so asked shows how often a receiver was consulted, not
    // which one. The check refers to locals of this pass, so nothing may call the hooks after the
    // pass ends.
    Hooks().CheckXMDevice = Hooks().CheckSRDevice = Hooks().CheckHDRadioDevice = check;
    const Outcome out = Stage(c.word);
    EXPECT_EQ(out.cmd, c.becomes);
    // A receiver that cannot be used ends the word here.
    const bool opens = std::string(c.becomes).starts_with("load;");
    EXPECT_EQ(out.result, opens ? StageResult::None : StageResult::Done);
    // The HD Radio receiver is asked about only in its own radio mode.
    EXPECT_EQ(asked, c.answer >= 0 && c.radiomode != 2 ? 1 : 0);
  }
}

TEST_F(AliasWordsTest, AnUnusableReceiverIsNoInvalidCommand) {
  // The check shows its own error screen: the word is known, and neither
  // the invalid-command line nor its event follows.
  Hooks().CheckXMDevice = Hooks().CheckSRDevice = Hooks().CheckHDRadioDevice = [] { return false; };
  // Mode 8 makes "radio" depend on its check; in mode 2 it would open and leave no "no usable
  // receiver" line.
  app().shell.radiomode = 8;
  for (const char* word : {"xm", "sirius", "radio"}) {
    SCOPED_TRACE(word);
    ClearLog();
    // The log and the queue are emptied for each word, so an event or line left by the word before
    // cannot be mistaken for this one's.
    cs().CommandQueue.Clear();
    Run(std::string("\"") + word + "\"");
    EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty());
    EXPECT_THAT(LogStarting(word), ElementsAre(std::string(word) + ": no usable receiver; not opened"));
    EXPECT_FALSE(app().shell.Variables.Get("commandinvalid"));
    EXPECT_THAT(Queue(), Not(Contains(HasSubstr("ONCOMMANDINVALID"))));
  }
}

TEST_F(AliasWordsTest, LastScrRunsTheScreenBeforeOnceThereIsOne) {
  ClearLog();
  // With no screen before this one the word has nothing to become, stays "lastscr" and ends as an
  // invalid command without a load.
  Run("\"lastscr\"");
  EXPECT_THAT(LogStarting("Command not executed: "), ElementsAre("Command not executed: lastscr"));
  EXPECT_THAT(CallsStarting("LoadSkin"), IsEmpty());

  // The first load leaves "main" as the screen before it; "lastscr" runs
  // that through the stage again, which makes it the main menu's load.
  Run("\"load;audio.skin\"");
  // The rest of the test means something only if the load left "main" behind, so it stops here
  // otherwise. "lastscr" then becomes "main", and "main" becomes "load;menu.skin".
  ASSERT_EQ(cs().LastScreen, "main");
  ASSERT_EQ(app().screen.CurScreen, "audio.skin");
  ClearLog();
  Run("\"lastscr\"", app().screen.Screens.back());
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_THAT(LogStarting("Command not executed: "), IsEmpty());
}

TEST_F(AliasWordsTest, DvdByItsPathAndListByTheActiveVideo) {
  app().shell.dvdname = "WinDVD";
  for (const char* path : {"INTERNAL", "internal", "Internal"}) {
    app().shell.dvdpath = path;
    EXPECT_EQ(Stage("dvd").cmd, "load;dvd") << path;
  }
  app().shell.dvdpath = "C:\\DVD\\windvd.exe";
  EXPECT_EQ(Stage("DVD").cmd, "load;external_dvd.skin;dvd;C:\\DVD\\windvd.exe;WinDVD");
  // The path must equal "internal" as a whole, in any letter case. "internal2" is therefore an
  // outside program, and its path and window name go into the last two fields of the load.
  app().shell.dvdpath = "internal2";
  EXPECT_EQ(Stage("dvd").cmd, "load;external_dvd.skin;dvd;internal2;WinDVD");

  // No video is active yet, so the audio browser is the answer; the flag set next is the one thing
  // that changes it.
  EXPECT_EQ(Stage("list").cmd, "load;audio_browser.skin");
  app().touchlist.VideoIsActive = true;
  EXPECT_EQ(Stage("List").cmd, "load;video_browser.skin");
}

TEST_F(AliasWordsTest, NavigationWordsFollowTheGpsModeAndReleaseThePort) {
  app().shell.mapmonkeypath = "/opt/mm/MapMonkey";
  app().shell.gpspath = "/opt/nav/run";
  app().shell.gpsname = "Nav Window";
  const std::string monkey = "load;destinator_gps.skin;Map Monkey;/opt/mm/MapMonkey;Map Monkey -";
  const std::string external = "load;external_gps.skin;External GPS;/opt/nav/run;Nav Window";
  struct Case {
    const char* word;
    const char* mode;
    int16_t port;
    std::string becomes;
    std::vector<int16_t> closes;
  };
  // The port is released just where a navigation program is opened and the port is not 0: mode "0"
  // with port 3 closes 3, with port 0 nothing. "external" named directly closes it too, but "gps"
  // in mode "2" leads to the same load without closing. The mode is compared as text, so an empty
  // one, "4" and " 0" leave "gps" unchanged.
  const Case cases[] = {
      {"gps", "0", 3, monkey, {3}},
      {"gps", "0", 0, monkey, {}},
      {"gps", "1", 3, "load;mappoint_gps.skin", {}},
      {"gps", "2", 3, external, {}},
      {"gps", "3", 3, "menu;gps_menu.skin;g.p.s.", {}},
      {"gps", "4", 3, "gps", {}},
      {"gps", "", 3, "gps", {}},
      {"gps", " 0", 3, "gps", {}},
      {"mapmonkey", "2", 3, monkey, {3}},
      {"Destinator", "1", 5, monkey, {5}},
      {"external", "1", 3, external, {3}},
      {"EXTERNAL", "1", 0, external, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " mode '" + c.mode + "' port " + std::to_string(c.port));
    app().shell.gpsmode = c.mode;
    app().shell.gpsport = c.port;
    // The record is shared by the whole table; without this the closes of earlier rows would count
    // for the later ones.
    closed.clear();
    const Outcome out = Stage(c.word);
    EXPECT_EQ(out.cmd, c.becomes);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(closed, c.closes);
  }
}

TEST_F(AliasWordsTest, StepWordsSeekAMinuteWhileTheOutsidePlayerShowsVideo) {
  struct Case {
    const char* word;
    const char* screen;
    bool video;
    uint64_t window;
    const char* becomes;
  };
  // The seek needs three things together: the video player as current screen, active video and a
  // window other than 0. The last three rows each take one away, and the word then stays as it
  // was.
  for (const Case& c : {Case{"next", "video_player.skin", true, 7, "seek;60"},
                        Case{"DWNEXT", "video_player.skin", true, 7, "seek;60"},
                        Case{"prev", "video_player.skin", true, 7, "seek;-60"},
                        Case{"DWPREV", "video_player.skin", true, 7, "seek;-60"},
                        Case{"next", "launch.skin", true, 7, "next"},
                        Case{"next", "video_player.skin", true, 0, "next"},
                        Case{"prev", "video_player.skin", false, 7, "prev"}}) {
    SCOPED_TRACE(std::string(c.word) + " on " + c.screen + (c.video ? " video " : " ") + std::to_string(c.window));
    app().screen.CurScreen = c.screen;
    app().touchlist.VideoIsActive = c.video;
    cs().VideoWindow = c.window;
    EXPECT_EQ(Stage(c.word).cmd, c.becomes);
  }
}

TEST_F(AliasWordsTest, TheVideoWindowIsTheOneTheDispatcherFoundForTheCommand) {
  RecordAliasArgsWords();
  // The second "next" is not rewritten, so it needs a recorded handler of its own; the recorded
  // verbs would not catch it.
  Words({"next"});
  app().touchlist.VideoIsActive = true;
  Hooks().VideoWindow = [] { return uint64_t{9}; };
  Run("\"next\"");
  // Answering 0 for the second command shows that the 9 found for the first is not carried over:
  // the word is no longer turned into a seek.
  Hooks().VideoWindow = [] { return uint64_t{0}; };
  Run("\"next\"");
  EXPECT_THAT(seen, ElementsAre("seek;60", "next"));
}

TEST_F(AliasWordsTest, KeypadWordsTypeTheirDigit) {
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(Stage(std::string("kp") + d).cmd, std::string(1, d));
  platform::TextBox& box = *menu->txt[0];
  box.SetVisible(true);
  box.SetText("");
  // The digit left by the alias goes on through the dispatcher and is appended to the box, so 7
  // and then 0 give "70".
  Run("\"KP7\"");
  Run("\"kp0\"");
  EXPECT_EQ(box.Text(), "70");
}

TEST_F(AliasWordsTest, AFailingServiceEndsTheWordWithTheTextAsChangedSoFar) {
  app().shell.gpsmode = "0";
  app().shell.gpsport = 3;
  app().shell.mapmonkeypath = "/mm";
  // The throw comes from the port release, which follows the rewrite. That order is why the text
  // is already the full load command when the stage gives up, and the exception does not leave the
  // stage.
  Hooks().CommClose = [](int16_t) { throw std::runtime_error("port"); };
  const Outcome out = Stage("gps");
  EXPECT_EQ(out.result, StageResult::None);
  EXPECT_EQ(out.cmd, "load;destinator_gps.skin;Map Monkey;/mm;Map Monkey -");

  // The dispatcher then goes on with that text.
  RecordAliasArgsWords();
  Run("\"gps\"");
  EXPECT_THAT(seen, ElementsAre("load;destinator_gps.skin;Map Monkey;/mm;Map Monkey -"));
}

TEST_F(AliasWordsTest, EveryWordOfTheStageIsKnownAndTheMapWordsLeaveOtherScreensAlone) {
  const WordTable& words = cs().Handlers.SimpleWords;
  for (const char* word :
       {"quit", "exitmenu", "main", "audio", "skin", "tv", "xm", "sirius", "rozed", "appearance", "function",
        "video", "mixer", "radio", "web", "weather", "homeweather", "pics", "lastscr", "dvd", "list", "gps",
        "mapmonkey", "destinator", "external", "next", "dwnext", "prev", "dwprev", "mappoint", "igautogps",
        "igautogpsexit", "igpause", "igresume", "surf", "kp0", "kp5", "kp9", "audioprev", "audionext", "favorites",
        "pluginmgr", "launch", "close", "pluginactive", "move", "shift", "shiftlock", "caps", "select", "save",
        "skipletter", "prevletter", "apposk", "apposk4", "space", "searchlist", "searchfiles", "weburl",
        "renamefile"})
    EXPECT_TRUE(words.IsWritten(word)) << word;
  for (const char* word : {"addtoroute", "zoom+", "nightmode"}) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(words.IsWritten(word));
    // The issuing screen is menu, where these map words have nothing to act on: the text and the
    // result must show no trace of them.
    const Outcome out = Stage(word);
    EXPECT_EQ(out.cmd, word);
    EXPECT_EQ(out.result, StageResult::None);
  }
}

}  // namespace
}  // namespace dw::test
