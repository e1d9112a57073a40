/*
 * Runs the Ogg and WMA head readers on small files built in memory and compares the six texts they
 * fill in. Each HeadCase is written to a temporary folder, read by the reader its kind selects,
 * and checked both for its texts and for whether a TagError was raised. The helper functions
 * damage a valid file at one chosen spot, mostly around the 5001 bytes that the readers search.
 * Separate tests cover the Ogg reader's decoding functions and files that do not exist.
 */
#include <array>

#include <gtest/gtest.h>

#include "media/TagError.h"
#include "media/OggHeadReader.h"
#include "media/WmaHeadReader.h"
#include "support/AsfWriter.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::string_literals;
using test::AsfDescriptor;
using test::AsfFile;
using test::AsfText;
using test::OggWithComments;

enum class Kind { Ogg, Wma };

// Artist, Album, Title, Genre, Year, Track.
using Six = std::array<std::string, 6>;

// `want` is compared even when `raises` is set: it then holds the texts that were filled in before
// the error.
struct HeadCase {
  const char* name;
  Kind kind;
  std::string bytes;
  Six want;
  bool raises = false;
};

// The order here must match that of Six, or the cases would compare one field with another.
template <class Reader>
Six Values(const Reader& r) {
  return {r.Artist, r.Album, r.Title, r.Genre, r.Year, r.Track};
}

class HeadReaders : public testing::TestWithParam<HeadCase> {};

TEST_P(HeadReaders, SixTexts) {
  const HeadCase& c = GetParam();
  test::TempDir dir;
  const std::string path = dir.Write("f", c.bytes);
  Six got;
  bool raised = false;
  // Takes the reader and a pointer to its method, so the error checks are written once although
  // the two reader classes are called through differently named methods.
  auto read = [&](auto& reader, auto method) {
    reader.Artist = reader.Title = "stale";  // every read starts empty
    try {
      (reader.*method)(path);
    } catch (const TagError& e) {
      raised = true;
      EXPECT_EQ(e.Source(), c.kind == Kind::Ogg ? "dashwright.clsOGGHeadReader" : "dashwright.clsWMAHeadReader");
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
    }
    // Stands after the catch, so a read that raised still hands over what it had filled in.
    got = Values(reader);
  };
  if (c.kind == Kind::Ogg) {
    OggHeadReader r;
    read(r, &OggHeadReader::Get_OGG_Header);
  } else {
    WmaHeadReader r;
    read(r, &WmaHeadReader::Get_WMA_Header);
  }
  EXPECT_EQ(got, c.want);
  EXPECT_EQ(raised, c.raises);
}

const std::string k300(300, 'v');
// An artist comment whose length runs past the 5001 searched bytes.
std::string OggArtistPastTheBuffer() {
  std::string s = OggWithComments({"TITLE=t", "ARTIST=a"});
  const size_t at = s.find("ARTIST=");
  // In an Ogg comment a four-byte little-endian length stands directly before the text, hence `at
  // - 4`. Only the length changes; the text "ARTIST=a" stays and is still found.
  s.replace(at - 4, 4, test::Le32(6000));
  return s;
}

std::string Dword(uint32_t v) { return test::Le32(v); }

// An ASF file whose Extended Content Description count field sits at the
// very end of the searched bytes.
std::string AsfCountPastTheBuffer() {
  std::string s = AsfFile("T", std::nullopt);
  // 4977 bytes, then 16 of GUID and 8 of size, come to exactly 5001, so not one byte of the count
  // is left to read.
  s.resize(5001 - 24, '\0');
  s += std::string(test::asf::kExtended) + test::Le64(100);  // the count would be at 5001
  return s;
}

std::string AsfTitleLength(uint32_t length) {
  std::string s = AsfFile("T", "A");
  const size_t c = s.find(test::asf::kContent);
  // The title length is the first field after the object's 16-byte GUID and 8-byte size. The text
  // itself is not changed, so a wrong length also shifts where the author is read.
  s.replace(c + 24, 2, test::Le16(length));
  return s;
}

// A title of 9000 bytes in a file of 8000: the header object's own 30 bytes,
// then the content description whose title starts 34 bytes in.
constexpr size_t kLongTitleAt = 30 + 34;
// The object size 9034 is 24 bytes of GUID and size, 10 of five length fields and 9000 of title.
// The title starts at 64, which leaves 5001 - 64 = 4937 searched bytes: 2468 whole two-byte
// characters, with the odd last byte dropped.
std::string AsfLongTitle() {
  std::string s = std::string(test::asf::kHeader) + test::Le64(8000) + test::Le32(1) + "\x01\x02";
  s += std::string(test::asf::kContent) + test::Le64(9034) + test::Le16(9000) + std::string(8, '\0');
  while (s.size() < 8000) s += "a"s + '\0';
  return s;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Two cases sit right on a limit: after 5000 spaces only the "T" of "TITLE="
// falls within the searched bytes, and 32768 is one more than a signed 16-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadReaders,
    testing::Values(
        HeadCase{"OggAllKeys", Kind::Ogg,
                 OggWithComments({"TITLE=Song", "ARTIST=Band", "ALBUM=Disc", "GENRE=Rock", "TRACKNUMBER=3",
                                  "DATE=2004"}),
                 {"Band", "Disc", "Song", "Rock", "2004", "3"}},
        HeadCase{"OggKeyInAnyCase", Kind::Ogg, OggWithComments({"TiTlE=Song", "artist=Band"}),
                 {"Band", "", "Song", "", "", ""}},
        HeadCase{"OggArtistWithoutTitleGivesNothing", Kind::Ogg, OggWithComments({"ARTIST=Band", "ALBUM=Disc"}),
                 {"", "", "", "", "", ""}},
        // The earlier key wins: its "length" is the text before it, which runs
        // past the searched bytes, and the real artist comment is never read.
        HeadCase{"OggFirstKeyEndingInArtistWins", Kind::Ogg,
                 OggWithComments({"ORIGINALARTIST=Early", "TITLE=Song", "ARTIST=Late"}),
                 {"", "", "Song", "", "", ""}, true},
        HeadCase{"OggValueOver255BytesWhole", Kind::Ogg, OggWithComments({"TITLE=" + k300}),
                 {"", "", k300, "", "", ""}},
        HeadCase{"OggUtf8TwoByteCharacters", Kind::Ogg,
                 OggWithComments({"TITLE=Caf\xC3\xA9", "ARTIST=\xD0\x96", "ALBUM=20\xC2\xB0", "GENRE=\xE2\x82\xAC"}),
                 {"\xD0\x96", "20\xC2\xB0", "Caf\xC3\xA9", "\xE2\x82\xAC", "", ""}},
        HeadCase{"OggInvalidBytesAreWindows1252", Kind::Ogg, OggWithComments({"TITLE=Caf\xE9", "ARTIST=\xC3"}),
                 {"\xC3\x83", "", "Caf\xC3\xA9", "", "", ""}},
        HeadCase{"OggSequenceStopsAtTheValuesEnd", Kind::Ogg, OggWithComments({"TITLE=a\xC3", "ARTIST=\xA9x"}),
                 {"\xC2\xA9x", "", "a\xC3\x83", "", "", ""}},
        HeadCase{"OggValuePastTheBufferRaisesAndKeepsTheTitle", Kind::Ogg, OggArtistPastTheBuffer(),
                 {"", "", "t", "", "", ""}, true},
        HeadCase{"OggKeyAtTheStartHasNoLength", Kind::Ogg, "TITLE=x" + std::string(100, ' '),
                 {"", "", "", "", "", ""}},
        HeadCase{"OggTitleBeyondTheSearchedBytes", Kind::Ogg, std::string(5000, ' ') + "TITLE=x",
                 {"", "", "", "", "", ""}},
        HeadCase{"OggShortFileIsZeroFilled", Kind::Ogg, OggWithComments({"TITLE=Song"}, 0),
                 {"", "", "Song", "", "", ""}},
        HeadCase{"WmaTitleAndAuthor", Kind::Wma, AsfFile("Caf\xC3\xA9", "\xC3\x84rtist"),
                 {"\xC3\x84rtist", "", "Caf\xC3\xA9", "", "", ""}},
        HeadCase{"WmaDescriptors", Kind::Wma,
                 AsfFile("Song", "Band",
                         {{"WM/AlbumTitle", 0, AsfText("Disc")},
                          {"WM/Genre", 0, AsfText("Rock")},
                          {"WM/Year", 0, AsfText("2004")},
                          {"WM/TrackNumber", 0, AsfText("7")}}),
                 {"Band", "Disc", "Song", "Rock", "2004", "7"}},
        HeadCase{"WmaAuthorOnlyFillsTheArtist", Kind::Wma,
                 AsfFile(std::nullopt, "Band", {{"WM/AlbumTitle", 0, AsfText("Disc")}}),
                 {"Band", "", "", "", "", ""}},
        HeadCase{"WmaNumericTrackAbove255", Kind::Wma, AsfFile("Song", "", {{"WM/TrackNumber", 3, Dword(300)}}),
                 {"", "", "Song", "", "", "300"}},
        HeadCase{"WmaOtherNamesTypesAndCasesSkipped", Kind::Wma,
                 AsfFile("Song", "",
                         {{"wm/genre", 0, AsfText("x")},
                          {"WM/Genre", 3, Dword(5)},
                          {"WM/Year", 5, "\x01\x02"s},
                          {"WM/Composer", 0, AsfText("y")},
                          {"WM/Year", 0, AsfText("2001")}}),
                 {"", "", "Song", "", "2001", ""}},
        HeadCase{"WmaNotAsfGivesNothing", Kind::Wma, "RIFF" + AsfFile("Song", "Band").substr(4),
                 {"", "", "", "", "", ""}},
        HeadCase{"WmaLengthOf32768Raises", Kind::Wma, AsfTitleLength(32768), {"", "", "", "", "", ""}, true},
        // The author is then read one byte off, from the title's terminator.
        HeadCase{"WmaLengthBelow2IsEmpty", Kind::Wma, AsfTitleLength(1), {"\0"s, "", "", "", "", ""}},
        HeadCase{"WmaTextPastTheBufferIsCut", Kind::Wma, AsfLongTitle(),
                 {"", "", std::string((5001 - kLongTitleAt) / 2, 'a'), "", "", ""}},
        HeadCase{"WmaCountPastTheBufferRaises", Kind::Wma, AsfCountPastTheBuffer(), {"", "", "T", "", "", ""}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OggHeadReader, DecodingPieces) {
  EXPECT_EQ(OggHeadReader::ToUTF16("A"), 0x41u);
  EXPECT_EQ(OggHeadReader::ToUTF16("\xC3\xA9"), 0xE9u);
  // Three bytes give 4, 6 and 6 bits: 2, 02 and 2C make 20AC. The four-byte character below does
  // not fit one 16-bit unit and gives 0.
  EXPECT_EQ(OggHeadReader::ToUTF16("\xE2\x82\xAC"), 0x20ACu);
  EXPECT_EQ(OggHeadReader::ToUTF16("\xF0\x9F\x8E\xB5"), 0u);
  // Both positions count from 0 and the end is inclusive: 1 to 5 runs from "C" to the last byte of
  // é.
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("xCaf\xC3\xA9", 1, 5), "Caf\xC3\xA9");
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("xCaf\xC3\xA9", 1, 4), "Caf\xC3\x83");  // cut inside é
  // An end of 0 gives nothing, although an inclusive range from 0 to 0 would hold the "a".
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("abc", 0, 0), "");
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("abc", 2, 1), "");
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("abc", 1, 99), "bc");
  // The whole string decoder keeps a four-byte character, even though ToUTF16 gives 0 for it.
  EXPECT_EQ(OggHeadReader::UTF8ToUniStr("\xF0\x9F\x8E\xB5", 0, 3), "\xF0\x9F\x8E\xB5");
}

TEST(HeadReaders, MissingFileLeavesTheTextsEmpty) {
  test::TempDir dir;
  OggHeadReader ogg;
  ogg.Title = "stale";
  // No catch here: a TagError for a missing file would fail the test. The old title must be
  // cleared all the same.
  ogg.Get_OGG_Header(dir / "none.ogg");
  EXPECT_EQ(ogg.Title, "");
  WmaHeadReader wma;
  wma.Title = "stale";
  wma.Get_WMA_Header(dir / "none.wma");
  EXPECT_EQ(wma.Title, "");
}

}  // namespace
}  // namespace dw
