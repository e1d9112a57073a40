/*
 * Checks how Id3v1Tag reads and writes the 128-byte block at the end of an MP3 file, and the
 * Lyrics3 text in front of it. The tests build file contents in memory, write them to a temporary
 * folder and hand the path to SetMP3File, which fills the fields that the getters then return. The
 * update tests go on through the setters and Update, then compare the raw bytes of the file or
 * read it back with a second tag object. Setters have to follow a successful SetMP3File, because
 * loading replaces the field values.
 */
#include "media/Id3v1Tag.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "media/TagError.h"
#include "support/HeldLock.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using test::Id3v1Block;

// One file and what the reader must report for it. Where hasTag is false the cases expect empty
// strings, track 0 and genre 255. No genre is 255 rather than 0, because 0 is the valid genre
// Blues.
struct V1Case {
  const char* name;
  std::string bytes;
  bool hasTag;
  std::string title, artist, comment;
  int track, genre;
};

// A v1.0 block: the comment takes all 30 bytes and the genre the last.
std::string V10Block(std::string_view comment30, uint8_t genre) {
  std::string b = Id3v1Block("Song", "Band");
  // The comment covers bytes 97 to 126, and with them byte 125, which is zero in a v1.1 block, and
  // the track number at 126. comment30 must be exactly 30 bytes long: another length would move
  // the genre byte and change the block's size.
  b.replace(97, 30, comment30);
  b[127] = static_cast<char>(genre);
  return b;
}

class Id3v1Read : public testing::TestWithParam<V1Case> {};

TEST_P(Id3v1Read, FieldsFromTheLast128Bytes) {
  const V1Case& c = GetParam();
  test::TempDir dir;
  Id3v1Tag tag;
  tag.SetMP3File(dir.Write("a.mp3", c.bytes));
  EXPECT_EQ(tag.HasID3v1Tag(), c.hasTag);
  EXPECT_EQ(tag.Title(), c.title);
  EXPECT_EQ(tag.Artist(), c.artist);
  EXPECT_EQ(tag.Comment(), c.comment);
  EXPECT_EQ(tag.Track(), c.track);
  EXPECT_EQ(tag.Genre(), c.genre);
  // None of the cases has a Lyrics3 block, so the lyrics must be empty whether or not a tag is
  // found.
  EXPECT_EQ(tag.Lyrics(), "");
}

// The "x" in front matters: a file must be longer than 128 bytes before its tail counts as a tag.
// In the v1.0 case the track is still taken from byte 126, so the character 4 gives track 52, and
// the comment stops after 28 characters. Valid UTF-8 stays as it is. In the last case E9 followed
// by a blank is not valid, so the whole field is converted from Windows-1252 and 80 becomes the
// euro sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3v1Read,
    testing::Values(
        V1Case{"OnlyTheBlockIsNoTag", Id3v1Block("Song"), false, "", "", "", 0, 255},
        V1Case{"OneMoreByteIsRead", "x" + Id3v1Block("Song", "Band", "", "", "Hi", 7, 17), true, "Song", "Band",
               "Hi", 7, 17},
        V1Case{"LowerCaseTagIsNone", "xx" + std::string("tag") + Id3v1Block("Song").substr(3), false, "", "", "",
               0, 255},
        V1Case{"V10CommentGivesTrackFromItsLastCharacter",
               "x" + V10Block("abcdefghijklmnopqrstuvwxyz1234", 9), true, "Song", "Band",
               "abcdefghijklmnopqrstuvwxyz12", '4', 9},
        V1Case{"NulInsideIsRemoved", "x" + Id3v1Block(std::string("ab\0cd", 5)), true, "abcd", "", "", 0, 255},
        V1Case{"OuterBlanksTrimmed", "x" + Id3v1Block("  two words  ", "   ", "", "", " c "), true, "two words",
               "", "c", 0, 255},
        V1Case{"Utf8BytesStay", "x" + Id3v1Block("Caf\xC3\xA9"), true, "Caf\xC3\xA9", "", "", 0, 255},
        V1Case{"OtherBytesAreWindows1252", "x" + Id3v1Block("Caf\xE9 \x80"), true, "Caf\xC3\xA9 \xE2\x82\xAC", "",
               "", 0, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// Number 123 is a gap inside the table and 148 lies behind its last name; both give an empty
// string rather than an error.
TEST(Id3v1GenreName, TableWithGaps) {
  const std::pair<int, const char*> cases[] = {{0, "Blues"},   {17, "Rock"},
                                               {122, "Drum Solo"}, {123, ""},
                                               {124, "Euro - House"}, {140, "Contemp. Christian"},
                                               {147, "Synth Pop"}, {148, ""},
                                               {255, ""}};
  // n stays an int until the call, because a uint8_t streamed into the failure message would print
  // as a character instead of a number.
  for (auto [n, name] : cases) EXPECT_EQ(Id3v1Tag::GenreName(static_cast<uint8_t>(n)), name) << n;
}

TEST(Id3v1Read, OpenFailureRaisesWithTheSystemsErrorAndResetsFields) {
  test::TempDir dir;
  Id3v1Tag tag;
  // A good file is loaded first, so that the empty title and genre 255 further down prove that the
  // failed load cleared old values.
  tag.SetMP3File(dir.Write("a.mp3", "x" + Id3v1Block("Song")));
  ASSERT_EQ(tag.Title(), "Song");
  try {
    tag.SetMP3File(dir / "missing.mp3");
    FAIL() << "no error";
  } catch (const TagError& e) {
    // A failed open carries the errno value and its strerror text, which tells it apart from a
    // damaged Lyrics3 block, reported as kTagErrBadRecord.
    EXPECT_EQ(e.Number(), ENOENT);
    EXPECT_EQ(e.Source(), "dashwright.cMP3ID3v1");
    EXPECT_EQ(e.Description(), std::strerror(ENOENT));
  }
  EXPECT_FALSE(tag.HasID3v1Tag());
  EXPECT_EQ(tag.Title(), "");
  EXPECT_EQ(tag.Genre(), 255);
  EXPECT_THROW(tag.SetMP3File(dir.Path()), TagError);  // a folder is no file
}

TEST(Id3v1Read, AFileLockedByAWriterIsNotRead) {
  test::TempDir dir;
  const std::string path = dir.Write("a.mp3", "x" + Id3v1Block("Song"));
  test::HeldLock writer(path, F_WRLCK);
  // Without the lock the load would succeed and the test would fail for a misleading reason, so it
  // stops here.
  ASSERT_TRUE(writer.Held());
  Id3v1Tag tag;
  EXPECT_THROW(tag.SetMP3File(path), TagError);
  EXPECT_FALSE(tag.HasID3v1Tag());
  writer.Release();
  tag.SetMP3File(path);  // the writer has gone
  EXPECT_EQ(tag.Title(), "Song");
}

// Lyrics3 blocks stand between the audio and the ID3v1 block.
struct LyricsCase {
  const char* name;
  std::string block;  // the Lyrics3 block, or other bytes before the tag
  bool withTag;
  std::string lyrics;
  // True where SetMP3File must throw kTagErrBadRecord; the lyrics and the title are compared after
  // the throw as well.
  bool raises;
};

// Builds a Lyrics3 version 2 block. The six-digit size counts the start word and the fields but
// not itself or the end word, so LYRICSBEGIN (11) with LYR00002hi (10) gives 000021. A non-empty
// size replaces the computed digits and lets a case state a wrong length.
std::string V2Block(std::string_view fields, std::string_view size = "") {
  std::string body = "LYRICSBEGIN" + std::string(fields);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06zu", body.size());
  return body + (size.empty() ? std::string(digits) : std::string(size)) + "LYRICS200";
}

class Lyrics3 : public testing::TestWithParam<LyricsCase> {};

TEST_P(Lyrics3, ReadBeforeTheTag) {
  const LyricsCase& c = GetParam();
  test::TempDir dir;
  const std::string path =
      dir.Write("a.mp3", std::string(64, 'a') + c.block + (c.withTag ? Id3v1Block("Song") : std::string()));
  Id3v1Tag tag;
  if (c.raises) {
    try {
      tag.SetMP3File(path);
      FAIL() << "no error";
    } catch (const TagError& e) {
      EXPECT_EQ(e.Number(), kTagErrBadRecord);
      EXPECT_EQ(e.Source(), "dashwright.cMP3ID3v1");
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();  // a log line that says where
    }
  } else {
    tag.SetMP3File(path);
  }
  EXPECT_EQ(tag.Lyrics(), c.lyrics);
  // The ID3v1 fields read before a broken block keep their values.
  EXPECT_EQ(tag.Title(), c.withTag ? "Song" : "");
}

// Version 1 text is searched backwards from its end marker, so the nearest begin marker wins, and
// reaching the file start without one is an error. In version 2 the size leads back to the start
// word: 999999 points before the file and raises, while 000005 lands on other bytes and counts as
// no block. A field is a three-letter id, a five-digit length and data, so IND0000210 is IND with
// the two characters 10, and reading goes on at LYR. The last case shows that lyrics without an
// ID3v1 tag are not reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lyrics3,
    testing::Values(
        LyricsCase{"V1TextBetweenTheMarkers", "LYRICSBEGIN  line one\r\nline two LYRICSEND", true,
                   "  line one\r\nline two ", false},
        LyricsCase{"V1NearestBeginWins", "LYRICSBEGINoldLYRICSBEGINnewLYRICSEND", true, "new", false},
        LyricsCase{"V1WithoutBeginReachesTheStart", "no begin hereLYRICSEND", true, "", true},
        LyricsCase{"V2IndBeforeLyr", V2Block("IND0000210LYR00005hello"), true, "hello", false},
        LyricsCase{"V2WithoutLyr", V2Block("IND0000210"), true, "", false},
        LyricsCase{"V2SizeBeforeTheFile", V2Block("LYR00002hi", "999999"), true, "", true},
        LyricsCase{"V2WrongStartIsNoBlock", V2Block("LYR00002hi", "000005"), true, "", false},
        LyricsCase{"V2LengthPastTheFileIsCut", V2Block("LYR99999hi"), true,
                   // the rest of the file; its genre byte FF is not UTF-8, so all reads as Windows-1252
                   "hi000021LYRICS200" + Id3v1Block("Song").substr(0, 127) + "\xC3\xBF", false},
        LyricsCase{"V1Utf8Lyrics", "LYRICSBEGINCaf\xC3\xA9LYRICSEND", true, "Caf\xC3\xA9", false},
        LyricsCase{"NoTagNoLyrics", "LYRICSBEGINtextLYRICSEND" + std::string(128, 'z'), false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lyrics3, V1ScanStopsAfter20000Characters) {
  test::TempDir dir;
  std::string text(25000, 'q');
  text.replace(0, 11, "LYRICSBEGIN");  // too far back to be found
  // A changing letter at 500, 1500 and so on ties the text to its position, so a window shifted by
  // one byte would not compare equal.
  for (size_t i = 0; i < text.size(); i += 1000) text[i + 500] = static_cast<char>('a' + i / 1000 % 26);
  Id3v1Tag tag;
  // Reaching the limit is no error, unlike reaching the file start. The last 20,000 of 25,000
  // characters begin at offset 5000, so the expected text starts at 5011 and has 19,989
  // characters.
  tag.SetMP3File(dir.Write("a.mp3", text + "LYRICSEND" + Id3v1Block("Song")));
  // The last 20,000 characters less the first 11 of them.
  EXPECT_EQ(tag.Lyrics(), text.substr(text.size() - 20000 + 11));
}

// GoogleTest builds a new fixture for each test, so no file or field value carries over from one
// to the next.
class Id3v1Update : public testing::Test {
 protected:
  test::TempDir dir;
  Id3v1Tag tag;
  // Neighbouring bytes differ by 7 modulo 256, so the pattern cannot contain TAG, and a lost or
  // moved byte shows in the comparison.
  std::string audio = [] {
    std::string a(1000, '\0');
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<char>(i * 7 + 3);
    return a;
  }();
};

TEST_F(Id3v1Update, UntaggedFileGrowsBy128AndKeepsItsBytes) {
  const std::string path = dir.Write("a.mp3", audio);
  tag.SetMP3File(path);
  ASSERT_FALSE(tag.HasID3v1Tag());
  tag.SetTitle("Title");
  tag.SetArtist("Artist");
  tag.SetAlbum("Album");
  tag.SetYear("1999");
  tag.SetComment("Note");
  tag.SetTrack(12);
  tag.SetGenre(17);
  tag.Update();
  const std::string bytes = dir.Read("a.mp3");
  ASSERT_EQ(bytes.size(), audio.size() + 128);
  EXPECT_EQ(bytes.substr(0, audio.size()), audio);
  // Bytes 125 to 127 of the block are a zero, the track (12 is 0C) and the genre (17 is 11 in
  // hexadecimal).
  EXPECT_EQ(bytes.substr(audio.size() + 125, 3), std::string("\0\x0C\x11", 3));

  Id3v1Tag back;
  back.SetMP3File(path);
  EXPECT_TRUE(back.HasID3v1Tag());
  EXPECT_EQ(back.Title(), "Title");
  EXPECT_EQ(back.Artist(), "Artist");
  EXPECT_EQ(back.Album(), "Album");
  EXPECT_EQ(back.Year(), "1999");
  EXPECT_EQ(back.Comment(), "Note");
  EXPECT_EQ(back.Track(), 12);
  EXPECT_EQ(back.Genre(), 17);
}

TEST_F(Id3v1Update, TaggedFileKeepsItsLengthAndTheMarker) {
  const std::string path = dir.Write("a.mp3", audio + Id3v1Block("Old", "Old band"));
  tag.SetMP3File(path);
  tag.SetTitle(std::string(40, 'T'));
  tag.SetArtist("abc");
  tag.Update();
  const std::string bytes = dir.Read("a.mp3");
  ASSERT_EQ(bytes.size(), audio.size() + 128);
  // The block is overwritten in place. Its title starts at byte 3 and its artist at byte 33, hence
  // the offsets below.
  EXPECT_EQ(bytes.substr(0, audio.size() + 3), audio + "TAG");
  EXPECT_EQ(bytes.substr(audio.size() + 3, 30), std::string(30, 'T'));                    // cut to 30
  EXPECT_EQ(bytes.substr(audio.size() + 33, 30), "abc" + std::string(27, ' '));           // blanks, not NULs
  Id3v1Tag back;
  back.SetMP3File(path);
  EXPECT_EQ(back.Title(), std::string(30, 'T'));
  EXPECT_EQ(back.Artist(), "abc");
}

TEST_F(Id3v1Update, Utf8IsCutBetweenCharacters) {
  std::string title;
  for (int i = 0; i < 20; ++i) title += "\xC3\xA9";  // 40 bytes
  const std::string path = dir.Write("a.mp3", audio);
  tag.SetMP3File(path);
  // Without the leading x the 30-byte limit would fall exactly between two characters, 15 of two
  // bytes, and no character would be at risk of being split.
  tag.SetTitle("x" + title);
  tag.Update();
  Id3v1Tag back;
  back.SetMP3File(path);
  EXPECT_EQ(back.Title(), "x" + title.substr(0, 28));  // 29 bytes: one more é would split
}

TEST_F(Id3v1Update, MissingPathIsCreatedEmptyAndRaises) {
  const std::string path = dir / "new.mp3";
  tag.SetTitle("x");
  // The path stays set although the load fails, and Update acts on it: it creates the file, finds
  // it empty and raises.
  EXPECT_THROW(tag.SetMP3File(path), TagError);
  try {
    tag.Update();
    FAIL() << "no error";
  } catch (const TagError& e) {
    EXPECT_EQ(e.Number(), -2147217407);
    // Both checks look at the same 32 bits: 0x80041001 read as a signed number is -2147217407.
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x80041001u);
    EXPECT_EQ(e.Source(), "dashwright.cMP3ID3v1");
    EXPECT_EQ(e.Description(), path + " is not a valid MP3 file.");
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(Id3v1Update, SmallFilesAndUnopenablePathsAreLeftAlone) {
  // A file of 1 or 128 bytes loads without an error and Update returns silently, whereas the empty
  // file above raises.
  for (size_t size : {1u, 128u}) {
    const std::string path = dir.Write("s.mp3", audio.substr(0, size));
    tag.SetMP3File(path);
    tag.SetTitle("x");
    tag.Update();
    EXPECT_EQ(dir.Read("s.mp3"), audio.substr(0, size)) << size;
  }
  // A path whose folder is missing cannot be created: silent, the path is cleared.
  EXPECT_THROW(tag.SetMP3File(dir / "no/such.mp3"), TagError);
  tag.Update();
  EXPECT_EQ(tag.MP3File(), "");
}

}  // namespace
}  // namespace dw
