// The iPod in a browser list: its four entry points at the music root,
// reloading its database when the file changes, and going in from genre,
// artist, album or playlist to the songs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/ItunesWriting.h"
#include "media/LibraryFiles.h"
#include "media/LibraryWriting.h"
#include "shell/App.h"
#include "touchlist/TouchListFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using IpodRows = std::vector<std::string>;

// The texts stand in the order title, file, album, artist, genre. The reload test changes the
// artist as texts[3], so this order has to stay.
ItunesSampleTrack IpodSong(uint32_t id, const std::string& artist, const std::string& album, const std::string& genre,
                           const std::string& title) {
  return {id, {{1, "Song " + title}, {2, ":iPod_Control:Music:F00:" + title + ".mp3"}, {3, album}, {4, artist}, {5, genre}}};
}

// Rock: Ann (two albums) and Bob; Jazz: Cat, Dan (one album), Eve.
std::vector<ItunesSampleTrack> BrowseIpod() {
  return {
      IpodSong(1, "Ann", "Sunrise", "Rock", "a1"), IpodSong(2, "Ann", "Sunset", "Rock", "a2"),
      IpodSong(3, "Ann", "Sunset", "Rock", "a3"),  IpodSong(4, "Bob", "Bobbing", "Rock", "b1"),
      IpodSong(5, "Cat", "Purr", "Jazz", "c1"),    IpodSong(6, "Dan", "Dusk", "Jazz", "d1"),
      IpodSong(7, "Dan", "Dusk", "Jazz", "d2"),    IpodSong(8, "Eve", "Night", "Jazz", "e1"),
  };
}

// The file text of IpodSong as a song row gives it: on drive I, with backslashes for the colons.
std::string IpodPath(const std::string& title) { return "I:\\iPod_Control\\Music\\F00\\" + title + ".mp3"; }

class IpodCategories : public test::TouchListTest {
 protected:
  void SetUp() override {
    TouchListTest::SetUp();
    music = Folder("music");
    Folder("music/Folk");
    list->FileTypes = "mp3";
    list->ShowDirs = true;
    app().shell.musicpath = music;
    app().shell.id3browseformat = "%artist% - %title%";
    app().shell.ipoddrive = "I";
    app().shell.drivemap = "I=" + dir.Path() + "ipod";
    // Road names its songs against the track order, 8 before 4, so that a test can tell which
    // order the list shows. Empty has no songs at all.
    WriteDatabase(BrowseIpod(), {{"Road", {8, 4}}, {"Empty", {}}});
    app().library.ModifiedTime = [this](const std::string& path) {
      ++timeReads;
      return realState.ModifiedTime(path);
    };
    Flush();
  }
  // Written in the letter case a device uses; found in any.
  void WriteDatabase(const std::vector<ItunesSampleTrack>& tracks, const std::vector<ItunesSamplePlaylist>& lists) {
    dir.Write("ipod/iPod_Control/iTunes/iTunesDB", WriteItunesSample(tracks, lists));
  }
  std::filesystem::path DatabaseFile() const { return dir / "ipod/iPod_Control/iTunes/iTunesDB"; }
  // The artists come in track order, not sorted, so the front one is the artist of track 1. That
  // is how the reload test sees a change of that one track.
  IpodRows IpodArtists() const { return app().library.iPod.ListField(ItunesDatabase::kArtist, false); }

  std::string music;
  int timeReads = 0;
  LibraryState realState;
};

// DirCount takes in the entry points, the up entry and the folder: 4 + 1 + 1 = 6, and 9 with the
// library's three. The library's come first, so the last iPod entry is item 6.
TEST_F(IpodCategories, EntryPointsOnlyWithADriveAndItsDatabase) {
  list->SetPath(music);
  EXPECT_THAT(list->Items(), ElementsAre("DBE-- iPod Albums --", "DBE-- iPod Artists --", "DBE-- iPod Genres --",
                                         "DBE-- iPod Playlists --", "DIR..", "DIRFolk"));
  EXPECT_EQ(list->DirCount, 6);
  list->SetPath(music + "Folk/");
  EXPECT_THAT(list->Items(), ElementsAre("DIR.."));

  // With the media library too: seven entry points.
  app().shell.winamppath = dir.Path() + "player/";
  const LibrarySampleFiles lib = WriteLibrarySample({{"/m/1.mp3", "One", "Ann", "X", "Rock", std::nullopt},
                                                     {"/m/2.mp3", "Two", "Bob", "Y", "Jazz", std::nullopt}});
  dir.Write("player/plugins/ml/main.dat", lib.dat);
  dir.Write("player/plugins/ml/main.idx", lib.idx);
  LoadLibraryDB();
  list->SetPath(music);
  EXPECT_EQ(list->DirCount, 9);
  EXPECT_EQ(list->GetItem(0), "-- Albums --");
  EXPECT_EQ(list->GetItem(6), "-- iPod Playlists --");

  struct Case {
    const char* what;
    std::string drive, drivemap;
  } absent[] = {
      {"no drive", "", app().shell.drivemap},
      {"drive without a database", "J", "J=" + dir.Path() + "music"},
      {"drive mapped to a file", "K", "K=" + dir.Path() + "ipod/iPod_Control/iTunes/iTunesDB"},
  };
  // The iPod's database was loaded before, yet each of these settings takes its four entries away
  // at the next fill. The library's three stay, as they don't depend on the drive.
  for (const Case& c : absent) {
    app().shell.ipoddrive = c.drive;
    app().shell.drivemap = c.drivemap;
    list->SetPath(music);
    EXPECT_THAT(list->Items(), ElementsAre("DBE-- Albums --", "DBE-- Artists --", "DBE-- Genres --", "DIR..", "DIRFolk"))
        << c.what;
  }
}

// Only the file's time decides on a reload. Writing the file changes that time, so the test sets
// it by hand after each write: the old time hides the new content, and 5 s later brings it in.
TEST_F(IpodCategories, TouchingTheDatabaseReloadsOnceAtTheNextRootFill) {
  list->SetPath(music);  // a new list loads it the first time
  EXPECT_EQ(IpodArtists().front(), "Ann");
  const auto loaded = std::filesystem::last_write_time(DatabaseFile());
  EXPECT_EQ(list->LastIpodDate, loaded);

  auto changed = BrowseIpod();
  // Tracks 2 and 3 keep Ann; only the first track's artist changes.
  changed[0].texts[3].second = "Zed";
  WriteDatabase(changed, {});
  std::filesystem::last_write_time(DatabaseFile(), loaded);
  list->SetPath(music);
  EXPECT_EQ(IpodArtists().front(), "Ann") << "same time: not read again";

  std::filesystem::last_write_time(DatabaseFile(), loaded + std::chrono::seconds(5));
  list->SetPath(music);
  EXPECT_EQ(IpodArtists().front(), "Zed");
  changed[0].texts[3].second = "Yan";
  WriteDatabase(changed, {});
  // The content is new but the time is the one already loaded, so Zed has to stay in front.
  std::filesystem::last_write_time(DatabaseFile(), loaded + std::chrono::seconds(5));
  list->SetPath(music);
  EXPECT_EQ(IpodArtists().front(), "Zed") << "one reload per change";
}

// Rock has two artists, so the list goes straight into Ann, whose two albums and the row for all
// make three rows and are shown. Jazz has three artists and stops there. Dan's one album and the
// row for all are only two rows, so his songs come at once. An empty playlist shows one blank row.
TEST_F(IpodCategories, GoingInDescendsThroughLevelsOfTwoRowsOrFewer) {
  struct Case {
    const char* entry;
    std::vector<const char*> path;
    IpodRows shown;
    const char* upText;
  };
  const Case cases[] = {
      {"-- iPod Genres --", {"Rock"}, {"-- All Albums --", "Sunrise", "Sunset"}, "Ann"},
      {"-- iPod Genres --", {"Jazz"}, {"Cat", "Dan", "Eve"}, "Jazz"},
      {"-- iPod Artists --", {"Dan"}, {"Dan - Song d1", "Dan - Song d2"}, "Dan"},
      {"-- iPod Artists --", {"Ann", "-- All Albums --"}, {"Ann - Song a1", "Ann - Song a2", "Ann - Song a3"}, "Ann"},
      {"-- iPod Artists --", {"Ann", "Sunset"}, {"Ann - Song a2", "Ann - Song a3"}, "Sunset"},
      {"-- iPod Albums --", {"Sunset"}, {"Ann - Song a2", "Ann - Song a3"}, "Sunset"},
      // A playlist's songs in the order of the track list.
      {"-- iPod Playlists --", {"Road"}, {"Bob - Song b1", "Eve - Song e1"}, "Road"},
      {"-- iPod Playlists --", {"Empty"}, {""}, "Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.path.back());
    list->SetPath(music);
    // Cleared so that a heading left by the case before can't pass for this one's.
    list->UpText.clear();
    ASSERT_TRUE(Open(c.entry));
    for (const char* row : c.path) ASSERT_TRUE(Open(row));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(list->UpText, c.upText);
    EXPECT_EQ(list->Source, 2);
  }
}

// The playlist level has Source 3, while the songs inside have 2 as in the other categories. The
// names are sorted without regard to case, or iPod would come after Road.
TEST_F(IpodCategories, PlaylistsAndSongRows) {
  list->SetPath(music);
  ASSERT_TRUE(Open("-- iPod Playlists --"));
  EXPECT_EQ(list->Source, 3);
  EXPECT_THAT(Shown(), ElementsAre("Empty", "iPod", "Road"));
  EXPECT_EQ(list->GetType(0), "IPP");
  ASSERT_TRUE(Open("Road"));
  EXPECT_EQ(list->GetType(0), "SNG");
  EXPECT_EQ(list->GetItem(0), IpodPath("b1"));
  EXPECT_EQ(list->GetItem(1), IpodPath("e1"));
  EXPECT_EQ(list->DirCount, 0);
  EXPECT_THAT(Queued(), ElementsAre("CLCK0", "SCRL"));
  EXPECT_FALSE(list->GoIn()) << "a song row does not open: the screen plays it";
}

// The two libraries keep separate sets of chosen tracks, and opening an entry point of one has to
// empty the other's too.
TEST_F(IpodCategories, AnEntryPointEmptiesBothSets) {
  app().shell.winamppath = dir.Path() + "player/";
  const LibrarySampleFiles lib = WriteLibrarySample({{"/m/1.mp3", "One", "Ann", "X", "Rock", std::nullopt},
                                                     {"/m/2.mp3", "Two", "Bob", "Y", "Jazz", std::nullopt}});
  dir.Write("player/plugins/ml/main.dat", lib.dat);
  dir.Write("player/plugins/ml/main.idx", lib.idx);
  LoadLibraryDB();
  list->SetPath(music);
  ASSERT_TRUE(Open("-- iPod Artists --"));
  ASSERT_TRUE(Open("Bob"));
  // Another list (the library's browser on another screen) narrowed the
  // library's set meanwhile.
  bool refine = false;
  app().library.NDE.FilterRecords("artist", "Bob", refine);
  // Both sets must hold something here, or finding them empty below would prove nothing.
  ASSERT_FALSE(app().library.NDE.CurrentSet().empty());
  ASSERT_FALSE(app().library.iPod.TrackSet().empty());
  list->SetPath(music);
  ASSERT_TRUE(Open("-- iPod Genres --"));
  EXPECT_THAT(app().library.NDE.CurrentSet(), IsEmpty());
  EXPECT_THAT(app().library.iPod.TrackSet(), IsEmpty());
  // Had the iPod's set still been narrowed to Bob, who has only Rock, Jazz would not show its
  // three artists.
  ASSERT_TRUE(Open("Jazz"));
  EXPECT_EQ(Shown(), (IpodRows{"Cat", "Dan", "Eve"}));
}

}  // namespace
}  // namespace dw
