// The iPod database reader over small databases written as a device holds
// them: value lists, filters, titles, the text search, playlists, then
// damaged and truncated files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/ItunesDatabase.h"
#include "media/ItunesWriting.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ItunesTexts = std::vector<std::string>;
using DB = ItunesDatabase;

std::string IpodLocation(const std::string& name) { return ":iPod_Control:Music:F00:" + name + ".mp3"; }
std::string DrivePathOf(const std::string& name) { return "I:\\iPod_Control\\Music\\F00\\" + name + ".mp3"; }

// Five tracks: two spellings of one artist, album and genre; a track
// without a genre and one whose genre is blank; ids 12, 123 and 2 for the
// playlist that must not take 2 for a part of 12 or 123.
std::string FiveTrackDatabase() {
  std::vector<ItunesSampleTrack> tracks = {
      {12, {{1, "Alpha"}, {2, IpodLocation("ABCD")}, {3, "Best Of (Live)"}, {4, "Ann Lee"}, {5, "Rock"}}},
      {123, {{1, "Beta"}, {2, IpodLocation("EFGH")}, {3, "bestof"}, {4, "annlee"}, {5, "rock"}}},
      {2, {{1, "Gamma"}, {2, IpodLocation("IJKL")}, {3, "Pop"}, {4, "Bo Diddley"}, {5, "Jazz"}}},
      {7, {{1, "Delta"}, {2, IpodLocation("MNOP")}, {3, "Other"}, {4, "Bo Diddley"}}},
      {8, {{1, "Epsilon"}, {2, IpodLocation("QRST")}, {4, "Cleo"}, {5, "   "}}},
  };
  return WriteItunesSample(tracks, {{"Road", {12, 123}}, {"Nothing", {}}});
}

class ItunesDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { db.Load(FiveTrackDatabase(), "I"); }
  // The titles of the current set, through the title template.
  ItunesTexts SetTitles() const {
    ItunesTexts titles;
    for (size_t i = 0; i < db.TrackSet().size(); ++i) titles.push_back(db.FormatTrack(static_cast<int32_t>(i), "%title%"));
    return titles;
  }
  int32_t Filter(int16_t type, const std::string& value, bool refine) { return db.FilterTracks(type, value, refine); }

  DB db;
};

TEST_F(ItunesDatabaseTest, DistinctValuesKeyedWithoutCaseSpacesOrRemarks) {
  EXPECT_THAT(db.ListField(DB::kGenre, false), ElementsAre("Rock", "Jazz", "Unknown"));
  EXPECT_THAT(db.ListField(DB::kArtist, false), ElementsAre("Ann Lee", "Bo Diddley", "Cleo"));
  EXPECT_THAT(db.ListField(DB::kAlbum, false), ElementsAre("Best Of (Live)", "Pop", "Other", "Unknown"));
  EXPECT_THAT(db.ListField(DB::kLocation, false),
              ElementsAre(DrivePathOf("ABCD"), DrivePathOf("EFGH"), DrivePathOf("IJKL"), DrivePathOf("MNOP"),
                          DrivePathOf("QRST")));
  // Refined over the empty set: only the albums' first row.
  EXPECT_THAT(db.ListField(DB::kAlbum, true), ElementsAre("-- All Albums --"));
  EXPECT_THAT(db.ListField(DB::kGenre, true), IsEmpty());
}

TEST_F(ItunesDatabaseTest, FiltersNarrowTheSetAndRefineOnAnEmptySetSearchesAll) {
  bool refine = true;
  EXPECT_EQ(db.FilterTracks(DB::kGenre, "ROCK", refine), 2);
  EXPECT_FALSE(refine) << "refine on the empty set is turned off";
  EXPECT_THAT(SetTitles(), ElementsAre("Alpha", "Beta"));
  EXPECT_THAT(db.ListField(DB::kAlbum, true), ElementsAre("-- All Albums --", "Best Of (Live)"));

  // Nothing matches within the set: the set stays.
  EXPECT_EQ(Filter(DB::kArtist, "Bo Diddley", true), 0);
  EXPECT_THAT(SetTitles(), ElementsAre("Alpha", "Beta"));
  EXPECT_EQ(Filter(DB::kArtist, "annlee", true), 1);
  EXPECT_THAT(SetTitles(), ElementsAre("Beta"));

  // Without refine the whole list is searched again; a missing and a blank
  // genre both filter as "Unknown".
  EXPECT_EQ(Filter(DB::kGenre, "unknown", false), 2);
  EXPECT_THAT(SetTitles(), ElementsAre("Delta", "Epsilon"));
  EXPECT_EQ(Filter(DB::kGenre, "Polka", false), 0);
  EXPECT_THAT(db.TrackSet(), IsEmpty()) << "a filter without refine empties the set first";
}

TEST_F(ItunesDatabaseTest, TrackIdListsMatchWholeNumbersOnly) {
  struct Case {
    const char* ids;
    ItunesTexts titles;
  } cases[] = {
      {" 12 123", {"Alpha", "Beta"}},
      {"123 12", {"Alpha", "Beta"}},  // in track order, not list order
      {" 1 23 21", {}},
      {"x12 12y 99999999999 -2 7", {"Delta"}},  // words that are no 32-bit number are passed over
      {"", {}},
      // Ids too far apart to be kept as bits are searched for instead.
      {"4000000000 12", {"Alpha"}},
      {"4294967295 7 123", {"Beta", "Delta"}},
  };
  for (const Case& c : cases) {
    db.ClearTrackSet();
    EXPECT_EQ(Filter(DB::kTrackIds, c.ids, false), static_cast<int32_t>(c.titles.size())) << c.ids;
    EXPECT_EQ(SetTitles(), c.titles) << c.ids;
  }
}

TEST_F(ItunesDatabaseTest, TitlesFromTheTemplate) {
  Filter(DB::kArtist, "Bo Diddley", false);
  EXPECT_EQ(db.FormatTrack(0, "%TITLE% - %Artist% [%album%/%genre%] %title%"), "Gamma - Bo Diddley [Pop/Jazz] Gamma");
  EXPECT_EQ(db.FormatTrack(1, "%title% [%genre%]"), "Delta []");
  EXPECT_EQ(db.FormatTrack(2, "%title%"), "");
  EXPECT_THROW(db.FormatTrack(-1, "%title%"), ItunesReadError);
}

TEST_F(ItunesDatabaseTest, SearchFindsAnyTextButTheLocation) {
  bool refineUnused = true;
  EXPECT_THAT(db.ListPaths("BO D", true), ElementsAre(DrivePathOf("IJKL"), DrivePathOf("MNOP")))
      << "an empty set is no reason to find nothing";
  EXPECT_THAT(db.ListPaths("f00", false), IsEmpty()) << "the location itself is not searched";
  db.FilterTracks(DB::kGenre, "Jazz", refineUnused);
  EXPECT_THAT(db.ListPaths("bo", true), ElementsAre(DrivePathOf("IJKL")));
  EXPECT_THAT(db.ListPaths("bo", false), ElementsAre(DrivePathOf("IJKL"), DrivePathOf("MNOP")));
}

TEST_F(ItunesDatabaseTest, PlaylistsByExactNameBecomeTheSet) {
  // The podcast-style set comes first and holds the same playlists.
  EXPECT_THAT(db.ListPlaylists(""), ElementsAre("iPod", "Road", "Nothing"));
  EXPECT_THAT(db.ListPlaylists("Road"), ElementsAre(DrivePathOf("ABCD"), DrivePathOf("EFGH")));
  EXPECT_THAT(SetTitles(), ElementsAre("Alpha", "Beta"));
  // The master playlist's other objects are passed over; its entries are
  // every track.
  EXPECT_EQ(db.ListPlaylists("iPod").size(), 5u);

  for (const char* name : {"ROAD", "Nothing", "Missing"}) {
    db.ListPlaylists("Road");
    EXPECT_THAT(db.ListPlaylists(name), IsEmpty()) << name;
    EXPECT_THAT(db.TrackSet(), IsEmpty()) << name;
  }
}

TEST(ItunesPlaylistListing, StopsAtAPlaylistWithoutItsName) {
  const std::string tracks = ItunesChunk("mhsd", 96, ItunesChunk("mhlt", 92, "", {}, 0));
  const std::string lists = ItunesPlaylist("First", "") + ItunesChunk("mhyp", 108, ItunesOpaqueObject(100, 8).replace(0, 4, "mhip")) +
                            ItunesPlaylist("Hidden", "");
  const std::string bytes = ItunesChunk("mhbd", 104, tracks + ItunesChunk("mhsd", 96, ItunesChunk("mhlp", 92, lists, {}, 3)));
  DB db;
  db.Load(bytes, "I");
  EXPECT_THAT(db.ListPlaylists(""), ElementsAre("First"));
}

// Damaged databases: every walk ends inside the data and what was readable
// before the damage is still found.
std::string TrackWith(uint32_t id, const std::string& objects) {
  std::string tail(8, '\0');
  tail[4] = static_cast<char>(id);
  return ItunesChunk("mhit", 156, objects, tail);
}
std::string DatabaseOfTracks(const std::string& tracks) {
  return ItunesChunk("mhbd", 104, ItunesChunk("mhsd", 96, ItunesChunk("mhlt", 92, tracks, {}, 2)));
}
void SetU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

TEST(ItunesDamagedDatabase, EveryWalkEndsAtTheDamage) {
  const std::string first = TrackWith(1, ItunesTextObject(1, "ABCDEFGHIJ") + ItunesTextObject(4, "Art"));
  const std::string second = TrackWith(2, ItunesTextObject(1, "Second"));
  const size_t firstAt = 104 + 96 + 92;
  const size_t titleAt = firstAt + 156;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    ItunesTexts titles;
    ItunesTexts artists;
  } cases[] = {
      {"nothing damaged", 0, 0, {"ABCDEFGHIJ", "Second"}, {"Art", "Unknown"}},
      {"track total 0", firstAt + 8, 0, {"ABCDEFGHIJ"}, {"Art"}},
      {"track total past the end", firstAt + 8, 0xFFFFFFF0u, {"ABCDEFGHIJ"}, {"Art"}},
      {"track header 0", firstAt + 4, 0, {}, {}},
      {"track header 5", firstAt + 4, 5, {}, {}},
      // Read as a track without objects, and the walk ends there.
      {"track header past the end", firstAt + 4, 0x7FFFFFFF, {"Unknown"}, {"Unknown"}},
      {"object total 0", titleAt + 8, 0, {"ABCDEFGHIJ", "Second"}, {"Unknown"}},
      {"text length 65535 in a 60-byte object", titleAt + 28, 0xFFFF, {"ABCDEFGHIJ", "Second"}, {"Art", "Unknown"}},
      {"text length 0x10005: low 16 bits, odd", titleAt + 28, 0x10005, {"AB", "Second"}, {"Art", "Unknown"}},
      {"list set total 0", 104 + 8, 0, {"ABCDEFGHIJ", "Second"}, {"Art", "Unknown"}},
      {"list set header 5", 104 + 4, 5, {}, {}},
      {"no track list", 104 + 96, 0x786C686D /* "mhlx" */, {}, {}},
  };
  for (const Case& c : cases) {
    std::string bytes = DatabaseOfTracks(first + second);
    if (c.at) SetU32(bytes, c.at, c.value);
    DB db;
    db.Load(bytes, "I");
    EXPECT_EQ(db.ListField(DB::kTitle, false), c.titles) << c.what;
    EXPECT_EQ(db.ListField(DB::kArtist, false), c.artists) << c.what;
    bool refine = false;
    EXPECT_EQ(db.FilterTracks(DB::kTrackIds, "1 2", refine), static_cast<int32_t>(c.titles.size())) << c.what;
    EXPECT_THAT(db.ListPlaylists(""), IsEmpty()) << c.what;
  }
}

TEST(ItunesDamagedDatabase, ACutFileNeverFindsMoreThanTheWhole) {
  const std::string whole = FiveTrackDatabase();
  DB full;
  full.Load(whole, "I");
  const size_t allPaths = full.ListField(DB::kLocation, false).size();
  const size_t allLists = full.ListPlaylists("").size();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    DB db;
    db.Load(whole.substr(0, cut), "I");
    ASSERT_LE(db.ListField(DB::kLocation, false).size(), allPaths) << cut;
    ASSERT_LE(db.ListPlaylists("").size(), allLists) << cut;
    bool refine = true;
    db.FilterTracks(DB::kGenre, "Rock", refine);
    db.ListPaths("a", true);
    for (int32_t i = 0; i < 3; ++i) {
      try {
        db.FormatTrack(i, "%title%%artist%%album%%genre%");
      } catch (const ItunesReadError&) {
      }
    }
    db.ListPlaylists("Road");
    ASSERT_LE(db.TrackSet().size(), 2u) << cut;
  }
}

}  // namespace
}  // namespace dw
