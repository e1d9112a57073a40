// Showing a screen: the first show's set-up happens once, the lists follow
// the player at every show, the album art is found next to the playing
// track, and the visibility check sets the dimmer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/TouchWheel.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/TimerControl.h"
#include "playback/FakePlayer.h"
#include "screen/ScreenFixture.h"
#include "shell/App.h"
#include "support/TempDir.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

// A player that gives every entry's path and title itself, so the play
// list's rebuild on showing keeps the titles a test sets.
class TitledPlayer : public FakePlayer {
 public:
  // The entry count comes from the titles alone; paths may be the shorter list, since At answers
  // an index past its end with an empty string.
  TitledPlayer(int32_t playing, std::vector<std::string> titles, std::vector<std::string> paths)
      : FakePlayer(playing), titles_(std::move(titles)), paths_(std::move(paths)) {}
  int32_t GetPlaylistLength() override { return static_cast<int32_t>(titles_.size()); }
  std::string list(int32_t index) override { return At(paths_, index); }
  // The tag name asked for is ignored, so any tag of an entry reads as its title.
  std::string Tag(int32_t index, const std::string&) override { return At(titles_, index); }
  bool TagSupport() override { return true; }

 private:
  static std::string At(const std::vector<std::string>& v, int32_t i) {
    // The sign is tested before the cast: -1 turned into a size_t would be a huge index. An index
    // outside the list gives an empty string.
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : std::string();
  }
  std::vector<std::string> titles_, paths_;
};

class ShowFormTest : public ScreenTest {
 protected:
  // The tag must not be empty before ShowForm runs, because a screen with an empty tag is unloaded
  // instead of shown. A test that needs another skin name overwrites it.
  void SetUp() override {
    ScreenTest::SetUp();
    screen().Tag = "test.skin";
  }

  // Starts over: a fresh App and a new screen named tag.
  void Fresh(const std::string& tag) {
    // The order matters: the new App needs its runtime before a screen is made on it, and the size
    // and tag belong to that new screen. Design and shown size are equal, so nothing is scaled.
    // References taken from app() or screen() before this call must not be used after it.
    ResetApp();
    app().runtime = &platform.Runtime();
    handle = NewScreen();
    Size(800, 480, 800, 480);
    screen().Tag = tag;
  }

  // A list of the screen at a design rectangle, switched on.
  TouchList& AddList(TouchList*& slot, bool& shown, const char* name, platform::Rect at = {100, 40, 200, 120}) {
    // The window makes the list, and slot is a reference to the screen's own pointer, such as
    // screen().PL, so assigning it tells the screen which list to fill. The matching switch has to
    // be set as well.
    auto& list = screen().Window().Add<TouchList>(name);
    list.SetBounds(at.x, at.y, at.w, at.h);
    slot = &list;
    shown = true;
    return list;
  }
  TouchList& PL() { return AddList(screen().PL, screen().ShowPL, "PL"); }
  TouchList& DL() { return AddList(screen().DL, screen().ShowDL, "DL"); }

  // Writes the files under a "music" folder; answers that folder.
  std::string Music(std::initializer_list<const char*> names) {
    // The answered folder ends in a slash, so tests can append "a/" to it directly.
    for (const char* name : names) files.Write(std::string("music/") + name, "x");
    return files.Path() + "music/";
  }

  // Sets the same entries in two places: the player object, and the app's own title and path
  // lists.
  void Playing(int32_t index, std::vector<std::string> titles, std::vector<std::string> paths = {}) {
    auto& p = app().player;
    // Without given paths, one empty path is made for each title, so both lists keep the same
    // length.
    if (paths.empty()) paths.resize(titles.size());
    // The player takes copies here, so this has to come before the two moves below, which leave
    // titles and paths without their contents.
    p.Player = std::make_shared<TitledPlayer>(index, titles, paths);
    p.PlaylistTitles = std::move(titles);
    p.PlaylistPaths = std::move(paths);
  }

  // Belongs to the fixture and not to the App, so files written before a call of Fresh are still
  // there after it.
  TempDir files;
};

// An empty tag stands for a screen whose loading did not finish. ShowForm then unloads it, which
// is seen in the handle, the app's screen table, the window and the desktop.
TEST_F(ShowFormTest, AScreenThatNeverFinishedLoadingIsUnloadedInsteadOfShown) {
  screen().Tag.clear();
  app().screen.Screens = {handle};
  // The window and its desktop handle are taken before the call, because the unloaded screen can
  // no longer be reached: dereferencing its handle throws ScreenGone.
  platform::Form& window = screen().Window();
  const auto hwnd = screen().hWnd();
  screen().ShowForm();
  EXPECT_FALSE(handle.Loaded());
  EXPECT_FALSE(app().screen.Screens[0].Loaded());  // the slot holds no dangling screen
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(platform.Desktop().Get(hwnd), nullptr);
  EXPECT_THROW(*handle, ScreenGone);
}

// The scale is 1000 / 800 = 600 / 480 = 1.25, so the list's 100, 40, 200, 120 becomes 125, 50,
// 250, 150. The bounds are checked after the second show: scaling again there would move the left
// edge on to about 156.
TEST_F(ShowFormTest, TheFirstShowScalesListsAndWheelAndMakesLabelsOnce) {
  Size(800, 480, 1000, 600);
  TouchList& pl = PL();
  auto& wheel = screen().Window().Add<TouchWheel>("TW");
  wheel.SetBounds(100, 40, 80, 80);
  screen().TW = &wheel;
  screen().ShowTW = true;
  std::string line = "L,10,10,100,20,0,0,0,10,\"Arial\",\"=Hi\",\"left\"";
  screen().Addlbl(line);

  screen().ShowForm();
  EXPECT_TRUE(screen().Window().Visible());
  EXPECT_TRUE(screen().WasShownBefore());
  EXPECT_TRUE(screen().TimerUpdate->Enabled());
  // The label's view and the number of controls are noted after the first show. If a later show
  // made the labels anew, the pointer or the count would differ.
  const auto* firstView = screen().ScrLbl(1)->View;
  ASSERT_NE(firstView, nullptr);
  const size_t controls = screen().Window().Controls().size();

  screen().ShowForm();
  EXPECT_EQ(pl.Bounds(), (platform::Rect{125, 50, 250, 150}));
  EXPECT_EQ(wheel.Bounds(), (platform::Rect{125, 50, 100, 100}));
  EXPECT_EQ(screen().GetLabelCount(), "1");
  EXPECT_EQ(screen().ScrLbl(1)->View, firstView);
  EXPECT_EQ(screen().Window().Controls().size(), controls);
  EXPECT_GT(screen().ShowTime.time_since_epoch().count(), 0);
}

// All three values are first set away from their cleared state, so the checks can tell a reset by
// ShowForm from a value that was never touched.
TEST_F(ShowFormTest, ShowingClearsTheIdleStateAndThePendingHold) {
  screen().IDLECount = 12;
  app().screen.IdleFaded = true;
  app().player.BrowsePath = "/music/";
  screen().ShowForm();
  EXPECT_EQ(screen().IDLECount, 0);
  EXPECT_FALSE(app().screen.IdleFaded);
  EXPECT_EQ(app().player.BrowsePath, "");
}

TEST_F(ShowFormTest, TheFirstShowRefreshesTwiceLaterShowsOnce) {
  int refreshes = 0;
  // The hook counts the refreshes and checks that it is handed the very screen being shown. The
  // count goes 0, 2, 3: two for the first show and one for the second.
  app().screen.Hooks.UpdateScreen = [&](SkinForm& s) {
    EXPECT_EQ(&s, &screen());
    ++refreshes;
  };
  screen().ShowForm();
  EXPECT_EQ(refreshes, 2);
  screen().ShowForm();
  EXPECT_EQ(refreshes, 3);
}

// Rows count from 0 but their printed numbers from 1, so entry 2 reads "3." and the last of three
// entries gives a Max of 2.
TEST_F(ShowFormTest, ThePlayListShowsNumberedProperCaseTitlesAndSelectsThePlayingEntry) {
  struct Case {
    bool listnumbers;
    bool showid3playlist;
    std::string entry2;
  };
  // With showid3playlist on, "gamma" keeps the letter case the player gave; with it off it becomes
  // "Gamma". The number in front depends on listnumbers alone.
  const Case cases[] = {{true, false, "3.Gamma"}, {false, false, "Gamma"}, {true, true, "3.gamma"}};
  for (const Case& c : cases) {
    // Each case needs a new App and screen, so that its settings meet a first show and not a list
    // filled by the case before.
    Fresh("audio_player.skin");
    app().shell.listnumbers = c.listnumbers;
    app().shell.showid3playlist = c.showid3playlist;
    TouchList& pl = PL();
    Playing(1, {"alpha", "beta", "gamma"});
    screen().ShowForm();
    EXPECT_EQ(pl.Max(), 2);
    EXPECT_EQ(pl.GetItem(2), c.entry2) << c.listnumbers << c.showid3playlist;
    EXPECT_EQ(pl.Value(), 1);
    // The playing entry is shown in proper case whatever the tag setting.
    EXPECT_EQ(pl.GetItem(1), (c.listnumbers ? "2." : "") + std::string("Beta"));
    EXPECT_EQ(screen().CurrControl, &pl);
    // -1 goes with the play list holding the wheel; the browser list gives -2.
    EXPECT_EQ(screen().Press().FocusIndex, -1);
    EXPECT_FALSE(app().player.PlaylistStale);
  }
}

// Entry 1 plays throughout, so a Value of 2 or 0 after a show proves that the selection was left
// alone, and a Value of 1 that it jumped.
TEST_F(ShowFormTest, KeepingTheSelectionOrASearchLeavesThePlayListWhereItWas) {
  TouchList& pl = PL();
  Playing(1, {"alpha", "beta", "gamma"});
  screen().ShowForm();
  ASSERT_EQ(pl.Value(), 1);

  pl.SetValue(2);
  app().command.OSKTarget = "editpreset";
  // The second argument false keeps the selection. The "editpreset" target is used up by this show
  // and cleared.
  screen().ShowForm(nullptr, false);
  EXPECT_EQ(pl.Value(), 2);
  EXPECT_EQ(app().command.OSKTarget, "");

  pl.SetValue(0);
  app().command.OSKTarget = "searchlist";
  // This call uses the default arguments, so it is the "searchlist" target that holds the
  // selection at 0. It is cleared too, and the next show is free to jump again.
  screen().ShowForm();
  EXPECT_EQ(pl.Value(), 0);
  EXPECT_EQ(app().command.OSKTarget, "");

  // Any other target: the list jumps to the playing entry and the target stays.
  app().command.OSKTarget = "weburl";
  screen().ShowForm();
  EXPECT_EQ(pl.Value(), 1);
  EXPECT_EQ(app().command.OSKTarget, "weburl");
}

// With no player set, the rows come from the app's own title list. No entry is playing, so the
// selection rests on row 0 and there is no track to look up album art for.
TEST_F(ShowFormTest, WithoutAPlayerThePlayListStillShowsItsTitles) {
  TouchList& pl = PL();
  app().player.PlaylistTitles = {"one", "two"};
  app().player.PlaylistPaths = {"", ""};
  screen().ShowForm();
  EXPECT_EQ(pl.GetItem(1), "2.Two");
  EXPECT_EQ(pl.Value(), 0);
  EXPECT_EQ(app().values.AlbumArtPath, "");
}

TEST_F(ShowFormTest, AnEmptyPlayerListShowsNoRowUntilItHoldsEntries) {
  app().shell.listnumbers = true;
  TouchList& pl = PL();
  Playing(0, {});
  // An empty play list is held here as one empty title with one empty path. Numbering it like a
  // real entry would give a lone "1." row, which is why listnumbers is switched on above.
  app().player.PlaylistTitles = {""};
  app().player.PlaylistPaths = {""};
  screen().ShowForm();
  EXPECT_EQ(pl.GetList(), "") << "no \"1.\" row";
  EXPECT_EQ(pl.GetItem(0), "");
  // The second show checks that the row does not appear on a later fill either.
  screen().ShowForm();
  EXPECT_EQ(pl.GetList(), "");

  // Just the app's lists change; the player still reports a length of 0. The row must therefore
  // come from these titles, and a Max of 0 now means one row.
  app().player.PlaylistTitles = {"one"};
  app().player.PlaylistPaths = {"/m/one.mp3"};
  screen().ShowForm();
  EXPECT_EQ(pl.GetItem(0), "1.One");
  EXPECT_EQ(pl.Max(), 0);
}

TEST_F(ShowFormTest, TheXmSkinTestShowsOneChannelAndMakesXmTheSource) {
  screen().Tag = "xm.skin";
  // A port of -1 together with the xm.skin tag brings up the test row. It takes the place of the
  // player's "alpha", and Max 0 shows that it stands alone.
  app().shell.xmport = -1;
  TouchList& pl = PL();
  Playing(0, {"alpha"});
  screen().ShowForm();
  EXPECT_TRUE(app().radio.XMIsActive);
  EXPECT_EQ(pl.Max(), 0);
  EXPECT_EQ(pl.GetItem(0), "0. SKIN TEST");
}

// Row 0 must be a real entry. The check for an empty text is needed as well, since an empty list
// would also pass the comparison with "..".
TEST_F(ShowFormTest, LaunchAndSkinBrowsersNeverStartWithTheUpEntry) {
  files.Write("launch/apps/readme.txt", "x");
  files.Write("skins/default/menu.skin", "x");
  files.Write("skins/night/menu.skin", "x");
  for (const char* name : {"launch.skin", "skin_browser.skin"}) {
    Fresh(name);
    app().shell.launchpath = files.Path() + "launch/";
    app().shell.skinpath = files.Path() + "skins/default/";
    TouchList& dl = DL();
    screen().ShowForm();
    EXPECT_NE(dl.GetItem(0), "..") << name;
    EXPECT_FALSE(dl.GetItem(0).empty()) << name;
    // The first entry is the one selected, as it was beside the up entry.
    EXPECT_EQ(dl.Value(), 0) << name;
    EXPECT_TRUE(dl.Visible());
    EXPECT_EQ(screen().CurrControl, &dl);
  }
  // Read after the loop, so this is the cover image of the last pass, skin_browser.skin.
  EXPECT_EQ(screen().CoverImage, "menu_off.jpg");
}

// Both lists are present. At the first show the browser list ends up with the wheel, and -2 is its
// focus index.
TEST_F(ShowFormTest, TheBrowserListTakesTheWheelOnlyAtTheFirstShow) {
  TouchList& pl = PL();
  TouchList& dl = DL();
  Playing(0, {"alpha", "beta"});
  screen().ShowForm();
  EXPECT_EQ(screen().CurrControl, &dl);
  EXPECT_EQ(screen().Press().FocusIndex, -2);

  screen().CurrControl = &pl;  // the user moved on
  // A later show leaves the wheel with the list the user chose, and the focus index stays at -2 as
  // well.
  screen().ShowForm();
  EXPECT_EQ(screen().CurrControl, &pl);
  EXPECT_EQ(screen().Press().FocusIndex, -2);
}

// Both lists go through the same steps. The icons start switched on and the wheel at 5, beyond the
// last row, so the checks see ShowForm turn the icons off, set Max to 2 for three rows and bring
// the value back to 0.
TEST_F(ShowFormTest, ThePhoneAndCustomListsTakeTheWheelAtTheirFirstShow) {
  for (const char* name : {"PB", "CL"}) {
    Fresh("phone.skin");
    const bool phone = std::string(name) == "PB";
    TouchList& list = phone ? AddList(screen().PB, screen().ShowPB, name) : AddList(screen().CL, screen().ShowCL, name);
    for (const char* row : {"a", "b", "c"}) list.AddItem(row);
    list.ShowIcons = true;
    auto& wheel = screen().Window().Add<TouchWheel>("TW");
    screen().TW = &wheel;
    wheel.SetValue(5);
    screen().ShowForm();
    EXPECT_EQ(screen().CurrControl, &list) << name;
    EXPECT_TRUE(list.Visible()) << name;
    EXPECT_FALSE(list.ShowIcons) << name;
    EXPECT_EQ(wheel.Max(), 2) << name;
    EXPECT_EQ(wheel.Value(), 0) << name;

    // Clearing the control makes a second takeover visible: if a later show claimed the wheel
    // again, the pointer would no longer be null.
    screen().CurrControl = nullptr;
    screen().ShowForm();
    EXPECT_EQ(screen().CurrControl, nullptr) << name;
  }
}

// The variable holds a folder and a position joined by ";". For "a/;2" the list opens music/a/ at
// row 2, the second file below the up entry. A position that is no number still opens the folder,
// but at row 1.
TEST_F(ShowFormTest, AMusicBrowserOpensItsRememberedPlaceOrItsDefaultFolder) {
  const std::string music = Music({"a/one.mp3", "a/two.mp3", "b/three.mp3"});
  struct Case {
    const char* place;  // nullptr: no variable
    std::string folder;
    int32_t value;
  };
  // The default folder and music/a/ list the up entry first: the fill selects the row below it.
  const Case remembered[] = {
      {nullptr, music, 1},
      {"/nowhere", music, 1},           // no ";": the default folder
      {"a/;2", music + "a/", 2},        // folder and position
      {"a/;next", music + "a/", 1},     // a position that is no number
  };
  for (const Case& c : remembered) {
    Fresh("audio_browser.skin");
    app().shell.musicpath = music;
    if (c.place) {
      const std::string place = c.place;
      // The temporary folder is known only at run time, so places starting with "a/" get it put in
      // front here. "/nowhere" is stored as it stands.
      app().shell.Variables.Set("musicbrowse", place.rfind("a/", 0) == 0 ? music + place : place);
    }
    TouchList& dl = DL();
    screen().ShowForm();
    EXPECT_EQ(dl.path(), c.folder);
    EXPECT_EQ(dl.Value(), c.value);
    // Tag holds the music root in all cases, even when the list has opened a folder below it.
    EXPECT_EQ(dl.Tag, music);
  }
}

// The remembered position 0 is the up entry, so the selected song can only come from following the
// player. The player's "TWO.mp3" finds "two.mp3" on disk, so letter case does not count, and the
// row shows it as "Two.mp3".
TEST_F(ShowFormTest, TheBrowserListFollowsThePlayingSong) {
  app().shell.musicpath = Music({"a/one.mp3", "a/two.mp3", "a/three.mp3"});
  const std::string folder = app().shell.musicpath + "a/";
  app().shell.listfollowssong = true;
  app().shell.Variables.Set("musicbrowse", folder + ";0");
  screen().Tag = "audio_browser.skin";
  TouchList& dl = DL();
  Playing(0, {"two"}, {folder + "TWO.mp3"});
  screen().ShowForm();
  EXPECT_EQ(dl.path(), folder);
  EXPECT_EQ(dl.Text(), "Two.mp3");

  // A file search keeps the list where it is.
  dl.SetValue(1);
  app().command.OSKTarget = "searchfiles";
  screen().ShowForm();
  EXPECT_EQ(dl.Value(), 1);
  EXPECT_EQ(app().command.OSKTarget, "");
}

class AlbumArtTest : public ShowFormTest {
 protected:
  void SetUp() override {
    ShowFormTest::SetUp();
    // The track lies two folders below m, so that its own folder b and the parent a can each be
    // given a cover.
    Playing(0, {"t"}, {files.Path() + "m/a/b/t.mp3"});
    files.Write("m/a/b/t.mp3", "x");
  }
  std::string ArtAfterShow() {
    screen().ShowForm();
    return app().values.AlbumArtPath;
  }
};

TEST_F(AlbumArtTest, TheParentFolderCoverStandsInForAMissingOne) {
  files.Write("m/a/cover.jpg", "x");
  EXPECT_EQ(ArtAfterShow(), files / "m/a/cover.jpg");
}

// The parent's cover is there as well and must lose. The upper-case ending counts as a picture,
// and so does a name starting with a dot.
TEST_F(AlbumArtTest, TheTracksOwnFolderComesFirstInAnyLetterCase) {
  files.Write("m/a/cover.jpg", "x");
  files.Write("m/a/b/.hidden.JPG", "x");
  files.Write("m/a/b/Folder.JPG", "x");
  EXPECT_EQ(ArtAfterShow(), files / "m/a/b/.hidden.JPG");
}

TEST_F(AlbumArtTest, NoCoverInEitherFolderGivesNoPicture) {
  // The old path shows that a failed search clears the value instead of leaving the last track's
  // picture. A text file does not count as a cover.
  app().values.AlbumArtPath = "/old/cover.jpg";
  files.Write("m/a/b/notes.txt", "x");
  EXPECT_EQ(ArtAfterShow(), "");
}

TEST_F(AlbumArtTest, ARadioSourceTakesItsOwnArtInsteadOfTheTracksCover) {
  files.Write("m/a/cover.jpg", "x");
  // The cover in the parent folder would be found for the track, so the empty result shows that
  // the radio source skips that search. No radio art is set here, which leaves nothing to show.
  app().radio.RadioIsActive = true;
  app().values.AlbumArtPath = "/old/cover.jpg";
  EXPECT_EQ(ArtAfterShow(), "");
}

// The visibility check: answer and dimmer by the window's state.
class CheckIfVisableTest : public ShowFormTest {
 protected:
  void SetUp() override {
    ShowFormTest::SetUp();
    // The window is 400 by 300, so a cover of the same rectangle hides it fully and one 200 wide
    // hides the left half.
    screen().Window().SetBounds(0, 0, 400, 300);
    app().skin.dimmerlevel = 40;
    app().skin.LastDimmer = 7;  // anything the check does shows here
  }
};

// A last dimmer of 7 means the check left the dimmer alone, 0 that it was set for a fully hidden
// window, and 40 that the configured level was applied. A hidden window answers true, yet the
// dimmer is not touched.
TEST_F(CheckIfVisableTest, AnswersAndDimsByTheWindowsState) {
  struct Case {
    const char* what;
    bool changing;
    bool visible;
    platform::Rect cover;  // an empty rectangle: nothing covers the window
    bool answer;
    int16_t lastDimmer;
  };
  const Case cases[] = {
      {"screen change", true, true, {}, false, 7},
      {"hidden", false, false, {0, 0, 400, 300}, true, 7},
      {"fully covered", false, true, {0, 0, 400, 300}, false, 0},
      {"partly covered", false, true, {0, 0, 200, 300}, true, 40},
      {"uncovered", false, true, {}, true, 40},
  };
  for (const Case& c : cases) {
    // Set again for each case, because the case before may have left 0 or 40 behind.
    app().skin.LastDimmer = 7;
    app().screen.ScreenChanging = c.changing;
    c.visible ? screen().Window().Show() : screen().Window().Hide();
    platform::Form* cover = nullptr;
    if (c.cover.w > 0) cover = &platform.MakeForm(c.cover, 0x102030);
    EXPECT_EQ(screen().CheckIfVisable(), c.answer) << c.what;
    EXPECT_EQ(app().skin.LastDimmer, c.lastDimmer) << c.what;
    EXPECT_EQ(screen().OnDesktop(), c.answer) << c.what;
    // The cover must go before the next case; the one that hides the whole window would otherwise
    // spoil the partly covered and uncovered cases.
    if (cover) platform.Desktop().Unload(cover->Handle());
  }
}

}  // namespace
}  // namespace dw::test
