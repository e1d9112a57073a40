// The playlist copy: built from a player that lists, or from the player's
// play list file; titles from the player, the tags, the file names or
// tagcache.ini; the voice control told of every rebuild.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "playback/playlist/Playlist.h"
#include "playback/playlist/PlaylistFileWatch.h"
#include "playback/TagCache.h"
#include "playback/PlaylistFixture.h"
#include "shell/DebugLog.h"
#include "support/ChildProcess.h"
#include "support/TagBytes.h"

namespace dw {
namespace {

using Lines = std::vector<std::string>;

// A "Vm...:" figure of this process in kilobytes; -1 when it cannot be read.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// The fake adapter with its abilities switchable, answering titles of its
// own and, when told, failing to name one entry.
class ScriptedPlayer : public test::FakePlayer {
 public:
  bool listSupport = true;
  bool tagSupport = false;
  int32_t failingEntry = -1;
  Lines tagFormats;

  bool ListSupport() override { return listSupport; }
  bool TagSupport() override { return tagSupport; }
  std::string list(int32_t index) override {
    if (index == failingEntry) throw std::runtime_error("entry unreadable");
    return FakePlayer::list(index);
  }
  std::string Tag(int32_t index, const std::string& format) override {
    tagFormats.push_back(format);
    return "Tag " + std::to_string(index);
  }
};

class PlaylistTitles : public test::PlaylistTest {
 protected:
  void SetUp() override {
    PlaylistTest::SetUp();
    player = std::make_shared<ScriptedPlayer>();
    app().player.Player = player;
  }
  // An MP3 whose ID3v1 tag holds this title.
  std::string TaggedMp3(const std::string& name, const std::string& title) {
    return dir.Write(name, std::string(2000, '\0') + test::Id3v1Block(title));
  }
  void Add(const Lines& paths) {
    for (const auto& p : paths) player->AddItem(p);
  }
  static const Lines& Paths() { return app().player.PlaylistPaths; }
  static const Lines& Titles() { return app().player.PlaylistTitles; }
  // Sets the play list file's modification time to the nanosecond.
  void SetFileTime(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  std::shared_ptr<ScriptedPlayer> player;
};

// ---- list mode ----

TEST_F(PlaylistTitles, ListModeReadsTagsOfTheFirstTagLinesEntries) {
  const Lines files = {TaggedMp3("a.mp3", "Alpha"), TaggedMp3("b.mp3", "Beta"), TaggedMp3("c.mp3", "Gamma")};
  Add(files);
  app().shell.useid3 = 1;
  app().shell.showid3playlist = true;
  struct Case {
    int32_t tagLines;
    Lines titles;
  };
  for (const Case& c : {Case{1, {"Alpha", "", ""}}, Case{2, {"Alpha", "Beta", ""}}, Case{0, {"", "", ""}}}) {
    SCOPED_TRACE(c.tagLines);
    LoadPlaylistTitles(c.tagLines);
    EXPECT_EQ(Paths(), files);
    EXPECT_EQ(Titles(), c.titles);
  }
  // Without "showid3playlist" the title read is the file-name title.
  app().shell.showid3playlist = false;
  LoadPlaylistTitles(1);
  EXPECT_EQ(Titles(), (Lines{"a.mp3", "", ""}));
  // "useid3" off: no title is read.
  app().shell.useid3 = 0;
  LoadPlaylistTitles(3);
  EXPECT_EQ(Titles(), (Lines{"", "", ""}));
}

TEST_F(PlaylistTitles, ListModeTakesThePlayersTitlesWhenItGivesThem) {
  Add({"/m/a.mp3", "/m/b.mp3"});
  player->tagSupport = true;
  app().shell.id3listformat = "%artist% - %title%";
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"Tag 0", "Tag 1"}));
  EXPECT_EQ(player->tagFormats, (Lines{"%artist% - %title%", "%artist% - %title%"}));
}

TEST_F(PlaylistTitles, AnEmptyListIsOneEmptyEntry) {
  app().player.PlaylistPaths = {"/old/a.mp3", "/old/b.mp3"};
  app().player.PlaylistTitles = {"A", "B"};
  LoadPlaylistTitles(1);
  EXPECT_EQ(Paths(), Lines{""});
  EXPECT_EQ(Titles(), Lines{""});
}

TEST_F(PlaylistTitles, AnEntryThePlayerFailsToNameStaysEmpty) {
  Add({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
  player->failingEntry = 1;
  LoadPlaylistTitles(1);
  EXPECT_EQ(Paths(), (Lines{"/m/a.mp3", "", "/m/c.mp3"}));
}

// ---- file mode ----

const std::string kExtList = "#EXTM3U\r\n#EXTINF:12,Ext Title\r\n/m/a.mp3\r\n# a note\r\n/m/b.mp3\r\n";

TEST_F(PlaylistTitles, FileModeTakesExtinfTitlesOnlyWhenForced) {
  WritePlaylistFile(kExtList);
  app().shell.useid3 = 1;
  struct Case {
    const char* name;
    bool listSupport;
    bool force;
    Lines titles;
  };
  const std::vector<Case> cases = {
      {"not listing", false, false, {"", ""}},
      {"not listing, forced", false, true, {"Ext Title", ""}},
      {"listing, forced", true, true, {"Ext Title", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->listSupport = c.listSupport;
    app().player.ForceFilePlaylist = c.force;
    LoadPlaylistTitles(0);
    EXPECT_EQ(Paths(), (Lines{"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(Titles(), c.titles);
    EXPECT_FALSE(app().player.ForceFilePlaylist);
  }
}

TEST_F(PlaylistTitles, FileModeWithoutTagsGivesFileNameTitlesOverExtinfOnes) {
  WritePlaylistFile(kExtList);
  player->listSupport = false;
  app().shell.useid3 = 0;
  app().player.ForceFilePlaylist = true;
  LoadPlaylistTitles(5);
  EXPECT_EQ(Titles(), (Lines{"a.mp3", "b.mp3"}));
  app().shell.showextensions = false;
  app().shell.titlesafter = "_";
  WritePlaylistFile("/m/01_first_song.mp3\n/m/x..\n");
  LoadPlaylistTitles(5);
  EXPECT_EQ(Titles(), (Lines{"song", "x."}));
}

TEST_F(PlaylistTitles, FileModeReadsTagsOfTheFirstTagLinesEntries) {
  const std::string a = TaggedMp3("a.mp3", "Alpha");
  const std::string b = TaggedMp3("b.mp3", "Beta");
  WritePlaylistFile(a + "\n" + b + "\n");
  player->listSupport = false;
  app().shell.useid3 = 1;
  app().shell.showid3playlist = true;
  LoadPlaylistTitles(1);
  EXPECT_EQ(Titles(), (Lines{"Alpha", ""}));
}

TEST_F(PlaylistTitles, FileModeLineEndsAndPaths) {
  player->listSupport = false;
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
    WritePlaylistFile("#EXTM3U" + end + "/m/a.mp3" + end + end + "  " + end + "sub\\c.mp3" + end + "/m/b.mp3");
    LoadPlaylistTitles(0);
    // Blank lines name no entry; a relative line lies beside the list file.
    EXPECT_EQ(Paths(), (Lines{"/m/a.mp3", dir / "sub/c.mp3", "/m/b.mp3"}));
    EXPECT_EQ(Titles().size(), 3u);
  }
}

TEST_F(PlaylistTitles, FileModeWithoutAFileLeavesTheArrays) {
  player->listSupport = false;
  app().player.PlaylistPaths = {"/keep/a.mp3"};
  app().player.PlaylistTitles = {"Keep"};
  app().player.PlaylistStale = true;
  LoadPlaylistTitles(1);
  EXPECT_EQ(Paths(), Lines{"/keep/a.mp3"});
  EXPECT_EQ(Titles(), Lines{"Keep"});
  EXPECT_FALSE(app().player.PlaylistStale);
  // Without any player the file is read too.
  app().player.Player.reset();
  WritePlaylistFile("/m/a.mp3\n");
  LoadPlaylistTitles(1);
  EXPECT_EQ(Paths(), Lines{"/m/a.mp3"});
  // A file of comments only is one empty entry.
  WritePlaylistFile("#EXTM3U\n");
  LoadPlaylistTitles(1);
  EXPECT_EQ(Paths(), Lines{""});
  EXPECT_EQ(Titles(), Lines{""});
}

TEST_F(PlaylistTitles, AHugeFileWithAMegabyteLineIsReadWhole) {
  player->listSupport = false;
  const std::string longName = std::string(1 << 20, 'n') + ".mp3";
  std::string list;
  list.reserve(3'000'000);
  for (int i = 0; i < 100'000; ++i) list += (i == 500 ? "/m/" + longName : "/m/t" + std::to_string(i) + ".mp3") + "\n";
  WritePlaylistFile(list);
  // In a child whose peak memory is reset first: the rebuild of this 3 MB
  // file may grow it by some tens of megabytes (more under the sanitizer),
  // never by anything like the long line times the entries.
  const int grownMegabytes = test::RunInChild({}, [] {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS:");
    LoadPlaylistTitles(10);
    const long peak = StatusKilobytes("VmHWM:");
    if (before < 0 || peak < 0) return 255;
    return static_cast<int>(std::min<long>(250, (peak - before) / 1024));
  });
  EXPECT_LT(grownMegabytes, 128);
  LoadPlaylistTitles(10);
  ASSERT_EQ(Paths().size(), 100'000u);
  ASSERT_EQ(Titles().size(), 100'000u);
  EXPECT_EQ(Titles()[500], longName);
  EXPECT_EQ(Titles()[99'999], "t99999.mp3");
}

// ---- the order of the steps and the voice control ----

TEST_F(PlaylistTitles, StaleClearedFirstForceClearedLastVoiceControlTold) {
  WritePlaylistFile("/m/a.mp3\n/m/b.mp3\n");
  std::vector<Lines> told;
  bool staleWhenTold = true;
  bool forceWhenTold = false;
  app().player.Hooks.update_playlist = [&](Lines& titles) {
    told.push_back(titles);
    staleWhenTold = app().player.PlaylistStale;
    forceWhenTold = app().player.ForceFilePlaylist;
  };
  app().shell.usevoicecontrol = true;
  app().player.PlaylistStale = true;
  app().player.ForceFilePlaylist = true;
  LoadPlaylistTitles(1);
  ASSERT_EQ(told, (std::vector<Lines>{{"a.mp3", "b.mp3"}}));
  EXPECT_FALSE(staleWhenTold);
  EXPECT_TRUE(forceWhenTold);
  EXPECT_FALSE(app().player.ForceFilePlaylist);
  LoadPlaylistTitles(1);
  EXPECT_EQ(told.size(), 2u);

  app().shell.usevoicecontrol = false;
  LoadPlaylistTitles(1);
  EXPECT_EQ(told.size(), 2u);
}

// ---- tagcache.ini ----

TEST_F(PlaylistTitles, TagCacheServesTitlesWhileTheListFileIsUnchanged) {
  Add({"/m/a.mp3", "/m/b.mp3"});
  WritePlaylistFile("/m/a.mp3\r\n/m/b.mp3\r\n");
  app().player.PlaylistTitles = {"Cached A", "Cached B"};
  app().player.PlaylistName = "Road Trip";
  SaveTagCache();
  app().player.PlaylistTitles = {""};
  app().player.PlaylistName.clear();

  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"Cached A", "Cached B"}));
  EXPECT_EQ(app().player.PlaylistName, "Road Trip");

  // A player that gives titles itself is not overruled.
  player->tagSupport = true;
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"Tag 0", "Tag 1"}));
}

TEST_F(PlaylistTitles, TagCacheOfAnEarlierListFileWithinTheSameSecondIsNotUsed) {
  Add({"/m/a.mp3"});
  const std::string file = WritePlaylistFile("/m/a.mp3\r\n");
  SetFileTime(file, 1'800'000'000, 100);
  app().player.PlaylistTitles = {"Old"};
  SaveTagCache();
  const std::string cache = dir.Read("tagcache.ini");
  EXPECT_EQ(cache.substr(0, cache.find("\r\n")), TagCacheTimeText(1'800'000'000'000'000'100));
  SetFileTime(file, 1'800'000'000, 200);
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), Lines{""});
  SetFileTime(file, 1'800'000'000, 100);
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), Lines{"Old"});
}

TEST_F(PlaylistTitles, TagCacheGivesNoTitleToAnEmptyList) {
  // The list file is unchanged since the cache was written, but the player
  // holds nothing (emptied, or not loaded yet): the one empty entry must not
  // show the first cached song's title.
  WritePlaylistFile("/m/a.mp3\r\n");
  dir.Write("tagcache.ini", *PlaylistFileTimeText() + "\r\nName\r\nCached A\r\n");
  LoadPlaylistTitles(0);
  EXPECT_EQ(Paths(), Lines{""});
  EXPECT_EQ(Titles(), Lines{""});
  // Once the player lists the song again, the cache serves its title.
  Add({"/m/a.mp3"});
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), Lines{"Cached A"});
}

TEST_F(PlaylistTitles, TagCacheKeepsEveryTitleOnItsOwnCrLfLine) {
  Add({"/m/a.mp3", "/m/b.mp3"});
  const std::string file = WritePlaylistFile("/m/a.mp3\r\n/m/b.mp3\r\n");
  SetFileTime(file, 1'700'000'000, 5);
  app().player.PlaylistTitles = {"Line\nBreak\r", "After"};
  app().player.PlaylistName = "Two\r\nLines";
  SaveTagCache();
  EXPECT_EQ(dir.Read("tagcache.ini"),
            TagCacheTimeText(1'700'000'000'000'000'005) + "\r\nTwo  Lines\r\nLine Break \r\nAfter\r\n");
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"Line Break ", "After"}));
}

TEST_F(PlaylistTitles, TagCacheTitlesPastTheLastEntryAreIgnored) {
  Add({"/m/a.mp3", "/m/b.mp3"});
  WritePlaylistFile("/m/a.mp3\r\n/m/b.mp3\r\n");
  const std::string line1 = *PlaylistFileTimeText();
  dir.Write("tagcache.ini", line1 + "\r\nName\r\nOne\r\nTwo\r\nThree\r\nFour\r\n");
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"One", "Two"}));
  // A cache shorter than the list fills what it has.
  dir.Write("tagcache.ini", line1 + "\r\nName\r\nOnly\r\n");
  LoadPlaylistTitles(0);
  EXPECT_EQ(Titles(), (Lines{"Only", ""}));
}

TEST(TagCacheTimeText, NanosecondsTellChangesWithinASecondApart) {
  EXPECT_EQ(TagCacheTimeText(0), "1970-01-01 00:00:00.000000000");
  EXPECT_EQ(TagCacheTimeText(1'800'000'000'123'456'789), "2027-01-15 08:00:00.123456789");
  EXPECT_NE(TagCacheTimeText(1'800'000'000'000'000'001), TagCacheTimeText(1'800'000'000'000'000'002));
  EXPECT_EQ(TagCacheTimeText(-1), "1969-12-31 23:59:59.999999999");
}

TEST_F(PlaylistTitles, TagCacheThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
  WritePlaylistFile("/m/a.mp3\r\n");
  dir.Write("tagcache.ini", "old\r\n");
  WriteDebugLog("before");
  app().player.PlaylistTitles = {"New"};
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const int code = test::RunInChild({.obeyFileModes = true}, [] {
    SaveTagCache();
    return 0;
  });
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(dir.Read("tagcache.ini"), "old\r\n");
  const std::string log = Log();
  size_t errors = 0;
  for (size_t at = log.find("ERROR: "); at != std::string::npos; at = log.find("ERROR: ", at + 1)) ++errors;
  EXPECT_EQ(errors, 1u) << log;
  EXPECT_NE(log.find("ERROR: SaveTagCache: cannot write " + dir / "tagcache.ini"), std::string::npos) << log;
}

// ---- following the play list file ----

TEST_F(PlaylistTitles, TheCopyFollowsTheListFileWhileThePlayerRuns) {
  player->listSupport = false;
  const std::string file = WritePlaylistFile("/m/a.mp3\n");
  SetFileTime(file, 1'800'000'000, 100);
  EXPECT_FALSE(FollowPlaylistFile()) << "the player does not run";
  bool hide = true;
  player->start(hide);
  app().radio.RadioIsActive = true;
  EXPECT_FALSE(FollowPlaylistFile()) << "the radio is the source";
  app().radio.RadioIsActive = false;
  app().radio.SRIsActive = true;
  EXPECT_FALSE(FollowPlaylistFile()) << "Sirius is the source";
  app().radio.SRIsActive = false;
  EXPECT_EQ(Paths(), Lines{""});

  ASSERT_TRUE(FollowPlaylistFile());
  EXPECT_EQ(Paths(), Lines{"/m/a.mp3"});
  EXPECT_EQ(app().player.PlaylistFileTime, 1'800'000'000'000'000'100);
  EXPECT_FALSE(FollowPlaylistFile()) << "unchanged";

  // Rewritten within the same second: still a change.
  WritePlaylistFile("/m/a.mp3\n/m/b.mp3\n");
  SetFileTime(file, 1'800'000'000, 200);
  ASSERT_TRUE(FollowPlaylistFile());
  EXPECT_EQ(Paths(), (Lines{"/m/a.mp3", "/m/b.mp3"}));

  std::filesystem::remove(file);
  EXPECT_FALSE(FollowPlaylistFile()) << "the file is gone";
  EXPECT_EQ(Paths(), (Lines{"/m/a.mp3", "/m/b.mp3"}));
}

// The file's place is kept between ticks: a list file that appears later
// in the application-data folder (its folder made then, in another case),
// goes again, or one a changed "winamppath" names is followed all the same.
TEST_F(PlaylistTitles, TheCopyFollowsTheListFileWhereverItAppearsLater) {
  player->listSupport = false;
  bool hide = true;
  player->start(hide);
  // Each file has a time of its own, as files written apart have.
  SetFileTime(WritePlaylistFile("/m/cache.mp3\n"), 1'800'000'000, 100);
  ASSERT_TRUE(FollowPlaylistFile());
  EXPECT_EQ(Paths(), Lines{"/m/cache.mp3"});
  EXPECT_FALSE(FollowPlaylistFile()) << "unchanged";

  std::filesystem::create_directories(dir / "appdata/Winamp");
  const std::string own = dir.Write("appdata/Winamp/WINAMP.M3U", "/m/own.mp3\n");
  SetFileTime(own, 1'800'000'000, 200);
  ASSERT_TRUE(FollowPlaylistFile()) << "the application-data folder's file comes first";
  EXPECT_EQ(Paths(), Lines{"/m/own.mp3"});

  std::filesystem::remove(own);
  ASSERT_TRUE(FollowPlaylistFile()) << "without it the cached one is the list again";
  EXPECT_EQ(Paths(), Lines{"/m/cache.mp3"});

  std::filesystem::create_directories(dir / "elsewhere");
  SetFileTime(dir.Write("elsewhere/winamp.m3u", "/m/elsewhere.mp3\n"), 1'800'000'000, 300);
  app().shell.winamppath = dir / "elsewhere/";
  ASSERT_TRUE(FollowPlaylistFile()) << "the setting names another folder";
  EXPECT_EQ(Paths(), Lines{"/m/elsewhere.mp3"});
}

}  // namespace
}  // namespace dw
