// The media library in a browser list: the entry points at the music root,
// reloading when the index changes, and going in from genre to song.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "media/LibraryFiles.h"
#include "media/LibraryWriting.h"
#include "shell/App.h"
#include "touchlist/TouchListFixture.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using RowTexts = std::vector<std::string>;

LibrarySampleRecord Song(const std::string& artist, const std::string& album, const std::string& genre,
                         const std::string& title) {
  // Texts of three bytes or fewer read "Unknown": titles are longer.
  return {"/music/" + artist + "/" + title + ".mp3", "Song " + title, artist, album, genre, std::nullopt};
}

// Rock: Ann (two albums) and Bob; Jazz: Cat, Dan (one album), Eve.
std::vector<LibrarySampleRecord> BrowseLibrary() {
  return {
      Song("Ann", "Sunrise", "Rock", "a1"), Song("Ann", "Sunset", "Rock", "a2"), Song("Ann", "Sunset", "Rock", "a3"),
      Song("Bob", "Bobbing", "Rock", "b1"), Song("Cat", "Purr", "Jazz", "c1"),  Song("Dan", "Dusk", "Jazz", "d1"),
      Song("Dan", "Dusk", "Jazz", "d2"),    Song("Eve", "Night", "Jazz", "e1"),
  };
}

class LibraryCategories : public test::TouchListTest {
 protected:
  void SetUp() override {
    TouchListTest::SetUp();
    music = Folder("music");
    Folder("music/Folk");
    dir.Write("music/tune.mp3", "");
    list->FileTypes = "mp3";
    list->ShowDirs = true;
    app().shell.musicpath = music;
    app().shell.winamppath = dir.Path() + "player/";
    app().shell.id3browseformat = "%artist% - %title%";
    WriteLibrary(BrowseLibrary());
    // The start-up loads the library once.
    LoadLibraryDB();
    app().library.ModifiedTime = [this](const std::string& path) {
      ++timeReads;
      return statFails ? std::nullopt : realTime(path);
    };
    // Event delivery runs as on a screen.
    Flush();
  }


  void WriteLibrary(const std::vector<LibrarySampleRecord>& records) {
    const LibrarySampleFiles files = WriteLibrarySample(records);
    dir.Write("player/Plugins/ML/main.dat", files.dat);
    dir.Write("player/Plugins/ML/main.idx", files.idx);
  }
  std::filesystem::path IndexFile() const { return dir / "player/Plugins/ML/main.idx"; }
  void SetIndexTime(std::filesystem::file_time_type t) { std::filesystem::last_write_time(IndexFile(), t); }

  RowTexts Artists() const { return app().library.NDE.ListValues("artist", false); }

  std::string music;
  int timeReads = 0;
  bool statFails = false;
  LibraryState realState;
  std::function<std::optional<std::filesystem::file_time_type>(const std::string&)> realTime = realState.ModifiedTime;
};

TEST_F(LibraryCategories, MusicRootShowsTheEntryPointsBeforeTheFolders) {
  list->SetPath(music);
  EXPECT_THAT(list->Items(), ElementsAre("DBE-- Albums --", "DBE-- Artists --", "DBE-- Genres --", "DIR..",
                                                "DIRFolk", "SNGTune.mp3"));
  EXPECT_EQ(list->DirCount, 5);  // up entry, three entry points, one folder
  // Any other folder has none.
  list->SetPath(music + "Folk/");
  EXPECT_THAT(list->Items(), ElementsAre("DIR.."));
}

TEST_F(LibraryCategories, SmallLibraryShowsNoEntriesAndIsNotChecked) {
  // Two records: N = 3, above 2; one record: N = 2.
  for (const auto& [records, shown] : {std::pair{size_t{2}, true}, std::pair{size_t{1}, false}}) {
    SCOPED_TRACE(records);
    auto lib = BrowseLibrary();
    lib.resize(records);
    WriteLibrary(lib);
    LoadLibraryDB();
    timeReads = 0;
    list->SetPath(music);
    const bool hasEntries = list->GetType(0) == "DBE";
    EXPECT_EQ(hasEntries, shown);
    EXPECT_EQ(timeReads, shown ? 1 : 0);
  }
}

TEST_F(LibraryCategories, TouchingTheIndexReloadsOnceAtTheNextRootFill) {
  list->SetPath(music);  // a new list reloads the first time
  const auto loaded = std::filesystem::last_write_time(IndexFile());
  EXPECT_EQ(list->LastLibraryDate, loaded);

  // Changed files with the old time are not read again.
  auto changed = BrowseLibrary();
  changed[0].artist = "Zed";
  WriteLibrary(changed);
  SetIndexTime(loaded);
  list->SetPath(music);
  EXPECT_EQ(Artists().front(), "Ann");

  // A new time is.
  SetIndexTime(loaded + std::chrono::seconds(5));
  list->SetPath(music);
  EXPECT_EQ(Artists().front(), "Zed");
  changed[0].artist = "Yan";
  WriteLibrary(changed);
  SetIndexTime(loaded + std::chrono::seconds(5));
  list->SetPath(music);
  EXPECT_EQ(Artists().front(), "Zed");

  // A time that cannot be read reloads every time and keeps the date.
  statFails = true;
  list->SetPath(music);
  EXPECT_EQ(Artists().front(), "Yan");
  EXPECT_EQ(list->LastLibraryDate, loaded + std::chrono::seconds(5));

  // A main.dat gone keeps what was loaded.
  std::filesystem::remove(dir / "player/Plugins/ML/main.dat");
  list->SetPath(music);
  EXPECT_EQ(Artists().front(), "Yan");
}

TEST_F(LibraryCategories, EntryPointsListTheirCategorySorted) {
  struct Case {
    const char* entry;
    RowTexts shown;
    const char* type;
  };
  const Case cases[] = {
      {"-- Genres --", {"Jazz", "Rock"}, "DBG"},
      {"-- Artists --", {"Ann", "Bob", "Cat", "Dan", "Eve"}, "DBA"},
      {"-- Albums --", {"Bobbing", "Dusk", "Night", "Purr", "Sunrise", "Sunset"}, "DBL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    list->SetPath(music);
    ASSERT_TRUE(Open(c.entry));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(list->GetType(0), c.type);
    EXPECT_EQ(list->DirCount, static_cast<int32_t>(c.shown.size()));
    EXPECT_EQ(list->Source, 1);
    EXPECT_EQ(list->path(), "");
    EXPECT_EQ(list->Value(), 0);
    EXPECT_THAT(Queued(), ElementsAre("CLCK0", "SCRL"));
    EXPECT_THAT(app().library.NDE.CurrentSet(), IsEmpty());
  }
  // An album row's value is the path of one of its songs.
  EXPECT_EQ(list->GetItem(0), "/music/Bob/b1.mp3");
}

TEST_F(LibraryCategories, GoingInDescendsThroughLevelsOfTwoRowsOrFewer) {
  struct Case {
    const char* entry;
    std::vector<const char*> path;  // rows opened one after the other
    RowTexts shown;
    const char* upText;
  };
  const Case cases[] = {
      // Two artists: straight into the first one's albums.
      {"-- Genres --", {"Rock"}, {"-- All Albums --", "Sunrise", "Sunset"}, "Ann"},
      // Three artists: the artist list.
      {"-- Genres --", {"Jazz"}, {"Cat", "Dan", "Eve"}, "Jazz"},
      // One album: its songs at once.
      // "-- All Albums --" sorts first there, so the title stays the artist.
      {"-- Artists --", {"Dan"}, {"Dan - Song d1", "Dan - Song d2"}, "Dan"},
      {"-- Genres --", {"Jazz", "Cat"}, {"Cat - Song c1"}, "Cat"},
      // Here the album sorts first and is opened.
      {"-- Artists --", {"Bob"}, {"Bob - Song b1"}, "Bobbing"},
      // All albums: every song of the artist, the title unchanged.
      {"-- Artists --", {"Ann", "-- All Albums --"}, {"Ann - Song a1", "Ann - Song a2", "Ann - Song a3"}, "Ann"},
      {"-- Artists --", {"Ann", "Sunset"}, {"Ann - Song a2", "Ann - Song a3"}, "Sunset"},
      {"-- Albums --", {"Sunset"}, {"Ann - Song a2", "Ann - Song a3"}, "Sunset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.path.back());
    list->SetPath(music);
    list->UpText.clear();
    ASSERT_TRUE(Open(c.entry));
    for (const char* row : c.path) ASSERT_TRUE(Open(row));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(list->UpText, c.upText);
  }
}

TEST_F(LibraryCategories, SongRowsCarryTheirPathAndTitle) {
  list->SetPath(music);
  ASSERT_TRUE(Open("-- Albums --"));
  ASSERT_TRUE(Open("Sunset"));
  EXPECT_EQ(list->GetType(0), "SNG");
  EXPECT_EQ(list->GetItem(0), "/music/Ann/a2.mp3");
  EXPECT_EQ(list->DirCount, 0);
  EXPECT_THAT(Queued(), ElementsAre("CLCK0", "SCRL"));
  // A song row does not open: the screen plays it.
  EXPECT_FALSE(list->GoIn());

}

// No song row is left without text: an empty format shows the title, and a
// song without a title has its file's name in the title's place (alone when
// the format names nothing else the song has).
TEST_F(LibraryCategories, SongRowsAreNeverBlank) {
  auto lib = BrowseLibrary();
  lib[2].title.clear();  // Ann's a3 on Sunset
  WriteLibrary(lib);
  LoadLibraryDB();
  struct Case {
    const char* format;
    RowTexts shown;
  };
  for (const Case& c : {Case{"", {"Song a2", "a3.mp3"}}, Case{"%title%", {"Song a2", "a3.mp3"}},
                        Case{"%artist% - %title%", {"Ann - Song a2", "Ann - a3.mp3"}},
                        Case{"%genre% - %album%", {"Rock - Sunset", "Rock - Sunset"}}}) {
    SCOPED_TRACE(c.format);
    app().shell.id3browseformat = c.format;
    list->SetPath(music);
    ASSERT_TRUE(Open("-- Albums --"));
    ASSERT_TRUE(Open("Sunset"));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(list->GetItem(1), "/music/Ann/a3.mp3");
  }
}

// The heading names the category list, then the value entered in it.
TEST_F(LibraryCategories, TheHeadingFollowsTheCategoriesEntered) {
  list->SetPath(music);
  ASSERT_TRUE(Open("-- Albums --"));
  EXPECT_EQ(list->UpText, "-- Albums --");
  ASSERT_TRUE(Open("Sunset"));
  EXPECT_EQ(list->UpText, "Sunset");
}

TEST_F(LibraryCategories, AnEntryPointStartsFromTheWholeLibraryAgain) {
  list->SetPath(music);
  ASSERT_TRUE(Open("-- Artists --"));
  ASSERT_TRUE(Open("Bob"));
  EXPECT_FALSE(app().library.NDE.CurrentSet().empty());
  list->SetPath(music);
  ASSERT_TRUE(Open("-- Genres --"));
  EXPECT_THAT(app().library.NDE.CurrentSet(), IsEmpty());
  ASSERT_TRUE(Open("Jazz"));
  EXPECT_EQ(Shown(), (RowTexts{"Cat", "Dan", "Eve"}));
}

}  // namespace
}  // namespace dw
