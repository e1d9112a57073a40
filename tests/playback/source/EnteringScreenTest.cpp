// Entering a screen: video left (the video mode back from the form's tag,
// the flags of a second monitor), the map window, the old screen discarded
// (never the screen shown), the set-up by the new name (map folder, web
// browser, phone and SMS screens, the video and DVD programs with
// their bounded waits), and the active source worked out at the end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/FakeClock.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "playback/FakePlayer.h"
#include "playback/ScreenChangeFixture.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/ScopedEnv.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// ---- Step 1 and the end: the snapshot window and the active source ----

TEST_F(ScreenChangeTest, TheSnapshotWindowIsHiddenFirstAndTheActiveSourceWorkedOutLast) {
  // The hook is recorded so that its place before all other steps can be checked.
  Hooks().HideDrawWindow = [this] { Record("HideDrawWindow"); };
  Enter(AddPlain("settings.skin"), "menu.skin");
  EXPECT_THAT(calls, ElementsAre("HideDrawWindow", "UpdateActiveSource"));
}

TEST_F(ScreenChangeTest, TheActiveSourceIsWorkedOutEvenWhenAStepFails) {
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = true;
  app().screen.frmMP.Show();
  app().screen.frmMP.Tag = "True";
  // Two steps fail in one pass, this one while the video is left and the hook below at the very
  // start. The video form must still be unloaded and the active source worked out, so one failing
  // step may not end the others.
  app().player.ScreenChange.UnloadOSD = [] { throw std::runtime_error("no on-screen display"); };
  Hooks().HideDrawWindow = [] { throw std::runtime_error("no snapshot window"); };
  Enter(AddPlain("video_player.skin"), "menu.skin");
  EXPECT_FALSE(app().screen.frmMP.Loaded());
  EXPECT_EQ(calls.back(), "UpdateActiveSource");
}

// Leaving a film for the menu with resumemusic 2: the music's check waits
// until the film's form has gone (the film would still count as the
// source), then runs once; with the film kept on a video screen it does not.
TEST_F(ScreenChangeTest, TheMusicComesBackOnceTheFilmHasGone) {
  app().shell.resumemusic = 2;
  // The two targets differ in whether the film ends: the menu takes it down, the video browser
  // keeps it running.
  for (const char* next : {"menu.skin", "video_browser.skin"}) {
    SCOPED_TRACE(next);
    app().touchlist.VideoIsActive = true;
    app().screen.frmMP.Show();
    const ScreenHandle video = AddPlain("video_player.skin");
    calls.clear();
    // Leave and Enter are the two halves of one screen change. The list is checked between them
    // because the film's form only goes in Enter, so a CheckResume already in Leave would come too
    // early.
    Leave(video, next);
    EXPECT_THAT(calls, Not(Contains("CheckResume"))) << "checked while the film was up";
    Enter(video, next);
    const bool left = std::string(next) == "menu.skin";
    EXPECT_EQ(app().touchlist.VideoIsActive, !left);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CheckResume"), left ? 1 : 0);
    // In the video browser pass the form is still loaded, so it is taken down by hand.
    app().screen.frmMP.Unload();
    app().touchlist.VideoIsActive = false;
  }
}

// ---- Steps 2 to 4: video and the map left ----

struct LeaveCase {
  // One way of leaving a video screen: the state before it, then the flags, calls and form
  // expected after it.
  const char* label;
  bool dual;
  const char* old;
  const char* next;
  bool mpcVideo;
  bool mpcDvd;
  // Afterwards:
  bool videoActive;
  bool builtin;
  bool mpcVideoAfter;
  bool mpcDvdAfter;
  bool radioActive;
  // Without the closing UpdateActiveSource, which the loop adds to every case.
  std::vector<std::string> calls;
  // The video form afterwards: "unloaded", "hidden" or "shown".
  std::string form;
};

TEST_F(ScreenChangeTest, LeavingVideoRestoresTheModeAndSwitchesTheSources) {
  const LeaveCase cases[] = {
      {"one monitor, to the menu", false, "video_player.skin", "menu.skin", true, false,  //
       false, true, true, false, false, {"frmOSD.Unload"}, "unloaded"},
      {"one monitor, to the video browser", false, "video_player.skin", "video_browser.skin", true, false,  //
       true, false, true, false, false, {}, "shown"},
      {"second monitor, to the radio", true, "video_player.skin", "radio_player.skin", true, false,  //
       false, true, false, false, true, {"frmOSD.Unload", "NotTopMost video_player.skin"}, "unloaded"},
      {"second monitor, to the menu", true, "video_player.skin", "menu.skin", true, false,  //
       true, false, true, false, false, {"NotTopMost video_player.skin"}, "hidden"},
      {"second monitor, DVD to the menu", true, "windvd_player.skin", "menu.skin", false, true,  //
       true, false, false, true, false, {"NotTopMost windvd_player.skin"}, "hidden"},
  };
  // The app is shared by all cases, so each one sets every flag it later checks.
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    app().shell.usedualmon = c.dual;
    app().shell.builtinvideo = false;
    app().touchlist.VideoIsActive = true;
    // The form's tag holds the video mode to go back to. builtinvideo starts as false, so a true
    // afterwards can only come from this tag; the video browser case keeps the film and stays at
    // false.
    app().screen.frmMP.Tag = "True";
    app().player.MPCVideoOn = c.mpcVideo;
    app().player.MPCDVDOn = c.mpcDvd;
    app().radio.RadioIsActive = false;
    const ScreenHandle next = AddPlain(c.next);
    // Hidden first, so that being visible afterwards proves that Enter showed it.
    next->Window().Hide();
    app().screen.frmMP.Show();
    calls.clear();
    Enter(AddPlain(c.old), c.next);
    const VideoForm& form = app().screen.frmMP;
    // Loaded is asked first, because an unloaded form is also not visible and would otherwise pass
    // for "hidden".
    EXPECT_EQ(!form.Loaded() ? "unloaded" : form.Visible() ? "shown" : "hidden", c.form);
    EXPECT_EQ(app().touchlist.VideoIsActive, c.videoActive);
    EXPECT_EQ(app().shell.builtinvideo, c.builtin);
    // With a second monitor the target decides. Going to the menu hides the form but keeps
    // VideoIsActive and the program's flag, while going to the radio unloads the form, clears both
    // and sets RadioIsActive.
    EXPECT_EQ(app().player.MPCVideoOn, c.mpcVideoAfter);
    EXPECT_EQ(app().player.MPCDVDOn, c.mpcDvdAfter);
    EXPECT_EQ(app().radio.RadioIsActive, c.radioActive);
    std::vector<std::string> expected = c.calls;
    expected.push_back("UpdateActiveSource");
    EXPECT_EQ(calls, expected);
    // Whoever took something down shows the new screen again in front.
    EXPECT_EQ(next->Window().Visible(), !c.calls.empty());
  }
}

TEST_F(ScreenChangeTest, AVideoLeftForAnOutsideDvdProgramStopsThePlayer) {
  auto player = std::make_shared<FakePlayer>(0);
  app().player.Player = player;
  player->Play();
  app().shell.usedualmon = true;
  app().touchlist.VideoIsActive = true;
  app().player.MPCVideoOn = true;
  ScreenChangeHooks& n = app().player.ScreenChange;
  // Replaces the recorder with one that also stops the fake player, so the player's state follows
  // the call.
  n.StopTrack = [this, player] {
    Record("StopTrack");
    player->StopTrack();
  };
  n.FindAppWindow = [](const std::string&) -> uint64_t { return 0; };
  n.SendKeysToApp = [](const std::string&) {};
  // The window already stands at the left edge, so the wait for the DVD program has nothing to
  // wait for.
  n.WindowRect = [](uint64_t) { return std::optional(platform::Rect{0, 0, 10, 10}); };
  Enter(menu, "external_dvd.skin");
  EXPECT_TRUE(app().player.ExtDVDOn);
  EXPECT_FALSE(app().player.MPCVideoOn);
  // The place is saved once and the player stopped once, and MPCVideoOn gives way to ExtDVDOn.
  EXPECT_THAT(CallsStarting("SaveResume"), ElementsAre("SaveResume False False"));
  EXPECT_THAT(CallsStarting("StopTrack"), ElementsAre("StopTrack"));
}

TEST_F(ScreenChangeTest, TheMapWindowGoesWithTheMapScreen) {
  const ScreenHandle next = AddPlain("menu2.skin");
  // The new screen starts hidden, because giving up the map's place in front must also bring this
  // screen up.
  next->Window().Hide();
  Enter(AddPlain("mappoint_gps.skin"), "menu2.skin");
  EXPECT_THAT(calls, ElementsAre("frmMPT.Hide", "NotTopMost mappoint_gps.skin", "UpdateActiveSource"));
  EXPECT_TRUE(next->Window().Visible());
}

// ---- Step 5: the old screen discarded ----

class DiscardTest : public ScreenChangeTest {
 protected:
  // Adds a screen that may be unloaded when it is left. Plain screens stay loaded.
  ScreenHandle Discardable(const std::string& tag) {
    ScreenHandle s = AddPlain(tag);
    s->Discardable = true;
    return s;
  }
};

TEST_F(DiscardTest, ADiscardableScreenLeftIsUnloadedAndTheLastScreenTakesItsSlot) {
  const ScreenHandle browser = Discardable("audio_browser.skin");
  AddPlain("radio_player.skin");
  AddPlain("settings.skin");
  // The current name must be the new screen, since a screen whose name is current is not
  // discarded.
  app().screen.CurScreen = "settings.skin";
  Enter(browser, "settings.skin");
  EXPECT_FALSE(browser.Loaded());
  // The slots were menu, browser, radio, settings. Slot 1 is freed, settings moves from slot 3
  // into it and the list shrinks by one, so the order of screens changes and a slot number kept
  // from before may point to another screen.
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "settings.skin", "radio_player.skin"));

  // The last slot just goes.
  const ScreenHandle last = Discardable("wait.skin");
  Enter(last, "settings.skin");
  EXPECT_FALSE(last.Loaded());
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "settings.skin", "radio_player.skin"));
}

TEST_F(DiscardTest, KeptAndNotDiscardableScreensStay) {
  // The kept name differs from the screen's in case and still matches, and the empty entry before
  // it does not end the search.
  app().shell.keeploaded = {"", "Audio_Browser.skin"};
  const ScreenHandle browser = Discardable("audio_browser.skin");
  const ScreenHandle plain = AddPlain("radio_player.skin");
  AddPlain("settings.skin");
  app().screen.CurScreen = "settings.skin";
  Enter(browser, "settings.skin");
  Enter(plain, "settings.skin");
  EXPECT_TRUE(browser.Loaded());
  EXPECT_TRUE(plain.Loaded());

  // A thousand kept names are read through like a few.
  app().shell.keeploaded.assign(1000, "other.skin");
  // The same browser that was kept above goes now, as none of the names is its own.
  Enter(browser, "settings.skin");
  EXPECT_FALSE(browser.Loaded());
}

TEST_F(DiscardTest, TheScreenShownIsNeverDiscarded) {
  // "optimize": the route list is entered again from itself.
  const ScreenHandle route = Discardable("mappoint_route_list.skin");
  app().screen.CurScreen = "mappoint_route_list.skin";
  route->Window().Show();
  // The old and the new screen are one and the same here, so discarding the old one would unload
  // what the user is looking at.
  Enter(route, "mappoint_route_list.skin");
  ASSERT_TRUE(route.Loaded());
  EXPECT_TRUE(route->Window().Visible());
  EXPECT_THAT(Tags(), ElementsAre("menu.skin", "mappoint_route_list.skin"));

  // Nor the screen just shown when the current name says otherwise.
  const ScreenHandle video = Discardable("video_player.skin");
  // CurScreen names a third screen, so only the comparison with the name being entered can save
  // this one.
  app().screen.CurScreen = "dvd_player.skin";
  Enter(video, "video_player.skin");
  EXPECT_TRUE(video.Loaded());
  // And never the main menu's slot.
  menu->Discardable = true;
  // Discardable is set on the menu on purpose. Its slot is protected whatever the flag says.
  Enter(menu, "video_player.skin");
  EXPECT_TRUE(menu.Loaded());
}

TEST_F(DiscardTest, TheSetUpStillSeesTheNameOfTheDiscardedScreen) {
  const ScreenHandle contacts = Discardable("contacts.skin");
  const ScreenHandle details = AddPlain("contactdetails.skin");
  app().screen.CurScreen = "contactdetails.skin";
  app().phone.ContactName = "Ada";
  details->txt[0]->Tag = "Name";
  // The contacts screen is unloaded before the set-up runs, yet the set-up fills the details only
  // when coming from a contact list. The old name must therefore be taken before the screen goes;
  // read afterwards, it would leave the box empty.
  Enter(contacts, "contactdetails.skin");
  EXPECT_FALSE(contacts.Loaded());
  EXPECT_EQ(details->txt[0]->Text(), "Ada");
}

// ---- Step 6: the set-up by name ----

TEST_F(ScreenChangeTest, TheMapBrowserShowsTheMapsFolderWithoutItsUpEntry) {
  dir.Write("Maps/Europe.ptm", "x");
  dir.Write("Maps/Asia.ptm", "x");
  const ScreenHandle browser = AddPlain("mappoint_map_browser.skin");
  browser->DL->FileTypes = "*.*";
  // With folders shown the list would begin with an up entry, so its absence below is the work of
  // the set-up.
  browser->DL->ShowDirs = true;
  Enter(menu, "mappoint_map_browser.skin");
  const TouchList& dl = *browser->DL;
  EXPECT_EQ(dl.path(), DataPath("Maps/"));
  EXPECT_NE(dl.GetItem(0), "..");
  // The list takes "none" (-1) as its first row, as it takes every value
  // below its first.
  EXPECT_EQ(dl.Value(), 0);
}

TEST_F(ScreenChangeTest, TheWebBrowserStartsAndItsWindowIsNamedAsTheRemoteFoundIt) {
  // The browser remote names the window it found; the screen takes that
  // name for the browser types it knows, or when a window spec is set.
  std::vector<std::string> launched;
  // Numbers the names by launch, so AppName shows which launch it was taken from, or that it was
  // not taken at all.
  Hooks().LaunchBrowser = [&](const std::string& address) {
    launched.push_back("[" + address + "]");
    app().browser.BrowserWindowName = "found " + std::to_string(launched.size());
  };
  const ScreenHandle web = AddPlain("wbrowser.skin");
  const struct {
    int16_t type;
    const char* browserwindow;
    const char* appName;
  } cases[] = {{0, "", "found 1"}, {1, "", "found 2"}, {2, "", "as it was"}, {2, "!chromium!", "found 4"}};
  for (const auto& c : cases) {
    // Put back for each case, or the name from the launch before would look like a new one.
    web->AppName = "as it was";
    app().shell.browsertype = c.type;
    app().shell.browserwindow = c.browserwindow;
    Enter(menu, "wbrowser.skin");
    EXPECT_EQ(web->AppName, c.appName);
  }
  // The browser is launched once per entry, each time with an empty address, even in the case that
  // ignores the window's name.
  EXPECT_THAT(launched, ElementsAre("[]", "[]", "[]", "[]"));
}

// curInList is the list the screen has remembered, list the one that must be filled when it is
// entered.
struct PhoneCase {
  const char* screen;
  int16_t curInList;
  int16_t list;
};

TEST_F(ScreenChangeTest, EachPhoneScreenShowsItsOwnListOrItsFirst) {
  // Equal to the list the contact and number screens fall back to in the cases below.
  app().shell.standardphonebook = 1;
  // A remembered list is kept if it suits the screen, otherwise the screen's own first list is
  // taken. calls.skin keeps 8 but turns 1 into 3, sms.skin keeps 9 but turns 6 into 7, and
  // contacts.skin keeps 0, which is a valid list, while -1 becomes 1.
  const PhoneCase cases[] = {
      {"calls.skin", 1, 3},    {"calls.skin", 8, 8},    {"contacts.skin", 0, 0}, {"contacts.skin", 5, 5},
      {"rozed.skin", 6, 1},    {"contacts.skin", -1, 1}, {"sms.skin", 6, 7},      {"sms.skin", 9, 9},
      {"smsnumber.skin", 2, 2}, {"smsnumber2.skin", 3, 1},
  };
  for (const PhoneCase& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.curInList));
    const ScreenHandle s = AddPlain(c.screen);
    s->CurInList = c.curInList;
    calls.clear();
    Enter(menu, c.screen);
    EXPECT_THAT(CallsStarting("FillPhoneList"), ElementsAre("FillPhoneList " + std::to_string(c.list)));
    // Several cases use the same screen name, so this one is removed before the next is added.
    UnloadScreen(s);
  }
}

TEST_F(ScreenChangeTest, ContactDetailsAreFilledOnlyFromAContactListOrTheNumberMenu) {
  PhoneState& p = app().phone;
  p.ContactName = "Ada";
  p.ContactPhoneMobil = "0170";
  p.ContactCity = "London";
  app().shell.contactspicturespath = "/pics/";
  const ScreenHandle details = AddPlain("contactdetails.skin");
  details->AddTextbox("T,1,1,10,10");
  details->AddTextbox("T,1,20,10,10");
  details->AddTextbox("T,1,40,10,10");
  details->txt[0]->Tag = "ContactName";
  // Written in capitals to show that the field names are matched without regard to case.
  details->txt[1]->Tag = "NUMBERMOBIL";
  // No contact field has this name, so the set-up must leave the box and its text alone.
  details->txt[2]->Tag = "notes";
  details->txt[2]->SetText("kept");

  // The SMS list is not a contact list, so neither the boxes nor the picture path are touched
  // although a contact is set.
  Enter(AddPlain("sms.skin"), "contactdetails.skin");
  EXPECT_EQ(details->txt[0]->Text(), "");
  EXPECT_EQ(app().values.CoverArtPath, "");

  Enter(AddPlain("calls.skin"), "contactdetails.skin");
  EXPECT_EQ(details->txt[0]->Text(), "Ada");
  EXPECT_EQ(details->txt[1]->Text(), "0170");
  EXPECT_EQ(details->txt[2]->Text(), "kept");
  // The picture path is the folder, the contact's name and ".jpg" joined as they are, so the
  // folder setting has to end in a slash.
  EXPECT_EQ(app().values.CoverArtPath, "/pics/Ada.jpg");

  // After the menu that saves a number the form shows the number chosen.
  p.ContactName = "";
  p.ContactPhoneMobil = "0123";
  Enter(AddPlain("choose_save_number.skin"), "contactdetails.skin");
  // An empty field is written as well: the box held "Ada" from the entry before and must not keep
  // it.
  EXPECT_EQ(details->txt[0]->Text(), "");
  EXPECT_EQ(details->txt[1]->Text(), "0123");
}

TEST_F(ScreenChangeTest, TheSmsScreensShowTheTextAndTheEditorRemembersItUnlessBackFromTyping) {
  PhoneState& p = app().phone;
  p.EntryText = "hello";
  const ScreenHandle in = AddPlain("smsindetails.skin");
  Enter(menu, "smsindetails.skin");
  EXPECT_EQ(in->txt[0]->Text(), "hello");

  const ScreenHandle editor = AddPlain("smsoutdetails.skin");
  // Coming from the SMS list, the editor notes the text it starts with. Leaving compares the text
  // against this note.
  Enter(AddPlain("sms.skin"), "smsoutdetails.skin");
  EXPECT_EQ(p.SmsEditorText, "hello");
  EXPECT_EQ(editor->txt[0]->Text(), "hello");

  // Back from the keyboard the text differs, but the text on entry stays,
  // so leaving the editor keeps the new text.
  p.EntryText = "hello you";
  Enter(AddPlain("osk.skin"), "smsoutdetails.skin");
  EXPECT_EQ(editor->txt[0]->Text(), "hello you");
  EXPECT_EQ(p.SmsEditorText, "hello");
  // The box holds "hello you" and the note "hello", so the text counts as changed and is stored.
  // Had the return from the keyboard renewed the note, both would be equal and the new text would
  // be lost.
  Leave(editor, "sms.skin");
  EXPECT_THAT(CallsStarting("StoreSmsInOutbox"), ElementsAre("StoreSmsInOutbox hello you"));
}

TEST_F(ScreenChangeTest, TheMapScreenShowsTheMapWindowAndStaysOnTop) {
  bool idleReset = false;
  // A hook of its own instead of the call list, so the exact order checked below stays free of it.
  Hooks().ResetMapIdleCounter = [&] { idleReset = true; };
  const ScreenHandle map = AddPlain("mappoint_gps.skin");
  Enter(menu, "mappoint_gps.skin");
  EXPECT_THAT(calls, ElementsAre("frmMPT.Show", "TopMost mappoint_gps.skin", "UpdateActiveSource"));
  EXPECT_TRUE(idleReset);
  EXPECT_TRUE(map->Window().Visible());
}

TEST_F(ScreenChangeTest, TheRouteListIsRefilledFromTheRoute) {
  app().player.ScreenChange.RouteWaypoints = [] { return std::vector<std::string>{"Start", "Via", "End"}; };
  const ScreenHandle route = AddPlain("mappoint_route_list.skin");
  // An old row that must be gone afterwards, so the list has to be cleared before the waypoints
  // are added.
  route->DL->AddItem("old");
  Enter(menu, "mappoint_route_list.skin");
  EXPECT_EQ(route->DL->GetItem(0), "Start");
  EXPECT_EQ(route->DL->GetItem(2), "End");
  // Max is the index of the last row: three waypoints give 2.
  EXPECT_EQ(route->DL->Max(), 2);
}

TEST_F(ScreenChangeTest, NoZoomSwitchesTheZoomOffEvenWhenNoVideoStarts) {
  app().shell.nozoom = true;
  AddPlain("video_player.skin");
  Enter(AddPlain("mixer.skin"), "video_player.skin");
  EXPECT_THAT(calls, ElementsAre("UpdateActiveSource"));
  // The zoom stepped on from "none yet".
  EXPECT_EQ(app().screen.frmMP.ARMode, 0);
  EXPECT_FALSE(app().player.MPCVideoOn);
}

// ---- The video and DVD programs ----

class VideoStartTest : public ScreenChangeTest {
 protected:
  // Gives each test a player program that exists, the settings and position files and a video
  // screen, but no videos.m3u. Tests that need a list write their own.
  void SetUp() override {
    ScreenChangeTest::SetUp();
    app().shell.mpcpath = dir / "mpc/mplayerc.exe";
    dir.Write("mpc/mplayerc.exe", "");
    // The player's socket goes to a runtime folder of the test's own.
    std::filesystem::create_directories(dir / "run");
    // A runtime folder has to belong to its user alone, so group and others get no rights.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    // Held in a member so that the variable stays set for the whole test and not just until SetUp
    // returns.
    runtimeFolder = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir / "run").c_str());
    dir.Write("mpc.ini", "[Settings]\r\nZoom=1\r\n");
    dir.Write("video.ini", "00:12:30\r\n");
    dir.Write("dvd.ini", "01:02:03\r\n");
    AddPlain("video_player.skin");
  }
  // The fixture's clock, so waits of several seconds can be measured as differences between two
  // readings.
  platform::SteadyTime Now() { return platform.Clock().Now(); }
  std::unique_ptr<ScopedEnv> runtimeFolder;
};

TEST_F(VideoStartTest, TheOutsidePlayerStartsWithTheVideoListAndResumes) {
  dir.Write("videos.m3u", "a.avi\r\n");
  const platform::SteadyTime start = Now();
  Enter(AddPlain("audio_player.skin"), "video_player.skin");
  EXPECT_TRUE(app().player.MPCVideoOn);
  EXPECT_FALSE(app().player.MPCDVDOn);
  EXPECT_EQ(app().screen.frmMP.Position, "00:00:00");
  const std::string started = "Start \"" + app().shell.mpcpath + "\" ";
  // Three parts of the command line are checked: the quoted program, the settings file and, after
  // the "--" that ends the options, the list.
  EXPECT_THAT(calls, ElementsAre(AllOf(StartsWith(started), HasSubstr(" --include=" + (dir / "mpc.ini")),
                                       EndsWith(" -- " + CachePath("videos.m3u"))),
                                 "UpdateActiveSource"));
  // Its window was waited for 5 s.
  EXPECT_EQ(Now() - start, std::chrono::seconds(5));
}

// The player reads mpc.ini where it lies: nothing is written beside the
// program, where "ini" in place of the last three letters of /usr/bin/mpv
// would be /usr/bin/ini.
TEST_F(VideoStartTest, NothingIsWrittenBesideThePlayerProgram) {
  dir.Write("videos.m3u", "a.avi\r\n");
  // One name has a three-letter ending and one has none, so a file name made by cutting off
  // letters would show up in either folder.
  for (const char* program : {"mpc/mplayerc.exe", "bin/mpv"}) {
    SCOPED_TRACE(program);
    dir.Write(program, "");
    app().shell.mpcpath = dir / program;
    const std::filesystem::path folder = std::filesystem::path(dir / program).parent_path();
    // Cleared because the first pass has already set it, and this pass must start as from no
    // video.
    app().player.MPCVideoOn = false;
    Enter(AddPlain("audio_player.skin"), "video_player.skin");
    app().player.MPCDVDOn = false;
    Enter(menu, "dvd");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
    // After a video and a DVD start the folder still holds the program and nothing else.
    EXPECT_THAT(files, ElementsAre(std::filesystem::path(program).filename().string()));
  }
}

TEST_F(VideoStartTest, TheBuiltInPlayerLoadsTheMovieAndWithoutAListANewOneIsMade) {
  app().shell.builtinvideo = true;
  dir.Write("videos.m3u", "a.avi\r\n");
  app().screen.frmMP.Show();
  Enter(AddPlain("audio_player.skin"), "video_player.skin");
  // No "Start" entry: the built-in player loads the list's first film itself and runs no outside
  // program.
  EXPECT_THAT(calls, ElementsAre("UpdateActiveSource"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->LoadedPath(), "a.avi");
  EXPECT_EQ(movie->getStatus(), "Playing");
  EXPECT_FALSE(std::filesystem::exists(dir / "mpc/mplayerc.ini"));

  std::filesystem::remove(dir / "videos.m3u");
  // Looked up before the change, because the slot will hold another screen afterwards.
  const int slot = FindScreen("video_player.skin");
  const ScreenHandle replacement = AddPlain("video_player2.skin");
  // Answers with a different screen than it was given, to show that the caller puts the returned
  // one into the old screen's slot. The caller must go on with that screen and not with the one it
  // passed in.
  app().player.ScreenChange.PlayVideos = [&](ScreenHandle screen, bool append) {
    Record(std::string("PlayVideos ") + TagOf(screen) + (append ? " append" : ""));
    return replacement;
  };
  calls.clear();
  // The first start left the flag set, so it is cleared to let the second entry start a video
  // again.
  app().player.MPCVideoOn = false;
  Enter(AddPlain("radio_player.skin"), "video_player.skin");
  EXPECT_THAT(calls, ElementsAre("PlayVideos video_player.skin", "UpdateActiveSource"));
  EXPECT_EQ(app().screen.Screens[static_cast<size_t>(slot)], replacement);
}

TEST_F(VideoStartTest, TheDvdStartsThePlayerWithItsKeyOnceItsWindowIsThere) {
  app().player.ScreenChange.SendDvdKey = [this] { Record("Ctrl+D"); };
  // The player's window counts as present from the start, so the wait ends at once and the clock
  // does not move.
  app().screen.frmMP.Attached = true;
  const platform::SteadyTime start = Now();
  Enter(menu, "dvd");
  EXPECT_TRUE(app().player.MPCDVDOn);
  // The order matters: the key goes out only after the program was started and its window is
  // there. The program starts idle, with a window but without a file, and the key then opens the
  // DVD.
  EXPECT_THAT(calls, ElementsAre(AllOf(StartsWith("Start \"" + app().shell.mpcpath + "\" --input-ipc-server="),
                                       EndsWith(" --idle=yes --force-window=yes")),
                                 "Ctrl+D", "UpdateActiveSource"));
  EXPECT_EQ(Now(), start);

  // A menu shown since the last load keeps the DVD from starting again.
  calls.clear();
  app().player.MPCDVDOn = false;
  // The flag is off again, so only the last argument, true for a menu shown, can hold back the
  // second start.
  Enter(menu, "dvd", true);
  EXPECT_THAT(calls, ElementsAre("UpdateActiveSource"));
}

TEST_F(VideoStartTest, ASecondMonitorStartsTheVideoOnlyFromAPlayerScreenOrWhenItIsNotOnYet) {
  app().shell.usedualmon = true;
  app().shell.builtinvideo = true;
  dir.Write("videos.m3u", "a.avi\r\n");
  // The video is already on, so entering the screen alone is no reason to load it again.
  app().player.MPCVideoOn = true;
  app().screen.frmMP.Show();
  ASSERT_NE(movie, nullptr);
  // settings.skin is no player screen, so nothing is loaded. The same entry from XM.skin below
  // does load the list's first film.
  Enter(AddPlain("settings.skin"), "video_player.skin");
  EXPECT_EQ(movie->LoadedPath(), "");
  Enter(AddPlain("XM.skin"), "video_player.skin");
  EXPECT_EQ(movie->LoadedPath(), "a.avi");
}

TEST_F(ScreenChangeTest, TheDvdProgramIsWaitedForThenPlacedOverTheMainArea) {
  // The menu's place and size stand for the main area. They come back as "0,10,800,400" in the
  // placement checked below.
  menu->PosX = 0;
  menu->PosY = 10;
  menu->W = 800;
  menu->H = 400;
  std::vector<std::string> placed;
  ScreenChangeHooks& n = app().player.ScreenChange;
  int looks = 0;
  n.FindAppWindow = [](const std::string&) -> uint64_t { return 42; };
  // Each look at the program sends it a "Z", and the comparison adds 1 for it, so looks counts the
  // rounds of the wait.
  n.SendKeysToApp = [&](const std::string& keys) { looks += keys == "Z"; };
  // The program's window reaches the left edge at the third look.
  n.WindowRect = [&](uint64_t window) {
    // The left edge is at 200 for the first two looks and at 0 from the third, which ends the wait
    // with looks at 3.
    return std::optional(platform::Rect{looks >= 3 ? 0 : 200, 0, 640, 480 + static_cast<int>(window)});
  };
  n.EmbedAppWindow = [&](const std::string& spec, int32_t x, int32_t y, int32_t w, int32_t h, uint64_t parent) {
    placed.push_back(spec + " " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                     std::to_string(h) + " in " + WindowName(parent));
  };
  app().shell.dvdname = "WinDVD";
  AddPlain("windvd_player.skin");
  Enter(menu, "windvd_player.skin");
  EXPECT_EQ(looks, 3);
  EXPECT_EQ(cs().ExtAppWnd, 42u);
  EXPECT_TRUE(app().player.ExtDVDOn);
  // The window is placed once, and only after the wait, inside the new screen's own window.
  EXPECT_THAT(placed, ElementsAre("WinDVD 0,10,800,400 in windvd_player.skin"));
  EXPECT_THAT(calls, ElementsAre("TopMost windvd_player.skin", "frmBack.Hide", "ShowAppWindow WinDVD",
                                 "ShowMouseCursor", "UpdateActiveSource"));

  // A window that never arrives is waited for 20 s, then placed all the same.
  looks = -1000;
  const platform::SteadyTime start = platform.Clock().Now();
  Enter(menu, "windvd_player.skin");
  EXPECT_GE(platform.Clock().Now() - start, std::chrono::seconds(20));
  // The upper bound checks that the wait stops soon after its limit and is not run a second time.
  EXPECT_LT(platform.Clock().Now() - start, std::chrono::seconds(21));
  EXPECT_EQ(placed.size(), 2u);
}

// ---- Bad input ----

TEST_F(ScreenChangeTest, AMissingScreenOrAHugeNameStillEndsWithTheActiveSource) {
  // An empty handle stands for an old screen that is gone, and the long name matches no set-up, so
  // only the closing step is left.
  Enter(ScreenHandle(), std::string(10000, 'y'));
  EXPECT_THAT(calls, ElementsAre("UpdateActiveSource"));
  calls.clear();
  // These names do have a set-up, but none of the screens was added, so each set-up has to cope
  // with finding no screen and make no calls of its own.
  for (const char* name : {"contactdetails.skin", "mappoint_map_browser.skin", "wbrowser.skin", "calls.skin"}) {
    Enter(menu, name);
  }
  EXPECT_THAT(calls, ElementsAre("UpdateActiveSource", "UpdateActiveSource", "UpdateActiveSource",
                                 "UpdateActiveSource"));
}

}  // namespace
}  // namespace dw::test
