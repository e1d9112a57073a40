// The play list words run through the dispatcher on a shown screen whose
// lists hold rows: "add1" from the browser list and with a path, "minus1",
// "clearlist", "reloadlist", "reloadlistex", "plformat", "savelist",
// "addtolist" and "loadlist", against a player in memory that notes what it
// is asked; the player's play list file and the cache folder are the
// test's own.
#include "playback/PlaylistWordsFixture.h"
#include "support/FakeMovie.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- "add1" from the browser list ----

TEST_F(PlaylistWordsTest, Add1AddsTheSelectedFileAndStepsDownUntilTheLastRowBeeps) {
  Browse({"a.mp3", "b.mp3"});
  // The way up, then the two files.
  ASSERT_EQ(DL().Max(), 2);
  // Row 0 is the way up, so a.mp3 is row 1, and Max() is the index of the last row, 2, not a count
  // of rows.
  DL().SetValue(1);
  const std::string a = dir / "music/a.mp3";
  const std::string b = dir / "music/b.mp3";

  Word("add1");
  // The player notes the outer call alone: what FakePlayer::AddItem calls in turn is kept quiet,
  // so one word gives one entry here.
  EXPECT_THAT(player->calls, ElementsAre("AddItem " + a));
  // The empty play list's one slot is filled, not a second one added.
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(a));
  // The player gives no titles by default, so the word reads the file's own through the MediaTitle
  // hook, which the fixture answers with "title of " and the path.
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("title of " + a));
  EXPECT_EQ(app().player.PlaylistName, "On-The-Fly Playlist");
  // There was a row below to step to, 1 to 2, so no beep sounds. The second run starts from row 2,
  // equal to Max(), and beeps instead of stepping.
  EXPECT_EQ(DL().Value(), 2);
  EXPECT_EQ(beeps, 0);

  Word("add1");
  EXPECT_THAT(player->calls, ElementsAre("AddItem " + b));
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre(a, b));
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("title of " + a, "title of " + b));
  // The last row stays selected and the end is told by a beep.
  EXPECT_EQ(DL().Value(), 2);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(player->GetPlaylistLength(), 2);
  // The new entry went into the copy and the player alike, so the copy still matches and needs no
  // rebuild.
  EXPECT_FALSE(app().player.PlaylistStale);
}

TEST_F(PlaylistWordsTest, Add1TakesTheTitleFromWhereTheListAndPlayerGiveIt) {
  // Source together with the player's two abilities decides where the title comes from. savesFile
  // is true just for the player without list support, which has to be asked to write its play list
  // file after the add.
  struct Case {
    const char* name;
    int16_t source;
    bool tagSupport;
    bool listSupport;
    std::string title;
    bool savesFile;
  };
  Browse({"a.mp3", "b.mp3", "c.mp3"});
  const std::string a = dir / "music/a.mp3";
  // In the "tag 2 %title%" case the 2 is the index of the new entry: x.mp3 and y.mp3 hold 0 and 1,
  // so the appended file is asked for at 2. In the record and track cases the 1 equals the
  // selected row, and the format comes from id3listformat.
  for (const Case& c : {Case{"file read for its title", 0, false, true, "title of " + a, false},
                        Case{"player gives titles", 0, true, true, "tag 2 %title%", false},
                        Case{"player keeps no list file", 0, false, false, "title of " + a, true},
                        Case{"media library record", 1, false, true, "record 1%title%", false},
                        Case{"iPod track", 2, false, true, "track 1%title%", false}}) {
    SCOPED_TRACE(c.name);
    // Each case needs a player of its own: entries left from the case before would push the new
    // one past index 2 and change the expected tag title.
    UsePlayer(std::make_shared<NotingPlayer>());
    player->tagSupport = c.tagSupport;
    player->listSupport = c.listSupport;
    Playlist({"/m/x.mp3", "/m/y.mp3"}, {"X", "Y"});
    DL().Source = c.source;
    DL().SetValue(1);
    titleReads = 0;
    Word("add1");
    EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3", "/m/y.mp3", a));
    EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("X", "Y", c.title));
    // The order matters: the entry is added first and the list file saved second, so the saved
    // list can hold it.
    if (c.savesFile) EXPECT_THAT(player->calls, ElementsAre("AddItem " + a, "SavePlaylist " + winamp));
    else EXPECT_THAT(player->calls, ElementsAre("AddItem " + a));
  }
}

TEST_F(PlaylistWordsTest, Add1OnFolderShortcutAndEntryRows) {
  Browse({"a.mp3", "b.mp3", "c.mp3"});
  // Made after Browse has filled the list, so it gets no row by itself; each case writes its value
  // and type over row 0 instead.
  std::filesystem::create_directories(dir / "music/Sub");
  const std::vector<std::string> copy = {"/m/x.mp3"};
  // An empty `added` stands for "the word does nothing", and the stale flag, the cache file, the
  // list's name and the selection are all expected from it.
  struct Case {
    const char* name;
    const char* type;
    std::string value;
    std::vector<std::string> added;  // what the player is given; none: nothing happens
  };
  // A folder's name is joined to the folder being shown, "Sub" becoming music/Sub, while a
  // shortcut's value is already a full path and goes to the player as it is. The way up has the
  // type DIR too, so its value ".." is what sets it apart.
  for (const Case& c : {Case{"folder", "DIR", "Sub", {"AddItem " + dir / "music/Sub"}},
                        Case{"shortcut", "BRW", "/media/usb/", {"AddItem /media/usb/"}},
                        Case{"library entry", "DBE", "Artists", {}},
                        Case{"the way up", "DIR", "..", {}}}) {
    SCOPED_TRACE(c.name);
    UsePlayer(std::make_shared<NotingPlayer>());
    Playlist(copy, {"X"});
    // Removed for each case, so that finding tagcache.ini afterwards means this run of the word
    // wrote it.
    std::filesystem::remove(CachePath("tagcache.ini"));
    app().player.PlaylistStale = false;
    app().player.PlaylistName = "Before";
    DL().SetItem(0, c.value, c.type);
    DL().SetValue(0);
    s().ShowPL = false;  // a show would rebuild the copy and clear the flag
    Word("add1");
    EXPECT_EQ(player->calls, c.added);
    // Rows that are no single file leave the copy to be rebuilt.
    EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3"));
    EXPECT_EQ(app().player.PlaylistStale, !c.added.empty());
    EXPECT_EQ(Exists("tagcache.ini"), !c.added.empty());
    EXPECT_EQ(app().player.PlaylistName, c.added.empty() ? "Before" : "On-The-Fly Playlist");
    // The selection steps on from 0 to 1 just when something was given to the player; a row that
    // adds nothing keeps the selection.
    EXPECT_EQ(DL().Value(), c.added.empty() ? 0 : 1);
  }
}

TEST_F(PlaylistWordsTest, TheBeepAtTheLastRowIsThePlatformsSilentHeadless) {
  // Puts the Beep that a newly made PlaylistHooks carries in place of the fixture's counter, so
  // the sound goes through platform::BeepCount.
  app().player.Hooks.Beep = PlaylistHooks().Beep;
  Browse({"a.mp3"});
  DL().SetValue(DL().Max());
  // The platform's count is not assumed to start at 0; the growth by one is what counts.
  const uint64_t before = platform::BeepCount();
  Word("add1");
  EXPECT_EQ(platform::BeepCount(), before + 1);
  EXPECT_EQ(DL().Value(), DL().Max());
}

TEST_F(PlaylistWordsTest, Add1WithoutABrowserListDoesNothing) {
  Browse({"a.mp3"});
  s().ShowDL = false;
  Word("add1");
  EXPECT_THAT(player->calls, IsEmpty());
  // An empty play list is held as one empty string, not as an empty vector, so this is the
  // untouched state. Code that tests for emptiness by size would take it for one entry.
  EXPECT_TRUE(app().player.PlaylistPaths == std::vector<std::string>{""});
  EXPECT_EQ(beeps, 0);
}

// ---- "add1" with a path ----

TEST_F(PlaylistWordsTest, Add1WithAPathTakesTheGivenTitleOrTheFilesOwnAndStartsNothing) {
  // Values the word could change by mistake: adding from a browser row renames the list to
  // "On-The-Fly Playlist", whereas adding by path must leave both the name and the flag alone.
  app().player.PlaylistName = "Road";
  app().player.PlaylistStale = false;
  Word("add1;/m/a.wav;Alpha");
  EXPECT_THAT(player->calls, ElementsAre("AddItem /m/a.wav"));
  // A title given after the second semicolon is used as it stands, without opening the file.
  EXPECT_EQ(titleReads, 0);
  Word("add1;/m/b.wav");
  // Word() does not reset titleReads, so this 1 covers both words and belongs wholly to the
  // second, which gave no title.
  EXPECT_EQ(titleReads, 1);
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/a.wav", "/m/b.wav"));
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("Alpha", "title of /m/b.wav"));
  EXPECT_EQ(app().player.PlaylistName, "Road");
  EXPECT_FALSE(app().player.PlaylistStale);
  // Adding to an empty list must not start playback.
  EXPECT_EQ(player->Status(), "STOPPED");
  // A path as Windows writes it names the file on disk.
  app().shell.drivemap = "C=" + dir / "c/";
  dir.Write("c/Music/Song.mp3", "x");
  // The drive map turns C: into the folder c/, the backslashes become slashes, and MUSIC\song.mp3
  // finds Music/Song.mp3 although the case differs. Both the player and the copy get the name as
  // it is on disk.
  Word("add1;C:\\MUSIC\\song.mp3;Song");
  EXPECT_EQ(app().player.PlaylistPaths.back(), dir / "c/Music/Song.mp3");
  EXPECT_THAT(player->calls, ElementsAre("AddItem " + dir / "c/Music/Song.mp3"));
  // A path is needed.
  Word("add1;");
  EXPECT_THAT(player->calls, IsEmpty());
  // Still a.wav, b.wav and Song.mp3: the word without a path added no empty entry.
  EXPECT_EQ(app().player.PlaylistPaths.size(), 3u);
}

// ---- "minus1" ----

TEST_F(PlaylistWordsTest, Minus1MovesPlaybackOffThePlayingEntryBeforeRemovingIt) {
  // Expected calls are in order, since playback has to move away before the entry goes.
  // selectionAfter is the row selected once the list is one shorter.
  struct Case {
    const char* name;
    int32_t playing;   // -1: nothing plays
    int32_t selected;
    std::vector<std::string> calls;
    std::vector<std::string> left;
    std::vector<std::string> leftTitles;
    int32_t selectionAfter;
  };
  // Removing the playing last entry, 2, has no next one to go to, so 1 is played first. Removing
  // the playing middle entry, 1, goes on to 2, which then slides down to index 1. With nothing
  // playing, DelItem is the only call.
  for (const Case& c : {Case{"playing last", 2, 2, {"PlayItem 1", "DelItem 2"}, {"/m/a.mp3", "/m/b.mp3"}, {"A", "B"}, 1},
                        Case{"playing middle", 1, 1, {"PlayItem 2", "DelItem 1"}, {"/m/a.mp3", "/m/c.mp3"}, {"A", "C"}, 1},
                        Case{"not playing", -1, 0, {"DelItem 0"}, {"/m/b.mp3", "/m/c.mp3"}, {"B", "C"}, 0}}) {
    SCOPED_TRACE(c.name);
    UsePlayer(std::make_shared<NotingPlayer>());
    Playlist({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}, {"A", "B", "C"});
    if (c.playing >= 0) {
      // PlayItem takes its index by reference and may change it, so it gets a local copy. The
      // qualified call goes past NotingPlayer's note.
      int32_t i = c.playing;
      player->FakePlayer::PlayItem(i);
    }
    // Gives the shown play list one row for each of the three entries, so the selected row is also
    // the index of the entry to remove.
    Fill(PL(), {"SNGA", "SNGB", "SNGC"});
    PL().SetValue(c.selected);
    Word("minus1");
    EXPECT_EQ(player->calls, c.calls);
    EXPECT_EQ(app().player.PlaylistPaths, c.left);
    // The player's play list file is written without the entry.
    EXPECT_EQ(dir.Read(winamp.substr(dir.Path().size())), M3UText(c.left, c.leftTitles));
    EXPECT_EQ(PL().Value(), c.selectionAfter);
    // CurTrack counts from 1 and the player's position from 0, hence the + 1.
    EXPECT_EQ(app().values.Refresh.CurTrack, player->GetPlaylistPos() + 1);
    // Only at least one update is required; how many times the word refreshes the screen is left
    // open.
    EXPECT_GE(refreshes, 1);
  }
}

TEST_F(PlaylistWordsTest, Minus1OnAnEmptyPlayListOrWithoutOneRemovesNothing) {
  Word("minus1");
  EXPECT_THAT(player->calls, IsEmpty());
  Playlist({"/m/a.mp3"}, {"A"});
  // The list now has an entry, but the screen shows no play list and so has no selection saying
  // which to remove.
  s().ShowPL = false;
  Word("minus1");
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/a.mp3"));
}

// ---- "clearlist", "reloadlist", "reloadlistex" ----

TEST_F(PlaylistWordsTest, ClearAndReloadKeepTheCopyAndTheFilesInStep) {
  // The two Kept fields tell which cache files survive the word, and fromFile whether the next
  // rebuild of the copy is to read the player's play list file.
  struct Case {
    const char* word;
    bool listSupport;
    std::vector<std::string> calls;
    bool tagCacheKept;
    bool resumeKept;
    bool fromFile;
  };
  const std::string save = "SavePlaylist " + winamp;
  // "clearlist" drops resume.ini whatever the player, as no entry is left to resume. A listing
  // player loses tagcache.ini on "clearlist" and "reloadlist", while a file player keeps it and
  // saves its list. "reloadlistex" saves and forces the file for both kinds.
  for (const Case& c : {Case{"clearlist", true, {"StopTrack", "ClearPlaylist"}, false, false, false},
                        Case{"clearlist", false, {"StopTrack", "ClearPlaylist", save}, true, false, false},
                        Case{"reloadlist", true, {}, false, true, false},
                        Case{"reloadlist", false, {save}, true, true, false},
                        Case{"reloadlistex", true, {save}, true, true, true},
                        Case{"reloadlistex", false, {save}, true, true, true}}) {
    SCOPED_TRACE(std::string(c.word) + (c.listSupport ? " listing player" : " file player"));
    UsePlayer(std::make_shared<NotingPlayer>());
    player->listSupport = c.listSupport;
    Playlist({"/m/a.mp3"}, {"A"});
    // Both cache files are put in place before each run, so a missing one afterwards was removed
    // by the word.
    dir.Write(CachePath("resume.ini").substr(dir.Path().size()), "1\r\n");
    dir.Write(CachePath("tagcache.ini").substr(dir.Path().size()), "t\r\n");
    app().player.PlaylistStale = false;
    app().player.ForceFilePlaylist = false;
    // With a play list shown, the copy would be rebuilt at once and both flags cleared, as the
    // next test shows; hidden, the flags stay to be checked.
    s().ShowPL = false;
    Word(c.word);
    EXPECT_EQ(player->calls, c.calls);
    EXPECT_EQ(Exists("tagcache.ini"), c.tagCacheKept);
    EXPECT_EQ(Exists("resume.ini"), c.resumeKept);
    EXPECT_TRUE(app().player.PlaylistStale);
    EXPECT_EQ(app().player.ForceFilePlaylist, c.fromFile);
    if (std::string(c.word) == "clearlist") {
      // Paths and titles each go back to one empty slot and so stay the same length.
      EXPECT_TRUE(app().player.PlaylistPaths == std::vector<std::string>{""});
      EXPECT_TRUE(app().player.PlaylistTitles == std::vector<std::string>{""});
      EXPECT_EQ(player->GetPlaylistLength(), 0);
    }
  }
}

TEST_F(PlaylistWordsTest, AfterReloadListExTheShownPlayListTakesTheFilesTitles) {
  app().shell.useid3 = 1;  // titles are not made from file names
  // The titles start empty, so Alpha and Beta can come from nowhere but the file.
  Playlist({"/m/a.mp3", "/m/b.mp3"}, {"", ""});
  // "reloadlistex" asks the player to save first, but NotingPlayer only notes SavePlaylist and
  // writes nothing, so these lines are still there when the copy is rebuilt.
  dir.Write(winamp.substr(dir.Path().size()), "#EXTM3U\r\n#EXTINF:0,Alpha\r\n/m/a.mp3\r\n#EXTINF:0,Beta\r\n/m/b.mp3\r\n");
  Word("reloadlistex");
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("Alpha", "Beta"));
  // The forced read holds for one rebuild: once the file has been read, the flag is cleared again.
  EXPECT_FALSE(app().player.ForceFilePlaylist);
  EXPECT_FALSE(app().player.PlaylistStale);
}

// ---- "plformat", "savelist", "addtolist" ----

TEST_F(PlaylistWordsTest, PlFormatTakesTheFormatAsWrittenAndRewordsAShownPlayList) {
  Playlist({"/m/a.mp3"}, {"A"});
  // The blank after %artist% is part of the format and must not be trimmed.
  Word("plformat;%artist% ");
  EXPECT_EQ(app().shell.id3listformat, "%artist% ");
  // The screen was shown again: the copy was rebuilt for it.
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(app().player.PlaylistStale);

  s().ShowPL = false;
  Word("plformat;%title%");
  EXPECT_EQ(app().shell.id3listformat, "%title%");
  EXPECT_EQ(refreshes, 0);
  // Nothing on the screen needs new wording now, so the copy is only marked and waits for the next
  // show.
  EXPECT_TRUE(app().player.PlaylistStale);
}

TEST_F(PlaylistWordsTest, SaveListWritesTheWholePlayListUnderTheNameGiven) {
  Playlist({"/m/a.wav", "/m/b.wav"}, {"Alpha", ""});
  Word("savelist;" + dir / "mix");
  // b.wav has an empty title, so its path stands without an #EXTINF line. The name "mix" had no
  // extension and got .m3u.
  EXPECT_EQ(dir.Read("mix.m3u"), "#EXTM3U\r\n#EXTINF:0,Alpha\r\n/m/a.wav\r\n/m/b.wav\r\n");
  // The extension is recognised in capitals too, so no second one is put behind it.
  Word("savelist;" + dir / "car.M3U");
  EXPECT_TRUE(Exists("car.M3U"));
  EXPECT_FALSE(Exists("car.M3U.m3u"));
  // Counts what is in the test folder, the {} being the end iterator. The number must be the same
  // after a word without a name, which shows that no nameless file was made.
  const auto before = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  Word("savelist;");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), before);
}

TEST_F(PlaylistWordsTest, AddToListAppendsTheCurrentEntryAsItIs) {
  UsePlayer(std::make_shared<NotingPlayer>());
  // The entries cover a plain title, an empty one and one with a line break, and each takes its
  // own form in the file.
  Playlist({"/m/s.mp3", "/m/t.mp3", "/m/u.mp3", "/m/v.mp3"}, {"S", "T", "", "a\nb"});
  // With no play list shown, the player's position picks the entry; here it is 1, t.mp3.
  player->SetPlaylistPos(1);
  s().ShowPL = false;
  Word("addtolist;" + dir / "best.m3u");
  EXPECT_EQ(dir.Read("best.m3u"), "#EXTINF:0,T\r\n/m/t.mp3\r\n");
  Word("addtolist;" + dir / "best.m3u");
  // Each run appends: an entry already in the file is written again, and no #EXTM3U header is put
  // on top.
  EXPECT_EQ(dir.Read("best.m3u"), "#EXTINF:0,T\r\n/m/t.mp3\r\n#EXTINF:0,T\r\n/m/t.mp3\r\n");

  // No extension is added; an untitled entry gives its path alone; a title
  // never splits its line.
  player->SetPlaylistPos(2);
  Word("addtolist;" + dir / "best");
  player->SetPlaylistPos(3);
  Word("addtolist;" + dir / "best");
  EXPECT_EQ(dir.Read("best"), "/m/u.mp3\r\n#EXTINF:0,a b\r\n/m/v.mp3\r\n");

  // On a screen with a play list its selection is the entry.
  s().ShowPL = true;
  Fill(PL(), {"SNGS", "SNGT", "SNGU", "SNGV"});
  // The player still stands at entry 3 while row 0 is selected, so getting s.mp3 shows that the
  // selection wins.
  PL().SetValue(0);
  Word("addtolist;" + dir / "first.m3u");
  EXPECT_EQ(dir.Read("first.m3u"), "#EXTINF:0,S\r\n/m/s.mp3\r\n");
  Word("addtolist;");
  EXPECT_THAT(player->calls, IsEmpty());
}

// ---- "loadlist" ----

// "loadlist" of the player's own list file, with a player that writes that
// file at every change of its list as the real one does: emptying the player
// must not leave it reading back an empty file.
TEST_F(PlaylistWordsTest, LoadingThePlayersOwnListFileKeepsItsSongs) {
  // A plain FakePlayer takes the place of the fixture's noting one, because NotingPlayer's
  // SavePlaylist writes nothing and could not show the file being emptied.
  auto writing = std::make_shared<FakePlayer>();
  writing->writesListFile = true;
  app().player.Player = writing;
  dir.Write("music/a.mp3", "x");
  dir.Write("music/b.mp3", "x");
  const std::string songs = dir / "music/a.mp3" + "\r\n" + dir / "music/b.mp3" + "\r\n";
  dir.Write(winamp.substr(dir.Path().size()), songs);
  Run("\"loadlist;" + winamp + "\"");
  EXPECT_EQ(writing->GetPlaylistLength(), 2);
  // The path is checked besides the length, so two wrong entries would not pass.
  EXPECT_EQ(writing->list(1), dir / "music/b.mp3");
}

TEST_F(PlaylistWordsTest, LoadListReplacesOrAddsToTheMusicPlayListAndPlaysItsFirstEntry) {
  // Hidden, so that no rebuild clears the flags or fills the copy before they are checked.
  s().ShowPL = false;
  Playlist({"/m/x.mp3"}, {"X"});
  Word("loadlist;/m/l.m3u;Road");
  const std::string save = "SavePlaylist " + winamp;
  // The old entries go, the list file is added as one item, the result is saved to the player's
  // own file and the first entry starts. The copy is not filled here; ForceFilePlaylist makes the
  // next rebuild take it from the saved file.
  EXPECT_THAT(player->calls, ElementsAre("ClearPlaylist", "AddItem /m/l.m3u", save, "PlayItem 0"));
  EXPECT_TRUE(app().player.ForceFilePlaylist);
  EXPECT_TRUE(app().player.PlaylistStale);
  EXPECT_EQ(app().player.PlaylistName, "Road");
  EXPECT_TRUE(app().player.PlaylistPaths == std::vector<std::string>{""});

  Word("loadlist;/m/l.m3u");
  // Without a name after the second semicolon, the list is called by its file name; the next word
  // shows that a path with backslashes is cut the same way.
  EXPECT_EQ(app().player.PlaylistName, "l.m3u");
  Word("loadlist;C:\\Music\\Car.m3u");
  EXPECT_EQ(app().player.PlaylistName, "Car.m3u");

  // Written with "!", the list is added to what is there.
  Word("!loadlist;/m/more.m3u");
  // No ClearPlaylist this time. PlayItem still gets 0, the first entry of the whole list and not
  // the first one added.
  EXPECT_THAT(player->calls, ElementsAre("AddItem /m/more.m3u", save, "PlayItem 0"));
  EXPECT_EQ(app().player.PlaylistName, "more.m3u");
}

TEST_F(PlaylistWordsTest, LoadListWhileTheRadioPlaysLoadsItsPresetsAndLeavesTheMusicAlone) {
  // This flag alone sends the same word to the LoadRadioPresets hook, past the player, the copy
  // and the list's name.
  app().radio.RadioIsActive = true;
  Playlist({"/m/x.mp3"}, {"X"});
  app().player.PlaylistName = "Music";
  Word("loadlist;/r/stations.m3u");
  EXPECT_THAT(presetFiles, ElementsAre("/r/stations.m3u"));
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3"));
  EXPECT_EQ(app().player.PlaylistName, "Music");
}

TEST_F(PlaylistWordsTest, LoadListWhileVideoPlaysStartsTheBuiltInPlayerAtTheFirstTitle) {
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = true;
  FakeMovie* movie = nullptr;
  // Keeps a plain pointer to look at the movie while ownership goes to the form, so `movie` is
  // valid only as long as the form holds on to it.
  app().screen.frmMP.MakeMovie = [&] {
    auto made = std::make_unique<FakeMovie>(platform.Clock());
    made->SetClip("/v/one.avi", FakeMovie::Clip{});
    movie = made.get();
    return made;
  };
  app().screen.frmMP.Show();
  ASSERT_NE(movie, nullptr);
  const std::string list = "#EXTM3U\r\n/v/one.avi\r\n";
  Word("loadlist;" + dir.Write("films.m3u", list));
  // The list is copied byte for byte, header included, to videos.m3u in the cache folder, and that
  // copy is the video list from then on.
  EXPECT_EQ(dir.Read(CachePath("videos.m3u").substr(dir.Path().size())), list);
  // The header line is no movie: the player goes on to the next line.
  EXPECT_EQ(movie->LoadedPath(), "/v/one.avi");
  EXPECT_EQ(movie->getStatus(), "Playing");
  // The number counts lines, not movies: the header was 1, so the first movie is 2.
  EXPECT_EQ(app().screen.frmMP.MovieNumber, 2);
  EXPECT_THAT(player->calls, IsEmpty());

  // A list that cannot be read leaves the video list there was.
  Word("loadlist;" + dir / "missing.m3u");
  EXPECT_EQ(dir.Read(CachePath("videos.m3u").substr(dir.Path().size())), list);
  EXPECT_THAT(LogStarting("ERROR: loadlist: cannot read "), ElementsAre("ERROR: loadlist: cannot read " + dir / "missing.m3u"));
}

TEST_F(PlaylistWordsTest, LoadListWhileVideoPlaysStartsTheOutsidePlayerWithTheVideoList) {
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = false;
  const std::string heard = dir / "heard.txt";
  // printf repeats its format for each argument, so every one ends in "|" and can be told apart.
  // The text goes to a .part file and is then renamed, so the wait below cannot find heard.txt
  // half written.
  const std::string program = dir.Write("mpc.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > " + heard + ".part && mv " +
                                                     heard + ".part " + heard + "\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  app().shell.mpcpath = program;
  Word("loadlist;" + dir.Write("films.m3u", "/v/one.avi\r\n"));
  // The log line shows the program alone, without the arguments it is started with.
  EXPECT_THAT(LogStarting("Shell: "), ElementsAre("Shell: \"" + program + "\""));
  // The program runs on its own after the word returns, so its file is waited for, up to 20
  // seconds of real time. If it never comes, the check of its content fails.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(heard) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Our options first, then the list.
  EXPECT_THAT(dir.Read("heard.txt"), ::testing::AllOf(::testing::HasSubstr("--keep-open=yes|--no-border|"),
                                                      ::testing::EndsWith("|--|" + CachePath("videos.m3u") + "|")));
}

}  // namespace
}  // namespace dw::test
