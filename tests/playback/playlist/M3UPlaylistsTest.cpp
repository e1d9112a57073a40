// M3U play lists: the format written and read back, the program's copy of
// the play list saved to a named file (with an entry left out), and the
// player's play list file built from a browser list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "playback/playlist/M3UFile.h"
#include "playback/playlist/M3UPlaylists.h"
#include "playback/playlist/Playlist.h"
#include "playback/PlaylistFixture.h"
#include "shell/ScreenHandle.h"
#include "screen/SkinForm.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/ChildProcess.h"
#include "support/TextCount.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using Lines = std::vector<std::string>;


class M3UPlaylists : public PlaylistTest {
 protected:
  // Puts both arrays into the program's player as given. Entries belong together by index, but the
  // lengths are not compared, which the test with uneven arrays relies on.
  void SetList(const Lines& paths, const Lines& titles) {
    app().player.PlaylistPaths = paths;
    app().player.PlaylistTitles = titles;
  }
  // Both getters return the live arrays, not copies, so a check after a save sees what the save
  // left in them.
  static const Lines& Paths() { return app().player.PlaylistPaths; }
  static const Lines& Titles() { return app().player.PlaylistTitles; }
};

// ---- the format ----

TEST(M3UFormat, ReadingTakesEveryLineEndBlanksCommentsAndTitles) {
  // With takeTitles false the #EXTINF line is still passed over and is not taken for a path; the
  // entry just comes out without a title.
  struct Case {
    const char* name;
    std::string bytes;
    bool takeTitles;
    std::vector<M3UEntry> expected;
  } cases[] = {
      {"crlf", "#EXTM3U\r\n#EXTINF:0,Alpha\r\n/m/a.wav\r\n/m/b.wav\r\n", true, {{"/m/a.wav", "Alpha"}, {"/m/b.wav", ""}}},
      {"cr alone", "#EXTM3U\r#EXTINF:0,Alpha\r/m/a.wav\r", true, {{"/m/a.wav", "Alpha"}}},
      {"lf alone", "/m/a.wav\n/m/b.wav", true, {{"/m/a.wav", ""}, {"/m/b.wav", ""}}},
      {"blanks around lines and blank lines", "  /m/a.wav  \r\n\r\n   \r\n/m/b.wav\r\n", true,
       {{"/m/a.wav", ""}, {"/m/b.wav", ""}}},
      {"title after the first comma", "#EXTINF:123,Artist, Song\r\n/m/a.wav\r\n", true, {{"/m/a.wav", "Artist, Song"}}},
      {"title without comma is empty", "#EXTINF:0\r\n/m/a.wav\r\n", true, {{"/m/a.wav", ""}}},
      {"a comment between title and path", "#EXTINF:0,T\r\n# note\r\n/m/a.wav\r\n", true, {{"/m/a.wav", "T"}}},
      {"a title names only the next path", "#EXTINF:0,T\r\n/m/a.wav\r\n/m/b.wav\r\n", true,
       {{"/m/a.wav", "T"}, {"/m/b.wav", ""}}},
      {"titles not taken", "#EXTINF:0,T\r\n/m/a.wav\r\n", false, {{"/m/a.wav", ""}}},
      {"only comments", "#EXTM3U\r\n#EXTINF:0,T\r\n", true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseM3U(text::SplitLines(c.bytes), c.takeTitles), c.expected) << c.name;
}

TEST(M3UFormat, ATitleOrPathHoldingLineBreaksStaysOnOneLine) {
  // Each CR and each LF becomes a blank of its own, so "\r\n" leaves two blanks and a lone "\r" or
  // "\n" one. Left in, the "more" after the line feed would be read back as a path.
  EXPECT_EQ(M3UText({"/m/a\r\nb.wav"}, {"Two\r\nLines\rand\nmore"}),
            "#EXTM3U\r\n#EXTINF:0,Two  Lines and more\r\n/m/a  b.wav\r\n");
  // Read back, it is still one entry with its title.
  EXPECT_EQ(ParseM3U(text::SplitLines(M3UText({"/m/a.wav"}, {"x\ny"})), true), (std::vector<M3UEntry>{{"/m/a.wav", "x y"}}));
}

// ---- SavePlaylistM3U ----

TEST_F(M3UPlaylists, NamesGetOneM3UExtensionAndTheCallerSeesTheName) {
  SetList({"/m/a.wav"}, {""});
  // An ending in any letter case counts as there already, so "x.M3U" stays. "z.m3u8" does not end
  // in ".m3u", and "m3u" has no dot, so both get the extension.
  struct Case {
    std::string given, expected;
  } cases[] = {
      {"mylist", "mylist.m3u"},
      {"x.M3U", "x.M3U"},
      {"y.m3u", "y.m3u"},
      {"z.m3u8", "z.m3u8.m3u"},
      {"m3u", "m3u.m3u"},
      {"list.m3u.txt", "list.m3u.txt.m3u"},
  };
  for (const Case& c : cases) {
    // The save changes the string it is given, so each case needs a variable of its own; the name
    // is then compared as the caller would see it.
    std::string name = dir / c.given;
    SavePlaylistM3U(name, -1);
    EXPECT_EQ(name, dir / c.expected) << c.given;
    EXPECT_EQ(dir.Read(c.expected), "#EXTM3U\r\n/m/a.wav\r\n") << c.given;
  }
}

TEST_F(M3UPlaylists, AnEmptyNameWritesNothingAndKeepsTheArrays) {
  SetList({"/m/a.wav", "/m/b.wav"}, {"A", "B"});
  // Files are counted before and after, so it does not matter what the folder held at the start.
  const auto before = std::distance(std::filesystem::directory_iterator(dir.Path()), {});
  std::string name;
  // Entry 0 is named to be left out, so the two paths still there afterwards show that an empty
  // name stops the save before the arrays are touched.
  SavePlaylistM3U(name, 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), before);
  EXPECT_EQ(Paths(), (Lines{"/m/a.wav", "/m/b.wav"}));
}

TEST_F(M3UPlaylists, WritesTitlesBeforeTheirPathsAndBarePathsWithoutThem) {
  SetList({"/m/a.wav", "/m/b.wav", "/m/c.wav"}, {"Alpha", "", "Gamma"});
  std::string name = dir / "saved";
  SavePlaylistM3U(name, -1);
  EXPECT_EQ(dir.Read("saved.m3u"), "#EXTM3U\r\n#EXTINF:0,Alpha\r\n/m/a.wav\r\n/m/b.wav\r\n#EXTINF:0,Gamma\r\n/m/c.wav\r\n");
  EXPECT_EQ(Paths().size(), 3u);
  // Read back by the program's own reader, the same entries come out.
  WritePlaylistFile(dir.Read("saved.m3u"));
  app().player.ForceFilePlaylist = true;
  app().shell.useid3 = 1;
  LoadPlaylistTitles(0);
  EXPECT_EQ(Paths(), (Lines{"/m/a.wav", "/m/b.wav", "/m/c.wav"}));
  EXPECT_EQ(Titles(), (Lines{"Alpha", "", "Gamma"}));
}

TEST_F(M3UPlaylists, LeavingOutAnEntryClosesTheGapInFileAndArrays) {
  struct Case {
    // Counts from zero, as the arrays do; -1 and 5 lie outside the five entries on either side.
    int32_t skip;
    Lines paths;
  } cases[] = {
      {2, {"/m/0", "/m/1", "/m/3", "/m/4"}},
      {0, {"/m/1", "/m/2", "/m/3", "/m/4"}},
      {4, {"/m/0", "/m/1", "/m/2", "/m/3"}},
      // Past the list: nothing to leave out, nothing lost.
      {5, {"/m/0", "/m/1", "/m/2", "/m/3", "/m/4"}},
      {-1, {"/m/0", "/m/1", "/m/2", "/m/3", "/m/4"}},
  };
  for (const Case& c : cases) {
    // Filled again for each case, because the save before it may have taken an entry out of the
    // arrays.
    SetList({"/m/0", "/m/1", "/m/2", "/m/3", "/m/4"}, {"T0", "", "T2", "", "T4"});
    std::string name = dir / "five.m3u";
    SavePlaylistM3U(name, c.skip);
    std::string expected = "#EXTM3U\r\n";
    Lines titles;
    for (const std::string& p : c.paths) {
      // Each title carries its path's digit, so one that slipped to a neighbour would show.
      // Leaving out entry 2 must give the titles "T0", "", "", "T4".
      const std::string title = (p == "/m/0" || p == "/m/2" || p == "/m/4") ? "T" + p.substr(3) : "";
      if (!title.empty()) expected += "#EXTINF:0," + title + "\r\n";
      expected += p + "\r\n";
      titles.push_back(title);
    }
    EXPECT_EQ(dir.Read("five.m3u"), expected) << c.skip;
    EXPECT_EQ(Paths(), c.paths) << c.skip;
    EXPECT_EQ(Titles(), titles) << c.skip;
  }
}

TEST_F(M3UPlaylists, LeavingOutTheOnlyEntryWritesTheHeaderAloneAndKeepsIt) {
  SetList({"/m/only.wav"}, {"Only"});
  std::string name = dir / "one.m3u";
  SavePlaylistM3U(name, 0);
  EXPECT_EQ(dir.Read("one.m3u"), "#EXTM3U\r\n");
  // Here file and arrays part: the file loses the entry, while the arrays keep it. The longer
  // lists above lose it in both.
  EXPECT_EQ(Paths(), (Lines{"/m/only.wav"}));
  EXPECT_EQ(Titles(), (Lines{"Only"}));
}

TEST_F(M3UPlaylists, AListThatCannotBeWrittenKeepsTheOldFileButTheArraysStillChange) {
  const std::string locked = dir.Write("locked/list.m3u", "old\r\n");
  WriteDebugLog("before");
  SetList({"/m/0", "/m/1", "/m/2"}, {"", "", ""});
  // Without the folder's write bit nothing can be created, renamed or removed in it. The mode of
  // the list file itself is not changed.
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Mode bits do not hold back a process running as root, hence obeyFileModes. The arrays are
  // compared inside the child, since its changes to memory do not reach this process; the answer
  // comes back as the exit code, 0 for a match.
  const int code = RunInChild({.obeyFileModes = true}, [&] {
    std::string name = locked;
    SavePlaylistM3U(name, 1);
    return Paths() == Lines{"/m/0", "/m/2"} && Titles() == Lines{"", ""} ? 0 : 1;
  });
  // Given back before the checks, so that the folder can be removed at the end even if one of them
  // fails.
  std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("locked/list.m3u"), "old\r\n");
  // The old list alone: no partly written file stays beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "locked"), {}), 1);
  const std::string log = Log();
  // The first count rules out any further error, the second makes sure that the one logged names
  // this file.
  EXPECT_EQ(Occurrences(log, "ERROR: "), 1u) << log;
  EXPECT_EQ(Occurrences(log, "ERROR: SavePlaylistM3U: cannot write " + locked), 1u) << log;
}

TEST_F(M3UPlaylists, ArraysOfUnequalLengthWriteEveryPath) {
  // The second path has no title at its index and must be written like one whose title is empty.
  SetList({"/m/a", "/m/b"}, {"A"});
  std::string name = dir / "uneven.m3u";
  SavePlaylistM3U(name, -1);
  EXPECT_EQ(dir.Read("uneven.m3u"), "#EXTM3U\r\n#EXTINF:0,A\r\n/m/a\r\n/m/b\r\n");
}

// ---- PlaylistFromDirList ----

class DirListPlaylist : public M3UPlaylists {
 protected:
  void SetUp() override {
    // The order matters: the base is set up before a screen is made, and list() reaches through
    // that screen.
    M3UPlaylists::SetUp();
    screen = NewScreen();
    list().FileTypes = "wav,mp3";
  }
  TouchList& list() { return *screen->DL; }
  // Shows the folder and selects the row that shows name.
  void Show(const std::string& folder, const std::string& selected) {
    list().SetPath(folder);
    // Max() is itself a row's index, hence <=. Should two rows match, the later one stays
    // selected.
    for (int32_t i = 0; i <= list().Max(); ++i)
      if (text::IEquals(list().GetItem(i), selected)) list().SetValue(i);
    // Stops a wrong selection from passing unseen, though a failure here returns to the test,
    // which carries on.
    ASSERT_TRUE(text::IEquals(list().Text(), selected)) << selected;
  }
  std::string PlayerListFile() { return dir.Read(WinampPlaylistPath()); }

  ScreenHandle screen;
};

TEST_F(DirListPlaylist, FilesFirstThenFoldersWithoutUpShortcutsOrLibraryRows) {
  const std::string music = dir.Path() + "music/";
  for (const char* f : {"a.wav", "b.wav", "c.wav"}) dir.Write(std::string("music/") + f, "x");
  std::filesystem::create_directories(music + "x");
  std::filesystem::create_directories(music + "y");
  std::filesystem::create_directories(dir / "elsewhere");
  dir.Write("music/browse.dwl", dir / "elsewhere" + ";Elsewhere\r\n");
  Show(music, "b.wav");
  // The rows as the list shows them: "..", the shortcut, two folders, three files.
  ASSERT_EQ(list().DirCount, 4);
  const int32_t result = PlaylistFromDirList(*screen);
  EXPECT_EQ(PlayerListFile(), music + "a.wav\r\n" + music + "b.wav\r\n" + music + "c.wav\r\n" + music + "x\r\n" +
                                  music + "y\r\n");
  EXPECT_EQ(result, 1);
  // A library entry in the shortcut's place is left out as well.
  ASSERT_EQ(list().GetType(0), "BRW");
  // The row is exchanged, not added, so the songs keep their rows and the result must be 1 again.
  list().SetItem(0, "Artists", "DBE");
  EXPECT_EQ(PlaylistFromDirList(*screen), 1);
  EXPECT_EQ(PlayerListFile(), music + "a.wav\r\n" + music + "b.wav\r\n" + music + "c.wav\r\n" + music + "x\r\n" +
                                  music + "y\r\n");
}

TEST_F(DirListPlaylist, TheResultIsTheSelectedRowsOwnPlaceNotATextMatch) {
  struct Case {
    const char* name;
    Lines files;
    std::string selected;
    bool showextensions;
  } cases[] = {
      {"a name inside a later name", {"Intro.mp3", "Intro (Reprise).mp3"}, "Intro.mp3", false},
      {"the longer name itself", {"Intro.mp3", "Intro (Reprise).mp3"}, "Intro (Reprise).mp3", false},
      {"the last of three", {"Intro.mp3", "Intro (Reprise).mp3", "Outro.mp3"}, "Outro.mp3", true},
      {"the first of three", {"Intro.mp3", "Intro (Reprise).mp3", "Outro.mp3"}, "Intro.mp3", true},
  };
  for (const Case& c : cases) {
    // A folder for each case, so that files of the case before cannot add lines.
    TempDir folder;
    for (const std::string& f : c.files) folder.Write(f, "x");
    app().shell.showextensions = c.showextensions;
    Show(folder.Path(), c.selected);
    const int32_t result = PlaylistFromDirList(*screen);
    // The caller plays line `result` of the file: it must be the selected file.
    const Lines lines = text::SplitLines(PlayerListFile());
    ASSERT_EQ(lines.size(), c.files.size()) << c.name;
    // Checked before the cast below, which would turn a negative result into a huge index.
    ASSERT_GE(result, 0) << c.name;
    ASSERT_LT(static_cast<size_t>(result), lines.size()) << c.name;
    EXPECT_EQ(lines[static_cast<size_t>(result)], folder.Path() + c.selected) << c.name;
  }
}

TEST_F(DirListPlaylist, PlaylistFilesAmongTheSongsAreLeftOut) {
  // The player would put the lists' entries in their places: the chosen
  // song would move and songs would repeat.
  list().FileTypes = "wav,m3u";
  const std::string music = dir.Path() + "music/";
  // d.wav is the fourth file by name, but the two lists before it are dropped, so its place is 1
  // and not 3. "c.M3U" shows that the ending is matched without regard to case.
  for (const char* f : {"a.m3u", "b.wav", "c.M3U", "d.wav"}) dir.Write(std::string("music/") + f, "b.wav\r\nd.wav\r\n");
  Show(music, "d.wav");
  EXPECT_EQ(PlaylistFromDirList(*screen), 1);
  EXPECT_EQ(PlayerListFile(), music + "b.wav\r\n" + music + "d.wav\r\n");
}

TEST_F(DirListPlaylist, ARowWhoseShownTitleIsInNoFileNamePlaysItself) {
  TempDir folder;
  for (const char* f : {"01.mp3", "02.mp3", "03.mp3"}) folder.Write(f, "x");
  list().SetPath(folder.Path());
  // A row that shows a tag title instead of its name.
  list().SetItem(2, "02.mp3\nSome Song Title", "SNG");
  // One row stands before the songs, so row 2 is 02.mp3, the second song, and its place in the
  // file is 1.
  list().SetValue(2);
  EXPECT_EQ(PlaylistFromDirList(*screen), 1);
}

TEST_F(DirListPlaylist, NamesShownReCasedAreWrittenAsOnDisk) {
  const std::string music = dir.Path() + "music/";
  dir.Write("music/lower case song.wav", "x");
  dir.Write("music/MiXeD.WAV", "x");
  std::filesystem::create_directories(music + "some folder");
  Show(music, "MiXeD.WAV");
  PlaylistFromDirList(*screen);
  // Compared letter by letter, since on a file system that tells case apart a re-cased path would
  // lead to no file. The order ignores case: by bytes, "MiXeD" would come before "lower".
  EXPECT_EQ(PlayerListFile(), music + "lower case song.wav\r\n" + music + "MiXeD.WAV\r\n" + music + "some folder\r\n");
}

TEST_F(DirListPlaylist, ASelectedFolderRowGivesZeroAndAnEmptyListWritesAnEmptyFile) {
  const std::string music = dir.Path() + "music/";
  dir.Write("music/a.wav", "x");
  std::filesystem::create_directories(music + "sub");
  Show(music, "sub");
  EXPECT_EQ(PlaylistFromDirList(*screen), 0);
  EXPECT_EQ(PlayerListFile(), music + "a.wav\r\n" + music + "sub\r\n");

  list().Clear();
  WritePlaylistFile("old\r\n");
  EXPECT_EQ(PlaylistFromDirList(*screen), 0);
  // The file held two lines after the call before, so reading nothing now shows that an empty list
  // is written too and leaves no old entries to play.
  EXPECT_EQ(PlayerListFile(), "");
}

}  // namespace
}  // namespace dw::test
