// The media library database: texts, value lists, filters, search and
// titles over a small library written byte by byte, then damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/LibraryDatabase.h"
#include "media/LibraryWriting.h"

namespace dw {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using LibraryTexts = std::vector<std::string>;

constexpr uint8_t kTrackColumn = kLibraryTrackNo;

// Five records that show the text rules and the keys of the value lists.
struct FiveRecordLibrary {
  LibraryDatBuilder dat;
  std::vector<uint32_t> entries;

  FiveRecordLibrary() {
    entries.push_back(dat.AddColumns({{kLibraryFilename, "filename"},
                                      {kLibraryTitle, "title"},
                                      {kLibraryArtist, "artist"},
                                      {kLibraryAlbum, "album"},
                                      {kLibraryGenre, "genre"},
                                      {kTrackColumn, "trackno"}}));
    entries.push_back(0);
    using B = LibraryDatBuilder;
    Record({{kLibraryFilename, B::AnsiText("/m/1.mp3")},
            {kLibraryTitle, B::AnsiText("Alpha")},
            {kLibraryArtist, B::Utf16Text("Ann Lee")},
            {kLibraryAlbum, B::AnsiText("Best Of (Live)")},
            {kLibraryGenre, B::AnsiText("Rock")},
            {kTrackColumn, B::Number(30)}});
    // Differs from the first by case and a blank; album by a remark.
    Record({{kLibraryFilename, B::AnsiText("/m/2.mp3")},
            {kLibraryTitle, B::Utf16Text("Beta ü")},
            {kLibraryArtist, B::AnsiText("annlee")},
            {kLibraryAlbum, B::AnsiText("bestof")},
            {kLibraryGenre, B::AnsiText("rock")},
            {kTrackColumn, B::Number(31)}});
    // A three-byte text (no final 0) reads "Unknown".
    Record({{kLibraryFilename, B::AnsiText("/m/3.mp3")},
            {kLibraryTitle, B::AnsiText("Gamma")},
            {kLibraryArtist, B::AnsiText("Ann Lee (Remix)")},
            {kLibraryAlbum, B::RawText("Pop")},
            {kLibraryGenre, B::AnsiText("Jazz")}});
    // Blanks only read "Unknown" too.
    Record({{kLibraryFilename, B::AnsiText("/m/4.mp3")},
            {kLibraryTitle, B::AnsiText("Delta")},
            {kLibraryArtist, B::AnsiText("     ")},
            {kLibraryAlbum, B::AnsiText("Other")},
            {kLibraryGenre, B::AnsiText("Jazz")}});
    // No album at all.
    Record({{kLibraryFilename, B::AnsiText("/m/5.mp3")},
            {kLibraryTitle, B::AnsiText("Epsilon")},
            {kLibraryArtist, B::AnsiText("Bob")},
            {kLibraryGenre, B::AnsiText("Pop")}});
  }
  void Record(const std::vector<std::pair<uint8_t, std::string>>& fields) {
    dat.BeginRecord();
    for (const auto& [column, data] : fields) dat.AddField(column, data);
    entries.push_back(dat.EndRecord());
  }
  LibraryDatabase Load() const {
    LibraryDatabase db;
    db.Load(dat.Bytes(), LibraryIndexBytes(entries));
    return db;
  }
};

TEST(LibraryDatabase, ColumnsAndRecordCountAsWritten) {
  const LibraryDatabase db = FiveRecordLibrary().Load();
  EXPECT_THAT(db.Columns(), ElementsAre("filename", "title", "artist", "album", "genre", "trackno"));
  // Entries 0 and 1 are not records: five records make N = 6.
  EXPECT_EQ(db.NDERecordCount, 6);
  EXPECT_THAT(db.CurrentSet(), IsEmpty());
}

TEST(LibraryDatabase, ValueListsKeepTheFirstOfValuesThatDifferOnlyInCaseBlanksOrRemark) {
  const LibraryDatabase db = FiveRecordLibrary().Load();
  struct Case {
    const char* column;
    LibraryTexts expected;
  };
  const Case cases[] = {
      {"artist", {"Ann Lee", "Unknown", "Bob"}},
      {"album", {"/m/1.mp3\nBest Of (Live)", "/m/3.mp3\nUnknown", "/m/4.mp3\nOther"}},
      {"genre", {"Rock", "Jazz", "Pop"}},
      {"title", {"Alpha", "Beta ü", "Gamma", "Delta", "Epsilon"}},
      // File paths keep their brackets in the key.
      {"filename", {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3", "/m/5.mp3"}},
      // Column names compare exactly.
      {"Artist", {}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(db.ListValues(c.column, false), c.expected);
  }
}

TEST(LibraryDatabase, RefinedAlbumListStartsWithAllAlbums) {
  LibraryDatabase db = FiveRecordLibrary().Load();
  bool refine = false;
  ASSERT_EQ(db.FilterRecords("genre", "ROCK", refine), 2);
  EXPECT_THAT(db.ListValues("album", true), ElementsAre("-- All Albums --", "/m/1.mp3\nBest Of (Live)"));
  EXPECT_THAT(db.ListValues("artist", true), ElementsAre("Ann Lee"));
  // Over an empty set a refined list has only its first item.
  db.ClearFilter();
  EXPECT_THAT(db.ListValues("album", true), ElementsAre("-- All Albums --"));
  EXPECT_THAT(db.ListValues("genre", true), IsEmpty());
}

TEST(LibraryDatabase, FiltersNarrowReplaceAndKeepTheSet) {
  LibraryDatabase db = FiveRecordLibrary().Load();
  // Refine on the empty set filters the whole library and turns the flag off.
  bool refine = true;
  EXPECT_EQ(db.FilterRecords("genre", "jazz", refine), 2);
  EXPECT_FALSE(refine);
  EXPECT_THAT(db.ListValues("title", true), ElementsAre("Gamma", "Delta"));
  // Refining keeps the flag and narrows.
  refine = true;
  EXPECT_EQ(db.FilterRecords("artist", "unknown", refine), 1);
  EXPECT_TRUE(refine);
  EXPECT_THAT(db.ListValues("title", true), ElementsAre("Delta"));
  // A refine that matches nothing leaves the set as it was.
  EXPECT_EQ(db.FilterRecords("genre", "Rock", refine), 0);
  EXPECT_THAT(db.ListValues("title", true), ElementsAre("Delta"));
  // Without refine the filter starts from every record again.
  refine = false;
  EXPECT_EQ(db.FilterRecords("genre", "rock", refine), 2);
  EXPECT_THAT(db.ListValues("title", true), ElementsAre("Alpha", "Beta ü"));
  // A record written without the field (the fifth has no album) counts
  // as "Unknown", as an empty one does: untagged songs can be reached.
  EXPECT_EQ(db.FilterRecords("album", "unknown", refine), 2);
  EXPECT_THAT(db.ListValues("title", true), ElementsAre("Gamma", "Epsilon"));
  EXPECT_THAT(db.ListValues("album", true), ElementsAre("-- All Albums --", "/m/3.mp3\nUnknown"));
  // An unmatched unrefined filter, or a column no one has, empties it.
  EXPECT_EQ(db.FilterRecords("genre", "Polka", refine), 0);
  EXPECT_THAT(db.CurrentSet(), IsEmpty());
  ASSERT_EQ(db.FilterRecords("genre", "rock", refine), 2);
  EXPECT_EQ(db.FilterRecords("mood", "rock", refine), 0);
  EXPECT_THAT(db.CurrentSet(), IsEmpty());
}

TEST(LibraryDatabase, SearchLooksInTitleArtistAndAlbumOnly) {
  FiveRecordLibrary lib;
  // The same file twice (another case) is offered once.
  lib.Record({{kLibraryFilename, LibraryDatBuilder::AnsiText("/M/1.MP3")},
              {kLibraryTitle, LibraryDatBuilder::AnsiText("Alpha again")}});
  LibraryDatabase db = lib.Load();
  struct Case {
    const char* text;
    LibraryTexts paths;
  };
  const Case cases[] = {
      {"ANN", {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"}},
      {"alpha", {"/m/1.mp3"}},
      {"unknown", {"/m/3.mp3", "/m/4.mp3"}},  // albums and artists that read so
      {"rock", {}},                           // the genre is not searched
      {"/m/", {}},                            // nor is the path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool refine = true;
    EXPECT_EQ(db.SearchRecords(c.text, refine), c.paths);
    EXPECT_FALSE(refine);  // nothing was selected: the whole library
  }
  bool refine = false;
  ASSERT_EQ(db.FilterRecords("genre", "jazz", refine), 2);
  refine = true;
  EXPECT_THAT(db.SearchRecords("ann", refine), ElementsAre("/m/3.mp3"));
  EXPECT_TRUE(refine);
}

TEST(LibraryDatabase, TitlesFromTheTemplate) {
  LibraryDatabase db = FiveRecordLibrary().Load();
  bool refine = false;
  ASSERT_EQ(db.FilterRecords("genre", "rock", refine), 2);
  struct Case {
    int32_t index;
    const char* format;
    const char* title;
  };
  const Case cases[] = {
      {0, "%TITLE% (%tracknumber%)", "Alpha (30)"},
      {1, "%TITLE% (%tracknumber%)", "Beta ü (0)"},  // above 30 shows 0
      {0, "%Artist% - %album% - %GENRE%", "Ann Lee - Best Of (Live) - Rock"},
      {0, "%title%%title%", "AlphaAlpha"},
      {1, "", ""},
      {2, "%title%", ""},  // past the set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(db.FormatRecordTitle(c.index, c.format), c.title);
  }
  // A value the record lacks is left empty.
  ASSERT_EQ(db.FilterRecords("artist", "bob", refine), 1);
  EXPECT_EQ(db.FormatRecordTitle(0, "[%album%|%tracknumber%]"), "[|]");
  EXPECT_THROW(db.FormatRecordTitle(-1, "%title%"), LibraryRecordError);
}

TEST(LibraryDatabase, NothingLoadedFindsNothing) {
  LibraryDatabase db;
  bool refine = true;
  EXPECT_EQ(db.FilterRecords("artist", "Bob", refine), 0);
  EXPECT_THAT(db.ListValues("artist", false), IsEmpty());
  EXPECT_THAT(db.SearchRecords("b", refine), IsEmpty());
  EXPECT_EQ(db.FormatRecordTitle(0, "%title%"), "");
  // A library without main.idx has no records.
  db.Load(FiveRecordLibrary().dat.Bytes(), std::nullopt);
  EXPECT_EQ(db.NDERecordCount, 0);
  EXPECT_THAT(db.ListValues("artist", false), IsEmpty());
  EXPECT_EQ(db.Columns().size(), 6u);
}

TEST(LibraryDatabase, ReloadEmptiesTheSet) {
  FiveRecordLibrary lib;
  LibraryDatabase db = lib.Load();
  bool refine = false;
  ASSERT_EQ(db.FilterRecords("genre", "pop", refine), 1);
  db.Load(lib.dat.Bytes(), LibraryIndexBytes(lib.entries));
  EXPECT_THAT(db.CurrentSet(), IsEmpty());
}

// ---- Damaged files: every walk ends, nothing is read outside the data ----

// Runs every query once, with and without refine, after a first filter.
size_t QueryEverything(LibraryDatabase& db) {
  size_t answers = 0;
  for (const bool refineFirst : {false, true}) {
    bool refine = refineFirst;
    answers += static_cast<size_t>(db.FilterRecords("genre", "rock", refine));
    for (const char* column : {"filename", "artist", "album", "genre", "title"})
      answers += db.ListValues(column, refineFirst).size();
    refine = refineFirst;
    answers += db.SearchRecords("a", refine).size();
    for (int32_t i = 0; i < 3; ++i) answers += db.FormatRecordTitle(i, "%title% %tracknumber%").size();
  }
  return answers;
}

TEST(LibraryDatabaseDamage, MainDatCutAtEveryLength) {
  const FiveRecordLibrary lib;
  const std::string whole = lib.dat.Bytes();
  const std::string idx = LibraryIndexBytes(lib.entries);
  for (size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    LibraryDatabase db;
    db.Load(whole.substr(0, length), idx);
    QueryEverything(db);
    EXPECT_LE(db.Columns().size(), 256u);
  }
  // Whole, the same queries find what the library holds.
  LibraryDatabase db;
  db.Load(whole, idx);
  EXPECT_GT(QueryEverything(db), 0u);
}

TEST(LibraryDatabaseDamage, MainIdxCutAtEveryLength) {
  const FiveRecordLibrary lib;
  const std::string idx = LibraryIndexBytes(lib.entries);
  for (size_t length = 0; length <= idx.size(); ++length) {
    SCOPED_TRACE(length);
    LibraryDatabase db;
    db.Load(lib.dat.Bytes(), idx.substr(0, length));
    QueryEverything(db);
    EXPECT_LE(db.Index().size(), lib.entries.size());
  }
}

// Points the "next" offset of field `from` at `to`.
void SetNext(std::string& dat, uint32_t from, uint32_t to) {
  for (int i = 0; i < 4; ++i) dat[from + 6 + static_cast<size_t>(i)] = static_cast<char>(to >> (8 * i) & 0xFF);
}

TEST(LibraryDatabaseDamage, ChainsThatNeverEndAreCut) {
  struct Case {
    const char* name;
    int hops;  // 1: a field names itself; 2: two fields name each other
  };
  for (const Case c : {Case{"self", 1}, Case{"cycle", 2}}) {
    SCOPED_TRACE(c.name);
    FiveRecordLibrary lib;
    std::string& dat = lib.dat.MutableBytes();
    // The first record's artist field: filename (14 + 11), title (14 + 8), artist.
    const uint32_t first = lib.entries[2];
    const uint32_t title = first + 14 + 2 + 9;
    const uint32_t artist = title + 14 + 2 + 6;
    ASSERT_EQ(static_cast<uint8_t>(dat[artist]), kLibraryArtist);
    SetNext(dat, artist, c.hops == 1 ? artist : title);
    LibraryDatabase db;
    db.Load(dat, LibraryIndexBytes(lib.entries));
    QueryEverything(db);
    // The genre after the loop is never reached; the artist still is.
    bool refine = false;
    EXPECT_EQ(db.FilterRecords("genre", "rock", refine), 1);
    EXPECT_EQ(db.FilterRecords("artist", "ann lee", refine), 1);
    // The column table may loop too.
    SetNext(dat, 8, 8);
    db.Load(dat, LibraryIndexBytes(lib.entries));
    EXPECT_THAT(db.Columns(), ElementsAre("filename"));
    EXPECT_EQ(db.ListValues("filename", false).size(), 5u);
  }
}

TEST(LibraryDatabaseDamage, LengthsPastTheDataAreCut) {
  // A final field whose length runs past the end of main.dat.
  auto lastField = [](uint8_t column, const std::string& data, const std::string& name) {
    LibraryDatBuilder dat;
    const uint32_t columns = dat.AddColumns({{kLibraryFilename, "filename"}, {column, name}});
    dat.BeginRecord();
    dat.AddField(kLibraryFilename, LibraryDatBuilder::AnsiText("/m/x.mp3"));
    dat.AddField(column, data);
    const uint32_t record = dat.EndRecord();
    LibraryDatabase db;
    db.Load(dat.Bytes(), LibraryIndexBytes({columns, 0, record}));
    return db;
  };
  const std::string longAnsi = "\xFF\xFF" "Cut short";
  const std::string longUtf16 = "\xFF\xFF\xFF\xFE" "A\0B\0C"s;  // odd count: the last byte is dropped
  EXPECT_THAT(lastField(kLibraryArtist, longAnsi, "artist").ListValues("artist", false), ElementsAre("Cut short"));
  EXPECT_THAT(lastField(kLibraryArtist, longUtf16, "artist").ListValues("artist", false), ElementsAre("AB"));
  // A column whose name length runs past the data: the name is cut.
  LibraryDatBuilder dat;
  dat.AddColumns({{kLibraryFilename, "filename"}});
  std::string bytes = dat.Bytes();
  bytes += std::string("\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
  bytes += std::string("\x0c\xFF\xFF" "art", 6);
  SetNext(bytes, 8, static_cast<uint32_t>(dat.Bytes().size()));
  LibraryDatabase db;
  db.Load(bytes, std::nullopt);
  EXPECT_THAT(db.Columns(), ElementsAre("filename", "", "art"));
}

TEST(LibraryDatabaseDamage, RecordCountsTheIndexCannotHold) {
  const FiveRecordLibrary lib;
  struct Case {
    const char* name;
    int32_t n;
    int32_t count;
  };
  const Case cases[] = {{"huge", 0x7FFFFFFF, 0x7FFFFFFF}, {"negative", -1, 0}, {"zero", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 40 bytes: signature, N, then what would be entries.
    std::string idx = "NDEINDEX";
    for (int i = 0; i < 4; ++i) idx += static_cast<char>(static_cast<uint32_t>(c.n) >> (8 * i) & 0xFF);
    idx.resize(40, '\x08');
    LibraryDatabase db;
    db.Load(lib.dat.Bytes(), idx);
    EXPECT_EQ(db.NDERecordCount, c.count);
    // Only what the file holds is kept: no table sized by N.
    EXPECT_LE(db.Index().size(), 5u);
    QueryEverything(db);
    EXPECT_THAT(db.ListValues("artist", false), IsEmpty());
  }
}

}  // namespace
}  // namespace dw
