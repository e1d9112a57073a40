// "select" and "select+" run through the dispatcher on a shown browser
// screen against the noting player: a folder played from the chosen file,
// a playlist file, the library rows against a library in memory, the video
// screens, the skin browser, and the ways the word ends (the screen left
// through the history, or kept and redrawn with "!").
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "playback/playlist/M3UFile.h"
#include "playback/playlist/PlaylistCopy.h"
#include "playback/playlist/PlaylistFiles.h"
#include "playback/PlaylistWordsFixture.h"
#include "shell/Text.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The path lines of an M3U file.
std::vector<std::string> ReadM3UPaths(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<std::string> paths;
  for (const M3UEntry& e : ParseM3U(lines, false)) paths.push_back(e.path);
  return paths;
}

class ListSelectionWordsTest : public PlaylistWordsTest {
 protected:
  void SetUp() override {
    PlaylistWordsTest::SetUp();
    // The browser screen was opened from a.skin: leaving loads a.skin again.
    s().Tag = "browser.skin";
    app().command.History.Push("a.skin", "load;a.skin");
    app().command.History.Push("browser.skin", "load;browser.skin");
    app().screen.CurScreen = "browser.skin";
    app().command.Handlers.ArgsWords.Replace("load", [this](std::string& Cmd, ScreenHandle, bool&) {
      loads.push_back(Cmd);
      return StageResult::Done;
    });
    app().player.ScreenChange.PlayVideos = [this](ScreenHandle screen, bool append) {
      videoLists.push_back(append);
      return screen;
    };
  }
  // /m/ of the test's folder with two folders and three files.
  std::string MusicFolder() {
    for (const char* f : {"a.wav", "b.wav", "c.wav", "x/1.wav", "y/2.wav"}) dir.Write(std::string("m/") + f, "x");
    DL().FileTypes = "wav,m3u";
    DL().SetPath(dir / "m/");
    return dir / "m/";
  }
  void SelectRow(const std::string& name) {
    for (int32_t i = 0; i <= DL().Max(); ++i)
      if (text::IEquals(DL().GetItem(i), name)) return DL().SetValue(i);
    FAIL() << "no row " << name;
  }
  // A library in memory: the filters asked for, and the files it keeps.
  void FakeLibrary(int32_t refinedKeeps) {
    PlaylistHooks& hooks = app().player.Hooks;
    hooks.FilterRecords = [this, refinedKeeps](const std::string& c, const std::string& v, bool refine) {
      filters.push_back(c + "=" + v + (refine ? " refine" : ""));
      return refine ? refinedKeeps : int32_t{2};
    };
    hooks.FilterItunesTracks = [this](int32_t f, const std::string& v, bool refine) {
      filters.push_back(std::to_string(f) + "=" + v + (refine ? " refine" : ""));
      return int32_t{2};
    };
    hooks.ListValues = [](const std::string& c, bool) {
      return c == "filename" ? std::vector<std::string>{"/lib/s1.mp3", "/lib/s2.mp3"} : std::vector<std::string>{};
    };
    hooks.ListItunesField = [](int32_t f, bool) {
      return f == 2 ? std::vector<std::string>{"/ipod/t1.mp3"} : std::vector<std::string>{};
    };
  }
  // Rows of a list that shows no folder, the first selected.
  void Rows(const std::vector<std::string>& rows) {
    DL().SetPath("");
    Fill(DL(), rows);
    DL().SetValue(0);
  }
  bool Left() const { return loads == std::vector<std::string>{"load;a.skin"}; }

  std::vector<std::string> loads;
  std::vector<bool> videoLists;
  std::vector<std::string> filters;
};

TEST_F(ListSelectionWordsTest, SelectOnAFileRowPlaysTheFolderFromThatFileAndLeaves) {
  const std::string m = MusicFolder();
  SelectRow("b.wav");
  Word("select");
  EXPECT_THAT(player->calls, ElementsAre("ReplacePlaylist", "PlayItem 1"));
  // The files first, then the folders, ".." left out.
  EXPECT_THAT(player->replaced, ElementsAre(m + "a.wav", m + "b.wav", m + "c.wav", m + "x", m + "y"));
  EXPECT_EQ(player->list(3), m + "x/1.wav") << "a folder row gives its songs";
  EXPECT_EQ(app().player.PlaylistName, "m");
  EXPECT_TRUE(app().player.PlaylistStale);
  EXPECT_TRUE(Left());

  // Written with "!", the same and the screen stays, drawn again.
  loads.clear();
  Word("!select");
  EXPECT_THAT(player->calls, ElementsAre("ReplacePlaylist", "PlayItem 1"));
  EXPECT_THAT(loads, IsEmpty());
  EXPECT_GE(refreshes, 1);

  // Without a player the play list file is written from the rows, for the
  // screens that show the play list from it.
  app().player.Player.reset();
  Word("!select");
  EXPECT_THAT(ReadM3UPaths(winamp), ElementsAre(m + "a.wav", m + "b.wav", m + "c.wav", m + "x", m + "y"));
}

TEST_F(ListSelectionWordsTest, SelectOnAFolderRowOpensItAndPlaysFromTheFirstFile) {
  const std::string m = MusicFolder();
  SelectRow("x");
  Word("select");
  EXPECT_THAT(player->calls, ElementsAre("ReplacePlaylist", "PlayItem 0"));
  EXPECT_THAT(player->replaced, ElementsAre(m + "x/1.wav"));
  EXPECT_EQ(app().player.PlaylistName, "x");

  // A player that keeps no play list file of its own is asked to write it.
  player->listSupport = false;
  DL().SetPath(m);
  SelectRow("a.wav");
  Word("!select");
  EXPECT_THAT(player->calls,
              ElementsAre("ReplacePlaylist", "PlayItem 0", "SavePlaylist " + winamp));
}

TEST_F(ListSelectionWordsTest, SelectOnAPlaylistFileLetsThePlayerLoadItWithoutCopyingIt) {
  const std::string m = MusicFolder();
  s().ShowPL = false;  // a shown play list would read the file back at once
  dir.Write("m/list.m3u", "#EXTM3U\r\n#EXTINF:0,Tee\r\nsub/t.wav\r\n");
  const std::string before = dir.Write(winamp, "#EXTM3U\r\n/old.wav\r\n");
  DL().SetPath(m);
  SelectRow("list.m3u");
  Word("!select");
  EXPECT_THAT(player->calls, ElementsAre("ClearPlaylist", "AddItem " + m + "list.m3u", "PlayItem 0"));
  EXPECT_EQ(app().player.PlaylistName, "list");
  EXPECT_TRUE(app().player.ForceFilePlaylist);
  EXPECT_TRUE(app().player.PlaylistStale);
  // The list's relative lines never land in the player's file: the player
  // writes it (this one keeps its own), nothing copies the list over it.
  EXPECT_THAT(ReadM3UPaths(before), ElementsAre("/old.wav"));
}

TEST_F(ListSelectionWordsTest, APlaylistFileThatCannotBeReadKeepsThePlayList) {
  const std::string m = MusicFolder();
  const std::string list = m + "list.m3u";
  // Gone since the list was filled, a FIFO in its place, or past the bound
  // the player reads.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"vanished", [&] { std::filesystem::remove(list); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }},
      {"huge", [&] {
         dir.Write("m/list.m3u", m + "a.wav\r\n");
         std::filesystem::resize_file(list, kMaxListFileBytes + 1);
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    dir.Write("m/list.m3u", m + "a.wav\r\n");
    DL().SetPath(m);
    SelectRow("list.m3u");
    std::filesystem::remove(list);
    make();
    Playlist({"/m/x.mp3"}, {"X"});
    app().player.PlaylistName = "Road";
    // The log names the file as the row does (a vanished one by the row's text).
    const size_t logged = LogStarting("select: cannot read the playlist file " + m).size();
    Word("select");
    EXPECT_THAT(player->calls, IsEmpty());
    EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3"));
    EXPECT_EQ(app().player.PlaylistName, "Road");
    EXPECT_THAT(loads, IsEmpty()) << "the browser stays";
    EXPECT_EQ(LogStarting("select: cannot read the playlist file " + m).size(), logged + 1);
    std::filesystem::remove(list);
  }
}

TEST_F(ListSelectionWordsTest, SelectWhereThereIsNothingToPlayFromTheList) {
  MusicFolder();
  // The picture viewer's "select" is its own.
  s().Tag = "picviewer.skin";
  Word("select");
  EXPECT_THAT(player->calls, IsEmpty());
  s().Tag = "browser.skin";

  // A library entry row empties the play list and stops there.
  Playlist({"/m/x.mp3"}, {"X"});
  Rows({"DBEMusic Library"});
  Word("select");
  EXPECT_THAT(player->calls, ElementsAre("ClearPlaylist"));
  EXPECT_TRUE(app().player.PlaylistPaths == std::vector<std::string>{""});
  EXPECT_EQ(refreshes, 0);
  EXPECT_THAT(loads, IsEmpty());

  // A folder that vanished after it was listed plays nothing, and the play
  // list stays.
  const std::string m = MusicFolder();
  SelectRow("y");
  std::filesystem::remove_all(dir / "m/y");
  Playlist({"/m/x.mp3"}, {"X"});
  Word("select");
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3"));
  EXPECT_THAT(LogStarting("select: cannot open the folder " + m + "y/"), ::testing::SizeIs(1));

  // An empty list: nothing to play, nothing fails.
  Rows({});
  Word("!select+");
  Word("!select");
  EXPECT_THAT(player->calls, ElementsAre("ReplacePlaylist", "PlayItem 0"));
  EXPECT_THAT(player->replaced, IsEmpty());
}

// A folder with nothing the player takes, itself or in a folder row, would
// only empty the play list: the list, its file and its name stay, one
// warning names the folder, and the browser stays open.
TEST_F(ListSelectionWordsTest, AFolderWithoutPlayableFilesKeepsThePlayList) {
  const std::string m = MusicFolder();
  dir.Write("m/notes/notes.txt", "x");
  dir.Write("m/notes/inner/more.txt", "x");
  dir.Write("m/deep/inner/1.wav", "x");
  struct Case {
    const char* word;
    std::string shown;  // the folder the list shows
    const char* row;    // the row selected there
    std::string named;  // the folder the warning names
  };
  const std::vector<Case> cases = {
      {"select", m, "notes", m + "notes/"},
      {"!select", m, "notes", m + "notes/"},
      {"select+", m + "notes/", "inner", m + "notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string before = dir.Write(winamp, "#EXTM3U\r\n/m/x.mp3\r\n");
    Playlist({"/m/x.mp3"}, {"X"});
    app().player.PlaylistName = "Road";
    DL().SetPath(c.shown);
    SelectRow(c.row);
    loads.clear();
    const std::string warning = std::string("WARNING! ") + (c.word[0] == '!' ? c.word + 1 : c.word) +
                                ": no playable file in " + c.named + ";";
    const size_t logged = LogStarting(warning).size();
    const size_t warnings = LogStarting("WARNING! ").size();
    Word(c.word);
    EXPECT_THAT(player->calls, IsEmpty());
    EXPECT_EQ(dir.Read(winamp), "#EXTM3U\r\n/m/x.mp3\r\n");
    EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3"));
    EXPECT_EQ(app().player.PlaylistName, "Road");
    EXPECT_THAT(loads, IsEmpty()) << "the browser stays";
    EXPECT_EQ(LogStarting(warning).size(), logged + 1);
    EXPECT_EQ(LogStarting("WARNING! ").size(), warnings + 1);
  }

  // A sound file one folder further down is something to play.
  DL().SetPath(m);
  SelectRow("deep");
  Word("select");
  EXPECT_THAT(player->calls, ElementsAre("ReplacePlaylist", "PlayItem 0"));
  EXPECT_THAT(player->replaced, ElementsAre(m + "deep/inner"));
}

TEST_F(ListSelectionWordsTest, SelectWithoutABrowserListIsPlay) {
  s().ShowDL = false;
  Playlist({"/m/x.mp3", "/m/y.mp3"}, {"X", "Y"});
  Word("play");
  const std::vector<std::string> play = player->calls;
  const std::string status = player->Status();
  player->StopTrack();
  Word("select");
  EXPECT_EQ(player->calls, play);
  EXPECT_EQ(player->Status(), status);
  EXPECT_THAT(loads, IsEmpty());

  // "select+" there does nothing.
  Word("select+");
  EXPECT_THAT(player->calls, IsEmpty());
}

TEST_F(ListSelectionWordsTest, SelectPlusAddsTheShownFolderAndStartsNothing) {
  const std::string m = MusicFolder();
  s().ShowPL = false;
  dir.Write("m/sub/t.wav", "x");
  DL().SetPath(m + "sub/");
  SelectRow("t.wav");
  app().player.PlaylistName = "Road";
  Word("select+");
  EXPECT_THAT(player->calls, ElementsAre("AddItem " + m + "sub"));
  EXPECT_EQ(app().player.PlaylistName, "On-The-Fly Playlist");
  EXPECT_TRUE(app().player.PlaylistStale);
  EXPECT_TRUE(Left());

  // The root keeps its "/" (and holds no sound file here).
  DL().SetPath("/");
  Word("!select+");
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_THAT(LogStarting("WARNING! select+: no playable file in /;"), ::testing::SizeIs(1));

  // A playlist file row adds that file alone.
  dir.Write("m/list.m3u", "/m/a.wav\n");
  DL().SetPath(m);
  SelectRow("list.m3u");
  app().player.ForceFilePlaylist = false;
  Word("!select+");
  EXPECT_THAT(player->calls, ElementsAre("AddItem " + m + "list.m3u"));
  EXPECT_TRUE(app().player.ForceFilePlaylist);

  // A library entry row leaves the name as it was.
  app().player.PlaylistName = "Road";
  Rows({"DBEMusic Library"});
  Word("!select+");
  EXPECT_THAT(player->calls, IsEmpty());
  EXPECT_EQ(app().player.PlaylistName, "Road");
}

TEST_F(ListSelectionWordsTest, LibraryRowsFillThePlayListFromWhatTheFilterKept) {
  struct Case {
    const char* word;
    const char* row;
    int32_t refinedKeeps;
    std::vector<std::string> filters;
    std::vector<std::string> calls;
    const char* name;
  };
  const std::vector<Case> cases = {
      // An artist inside the genre shown, else all of the artist's songs.
      {"!select", "DBAAbba", 1, {"artist=Abba refine"}, {"ClearPlaylist", "AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3", "PlayItem 0"}, "Abba"},
      {"!select", "DBAAbba", 0, {"artist=Abba refine", "artist=Abba"}, {"ClearPlaylist", "AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3", "PlayItem 0"}, "Abba"},
      {"!select", "DBGPop", 0, {"genre=Pop"}, {"ClearPlaylist", "AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3", "PlayItem 0"}, "Pop"},
      {"!select", "IPGRock", 0, {"5=Rock"}, {"ClearPlaylist", "AddItem /ipod/t1.mp3", "PlayItem 0"}, "Rock"},
      {"!select+", "DBLBest", 0, {"album=Best"}, {"AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3"}, "On-The-Fly Playlist"},
      {"!select+", "IPAAbba", 0, {"4=Abba"}, {"AddItem /ipod/t1.mp3"}, "On-The-Fly Playlist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.row);
    FakeLibrary(c.refinedKeeps);
    filters.clear();
    EmptyPlaylistCopy();
    Rows({c.row});
    DL().Source = 1;
    Word(c.word);
    EXPECT_EQ(filters, c.filters);
    EXPECT_EQ(player->calls, c.calls);
    EXPECT_EQ(app().player.PlaylistName, c.name);
    EXPECT_FALSE(app().player.PlaylistStale);
  }

  // Adding a genre appends after the entries there, with the library's titles.
  Playlist({"/m/x.mp3", "/m/y.mp3"}, {"X", "Y"});
  Rows({"DBGPop"});
  DL().Source = 1;
  Word("!select+");
  EXPECT_THAT(app().player.PlaylistPaths, ElementsAre("/m/x.mp3", "/m/y.mp3", "/lib/s1.mp3", "/lib/s2.mp3"));
  EXPECT_THAT(app().player.PlaylistTitles, ElementsAre("X", "Y", "record 0%title%", "record 1%title%"));

  // A song row of a library list plays at its row number.
  Rows({"SNGs1", "SNGs2"});
  DL().Source = 1;
  DL().SetValue(1);
  Word("!select");
  EXPECT_THAT(player->calls, ElementsAre("ClearPlaylist", "AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3", "PlayItem 1"));

  // "select+" on a song of a list with no folder fills from the library,
  // adding no folder.
  Word("!select+");
  EXPECT_THAT(player->calls, ElementsAre("AddItem /lib/s1.mp3", "AddItem /lib/s2.mp3"));
}

TEST_F(ListSelectionWordsTest, WhileVideoPlaysTheListBecomesTheVideoList) {
  const std::string m = MusicFolder();
  dir.Write("m/films.m3u", "/v/a.mkv\n");
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = true;
  std::vector<std::string> loadlists;
  app().command.Handlers.ArgsWords.Replace("loadlist", [&](std::string& Cmd, ScreenHandle, bool&) {
    loadlists.push_back(Cmd);
    return StageResult::None;
  });
  DL().SetPath(m);
  SelectRow("films.m3u");
  Word("select");
  EXPECT_THAT(loadlists, ElementsAre("loadlist;" + m + "films.m3u"));
  EXPECT_TRUE(Left());
  EXPECT_THAT(player->calls, IsEmpty());

  loads.clear();
  loadlists.clear();
  Word("!select");
  EXPECT_THAT(loadlists, ElementsAre("loadlist;" + m + "films.m3u"));
  EXPECT_THAT(loads, IsEmpty());

  // A folder is opened and its videos make the new list; "select+" adds.
  SelectRow("x");
  Word("!select");
  EXPECT_EQ(DL().path(), m + "x/");
  DL().SetPath(m);
  SelectRow("a.wav");
  Word("!select+");
  EXPECT_THAT(videoLists, ElementsAre(false, true));
  EXPECT_THAT(player->calls, IsEmpty());
}

TEST_F(ListSelectionWordsTest, OnTheSkinBrowserTheChosenFolderBecomesTheSkin) {
  dir.Write("skins/Night/readme.txt", "x");
  DL().SetPath(dir / "skins/");
  SelectRow("Night");
  s().Tag = "skin_browser.skin";
  app().skin.LoadedSkinPath.clear();
  Word("select");
  const std::string night = dir / "skins/Night/";
  EXPECT_EQ(app().shell.skinpath, night);
  EXPECT_EQ(app().shell.Variables.Get("skinpath"), night);
  // The folder holds no skin: the reload ran once and refused it.
  EXPECT_THAT(ExecTexts(), ::testing::IsSupersetOf({"\"ONSKINEND\", False", "\"ONSKINSTART\", False"}));
  EXPECT_THAT(LogStarting("ERROR: select: " + night), ::testing::SizeIs(1));
  EXPECT_THAT(player->calls, IsEmpty());
}

}  // namespace
}  // namespace dw::test
