// The list words through the dispatcher: the focus words, the selection
// words on a list that shows more lines than it has rows, the move mode on
// the play list (music and radio), the video steps and the DVD root menu
// through the window registry, the browser list's folder words, the folder
// step of the current screen, and every word on a screen without lists.
#include <gmock/gmock.h>

#include <filesystem>

#include "command/ListWordsFixture.h"
#include "draw/TouchWheel.h"
#include "platform/forms/Form.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared base of the groups below, which add their own starting state to it.
class ListWords : public ListWordsTest {};

// ---- Which list has the focus ----

TEST_F(ListWords, AFocusWordTakesItsListOnlyWhenTheScreenHasIt) {
  // Holds pointers to members, so one loop can switch the show flag and compare the list for all
  // four words.
  struct Case {
    const char* word;
    bool SkinForm::*shown;
    TouchList* SkinForm::*list;
  };
  const Case cases[] = {{"selpl", &SkinForm::ShowPL, &SkinForm::PL},
                        {"seldl", &SkinForm::ShowDL, &SkinForm::DL},
                        {"selpb", &SkinForm::ShowPB, &SkinForm::PB},
                        {"selcl", &SkinForm::ShowCL, &SkinForm::CL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    s().CurrControl = &CL();
    // The focus has to start on a list other than the one the word selects, or an unchanged focus
    // would prove nothing. The category starts on CL, and "selcl" itself starts on PL.
    if (c.list == &SkinForm::CL) s().CurrControl = &PL();
    TouchList* before = s().CurrControl;
    s().*c.shown = false;
    Word(c.word);
    EXPECT_EQ(s().CurrControl, before);
    s().*c.shown = true;
    Word(c.word);
    EXPECT_EQ(s().CurrControl, s().*c.list);
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(ListWords, PlExecIsTheDoubleTapOnTheSelectedRow) {
  Rows(PL(), {"LSTone", "LSTtwo", "LSTthree"}, 2);
  Forget();
  // A real double tap on row 2 is recorded first and serves as the expected result, so the word is
  // held to the same calls as the tap.
  Tag(PL(), "DBCK2");
  const std::vector<std::string> doubleTap = Calls();
  ASSERT_THAT(doubleTap, ElementsAre("idle PL_DBLClick", "play 2"));

  Word("plexec");
  std::vector<std::string> byWord = Calls();
  ASSERT_FALSE(byWord.empty());
  // The dispatcher's own record of the word comes first. It has no counterpart in the tap and is
  // taken off before the two are compared.
  EXPECT_EQ(byWord.front(), "\"plexec\", False");
  byWord.erase(byWord.begin());
  EXPECT_EQ(byWord, doubleTap);

  s().ShowPL = false;
  Word("plexec");
  EXPECT_THAT(Calls(), ElementsAre("\"plexec\", False"));
}

TEST_F(ListWords, DlExecIsTheDoubleTapOnTheSelectedBrowserRow) {
  Rows(DL(), {"DIR..", "SNGa.mp3", "SNGb.mp3"}, 1);
  Forget();
  Word("dlexec");
  // The play list's double tap also shows a "play" call, while here the idle entry for the browser
  // list's double tap is the last thing recorded.
  EXPECT_THAT(Calls(), ElementsAre("\"dlexec\", False", "idle DL_DBLClick"));
  s().ShowDL = false;
  Word("dlexec");
  EXPECT_THAT(Calls(), ElementsAre("\"dlexec\", False"));
}

// ---- Moving the selection ----

class SelectionWords : public ListWords {
 protected:
  void SetUp() override {
    ListWords::SetUp();
    // Laid out tall enough for more lines than the five rows.
    PL().SetBounds(0, 0, 300, 400);
    PL().SetVisible(true);
    s().CurrControl = &PL();
  }
};

TEST_F(SelectionWords, EachWordSelectsItsRowAndTheListReportsIt) {
  // With at least eight lines for five rows, a page is longer than the list. "pgdown" from row 1
  // must therefore stop at row 4, and "pgup" from row 4 at row 0.
  ASSERT_GE(PL().Lines(), 8);
  struct Case {
    const char* word;
    int32_t from;
    bool circular;
    int32_t to;
  };
  // The ends are tried both ways: "up" from row 0 stays there, or goes to row 4 when the list is
  // circular, and "down" from row 4 stays or goes to row 0. The last two cases show that the case
  // of the word does not matter.
  const Case cases[] = {
      {"pgdown", 1, false, 4},   {"pgup", 4, false, 0},     {"gotofirst", 3, false, 0},
      {"gotolast", 1, false, 4}, {"up", 3, false, 2},       {"down", 1, false, 2},
      {"up", 0, false, 0},       {"up", 0, true, 4},        {"down", 4, false, 4},
      {"down", 4, true, 0},      {"UP", 2, true, 1},        {"Down", 2, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " from " + std::to_string(c.from) + (c.circular ? " circular" : ""));
    app().shell.circularlist = c.circular;
    Rows(PL(), {"LSTa", "LSTb", "LSTc", "LSTd", "LSTe"}, c.from);
    Word(c.word);
    EXPECT_EQ(PL().Value(), c.to);
    // Also a row that stays selected is reported again.
    EXPECT_THAT(Reported(PL()), ElementsAre("CLCK" + std::to_string(c.to)));
  }
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(SelectionWords, GotoLastOnAnEmptyListSelectsRowZero) {
  PL().Clear();
  // Reading the reports also takes them away, so those of the setup do not mix with later ones.
  Reported(PL());
  Word("gotolast");
  EXPECT_EQ(PL().Value(), 0);
  // Max is the index of the last row, yet an empty list has 0 here and not -1, the same as a list
  // of one row.
  EXPECT_EQ(PL().Max(), 0);
}

TEST_F(SelectionWords, WithoutAFocusedListTheWordsDoNothing) {
  Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 1);
  s().CurrControl = nullptr;
  // "setlist;3" would select row 2 on a focused list, so an unchanged row 1 shows that it needs
  // the focus as well.
  for (const char* word : {"up", "down", "pgup", "pgdown", "gotofirst", "gotolast", "setlist;3"}) Word(word);
  EXPECT_EQ(PL().Value(), 1);
  EXPECT_THAT(Reported(PL()), IsEmpty());
}

// ---- The move mode ----

class MoveMode : public ListWords {
 protected:
  void SetUp() override {
    ListWords::SetUp();
    s().CurrControl = &PL();
    // The mode is switched on directly, so these tests begin with it already active.
    app().command.ListMoveMode = true;
  }
  // Paths and titles run parallel to the rows of the play list. A move has to swap all three
  // together, or a row would stand for another file.
  std::vector<std::string>& Paths() { return app().player.PlaylistPaths; }
  std::vector<std::string>& Titles() { return app().player.PlaylistTitles; }
};

TEST_F(MoveMode, UpMovesTheSelectedEntryAndTheSelectionFollowsIt) {
  Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 1);
  Paths() = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
  Titles() = {"A", "B", "C"};
  Word("up");
  // Rows 1 and 0 trade places in the list, the paths and the titles, and the selection goes to 0
  // with the moved entry.
  EXPECT_THAT(Values(PL()), ElementsAre("b", "a", "c"));
  EXPECT_THAT(Paths(), ElementsAre("/m/b.mp3", "/m/a.mp3", "/m/c.mp3"));
  EXPECT_THAT(Titles(), ElementsAre("B", "A", "C"));
  EXPECT_EQ(PL().Value(), 0);
  // A move leaves the mode on, so the next "up" is a move again and not a plain selection step.
  EXPECT_TRUE(app().command.ListMoveMode);

  // On the first row nothing moves.
  Word("up");
  EXPECT_THAT(Values(PL()), ElementsAre("b", "a", "c"));
  EXPECT_THAT(Paths(), ElementsAre("/m/b.mp3", "/m/a.mp3", "/m/c.mp3"));
  EXPECT_EQ(PL().Value(), 0);
  // Without the radio, moving an entry does not ask for the preset list to be filled again.
  EXPECT_THAT(services, IsEmpty());
}

TEST_F(MoveMode, DownMovesTheEntryBelowAndNothingPastTheLastRow) {
  Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 1);
  Paths() = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
  Titles() = {"A", "B", "C"};
  // Entry b goes from row 1 to row 2 and c takes its place. The second "down" starts on the last
  // row, so neither the order nor the selection changes.
  Word("down");
  EXPECT_THAT(Values(PL()), ElementsAre("a", "c", "b"));
  EXPECT_THAT(Paths(), ElementsAre("/m/a.mp3", "/m/c.mp3", "/m/b.mp3"));
  EXPECT_EQ(PL().Value(), 2);
  Word("down");
  EXPECT_THAT(Values(PL()), ElementsAre("a", "c", "b"));
  EXPECT_EQ(PL().Value(), 2);
}

TEST_F(MoveMode, AMovedRowKeepsItsTypeAndDisplayText) {
  Rows(PL(), {"LSTa", "SNGb\nBee", "LSTc"}, 1);
  Word("up");
  // Items shows the raw row, type and display text included, where Values gives the bare value.
  // The whole string has to move, or the row would lose its SNG type or its text after the line
  // break.
  EXPECT_EQ(PL().Items()[0], "SNGb\nBee");
  EXPECT_EQ(PL().Items()[1], "LSTa");
}

TEST_F(MoveMode, ShortArraysLoseNothingAndTheRowsStillMove) {
  Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 2);
  // The move swaps entries 2 and 1, but the paths have just entry 0. That array is left as it is,
  // while the full titles array is still swapped.
  Paths() = {"/m/a.mp3"};
  Titles() = {"A", "B", "C"};
  Word("up");
  EXPECT_THAT(Values(PL()), ElementsAre("a", "c", "b"));
  EXPECT_THAT(Paths(), ElementsAre("/m/a.mp3"));
  EXPECT_THAT(Titles(), ElementsAre("A", "C", "B"));
}

TEST_F(MoveMode, ForTheRadioThePresetsMoveOneIndexFurtherOn) {
  app().radio.RadioIsActive = true;
  Rows(PL(), {"LST1. 88.1 - One", "LST2. 90.5 - Two", "LST3. 101.3 - Three"}, 1);
  // For the radio, index 0 of the arrays is an empty slot, so row 1 is preset 2. "up" therefore
  // swaps indexes 2 and 1, and the empty slot must stay in front.
  Paths() = {"", "8810", "9050", "10130"};
  Titles() = {"", "One", "Two", "Three"};
  app().radio.PresetPICodes = {"", "&H0001", "&H0002", "&H0003"};
  app().radio.PresetExtras = {"", ",x1", ",x2", ",x3"};
  // The index starts on a preset that the move does not touch, so the 1 found afterwards comes
  // from the move: new row 0 plus one.
  app().radio.PresetIndex = 3;
  Word("up");
  EXPECT_THAT(Paths(), ElementsAre("", "9050", "8810", "10130"));
  EXPECT_THAT(Titles(), ElementsAre("", "Two", "One", "Three"));
  // The codes and extras belong to a preset just as its frequency does, so these two arrays take
  // part in the swap too.
  EXPECT_THAT(app().radio.PresetPICodes, ElementsAre("", "&H0002", "&H0001", "&H0003"));
  EXPECT_THAT(app().radio.PresetExtras, ElementsAre("", ",x2", ",x1", ",x3"));
  // The moved preset is now preset 1.
  EXPECT_EQ(app().radio.PresetIndex, 1);
  // The move ends by asking for the preset list to be filled again, once for the whole step.
  EXPECT_THAT(services, ElementsAre("FillPresetList False True"));
  EXPECT_EQ(PL().Value(), 0);
}

TEST_F(MoveMode, OnlyThePlayListMovesAndAnyOtherCommandEndsTheMode) {
  Rows(CL(), {"LSTa", "LSTb", "LSTc"}, 1);
  s().CurrControl = &CL();
  Word("up");
  EXPECT_THAT(Values(CL()), ElementsAre("a", "b", "c"));
  // On another list "up" keeps its ordinary meaning even with the mode on: the selection goes from
  // 1 to 0 and the rows stay in order.
  EXPECT_EQ(CL().Value(), 0);

  Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 1);
  s().CurrControl = &PL();
  Word("gotofirst");
  EXPECT_FALSE(app().command.ListMoveMode);
  // Back on row 1, "up" could move an entry again. With the mode ended by "gotofirst" it just
  // selects row 0.
  PL().SetValue(1);
  Word("up");
  EXPECT_THAT(Values(PL()), ElementsAre("a", "b", "c"));
  EXPECT_EQ(PL().Value(), 0);
}

// ---- Video and DVD ----

class VideoWords : public ListWords {
 protected:
  void SetUp() override {
    ListWords::SetUp();
    Rows(PL(), {"LSTa", "LSTb", "LSTc"}, 1);
    s().CurrControl = &PL();
    // A second form to hold the foreground, so that a test can see whether the word brings the
    // screen back.
    other = &AddForm("Other", "Another form of ours");
    x->Add(7, "Video Player", {"mpc"});
    x->Add(8, "DVD", {"windvd"});
  }
  // Another form is active, so that the screen coming to the front shows.
  void OtherInFront() { ASSERT_TRUE(platform.Desktop().Activate(other->Handle())); }
  bool ScreenInFront() { return platform.Desktop().Active() == s().hWnd(); }

  platform::Form* other = nullptr;
};

TEST_F(VideoWords, OnTheVideoScreenTheOutsidePlayerGetsPageUpOrPageDown) {
  s().Tag = "video_player.skin";
  app().screen.CurScreen = "video_player.skin";
  Hooks().VideoWindow = [] { return X(7); };
  for (const auto& [word, key] : {std::pair{"up", 33}, std::pair{"down", 34}}) {
    SCOPED_TRACE(word);
    x->calls.clear();
    // Both are set away from their expected end values, so that the later 0 and "STOP" can come
    // only from the word having run.
    app().screen.frmMP.SC = 12;
    app().screen.frmMP.Status.clear();
    OtherInFront();
    Word(word);
    // The player window has to be in front before the key is posted. 33 is Page Up and 34 is Page
    // Down.
    EXPECT_THAT(x->calls, ElementsAre("Foreground 7", "PostKey 7 " + std::to_string(key)));
    // The form read the player again: no player window found reads "STOP".
    EXPECT_EQ(app().screen.frmMP.Status, "STOP");
    EXPECT_EQ(app().screen.frmMP.SC, 0);
    EXPECT_TRUE(ScreenInFront());
    // The play list has the focus, yet the word is used up by the player: no row moves and nothing
    // is reported.
    EXPECT_EQ(PL().Value(), 1);
    EXPECT_THAT(Reported(PL()), IsEmpty());
  }
}

TEST_F(VideoWords, TheBuiltInPlayerStepsToThePreviousOrNextMovie) {
  s().Tag = "video_player.skin";
  app().screen.CurScreen = "video_player.skin";
  StartBuiltInVideo();
  // From movie 3 "up" opens movie 2, and "down" then returns to 3. The running movie is closed
  // before the next one is opened.
  app().screen.frmMP.MovieNumber = 3;
  OtherInFront();
  Word("up");
  EXPECT_THAT(MovieSteps(), ElementsAre("close", "open m2.avi", "play"));
  EXPECT_EQ(app().screen.frmMP.MovieNumber, 2);
  EXPECT_TRUE(ScreenInFront());
  Word("down");
  EXPECT_THAT(MovieSteps(), ElementsAre("close", "open m3.avi", "play"));
  EXPECT_EQ(PL().Value(), 1);
  // The registered outside windows get no keys while the built-in player handles the word.
  EXPECT_THAT(x->calls, IsEmpty());
}

TEST_F(VideoWords, TheVideoFolderStepTakesOneWordToTheBuiltInPlayerAnywhere) {
  StartBuiltInVideo();
  // The flag sends the next step to the player although the screen's tag has not been set to a
  // video screen. It is cleared by that one word, from movie 5 to 6, so the second "down" reaches
  // the list.
  app().player.VideoFolderStep = true;
  app().screen.frmMP.MovieNumber = 5;
  Word("down");
  EXPECT_THAT(MovieSteps(), ElementsAre("close", "open m6.avi", "play"));
  EXPECT_FALSE(app().player.VideoFolderStep);
  EXPECT_EQ(PL().Value(), 1);
  // The next word moves the list again.
  Word("down");
  EXPECT_THAT(MovieSteps(), IsEmpty());
  EXPECT_EQ(PL().Value(), 2);
}

// The number cannot go past its limit; the line past the list's end is its first.
TEST_F(VideoWords, AMovieNumberAtItsLimitDoesNotOverflowAndTheListStartsAgain) {
  s().Tag = "video_player.skin";
  StartBuiltInVideo();
  // One more than this value does not fit in 16 bits. The step has to end at movie 1, not at a
  // negative number.
  app().screen.frmMP.MovieNumber = INT16_MAX;
  Word("down");
  EXPECT_EQ(app().screen.frmMP.MovieNumber, 1);
  EXPECT_THAT(MovieSteps(), ElementsAre("close", "open m1.avi", "play"));
}

TEST_F(VideoWords, RootMenuIsCtrlMForTheDvdProgramOnTheVideoScreensOnly) {
  app().command.ExtAppWnd = X(8);
  for (const char* tag : {"windvd_player.skin", "video_player.skin"}) {
    SCOPED_TRACE(tag);
    s().Tag = tag;
    x->calls.clear();
    OtherInFront();
    Word("rootmenu");
    // Ctrl (17) must be held down before M (77) is pressed and let go afterwards, or the key would
    // arrive as a plain M or Ctrl would stay down. The window comes to the front first, since
    // these keys are pressed rather than posted to a handle.
    EXPECT_THAT(x->calls, ElementsAre("Foreground 8", "KeyDown 17", "PressKey 77", "KeyUp 17"));
    EXPECT_TRUE(ScreenInFront());
  }
  // The program's window is still there, so it is the screen's tag alone that stops the keys here.
  s().Tag = "menu.skin";
  x->calls.clear();
  Word("rootmenu");
  EXPECT_THAT(x->calls, IsEmpty());
}

TEST_F(VideoWords, RootMenuWithoutTheDvdProgramPressesNothing) {
  s().Tag = "windvd_player.skin";
  // Zero stands for no window at all, and the other handle belongs to none of the registered
  // windows. Neither may lead to a key press, which would go to whatever is in front.
  for (uint64_t gone : {uint64_t{0}, X(9)}) {
    app().command.ExtAppWnd = gone;
    Word("rootmenu");
    EXPECT_THAT(x->calls, IsEmpty());
  }
}

// ---- The browser list's folders ----

class FolderWords : public ListWords {
 protected:
  void SetUp() override {
    ListWords::SetUp();
    for (const char* file : {"music/a.mp3", "music/b.mp3", "music/sub/c.mp3", "music/sub/d.mp3", "music/sub/e.mp3"}) {
      // The parent folders are made before the write. Calling this again for a folder that exists
      // does no harm.
      std::filesystem::create_directories(std::filesystem::path(dir / file).parent_path());
      dir.Write(file, "x");
    }
    music = dir / "music/";
    app().shell.musicpath = music;
    DL().FileTypes = "mp3";
    DL().ShowDirs = true;
    s().CurrControl = &DL();
    // These values are far from what the short lists here would give, so any update from a list
    // shows.
    wheel->SetMax(100);
    wheel->SetValue(50);
  }
  void ShowFolder(const std::string& folder) {
    // Filling the list reports events of its own, which are read away here so that a test sees
    // just those of its word.
    DL().SetPath(folder);
    Reported(DL());
  }
  // Finds a row by its value, so the tests do not depend on where the folder row is placed. Max is
  // the last index, hence the "<=". A missing value is recorded as a failure, and row 0 is
  // returned so that the test can run on.
  int32_t RowOf(const std::string& value) {
    for (int32_t i = 0; i <= DL().Max(); ++i)
      if (DL().GetItem(i) == value) return i;
    ADD_FAILURE() << value;
    return 0;
  }
  bool WheelUntouched() const { return wheel->Max() == 100 && wheel->Value() == 50; }
  std::string music;
};

TEST_F(FolderWords, HomeOnTheMusicBrowserRefillsOnlyFromAnotherFolder) {
  s().Tag = "audio_browser.skin";
  ShowFolder(music);
  // The list already shows the music folder, so "!browse" just goes back to row 0. The lone CLCK0,
  // with no SCRL, shows that it was not filled again.
  DL().SetValue(2);
  Reported(DL());
  Word("!browse");
  EXPECT_EQ(DL().path(), music);
  EXPECT_EQ(DL().Value(), 0);
  EXPECT_THAT(Reported(DL()), ElementsAre("CLCK0"));

  ShowFolder(music + "sub/");
  Word("!browse");
  EXPECT_EQ(DL().path(), music);
  EXPECT_EQ(DL().Value(), 0);
  const std::vector<std::string> events = Reported(DL());
  ASSERT_FALSE(events.empty());
  // Coming from "sub" the list is filled first and row 0 selected last. The other order would let
  // the refill follow the selection report.
  EXPECT_EQ(events.back(), "CLCK0");
  EXPECT_THAT(events, ::testing::Contains("SCRL"));
  EXPECT_TRUE(WheelUntouched());
}

TEST_F(FolderWords, HomeElsewhereIsTheListsOwnFolderUnlessItHasNone) {
  s().Tag = "my_browser.skin";
  // With this tag the list has no folder of its own, so it keeps showing "sub". The music path set
  // in the setup is not used on this screen.
  DL().Tag = "DEFAULT";
  ShowFolder(music + "sub/");
  Word("!browse");
  EXPECT_EQ(DL().path(), music + "sub/");
  EXPECT_THAT(Reported(DL()), ElementsAre("CLCK0"));

  // A list with a folder of its own shows it again, even from there.
  DL().Tag = music + "sub/";
  Word("!browse");
  EXPECT_EQ(DL().path(), music + "sub/");
  // The path alone would not tell a refill from a mere selection, as it is the same before and
  // after. The SCRL report does.
  EXPECT_THAT(Reported(DL()), ::testing::Contains("SCRL"));
  DL().Tag = music;
  Word("!browse");
  EXPECT_EQ(DL().path(), music);
}

TEST_F(FolderWords, BrowseOpensTheSelectedFolderAndTheWheelFollows) {
  s().Tag = "audio_browser.skin";
  ShowFolder(music);
  DL().SetValue(RowOf("sub"));
  Word("browse");
  EXPECT_EQ(DL().path(), music + "sub/");
  // Opening a folder changes the number of rows, so the wheel has to take both the new maximum and
  // the new selection.
  EXPECT_EQ(wheel->Max(), DL().Max());
  EXPECT_EQ(wheel->Value(), DL().Value());
}

TEST_F(FolderWords, BrowseOnAFileLeavesTheWheelButFlashBrowseStillHandsTheListOn) {
  s().Tag = "audio_browser.skin";
  ShowFolder(music);
  // The file a.mp3 is listed as "A.mp3", so the lookup uses the capital.
  DL().SetValue(RowOf("A.mp3"));
  Word("browse");
  EXPECT_EQ(DL().path(), music);
  EXPECT_TRUE(WheelUntouched());

  Flash& movie = Movie();
  // The mark is set by hand because no folder is opened here. "flashbrowse" passes the list to the
  // movie as CUSTOMDL once and then clears the mark.
  DL().ListChanged = true;
  Word("flashbrowse");
  EXPECT_TRUE(WheelUntouched());
  EXPECT_EQ(SetVarCalls(movie), 1);
  EXPECT_EQ(MovieVar(movie, "CUSTOMDL"), DL().GetList());
  EXPECT_FALSE(DL().ListChanged);
}

TEST_F(FolderWords, BackGoesToTheParentAndFlashBackHandsTheListOn) {
  s().Tag = "audio_browser.skin";
  Flash& movie = Movie();
  ShowFolder(music + "sub/");
  Word("back");
  EXPECT_EQ(DL().path(), music);
  // After going up, the folder just left is selected, so that "browse" would lead straight back
  // into it.
  EXPECT_EQ(DL().GetItem(DL().Value()), "sub");
  EXPECT_EQ(wheel->Max(), DL().Max());
  EXPECT_EQ(wheel->Value(), DL().Value());
  // Plain "back" moves the list and the wheel but sets nothing in the movie. That is the part
  // "flashback" adds.
  EXPECT_EQ(SetVarCalls(movie), 0);

  ShowFolder(music + "sub/");
  DL().ListChanged = true;
  Word("flashback");
  EXPECT_EQ(DL().path(), music);
  EXPECT_EQ(MovieVar(movie, "CUSTOMDL"), DL().GetList());
  EXPECT_FALSE(DL().ListChanged);
}

TEST_F(FolderWords, BackAtTheTopDoesNothingElse) {
  s().Tag = "audio_browser.skin";
  // With the path limit on, the list's own folder is the top, so "back" may not climb out of the
  // music folder although it has a parent on disk.
  app().shell.pathlimit = true;
  DL().Tag = music;
  Flash& movie = Movie();
  ShowFolder(music);
  DL().ListChanged = true;
  Word("flashback");
  EXPECT_EQ(DL().path(), music);
  EXPECT_TRUE(WheelUntouched());
  EXPECT_EQ(SetVarCalls(movie), 0);
  // Unlike "flashbrowse" on a file, a step that goes nowhere hands nothing over, so the change
  // stays marked for a later word.
  EXPECT_TRUE(DL().ListChanged);
}

TEST_F(FolderWords, OnTheLauncherAndWithoutABrowserListNothingHappens) {
  ShowFolder(music + "sub/");
  Flash& movie = Movie();
  for (bool launcher : {true, false}) {
    s().Tag = launcher ? "launch.skin" : "audio_browser.skin";
    // The launcher has a list, the other screen none.
    s().ShowDL = launcher;
    for (const char* word : {"back", "flashback", "browse", "flashbrowse", "!browse", "!flashbrowse"}) Word(word);
    EXPECT_EQ(DL().path(), music + "sub/");
    EXPECT_THAT(Reported(DL()), IsEmpty());
  }
  EXPECT_TRUE(WheelUntouched());
  EXPECT_EQ(SetVarCalls(movie), 0);
}

// ---- The folder step of the current screen ----

TEST_F(ListWords, PrevDirAndNextDirStepTheCurrentScreensFolder) {
  ScreenHandle other = AddScreen("other.skin");
  Word("prevdir", other);
  // The word comes from other.skin, but the step is made for menu.skin, because the current screen
  // counts and not the one that issued the word.
  EXPECT_THAT(services, ElementsAre("NextMusicFolder False menu.skin"));
  Word("NEXTDIR", other);
  EXPECT_THAT(services, ElementsAre("NextMusicFolder True menu.skin"));
  // No screen of this name was added here, so there is nothing to step and the service is not
  // called.
  app().screen.CurScreen = "gone.skin";
  Word("prevdir", other);
  EXPECT_THAT(services, IsEmpty());
}

// ---- Bad input ----

TEST_F(ListWords, EveryWordOnAScreenWithoutListsDoesNothingAndLogsNothing) {
  ScreenHandle bare = AddScreen("bare.skin");
  // Ten thousand digits are far beyond any integer type, and "1e400" is too large for a double, so
  // the number reading has to cope with both overflows.
  const std::string huge(10000, '9');
  const std::vector<std::string> words = {
      "selpl", "seldl", "selpb", "selcl", "plexec", "dlexec", "gotofirst", "gotolast", "up", "down", "rootmenu",
      "pgup", "pgdown", "back", "flashback", "browse", "flashbrowse", "!browse", "!flashbrowse", "prevdir",
      "nextdir", "setlist;", "setlist;\xC3\xBF", "setlist;" + huge, "setlist;-" + huge, "setlist;1e400",
      "dlformat;" + huge, "searchfiles;", "weburl;"};
  // Emptied so that the count at the end covers just the words of this loop.
  ClearLog();
  for (const std::string& word : words) Word(word, bare);
  EXPECT_EQ(bare->CurrControl, nullptr);
  for (const std::string& line : Log()) {
    EXPECT_FALSE(line.starts_with("ERROR")) << line;
    EXPECT_FALSE(line.starts_with("Command not executed")) << line;
  }
  // One "Executing: " line for each word proves that all of them reached the dispatcher. Without
  // it, the missing errors could simply mean that words were dropped.
  EXPECT_EQ(LogStarting("Executing: ").size(), words.size());
}

}  // namespace
}  // namespace dw::test
