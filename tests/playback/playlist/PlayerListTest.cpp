// The adapter's own list: what adding a file, an M3U list or a folder puts
// into it, how removing moves the cursor, and the text of the play list file.
#include "playback/playlist/PlayerList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playback/playlist/PlaylistFiles.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw {
namespace {

class PlayerListTest : public test::AppTest {
 protected:
  void Add(const std::string& path) {
    list.Add(path, ".M3U,.MP3,.WAV", [this](const std::string& w) { warnings.push_back(w); });
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& e : list.Entries()) out.push_back(e.path);
    return out;
  }

  test::TempDir dir;
  PlayerList list;
  std::vector<std::string> warnings;
};

TEST_F(PlayerListTest, AFolderGivesItsOwnAudioFilesInNameOrderWithoutCase) {
  dir.Write("music/b.WAV", "x");
  dir.Write("music/A.mp3", "x");
  dir.Write("music/c.mp3", "x");
  dir.Write("music/notes.txt", "x");
  dir.Write("music/album.m3u", "c.mp3\r\n");  // would name the same files again
  dir.Write("music/sub/d.mp3", "x");
  Add(dir / "music");
  EXPECT_EQ(Paths(), (std::vector<std::string>{dir / "music/A.mp3", dir / "music/b.WAV", dir / "music/c.mp3"}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerListTest, AListGivesItsLinesWithTitlesRelativeToItsFolder) {
  dir.Write("lists/x/one.mp3", "x");
  dir.Write("lists/two.wav", "x");
  dir.Write("lists/folder/three.mp3", "x");
  dir.Write("lists/mix.m3u",
            "#EXTM3U\r\n#EXTINF:123,Artist - One, live\r\nx\\one.mp3\r\n# a comment\r\n\r\n"
            "two.wav\n#EXTINF:5,Folder title\r\nfolder\r" + dir / "abs.mp3" + "\r\n");
  Add(dir / "lists/mix.m3u");
  ASSERT_EQ(list.Length(), 4);
  const auto& e = list.Entries();
  EXPECT_EQ(e[0], (PlayerListEntry{dir / "lists/x/one.mp3", "Artist - One, live"}));
  EXPECT_EQ(e[1], (PlayerListEntry{dir / "lists/two.wav", ""}));
  // A title stands before one file; a folder's files get none.
  EXPECT_EQ(e[2], (PlayerListEntry{dir / "lists/folder/three.mp3", ""}));
  // A missing file stays in the list as named; playing skips it.
  EXPECT_EQ(e[3], (PlayerListEntry{dir / "abs.mp3", ""}));
}

// A long list of one folder is matched against that folder's listing read
// once; every kind of line must still come out as a lookup of its own
// would give it, also after the folder was read.
TEST_F(PlayerListTest, ALongListOfOneFolderGivesWhatEachLineAloneWould) {
  std::string lines = "#EXTM3U\r\n";
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "song" + std::to_string(i) + ".mp3";
    dir.Write("big/" + name, "x");
    lines += "#EXTINF:1,T" + std::to_string(i) + "\r\n" + name + "\r\n";
    expected.push_back(dir / ("big/" + name));
  }
  dir.Write("big/Cased.MP3", "x");
  dir.Write("big/sub/inner.mp3", "x");
  dir.Write("big/inner.m3u", "sub/inner.mp3\r\n");
  ASSERT_EQ(::symlink((dir / "big/song0.mp3").c_str(), (dir / "big/link.mp3").c_str()), 0);
  lines += "cased.mp3\r\n"            // another letter case: the name on disk
           "missing.mp3\r\n"          // kept as it stands
           "sub\r\n"                  // a folder: its songs
           "inner.m3u\r\n"            // a list: followed
           "link.mp3\r\n"             // a link: kept under its own name
           "#EXTINF:2,Last\r\nsong39.mp3\r\n";
  expected.insert(expected.end(), {dir / "big/Cased.MP3", dir / "big/missing.mp3", dir / "big/sub/inner.mp3",
                                   dir / "big/sub/inner.mp3", dir / "big/link.mp3", dir / "big/song39.mp3"});
  dir.Write("big/all.m3u", lines);
  Add(dir / "big/all.m3u");
  EXPECT_EQ(Paths(), expected);
  ASSERT_EQ(list.Length(), 46);
  EXPECT_EQ(list.Entries()[0].title, "T0");
  EXPECT_EQ(list.Entries()[39].title, "T39");
  EXPECT_EQ(list.Entries()[45].title, "Last");
  EXPECT_TRUE(warnings.empty());
}

// Adding many paths at once reads a folder they share once; songs of two
// folders taking turns, and every kind of path, must still come out as
// adding each alone would give them.
TEST_F(PlayerListTest, AddingManyPathsGivesWhatAddingEachAloneWould) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    for (const char* folder : {"one/", "two/"}) {
      const std::string name = folder + std::string("song") + std::to_string(i) + ".mp3";
      dir.Write(name, "x");
      paths.push_back(dir / name);
    }
  }
  dir.Write("one/Cased.MP3", "x");
  dir.Write("one/sub/inner.mp3", "x");
  dir.Write("one/inner.m3u", "sub/inner.mp3\r\n");
  ASSERT_EQ(::symlink((dir / "one/song0.mp3").c_str(), (dir / "one/link.mp3").c_str()), 0);
  ASSERT_EQ(::mkdir((dir / "one/folder.mp3").c_str(), 0755), 0);
  for (const char* name : {"cased.mp3", "missing.mp3", "sub", "inner.m3u", "link.mp3", "folder.mp3", "two\nlines.mp3"})
    paths.push_back(dir / "one/" + name);
  paths.push_back(dir / "two/song39.mp3");

  for (const std::string& path : paths) Add(path);
  const std::vector<std::string> oneByOne = Paths();
  std::vector<std::string> warnedOneByOne;
  warnedOneByOne.swap(warnings);
  list.Clear();

  list.AddAll(paths, ".M3U,.MP3,.WAV", [this](const std::string& w) { warnings.push_back(w); });
  EXPECT_EQ(Paths(), oneByOne);
  EXPECT_EQ(warnings, warnedOneByOne);
  // A folder without songs adds nothing; the line end is refused.
  ASSERT_EQ(oneByOne.size(), 86u);
  EXPECT_EQ(oneByOne[80], dir / "one/Cased.MP3");
  EXPECT_EQ(oneByOne[84], dir / "one/link.mp3");
  EXPECT_EQ(oneByOne[85], dir / "two/song39.mp3");
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PlayerListTest, AListNamingItselfIsFollowedOnceWithOneWarning) {
  dir.Write("a.mp3", "x");
  dir.Write("self.m3u", "a.mp3\r\nSELF.M3U\r\n");
  Add(dir / "self.m3u");
  EXPECT_EQ(Paths(), std::vector<std::string>{dir / "a.mp3"});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("WARNING! ", 0), 0u);
}

TEST_F(PlayerListTest, ListsNamingListsStopEightLevelsDown) {
  for (int i = 1; i <= 10; ++i)
    dir.Write("l" + std::to_string(i) + ".m3u", "f" + std::to_string(i) + ".mp3\r\nl" + std::to_string(i + 1) + ".m3u\r\n");
  Add(dir / "l1.m3u");
  ASSERT_EQ(list.Length(), PlayerList::kMaxListDepth);
  EXPECT_EQ(list.Entries().back().path, dir / "f8.mp3");
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PlayerListTest, APathHoldingALineEndIsRefused) {
  for (const char* bad : {"a\nb.mp3", "a\rb.mp3"}) Add(bad);
  dir.Write("bad.m3u", "ok.mp3\r\n");
  Add(dir / "bad.m3u");
  EXPECT_EQ(list.Length(), 1);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(PlayerListTest, AListThatCannotBeReadAddsNothingWithOneWarning) {
  // A FIFO would hold the one thread on open; a list past the bound would
  // hold it for long; a folder named as a list is no list file.
  ASSERT_EQ(::mkfifo((dir / "pipe.m3u").c_str(), 0600), 0);
  const std::string line = dir / "a.mp3" + "\r\n";
  std::string huge;
  while (huge.size() <= kMaxListFileBytes) huge += line;
  dir.Write("huge.m3u", huge);
  for (const char* name : {"pipe.m3u", "huge.m3u"}) {
    SCOPED_TRACE(name);
    warnings.clear();
    Add(dir / name);
    EXPECT_EQ(list.Length(), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "WARNING! PLAYER: cannot read the play list file " + dir / name +
                               " (not an ordinary readable file of at most 16777216 bytes)");
  }
  // One within the bound, with a byte-order mark and lines of garbage: the
  // mark is no part of the first path, control bytes stay in their entry,
  // a line holding NUL bytes is left out with one warning for the list.
  warnings.clear();
  dir.Write("junk.m3u", "\xEF\xBB\xBF" + line + std::string("\x01\x02\xFF zz\r\n\0\0\r\n", 12) + "#EXTINF:x\r\n");
  Add(dir / "junk.m3u");
  ASSERT_EQ(list.Length(), 2);
  EXPECT_EQ(list.Entries()[0].path, dir / "a.mp3");
  EXPECT_EQ(list.Entries()[1].path, dir / "\x01\x02\xC3\xBF zz");
  EXPECT_EQ(warnings, std::vector<std::string>{"WARNING! PLAYER: 1 lines of " + dir / "junk.m3u" +
                                               " hold a NUL byte, which no path holds: left out"});
  const std::string text = list.M3UText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "the header and one line per entry";
}

TEST_F(PlayerListTest, RemovingKeepsTheCursorOnItsEntry) {
  struct Case {
    int cursor, removed, wantCursor, wantLength;
  };
  const Case cases[] = {
      {2, 0, 1, 3},  // an earlier entry goes: the cursor moves down one
      {1, 2, 1, 3},  // a later one: it stays
      {1, 1, 1, 3},  // its own: it points at the entry that moved up
      {3, 3, 2, 3},  // the last one: it stays inside the list
      {1, 7, 1, 4},  // outside: nothing happens
      {1, -1, 1, 4},
  };
  for (const Case& c : cases) {
    list.Clear();
    for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) Add(p);
    ASSERT_TRUE(list.Select(c.cursor));
    list.Remove(c.removed);
    EXPECT_EQ(list.Cursor(), c.wantCursor) << c.cursor << " " << c.removed;
    EXPECT_EQ(list.Length(), c.wantLength);
  }
}

TEST_F(PlayerListTest, SelectingAndNearestStayInsideTheList) {
  for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) Add(p);
  for (int64_t bad : {int64_t{-7}, int64_t{3}, int64_t{1000000}, int64_t{INT64_MIN}}) EXPECT_FALSE(list.Select(bad));
  EXPECT_EQ(list.Cursor(), 0);
  EXPECT_EQ(list.Nearest(7), 2);
  EXPECT_EQ(list.Nearest(-3), 0);
  list.Clear();
  EXPECT_EQ(list.Nearest(5), 0);
}

// The player reports no entry while its list is empty, so that the first
// song after start-up or after the list was emptied counts as a new one.
TEST_F(PlayerListTest, AnEmptyListStandsAtNoEntry) {
  EXPECT_EQ(list.Position(), -1);
  for (const char* p : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) Add(p);
  EXPECT_EQ(list.Position(), 0);
  ASSERT_TRUE(list.Select(2));
  EXPECT_EQ(list.Position(), 2);
  list.Clear();
  EXPECT_EQ(list.Position(), -1);
  Add("/m/a.mp3");
  ASSERT_TRUE(list.Remove(0));
  EXPECT_EQ(list.Position(), -1);
}

TEST_F(PlayerListTest, TheFileTextHasTitlesWhereGivenAndCrLfEnds) {
  dir.Write("t.m3u", "#EXTINF:0,Song \xC3\xA9\r\n/m/a.mp3\r\n/m/b.mp3\r\n");
  Add(dir / "t.m3u");
  EXPECT_EQ(list.M3UText(), "#EXTM3U\r\n#EXTINF:0,Song \xC3\xA9\r\n/m/a.mp3\r\n/m/b.mp3\r\n");
  list.Clear();
  EXPECT_EQ(list.M3UText(), "#EXTM3U\r\n");
}

}  // namespace
}  // namespace dw
