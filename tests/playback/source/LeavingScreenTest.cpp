// Leaving a screen: the sources for the next screen (which radio sources
// end, whether the music is saved, stopped or resumed), the keyboard's and
// the dimmer's stacking, the outside DVD program, the menu overlay and the
// history, the browser's folder in dw.ini, the SMS editor, and the video
// screens' bottom alignment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/words/ScreenLoading.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "playback/FakePlayer.h"
#include "playback/ScreenChangeFixture.h"
#include "shell/App.h"
#include "support/AlphaLayers.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

enum class On { Nothing, Radio, XM, Sirius };

// The radio source on, and the active source id that goes with it.
void SwitchOn(On source) {
  RadioState& r = app().radio;
  // Each flag is assigned from a comparison, so one call also switches off whatever source the
  // previous case had on.
  r.RadioIsActive = source == On::Radio;
  r.XMIsActive = source == On::XM;
  r.SRIsActive = source == On::Sirius;
  app().radio.RadioPowered = source == On::Radio;
  app().player.activesourceid = source == On::Nothing ? 5 : source == On::Radio ? 2 : source == On::XM ? 3 : 4;
}

// One screen change: the screen that comes next, the source on at that moment, and the complete
// recorded calls in order. An empty list means that nothing at all may be recorded.
struct SourceCase {
  const char* name;
  On on;
  std::vector<std::string> calls;
};

TEST_F(ScreenChangeTest, TheNextScreenEndsTheOtherSourcesAndSavesStopsOrResumesTheMusic) {
  // The two sequences differ in the first argument of SaveResume: False when no radio source was
  // on, True when one has just been ended to make way for the next screen.
  const std::vector<std::string> stopMusic = {"SaveResume False False", "StopTrack"};
  const std::vector<std::string> setAside = {"SaveResume True False", "StopTrack"};
  // The first list is taken by value, so appending to it leaves stopMusic and setAside unchanged
  // for the other rows.
  auto then = [](std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const std::string dvdStart = "Start \"C:\\DVD\\windvd.exe\"";
  // A source is left alone on its own screen and ended on another player's screen before the music
  // is saved. So xm.skin with XM on expects nothing, while with Radio on it expects StopRadio
  // False, SaveResume True False, StopTrack. Of the rows that stop the radio, those for tv.skin
  // alone pass True. The settings screen and the empty name resume the music without ending the
  // radio source.
  const SourceCase cases[] = {
      {"radio_player.skin", On::Nothing, stopMusic},
      {"radio_player.skin", On::Radio, {}},
      {"radio_player.skin", On::XM, then({"XMInActive"}, setAside)},
      {"radio_player.skin", On::Sirius, then({"SRInActive"}, setAside)},
      {"xm.skin", On::Nothing, stopMusic},
      {"xm.skin", On::Radio, then({"StopRadio False"}, setAside)},
      {"xm.skin", On::XM, {}},
      {"xm.skin", On::Sirius, then({"SRInActive"}, setAside)},
      {"sirius.skin", On::Radio, then({"StopRadio False"}, setAside)},
      {"sirius.skin", On::XM, then({"XMInActive"}, setAside)},
      {"sirius.skin", On::Sirius, {}},
      {"tv.skin", On::Nothing, stopMusic},
      {"tv.skin", On::Radio, then({"StopRadio True"}, setAside)},
      {"tv.skin", On::Sirius, then({"SRInActive"}, setAside)},
      {"external_dvd.skin", On::Nothing, stopMusic},
      {"external_dvd.skin", On::XM, then({"XMInActive"}, setAside)},
      {"windvd_player.skin", On::Nothing, then(stopMusic, {"frmBack.Show", dvdStart})},
      {"windvd_player.skin", On::Radio, then({"StopRadio False"}, then(setAside, {"frmBack.Show", dvdStart}))},
      {"video_player.skin", On::Nothing, stopMusic},
      {"video_player.skin", On::Sirius, then({"SRInActive"}, setAside)},
      {"dvd", On::Nothing, stopMusic},
      {"mappoint_gps.skin", On::Nothing, {}},
      {"mappoint_gps.skin", On::XM, {}},
      {"video_browser.skin", On::Radio, {}},
      {"mixer.skin", On::Nothing, {}},
      {"audio_player.skin", On::Nothing, {"CheckResume"}},
      {"audio_player.skin", On::Radio, {"StopRadio False", "CheckResume"}},
      {"audio_browser.skin", On::XM, {"XMInActive", "CheckResume"}},
      {"rm_media.skin", On::Sirius, {"SRInActive", "CheckResume"}},
      {"settings.skin", On::Nothing, {"CheckResume"}},
      {"settings.skin", On::Radio, {"CheckResume"}},
      {"", On::XM, {"CheckResume"}},
  };
  app().shell.resumemusic = 2;
  app().shell.dvdpath = "C:\\DVD\\windvd.exe";
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with source " + std::to_string(static_cast<int>(c.on)));
    SwitchOn(c.on);
    // Cleared after the source is switched on, so that the list holds only what leaving the menu
    // causes.
    calls.clear();
    Leave(menu, c.name);
    EXPECT_THAT(calls, ElementsAreArray(c.calls));
    // The video screens bring the video form up behind them.
    const std::string name = c.name;
    // The comparison needs the std::string made above; comparing the const char* with a literal
    // would compare addresses.
    EXPECT_EQ(app().screen.frmMP.Visible(), name == "video_player.skin" || name == "dvd");
    // The form goes, and the film with it, as leaving the video screen does:
    // a film still up would hold the next case's resume back.
    app().screen.frmMP.Unload();
    app().touchlist.VideoIsActive = false;
  }
}

TEST_F(ScreenChangeTest, AFadeLeftPendingIsEndedAtItsTarget) {
  app().shell.resumemusic = 2;
  app().player.activesourceid = 5;
  // The music screen takes over from the radio: the radio's fade target is
  // given back before the resume.
  app().startup.WasRadio = 1;
  // A pending target of 200 must reach SetActiveSourceVolume as 200 before CheckResume, and both
  // the target and WasRadio must then be back at 0.
  app().player.FadeTargetVolume = 200;
  Leave(menu, "audio_player.skin");
  EXPECT_THAT(calls, ElementsAre("SetActiveSourceVolume 200 True", "CheckResume"));
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
  EXPECT_EQ(app().startup.WasRadio, 0);

  // Without a radio to resume, the target stays for the music's own fade.
  calls.clear();
  // WasRadio is 0 by now, cleared by the first change. That alone makes the difference here: the
  // same screen is entered, but the target of 120 survives.
  app().player.FadeTargetVolume = 120;
  Leave(menu, "audio_player.skin");
  EXPECT_THAT(calls, ElementsAre("CheckResume"));
  EXPECT_EQ(app().player.FadeTargetVolume, 120);

  // Stopping the music for the TV ends the fade after the stop.
  calls.clear();
  // The target still pending is the 120 left by the step before. It is applied last, after the
  // track has been stopped, and then cleared.
  Leave(menu, "tv.skin");
  EXPECT_THAT(calls, ElementsAre("SaveResume False False", "StopTrack", "SetActiveSourceVolume 120 True"));
  EXPECT_EQ(app().player.FadeTargetVolume, 0);
}

TEST_F(ScreenChangeTest, AnyOtherScreenStopsTheMusicWhileOutsideVideoPlaysOnASecondMonitor) {
  auto player = std::make_shared<FakePlayer>(0);
  app().player.Player = player;
  app().shell.usedualmon = true;
  app().shell.resumemusic = 2;
  // Outside video together with a second monitor turns the settings screen, which otherwise only
  // resumes the music, into one that saves and stops it.
  app().player.MPCVideoOn = true;
  player->Play();
  Leave(menu, "settings.skin");
  EXPECT_THAT(calls, ElementsAre("SaveResume False False", "StopTrack"));

  // A stopped player has nothing to save.
  calls.clear();
  // Stopping the fake directly adds nothing to calls, so the empty list below speaks for the
  // screen change alone.
  player->StopTrack();
  Leave(menu, "settings.skin");
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ScreenChangeTest, TheShutdownResumesTheMusicUnlessItLeavesTheExitMenu) {
  app().shell.resumemusic = 2;
  // An empty next name stands for the shutdown. The exit menu is the one screen here that
  // suppresses the resume while resumemusic is 2.
  Leave(AddPlain("exit_menu.skin"), "");
  EXPECT_THAT(calls, IsEmpty());
  Leave(AddPlain("settings.skin"), "");
  EXPECT_THAT(calls, ElementsAre("CheckResume"));
  calls.clear();
  // With the setting at 1 the shutdown resumes nothing, even from an ordinary screen.
  app().shell.resumemusic = 1;
  Leave(AddPlain("options.skin"), "");
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(ScreenChangeTest, LeavingTheKeyboardPutsTheDimmerBackOnTop) {
  const ScreenHandle osk = AddPlain("osk.skin");
  // A level above zero is what brings the dimmer back. The second half sets it to 0 and expects
  // only the keyboard's own NotTopMost.
  app().skin.dimmerlevel = 40;
  Leave(osk, "menu.skin");
  const platform::Form* dimmer = app().draw.Dimmer.LoadedWindow();
  // The handle is read from this pointer in the lines below, so a missing dimmer window has to end
  // the test here.
  ASSERT_NE(dimmer, nullptr);
  EXPECT_THAT(CallsStarting("NotTopMost"), ElementsAre("NotTopMost osk.skin"));
  EXPECT_THAT(CallsStarting("TopMost"), ElementsAre("TopMost " + std::to_string(dimmer->Handle().id)));
  // The keyboard's stacking ends before the dimmer's begins.
  EXPECT_THAT(calls, ElementsAre("NotTopMost osk.skin", "TopMost " + std::to_string(dimmer->Handle().id)));

  calls.clear();
  app().skin.dimmerlevel = 0;
  Leave(osk, "menu.skin");
  EXPECT_THAT(calls, ElementsAre("NotTopMost osk.skin"));
}

// A change from old to next; dual goes into usedualmon, and closed says whether the DVD program is
// expected to end.
struct DvdCase {
  const char* old;
  const char* next;
  bool dual;
  bool closed;
};

TEST_F(ScreenChangeTest, TheOutsideDvdProgramClosesUnlessASecondMonitorKeepsIt) {
  // With one monitor, leaving a DVD screen closes the program. With two it survives the change
  // from windvd_player.skin to the map, but not the one to rm_media.skin. The last row shows that
  // a change between other screens leaves it running when there is only one monitor.
  const DvdCase cases[] = {
      {"windvd_player.skin", "mappoint_gps.skin", false, true},
      {"windvd_player.skin", "mappoint_gps.skin", true, false},
      {"windvd_player.skin", "rm_media.skin", true, true},
      {"external_dvd.skin", "audio_player.skin", true, true},
      // From another screen only the five player screens close it.
      {"mappoint_gps.skin", "sirius.skin", true, true},
      {"mappoint_gps.skin", "rm_media.skin", true, false},
      {"mappoint_gps.skin", "sirius.skin", false, false},
  };
  app().shell.dvdname = "WinDVD";
  for (const DvdCase& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " -> " + c.next + (c.dual ? " dual" : ""));
    app().shell.usedualmon = c.dual;
    // Closing clears this flag, so it is set again for each case; otherwise a later case would
    // start with no program to close.
    app().player.ExtDVDOn = true;
    calls.clear();
    Leave(AddPlain(c.old), c.next);
    const std::vector<std::string> closing = {"CloseAppWindow WinDVD", "frmBack.Unload", "ShowMouseCursor"};
    // The count also catches a program closed twice.
    EXPECT_EQ(CallsStarting("CloseAppWindow").size(), c.closed ? 1u : 0u);
    if (c.closed) {
      // The size is checked first because the next line builds a range of three calls. Only the
      // start of the list is compared, since the next screen's own steps may follow the closing.
      ASSERT_GE(calls.size(), 3u);
      EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 3), ElementsAreArray(closing));
    }
    EXPECT_EQ(app().player.ExtDVDOn, !c.closed);
  }
  // hidemouse keeps the pointer hidden.
  calls.clear();
  // Hiding the pointer must suppress only ShowMouseCursor; the program is still closed.
  app().shell.hidemouse = true;
  app().shell.usedualmon = false;
  Leave(AddPlain("external_dvd.skin"), "menu.skin");
  EXPECT_THAT(CallsStarting("ShowMouseCursor"), IsEmpty());
  EXPECT_THAT(CallsStarting("CloseAppWindow"), ElementsAre("CloseAppWindow WinDVD"));
}

TEST_F(ScreenChangeTest, TheVideoFormOfASecondMonitorGoesForTheDvdAndTheVideoScreen) {
  app().shell.usedualmon = true;
  // The two flags start out different, so the later check that builtinvideo is true shows that
  // leaving changed it.
  app().shell.BuiltinVideoNow = true;
  app().shell.builtinvideo = false;
  app().player.MPCDVDOn = true;
  VideoForm& form = app().screen.frmMP;
  form.Show();
  Leave(menu, "video_player.skin");
  EXPECT_TRUE(app().shell.builtinvideo);
  EXPECT_EQ(calls.front(), "frmOSD.Unload");
  // Shown again for the video screen, as a new form.
  EXPECT_TRUE(form.Visible());

  calls.clear();
  // Unloading and showing again gives the second half a form of its own, whose handle can be
  // compared afterwards.
  form.Unload();
  form.Show();
  // The handle is kept by value because the window it belongs to is expected to go during the
  // change.
  const platform::FormHandle before = form.Window()->Handle();
  app().player.MPCDVDOn = false;
  app().player.MPCVideoOn = true;
  Leave(menu, "dvd");
  EXPECT_EQ(calls.front(), "frmOSD.Unload");
  ASSERT_TRUE(form.Loaded());
  // A visible form alone would not prove anything: a different handle shows that the old window
  // was unloaded and a new one made.
  EXPECT_NE(form.Window()->Handle(), before);
}

TEST_F(ScreenChangeTest, TVModeEndsWhenTheTVScreenIsLeft) {
  Leave(AddPlain("tv.skin"), "mixer.skin");
  EXPECT_THAT(calls, ElementsAre("TVExit tv.skin"));
}

// ---- The menu overlay ----

class MenuOverlayTest : public ScreenChangeTest {
 protected:
  // The history is built from the bottom up: menu.skin is already there, then comes the map, then
  // the overlay on top. The checks list it the other way round, newest first.
  void SetUp() override {
    ScreenChangeTest::SetUp();
    map = AddPlain("mappoint_gps.skin");
    gpsMenu = AddPlain("gps_menu.skin");
    cs().History.Push("mappoint_gps.skin", "load;mappoint_gps.skin");
    cs().History.Push("gps_menu.skin", "menu;gps_menu.skin");
    // Both windows are shown so that a test can tell which of them leaving has hidden.
    for (const ScreenHandle& s : {map, gpsMenu}) s->Window().Show();
    app().screen.CurScreen = "gps_menu.skin";
  }
  // Lists the commands newest first by popping a copy, so the real history stays whole. The loop
  // stops at one entry, which is added separately: the bottom entry is never popped, and waiting
  // for an empty history would not end. At least one entry is needed.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    ScreenHistory copy = cs().History;
    for (; copy.Size() > 1; copy.Pop()) out.push_back(copy.Top().Command);
    out.push_back(copy.Top().Command);
    return out;
  }
  ScreenHandle map, gpsMenu;
};

TEST_F(MenuOverlayTest, LeavingTheMenuLeavesTheScreenUnderIt) {
  // The overlay's entry is popped and the map under it becomes the screen left, so the result is
  // map although gpsMenu was passed in.
  const ScreenHandle left = Leave(gpsMenu, "audio_player.skin");
  EXPECT_EQ(left, map);
  EXPECT_FALSE(gpsMenu->Window().Visible());
  EXPECT_THAT(HistoryScreens(), ElementsAre("mappoint_gps.skin", "menu.skin"));
  // Screens and commands are checked separately because both belong to one entry and must go
  // together.
  EXPECT_THAT(Commands(), ElementsAre("load;mappoint_gps.skin", "main"));
}

TEST_F(MenuOverlayTest, GoingBackUnderTheMapKeepsTheMenuAsTheScreenLeft) {
  // menu.skin is the entry below the map, so this change goes back in the history. The overlay's
  // entry is still popped, but the map is not taken as the screen left.
  const ScreenHandle left = Leave(gpsMenu, "menu.skin");
  EXPECT_EQ(left, gpsMenu);
  EXPECT_THAT(HistoryScreens(), ElementsAre("mappoint_gps.skin", "menu.skin"));
}

TEST_F(MenuOverlayTest, TheLoadCommandHidesAndHandsOnTheScreenUnderTheMenu) {
  AddPlain("audio_player.skin");
  std::vector<std::string> leftFor;
  // Records the screen that LoadCommand hands on after the change, which must be the map and not
  // the overlay that was passed in.
  Hooks().AfterScreenChange = [&](ScreenHandle& old, const std::string&, bool) { leftFor.push_back(TagOf(old)); };
  std::string command = "load;audio_player.skin";
  bool repeat = false;
  LoadCommand(command, gpsMenu, repeat);
  EXPECT_THAT(leftFor, ElementsAre("mappoint_gps.skin"));
  EXPECT_FALSE(map->Window().Visible());
  EXPECT_FALSE(gpsMenu->Window().Visible());
  // The overlay's entry is gone before the new screen is pushed, so going back from
  // audio_player.skin leads to the map.
  EXPECT_THAT(HistoryScreens(), ElementsAre("audio_player.skin", "mappoint_gps.skin", "menu.skin"));
}

TEST_F(MenuOverlayTest, AScreenUnderTheMenuThatIsGoneLeavesTheMenuAsTheScreenLeft) {
  // Only the screen goes; its history entry stays. The name under the overlay then leads to no
  // screen, and the overlay itself remains the one left.
  UnloadScreen(map);
  const ScreenHandle left = Leave(gpsMenu, "audio_player.skin");
  EXPECT_EQ(left, gpsMenu);
  // The history never loses its bottom entry.
  cs().History.Reset();
  // With a single entry in the history there is nothing to pop for the overlay, so menu.skin stays
  // and is returned as the screen left.
  EXPECT_EQ(Leave(gpsMenu, "settings.skin"), menu);
  EXPECT_THAT(HistoryScreens(), ElementsAre("menu.skin"));
}

// ---- The browser's folder ----

class BrowseFolderTest : public ScreenChangeTest {
 protected:
  void SetUp() override {
    ScreenChangeTest::SetUp();
    browser = AddPlain("audio_browser.skin");
    // The musicbrowse line stands between two other settings, so that a rewrite which disturbs its
    // neighbours or their order is noticed.
    ini = "# settings\r\nskinpath=/skins/\r\nmusicbrowse=/old/;2\r\nvolume=40\r\n";
    dir.Write("dw.ini", ini);
  }
  // The browser shows folder (made with five files) with item selected.
  void Browse(const std::string& folder, int item) {
    // The file name is appended directly, so folder has to end with a slash.
    for (int i = 0; i < 5; ++i) dir.Write(folder + "t" + std::to_string(i) + ".mp3", "x");
    TouchList& dl = *browser->DL;
    dl.FileTypes = "mp3";
    dl.ShowDirs = true;
    dl.SetPath(dir / folder);
    dl.SetValue(item);
    browser->ShowDL = true;
  }
  ScreenHandle browser;
  std::string ini;
};

TEST_F(BrowseFolderTest, TheFolderAndItemAreWrittenToTheSettingsFileAndRemembered) {
  // The variable has to exist for the file to be written, but its value is not what gets written:
  // the line receives the browser's current folder and item.
  app().shell.Variables.Set("musicbrowse", "/old/;2");
  Browse("m/Rock/", 4);
  Leave(browser, "menu.skin");
  const std::string folder = dir / "m/Rock/";
  // Only the one line changes, in its old place: "/old/;2" becomes the new folder followed by
  // ";4".
  EXPECT_EQ(dir.Read("dw.ini"),
            "# settings\r\nskinpath=/skins/\r\nmusicbrowse=" + folder + ";4\r\nvolume=40\r\n");
  EXPECT_EQ(app().player.BrowsePath, folder);
  EXPECT_EQ(app().player.BrowseValue, 4);
  // Writing the file leaves the variable as it was.
  EXPECT_EQ(app().shell.Variables.Get("musicbrowse"), "/old/;2");
}

TEST_F(BrowseFolderTest, WithoutTheVariableTheSettingsFileStaysAsItWas) {
  Browse("m/Rock/", 1);
  Leave(browser, "menu.skin");
  EXPECT_EQ(dir.Read("dw.ini"), ini);
  // The player remembers the item even when the settings file is not touched; the two do not
  // depend on each other.
  EXPECT_EQ(app().player.BrowseValue, 1);
}

TEST_F(BrowseFolderTest, AFolderNameHoldingALineBreakIsRefused) {
  app().shell.Variables.Set("musicbrowse", "");
  // Written as it stands, this name would break the musicbrowse line in two and start a new line
  // reading "startcommand=x/", which the file would then hold as a setting of its own.
  Browse("a\nstartcommand=x/", 0);
  // Earlier messages are dropped so that the single error counted below comes from this change.
  ClearLog();
  Leave(browser, "menu.skin");
  EXPECT_EQ(dir.Read("dw.ini"), ini);
  EXPECT_EQ(LogStarting("ERROR: ").size(), 1u);
}

TEST_F(BrowseFolderTest, TheVideoBrowserWritesItsOwnKey) {
  const ScreenHandle videos = AddPlain("video_browser.skin");
  // Browse fills whatever screen this member holds, so it is pointed at the video browser first.
  browser = videos;
  app().shell.Variables.Set("videobrowse", "");
  Browse("films/", 2);
  Leave(videos, "menu.skin");
  // The file has no videobrowse line to replace, so one is added at the end with its own line end,
  // and the musicbrowse line keeps its old value.
  EXPECT_EQ(dir.Read("dw.ini"), ini + "videobrowse=" + (dir / "films/") + ";2\r\n");
}

// ---- The SMS editor ----

TEST_F(ScreenChangeTest, AChangedSmsTextGoesToTheOutbox) {
  const ScreenHandle editor = AddPlain("smsoutdetails.skin");
  editor->AddTextbox("T,10,10,100,20");
  ASSERT_FALSE(editor->txt.empty());
  // The text to compare with. While the text box still holds the same words nothing is stored,
  // though EntryText is set all the same.
  app().phone.SmsEditorText = "see you";
  editor->txt[0]->SetText("see you");
  Leave(editor, "sms.skin");
  EXPECT_THAT(CallsStarting("StoreSmsInOutbox"), IsEmpty());
  EXPECT_EQ(app().phone.EntryText, "see you");

  // Now the box differs from SmsEditorText, and the new text is what goes to the outbox.
  editor->txt[0]->SetText("see you at 8");
  Leave(editor, "sms.skin");
  EXPECT_THAT(CallsStarting("StoreSmsInOutbox"), ElementsAre("StoreSmsInOutbox see you at 8"));
}

// ---- Embedded programs ----

TEST_F(ScreenChangeTest, AnEmbeddedProgramIsHiddenWithTheScreenThatHoldsIt) {
  const ScreenHandle nav = AddPlain("navigation.skin");
  nav->AppName = "!Navit";
  Leave(nav, "settings.skin");
  // The program's name is passed on with its leading "!" intact.
  EXPECT_THAT(CallsStarting("ShowAppWindow"), ElementsAre("ShowAppWindow !Navit hide"));
}

TEST_F(ScreenChangeTest, LeavingANavigationScreenKeepsTheWaveVolumeAsTheVoiceReference) {
  // The reading is wider than 16 bits on purpose: of 0x1234ABCD only the low half, 0xABCD, is
  // compared below.
  app().player.ScreenChange.ReadWaveVolume = [] { return std::optional<uint32_t>(0x1234ABCDu); };
  app().shell.Variables.Set("igautosw", "true");
  app().screen.Services.navigation.IGuidanceWnd = 77;
  Leave(AddPlain("mappoint_gps.skin"), "menu.skin");
  // The cast compares the low 16 bits as an unsigned number, whatever sign the stored value has.
  EXPECT_EQ(static_cast<uint16_t>(app().startup.WaveVolume), 0xABCDu);

  app().startup.WaveVolume = 0;
  // The same settings and reading are in force, but this is no navigation screen, so the 0 set
  // just before must survive.
  Leave(AddPlain("radio_player.skin"), "menu.skin");
  EXPECT_EQ(app().startup.WaveVolume, 0);
}

// ---- The video screens ----

TEST_F(ScreenChangeTest, TheDvdShowsTheVideoFormOverTheBottomAlignedVideoScreen) {
  const ScreenHandle video = AddPlain("video_player.skin");
  video->DCPic(0, AlphaLayer(0xFF000000, false));  // 480 high
  video->OH = 480;
  video->H = 300;
  video->PosY = 20;
  video->Window().SetBounds(5, 20, 500, 300);
  app().shell.builtinvideo = true;
  // The pointer starts in the very corner, so that the move to 1, 1 checked at the end is visible.
  app().runtime->SetCursorPos(0, 0);
  Leave(menu, "dvd");
  EXPECT_FALSE(app().shell.builtinvideo);
  EXPECT_TRUE(app().touchlist.VideoIsActive);
  // Tag holds, as text, the builtinvideo value from before the DVD switched it off.
  EXPECT_EQ(app().screen.frmMP.Tag, "True");
  // 480 x 300 / 480 = 300: the whole area; then half the picture's height.
  EXPECT_EQ(video->Window().Top(), 20);
  EXPECT_EQ(video->Window().Height(), 300);
  // Doubling OH halves the height: 480 x 300 / 960 = 150. The top moves down to 170, so the bottom
  // edge stays at 20 + 300 = 320; the left edge is not touched.
  video->OH = 960;
  Leave(menu, "video_player.skin");
  EXPECT_EQ(video->Window().Height(), 150);
  EXPECT_EQ(video->Window().Top(), 20 + 300 - 150);
  EXPECT_EQ(video->Window().Left(), 5);
  // The mode the DVD forced is what the form remembers now.
  EXPECT_EQ(app().screen.frmMP.Tag, "False");
  // A pointer at the corner is moved off it.
  EXPECT_EQ(app().runtime->CursorX(), 1);
  EXPECT_EQ(app().runtime->CursorY(), 1);
}

// ---- Bad input ----

TEST_F(ScreenChangeTest, BadNamesAndListsChangeNothingTheyShouldNot) {
  app().shell.resumemusic = 2;
  app().player.activesourceid = 5;
  // A name of 10000 characters matches no known screen and is handled like any ordinary one: the
  // music resumes.
  Leave(menu, std::string(10000, 'x'));
  EXPECT_THAT(calls, ElementsAre("CheckResume"));
  // A target that is not loaded is not aligned; the sources still switch.
  calls.clear();
  Leave(menu, "video_player.skin");
  EXPECT_THAT(calls, ElementsAre("SaveResume False False", "StopTrack"));
  EXPECT_TRUE(app().screen.frmMP.Visible());
  // A screen that is gone is left without its own steps (the film gone
  // first, as the video screen's leaving ends it).
  app().screen.frmMP.Unload();
  app().touchlist.VideoIsActive = false;
  const ScreenHandle gone = AddPlain("osk.skin");
  // The test still holds the handle, so Leave receives a screen that has been unloaded.
  UnloadScreen(gone);
  calls.clear();
  Leave(gone, "settings.skin");
  // The keyboard's NotTopMost is missing from the list: the steps for the screen left are skipped,
  // while those for the next screen still run.
  EXPECT_THAT(calls, ElementsAre("CheckResume"));
}

}  // namespace
}  // namespace dw::test
