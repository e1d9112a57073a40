/*
 * Checks how Id3v2Tag finds an ID3v2 tag in a file and turns its frames into values. The tests
 * assemble frames as byte strings, wrap them in a tag header, add filler audio and mostly pass the
 * result through ReadBytes, which writes a file and loads it with SetMP3File. The search for the
 * tag comes first, then the values of text, genre, comment, raw and lyrics frames, then layouts of
 * other taggers, damaged sizes and the reuse of one object. The form of a frame's size depends on
 * the tag version, which matters once the data passes 127 bytes.
 */
#include "media/Id3v2Tag.h"

#include <functional>

#include <gtest/gtest.h>

#include "media/TagError.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using test::Id3Frame;
using test::Id3Tag;
using namespace std::string_literals;

// The encoding cases expect this UTF-8 value whichever encoding the frame stores.
const std::string kCafe = "Caf\xC3\xA9";
// Audio that holds neither "ID3" nor FF FB.
std::string PlainAudio(size_t n) { return std::string(n, '\x55'); }

// Callers add plain audio behind their small tags because a file under 1000 bytes is not searched,
// as the first find case shows. A second call with the same dir writes to the same file name
// again.
Id3v2Tag ReadBytes(const test::TempDir& dir, const std::string& bytes) {
  Id3v2Tag tag;
  tag.SetMP3File(dir.Write("a.mp3", bytes));
  return tag;
}

// ---- Finding the tag -------------------------------------------------------

struct FindCase {
  const char* name;
  // Made when the case runs: two of the files are 3 MiB, which every test
  // process would otherwise build while registering the cases.
  std::function<std::string()> bytes;
  // Counted from 1 and pointing just past the letters ID3, so a tag at offset 0 gives 4 and one at
  // offset 9000 gives 9004.
  int32_t tagPosition;  // 0: no tag
};

// The result is total bytes long as long as what fits between offset and the end; a longer piece
// would make replace extend the string.
std::string At(size_t offset, std::string_view what, size_t total, char fill = '\x55') {
  std::string s(total, fill);
  s.replace(offset, what.size(), what);
  return s;
}

// The explicit length 5 keeps the leading encoding byte 0; without it the string would end at that
// NUL and be empty.
const std::string kTitleTag = Id3Tag(Id3Frame("TIT2", std::string("\0Word", 5)));

class Id3v2Find : public testing::TestWithParam<FindCase> {};

TEST_P(Id3v2Find, TagPosition) {
  test::TempDir dir;
  const Id3v2Tag tag = ReadBytes(dir, GetParam().bytes());
  EXPECT_EQ(tag.TagPosition(), GetParam().tagPosition);
  EXPECT_EQ(tag.HasID3v2Tag(), GetParam().tagPosition > 0);
  // Checking the title as well catches a tag that is found at the right place but whose frames are
  // read from a wrong offset.
  EXPECT_EQ(tag.Title(), GetParam().tagPosition > 0 ? "Word" : "");
}

// Offset 4094 splits the letters ID3 between two blocks, and the search must still see them. FF FB
// marks an audio frame: in an earlier block it ends the search, but in the block that holds a tag
// the tag wins, even with the audio mark at 100 and the tag at 500. A stray ID3 is judged by its
// header: a size byte with the top bit set, or version 9, rules it out, and the search goes on to
// the tag at 2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3v2Find,
    testing::Values(
        FindCase{"ShorterThan1000BytesHasNone", [] { return At(0, kTitleTag, 999); }, 0},
        FindCase{"Of1000BytesIsFound", [] { return At(0, kTitleTag, 1000); }, 4},
        FindCase{"AcrossTheFirstTwoBlocks", [] { return At(4094, kTitleTag, 6000); }, 4098},
        FindCase{"InTheThirdBlock", [] { return At(9000, kTitleTag, 12000); }, 9004},
        FindCase{"AudioFrameInBlockOneEndsTheSearch", [] { return At(5000, kTitleTag, 8000).replace(100, 2, "\xFF\xFB"); }, 0},
        FindCase{"TagAndAudioInOneBlockFindsTheTag", [] { return At(500, kTitleTag, 8000).replace(100, 2, "\xFF\xFB"); }, 504},
        FindCase{"StrayId3WithABadSizeIsPassedOver",
                 [] { return At(2000, kTitleTag, 5000).replace(100, 10, std::string("ID3\x03\0\0\xFF\0\0\0", 10)); }, 2004},
        FindCase{"StrayId3WithABadVersionIsPassedOver",
                 [] { return At(2000, kTitleTag, 5000).replace(100, 10, std::string("ID3\x09\0\0\0\0\0\0", 10)); }, 2004},
        FindCase{"OnlyAStrayId3IsNoTag", [] { return At(100, std::string("ID3\x03\0\0\x80\0\0\0", 10), 5000); }, 0},
        FindCase{"TheLastByteIsNotSearched", [] { return At(1997, "ID3", 2000); }, 0},
        FindCase{"LowerCaseIsNoTag", [] { return At(0, "id3" + kTitleTag.substr(3), 2000); }, 0},
        // The search ends after the first MiB: a tag starting there is found,
        // one starting a byte later is not.
        FindCase{"StartingInTheFirstMiBIsFound", [] { return At((1u << 20) - 3, kTitleTag, 3u << 20); }, (1 << 20) + 1},
        FindCase{"PastTheFirstMiBIsNotSearched", [] { return At((1u << 20) + 1, kTitleTag, 3u << 20); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A version 2.2 frame: a three-letter id and a three-byte size.
std::string V2Frame(std::string_view id, std::string_view data) {
  // The size is big-endian and counts the data without the six header bytes, so six bytes of data
  // give 00 00 06. Version 2.2 frames have no flag bytes.
  const auto n = static_cast<uint32_t>(data.size());
  return std::string(id) + std::string{static_cast<char>(n >> 16), static_cast<char>(n >> 8 & 0xFF),
                                       static_cast<char>(n & 0xFF)} + std::string(data);
}

// Older rippers wrote version 2.2 tags: their frames are read under the
// four-letter ids of the same meaning (other ids keep their own), and the
// tag is never written over.
TEST(Id3v2Find, Version2FramesReadUnderTheirFourLetterIds) {
  test::TempDir dir;
  // Literals such as "\0" "1987" are split because an octal escape takes up to three digits and
  // would swallow the 1. The order of the frames matters for Frame(1) and Frame(9) below.
  const std::string frames = V2Frame("TT2", "\0Song\0"s) + V2Frame("TP1", "\x01\xFF\xFE"s + test::Utf16(kCafe)) +
                             V2Frame("TAL", "\0Album"s) + V2Frame("TYE", "\0" "1987"s) + V2Frame("TRK", "\0" "4/9"s) +
                             V2Frame("TCO", "\0(13)"s) + V2Frame("COM", "\0eng\0Nice"s) + V2Frame("TEN", "\0Ripper"s) +
                             V2Frame("PIC", "\0PNG\x03\0pic"s);
  // 0x80 is the unsynchronisation flag. The frames hold no FF followed by 00, so undoing it
  // changes nothing and both passes expect the same values.
  for (const uint8_t flags : {uint8_t{0}, uint8_t{0x80}}) {
    SCOPED_TRACE(static_cast<int>(flags));
    const Id3v2Tag tag = ReadBytes(dir, Id3Tag(frames, 2, 20, flags) + PlainAudio(2000));
    EXPECT_TRUE(tag.HasID3v2Tag());
    EXPECT_EQ(tag.ID3v2TagVersion(), 2);
    EXPECT_EQ(tag.Title(), "Song");
    EXPECT_EQ(tag.Artist(), kCafe);
    EXPECT_EQ(tag.Album(), "Album");
    EXPECT_EQ(tag.Year(), "1987");
    EXPECT_EQ(tag.Track(), "4/9");
    EXPECT_EQ(tag.Genre(), 13);
    EXPECT_EQ(tag.OtherGenreName(), "Pop");
    EXPECT_EQ(tag.Comment(), "Nice");
    // EncodedBy returns the frame with its encoding byte, while the title and artist above are
    // decoded.
    EXPECT_EQ(tag.EncodedBy(), "\0Ripper"s);
    EXPECT_EQ(tag.FrameCount(), 9);
    EXPECT_EQ(tag.Frame(1), "TIT2");
    EXPECT_EQ(tag.Frame(9), "PIC");
  }
  // A tag compressed as a whole, in a way never settled, shows no frames.
  const Id3v2Tag compressed = ReadBytes(dir, Id3Tag(frames, 2, 20, 0x40) + PlainAudio(2000));
  // Bit 0x40 means compression in version 2.2 but an extended header in versions 3 and 4, so the
  // flag has to be judged together with the version.
  EXPECT_EQ(compressed.FrameCount(), 0);
  EXPECT_EQ(compressed.Title(), "");
  // A frame running past the tag keeps what is there and ends the frames.
  const Id3v2Tag cut = ReadBytes(dir, Id3Tag(V2Frame("TT2", "\0Song"s) + V2Frame("TP1", "\0Band"s).substr(0, 8), 2) +
                                          PlainAudio(2000));
  EXPECT_EQ(cut.Title(), "Song");
  // The second frame has two of its five data bytes left after the six-byte header, and it still
  // counts.
  EXPECT_EQ(cut.FrameCount(), 2);
}

TEST(Id3v2Find, OpenFailureRaisesFromItsOwnClass) {
  test::TempDir dir;
  Id3v2Tag tag;
  try {
    tag.SetMP3File(dir / "missing.mp3");
    FAIL() << "no error";
  } catch (const TagError& e) {
    // The number is the same errno value that Id3v1Tag gives; the source is what tells the two
    // readers apart.
    EXPECT_EQ(e.Number(), ENOENT);
    EXPECT_EQ(e.Source(), "dashwright.cMP3ID3v2");
  }
  EXPECT_FALSE(tag.HasID3v2Tag());
}

// ---- Frames ----------------------------------------------------------------

struct FrameCase {
  const char* name;
  std::string frames;
  // Goes into the tag header and does not change the frames, which are already built. Some version
  // 4 cases use frames made by T with its default version 3; that works because their data is
  // under 128 bytes, where plain and syncsafe sizes are the same four bytes.
  int version;
  std::function<void(const Id3v2Tag&)> check;
};

std::string T(std::string_view id, std::string_view data, int version = 3) { return Id3Frame(id, data, version); }
// Adds the encoding byte 0 in front and a NUL behind, so Enc0("A") is three bytes long.
std::string Enc0(std::string_view s) { return std::string(1, '\0') + std::string(s) + std::string(1, '\0'); }

class Id3v2Frames : public testing::TestWithParam<FrameCase> {};

TEST_P(Id3v2Frames, Values) {
  test::TempDir dir;
  const FrameCase& c = GetParam();
  const Id3v2Tag tag = ReadBytes(dir, Id3Tag(c.frames, c.version, 40) + PlainAudio(2000));
  // Without a tag the checks of the case would fail for a reason that has nothing to do with its
  // frames, so the test stops here.
  ASSERT_TRUE(tag.HasID3v2Tag());
  c.check(tag);
}

// Five bytes of encoding, language and empty description plus 195 letters make 200. That is above
// 127, so the plain size (C8) and the syncsafe one (01 48) differ.
const std::string k200Comment = std::string("\0eng\0", 5) + std::string(195, 'c');

// The first byte of a text frame picks the encoding: 1 is UTF-16 with a byte order mark, 2 is
// UTF-16 big-endian without one, 3 is UTF-8. Encoding 0 is still taken as UTF-8 where the bytes
// are valid, so C3 A9 stays and a lone E9 is converted. Two comment frames are joined with NUL, CR
// and LF between them, and the five leading characters are dropped once, from the joined text, so
// the second comment keeps its encoding byte and language.
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3v2Frames,
    testing::Values(
        FrameCase{"V4CommentOf200BytesAndTheFrameAfter", T("COMM", k200Comment, 4) + T("TIT2", Enc0("After"), 4), 4,
                  [](const Id3v2Tag& t) {
                    // In syncsafe form 01 48 is 1 * 128 + 72 = 200. Read as a plain number it
                    // would be 328, and the comment would swallow the title frame behind it.
                    EXPECT_EQ(T("COMM", k200Comment, 4).substr(4, 4), std::string("\0\0\x01\x48", 4));
                    EXPECT_EQ(t.Comment(), std::string(195, 'c'));
                    EXPECT_EQ(t.Title(), "After");
                    EXPECT_EQ(t.FrameCount(), 2);
                  }},
        FrameCase{"Encoding0Utf8", T("TIT2", Enc0(kCafe)), 3, [](auto& t) { EXPECT_EQ(t.Title(), kCafe); }},
        FrameCase{"Encoding0LoneE9", T("TIT2", ("\0\xE9"s)), 3, [](auto& t) { EXPECT_EQ(t.Title(), "\xC3\xA9"); }},
        FrameCase{"Encoding1LittleEndianMark",
                  T("TIT2", ("\x01\xFF\xFE"s) + test::Utf16(kCafe) + std::string(2, '\0')), 3,
                  [](auto& t) { EXPECT_EQ(t.Title(), kCafe); }},
        FrameCase{"Encoding1BigEndianMark",
                  T("TIT2", ("\x01\xFE\xFF"s) + test::Utf16(kCafe, true) + std::string(2, '\0')), 3,
                  [](auto& t) { EXPECT_EQ(t.Title(), kCafe); }},
        FrameCase{"Encoding2BigEndian", T("TIT2", ("\x02"s) + test::Utf16(kCafe, true)), 4,
                  [](auto& t) { EXPECT_EQ(t.Title(), kCafe); }},
        FrameCase{"Encoding3Utf8", T("TIT2", ("\x03"s) + kCafe + std::string(1, '\0')), 4,
                  [](auto& t) { EXPECT_EQ(t.Title(), kCafe); }},
        FrameCase{"Encoding3InvalidByteIsWindows1252", T("TIT2", ("\x03\xE2\x82\xAC \x80"s)), 4,
                  [](auto& t) { EXPECT_EQ(t.Title(), "\xE2\x82\xAC \xE2\x82\xAC"); }},
        FrameCase{"Utf16SurrogatePair", T("TPE1", ("\x01\xFF\xFE"s) + test::Utf16("a\xF0\x9F\x8E\xB5")), 3,
                  [](auto& t) { EXPECT_EQ(t.Artist(), "a\xF0\x9F\x8E\xB5"); }},
        FrameCase{"ControlsRemovedAndBlanksTrimmed", T("TALB", Enc0(" A\r\nB\tC ")), 3,
                  [](auto& t) { EXPECT_EQ(t.Album(), "ABC"); /* a tab is a control too */ }},
        FrameCase{"TextFramesByName", T("TYER", Enc0("1999")) + T("TRCK", Enc0("3/12")) + T("TPE1", Enc0("Band")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Year(), "1999");
                    // The track is text here, not a number as in Id3v1Tag, so 3/12 keeps the part
                    // after the slash.
                    EXPECT_EQ(t.Track(), "3/12");
                    EXPECT_EQ(t.Artist(), "Band");
                  }},
        FrameCase{"GenreNumberAlone", T("TCON", Enc0("(17)")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Genre(), 17);
                    // A number alone is looked up in the genre table. Text behind it, as in the
                    // next two cases, replaces the name and leaves the number.
                    EXPECT_EQ(t.OtherGenreName(), "Rock");
                  }},
        FrameCase{"GenreNumberAndWord", T("TCON", Enc0("(17)Word")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Genre(), 17);
                    EXPECT_EQ(t.OtherGenreName(), "Word");
                  }},
        FrameCase{"GenreNumberAndALetter", T("TCON", Enc0("(17)x")), 3,
                  [](auto& t) { EXPECT_EQ(t.OtherGenreName(), "x"); }},
        FrameCase{"GenreWordAlone", T("TCON", Enc0("Word")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Genre(), 255);
                    EXPECT_EQ(t.OtherGenreName(), "Word");
                  }},
        FrameCase{"GenreOutOfRange", T("TCON", Enc0("(300)")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.OtherGenreName(), "(300)");
                    // 300 does not fit in a genre byte. The error comes from the call to Genre()
                    // and not from loading the file, so the name above can still be read.
                    try {
                      (void)t.Genre();
                      ADD_FAILURE() << "no error";
                    } catch (const TagError& e) {
                      EXPECT_EQ(e.Number(), kTagErrOverflow);
                      EXPECT_EQ(e.Source(), "dashwright.cMP3ID3v2");
                    }
                  }},
        FrameCase{"GenreNotANumberOrClosedFirst", T("TCON", Enc0("(Pop)")) + T("TCON", Enc0(")9(")), 3,
                  [](auto& t) {
                    // The second frame gives the name. Its brackets stand in the wrong order, so
                    // the 9 between them is not taken as a genre number.
                    EXPECT_EQ(t.Genre(), 255);
                    EXPECT_EQ(t.OtherGenreName(), ")9(");
                  }},
        FrameCase{"GenreName140IsWrittenOut", T("TCON", Enc0("(140)")), 3,
                  [](auto& t) { EXPECT_EQ(t.OtherGenreName(), "Contemporary Christian"); }},
        FrameCase{"TwoTitlesKeepTheSecondAndCountOnce", T("TIT2", Enc0("One")) + T("TIT2", Enc0("Two")), 3,
                  [](auto& t) {
                    // TagsInFrame counts the occurrences of an id, ignoring case, while FrameCount
                    // counts different ids. FrameTag reaches the occurrences by a number starting
                    // at 1, so the first title is not lost although Title() returns the last.
                    EXPECT_EQ(t.Title(), "Two");
                    EXPECT_EQ(t.TagsInFrame("TIT2"), 2);
                    EXPECT_EQ(t.TagsInFrame("tit2"), 2);
                    EXPECT_EQ(t.TagsInFrame("TPE1"), 0);
                    EXPECT_EQ(t.FrameCount(), 1);
                    EXPECT_EQ(t.FrameTag("TIT2", 1), "One");
                    EXPECT_EQ(t.FrameTag("TIT2", 2), "Two");
                  }},
        FrameCase{"TwoCommentsJoined", T("COMM", std::string("\0eng\0one", 8)) +
                                           T("COMM", std::string("\0eng\0two", 8)), 3,
                  [](auto& t) { EXPECT_EQ(t.Comment(), std::string("one\0\r\n\0eng\0two", 14)); }},
        FrameCase{"CommentDropsFiveCharactersNotBytes", T("COMM", std::string("\x03" "eng\0H\xC3\xA9", 8)), 4,
                  [](auto& t) { EXPECT_EQ(t.Comment(), "H\xC3\xA9"); }},
        FrameCase{"ShortCommentWithoutAnEncodingByteStaysWhole", T("COMM", ("Hi"s)), 3,
                  [](auto& t) { EXPECT_EQ(t.Comment(), "Hi"); }},
        // An empty comment frame is an empty comment, not its encoding byte
        // and language.
        FrameCase{"EmptyCommentFramesAreEmptyComments", T("COMM", ("\0eng\0"s)), 3,
                  [](auto& t) { EXPECT_EQ(t.Comment(), ""); }},
        FrameCase{"EmptyCommentFrameWithoutDescriptionEnd", T("COMM", ("\x03" "eng"s), 4), 4,
                  [](auto& t) { EXPECT_EQ(t.Comment(), ""); }},
        // Version 2.4 taggers give the year in TDRC alone; TYER wins when
        // there is one, wherever it stands.
        FrameCase{"V4YearFromTdrc", T("TDRC", ("\x03" "2004-05-06"s), 4), 4,
                  [](auto& t) { EXPECT_EQ(t.Year(), "2004"); }},
        FrameCase{"V4TyerWinsOverTdrc", T("TYER", Enc0("1999"), 4) + T("TDRC", ("\x03" "2004"s), 4), 4,
                  [](auto& t) { EXPECT_EQ(t.Year(), "1999"); }},
        FrameCase{"V4TdrcWithoutAYearGivesNone", T("TDRC", ("\x03" "soon"s), 4), 4,
                  [](auto& t) { EXPECT_EQ(t.Year(), ""); }},
        FrameCase{"LyricsFramesKeepTheirBytes", T("TXXX", ("\x01\x02\x03"s)) + T("USLT", ("\0eng\0la"s)), 3,
                  [](auto& t) {
                    // iLyrics() comes from TXXX and Lyrics() from USLT, both as undecoded bytes.
                    // FrameTag gives just as many NULs in their place, 3 and 7 here, so it shows
                    // the length but not the content.
                    EXPECT_EQ(t.iLyrics(), (std::vector<uint8_t>{1, 2, 3}));
                    EXPECT_EQ(t.FrameTag("TXXX", 1), std::string(3, '\0'));
                    EXPECT_EQ(t.Lyrics(), (std::vector<uint8_t>{0, 'e', 'n', 'g', 0, 'l', 'a'}));
                    EXPECT_EQ(t.FrameTag("USLT", 1), std::string(7, '\0'));
                  }},
        FrameCase{"RawFramesKeepEncodingAndTerminators",
                  T("TENC", Enc0("enc")) + T("TCOP", Enc0("cop")) + T("TOPE", Enc0("ope")) + T("TCOM", Enc0("com")) +
                      T("TSNC", Enc0("snc")) + T("PCNT", ("\0\0\0\x07"s)) + T("WXXX", Enc0("d\0http://l"s)) +
                      T("WOAF", ("http://a"s)) + T("WOAR", ("http://r"s)) + T("WCOM", ("http://b"s)),
                  3,
                  [](auto& t) {
                    // These getters neither decode nor trim, so the expected values keep the
                    // encoding byte and the closing NUL. The three URL frames further down are
                    // stored without either.
                    EXPECT_EQ(t.EncodedBy(), Enc0("enc"));
                    EXPECT_EQ(t.CopyRight(), Enc0("cop"));
                    EXPECT_EQ(t.OriginalArtist(), Enc0("ope"));
                    EXPECT_EQ(t.Composer(), Enc0("com"));
                    EXPECT_EQ(t.SNCTag(), Enc0("snc"));
                    EXPECT_EQ(t.PlayCounter(), std::string("\0\0\0\x07", 4));
                    EXPECT_EQ(t.LinkTo(), Enc0(std::string("d\0http://l", 10)));
                    EXPECT_EQ(t.AudioURL(), "http://a");
                    EXPECT_EQ(t.ArtistURL(), "http://r");
                    EXPECT_EQ(t.BuyURL(), "http://b");
                    EXPECT_EQ(t.FrameCount(), 10);
                    EXPECT_EQ(t.Frame(1), "TENC");
                    EXPECT_EQ(t.Frame(10), "WCOM");
                    // Frame numbers run from 1 to FrameCount(), here 10, and the numbers on both
                    // sides of that range raise.
                    EXPECT_THROW((void)t.Frame(0), TagError);
                    EXPECT_THROW((void)t.Frame(11), TagError);
                  }},
        FrameCase{"PaddingEndsTheFrames", T("TIT2", Enc0("A")) + std::string(10, '\0') + T("TPE1", Enc0("B")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Title(), "A");
                    EXPECT_EQ(t.Artist(), "");
                    // The ten NULs are as long as a frame header. An id of zero bytes ends the
                    // frames, so the artist behind the padding is neither read nor counted.
                    EXPECT_EQ(t.FrameCount(), 1);
                  }},
        FrameCase{"AnEmptyFrameIsTakenAndTheFramesGoOn", T("TCOP", "") + T("TPE1", Enc0("B")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Artist(), "B");
                    // Size 0 does not count as padding as long as the id is there, so the empty
                    // frame is counted and the artist after it is read.
                    EXPECT_EQ(t.FrameCount(), 2);
                    EXPECT_EQ(t.TagsInFrame("TCOP"), 1);
                    EXPECT_EQ(t.CopyRight(), "");
                  }},
        FrameCase{"BareGenreNumberIsNamed", T("TCON", Enc0("13")), 3,
                  [](auto& t) {
                    // Digits without brackets count as a genre number when the table has a name
                    // for them, as for 13.
                    EXPECT_EQ(t.Genre(), 13);
                    EXPECT_EQ(t.OtherGenreName(), "Pop");
                  }},
        FrameCase{"BareNumberWithoutAGenreNameStaysText", T("TCON", Enc0("2000")), 3,
                  [](auto& t) {
                    // No genre has the number 2000, so the digits are kept as a name, and Genre()
                    // gives 255 instead of the overflow error raised for (300).
                    EXPECT_EQ(t.Genre(), 255);
                    EXPECT_EQ(t.OtherGenreName(), "2000");
                  }},
        FrameCase{"UnknownFramesAreCountedOnly", T("XYZW", ("abc"s)) + T("TIT2", Enc0("A")), 3,
                  [](auto& t) {
                    EXPECT_EQ(t.Frame(1), "XYZW");
                    // A frame without a getter of its own can still be reached by its id, and its
                    // bytes come back as stored.
                    EXPECT_EQ(t.FrameTag("XYZW", 1), "abc");
                    EXPECT_EQ(t.Title(), "A");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Tags as other taggers write them: an extended header (its size counted
// without its own four bytes in version 3, with them in version 4), a
// version 3 tag unsynchronised as a whole, version 4 frame sizes written as
// plain numbers.
TEST(Id3v2Tags, WhatOtherTaggersWriteIsReadWhole) {
  struct Case {
    const char* name;
    std::string tag;
    std::string title;
  };
  const std::string three = T("TIT2", Enc0("Title")) + T("TPE1", Enc0("Band")) + T("TALB", Enc0("Album"));
  const std::string four = T("TIT2", Enc0("Title"), 4) + T("TPE1", Enc0("Band"), 4) + T("TALB", Enc0("Album"), 4);
  // A title whose UTF-16 holds FF bytes, unsynchronised: FF FE gets a 00
  // between, so the stored frame is longer than its size says.
  const std::string ffTitle = "\x01\xFF\xFE"s + test::Utf16("\xC3\xBFTitle\xC3\xBF");
  // Puts a 00 behind an FF that is last or is followed by 00 or by a byte of E0 and above. The
  // start of ffTitle, 01 FF FE FF 00, becomes 01 FF 00 FE FF 00 00.
  auto unsynchronise = [](const std::string& b) {
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
      out += b[i];
      if (b[i] == '\xFF' && (i + 1 == b.size() || b[i + 1] == '\0' || (static_cast<uint8_t>(b[i + 1]) & 0xE0) == 0xE0))
        out += '\0';
    }
    return out;
  };
  // The frame sizes are fixed here, before the extra bytes go in: the title frame states 17 bytes
  // of data but takes 20 in the file. A reader that trusts the size without undoing the change
  // first would miss the start of the artist frame.
  const std::string unsyncFrames = T("TIT2", ffTitle) + T("TPE1", Enc0("Band")) + T("TALB", Enc0("Album"));
  // Plain sizes: 200 (00 00 00 C8) is no syncsafe number at all, 328
  // (00 00 01 48) read as one is 200.
  auto plain4 = [](std::string_view id, std::string_view data) {
    return std::string(id) + test::Be32(static_cast<uint32_t>(data.size())) + "\0\0"s + std::string(data);
  };
  // One NUL and 327 letters make 328 bytes. Taken as 200, the frame would end among the letters;
  // taken as 328, it ends at the padding.
  const std::string priv = "\0"s + std::string(327, 'a');
  // The extended headers differ in what their size counts. In version 3, 6 stands for the six
  // bytes behind the size field, or 10 with the four CRC bytes; in version 4, 6 includes the size
  // field, so just two bytes follow. A wrong count would start the frames at a wrong offset and
  // lose the title.
  const std::vector<Case> cases = {
      {"version 3 extended header", Id3Tag(test::Be32(6) + "\0\0\0\0\0\0"s + three, 3, 30, 0x40), "Title"},
      {"version 3 extended header with CRC",
       Id3Tag(test::Be32(10) + "\x80\0\0\0\0\0\x12\x34\x56\x78"s + three, 3, 30, 0x40), "Title"},
      {"version 4 extended header", Id3Tag(test::Syncsafe(6) + "\x01\0"s + four, 4, 30, 0x40), "Title"},
      {"version 3 unsynchronised", Id3Tag(unsynchronise(unsyncFrames), 3, 30, 0x80), "\xC3\xBFTitle\xC3\xBF"},
      {"version 4 plain sizes", Id3Tag(plain4("TIT2", Enc0("Title")) + plain4("COMM", "\0eng\0"s + std::string(195, 'c')) +
                                           plain4("TPE1", Enc0("Band")) + plain4("TALB", Enc0("Album")),
                                       4, 30),
       "Title"},
      {"version 4 plain size of the last frame before padding",
       Id3Tag(four.substr(0, four.size() - T("TALB", Enc0("Album"), 4).size()) + plain4("TALB", Enc0("Album")) +
                  plain4("PRIV", priv),
              4, 300),
       "Title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const Id3v2Tag t = ReadBytes(dir, c.tag + PlainAudio(2000));
    EXPECT_EQ(t.Title(), c.title);
    // Artist and album stand behind the title, so they show that the reader stayed in step from
    // frame to frame.
    EXPECT_EQ(t.Artist(), "Band");
    EXPECT_EQ(t.Album(), "Album");
  }
}

TEST(Id3v2Frames, FrameRunningPastTheTagIsReadAndEndsIt) {
  test::TempDir dir;
  // The tag claims 20 bytes; the title frame is 15, the artist after it lies outside.
  std::string tag = Id3Tag(T("TIT2", Enc0("Long")) + T("TPE1", Enc0("B")));
  // Bytes 6 to 9 of the tag header hold the tag size in syncsafe form. The artist frame's bytes
  // remain in the file, so its absence below proves that this size ends the frames.
  tag.replace(6, 4, test::Syncsafe(20));
  const Id3v2Tag t = ReadBytes(dir, tag + PlainAudio(2000));
  EXPECT_EQ(t.Title(), "Long");
  EXPECT_EQ(t.Artist(), "");
}

TEST(Id3v2Frames, HugeAndNegativeSizesEndTheFramesWithoutReading) {
  test::TempDir dir;
  // 0x400001 is one more than 4 MiB, the largest size that the next test still sees accepted. The
  // other two are negative when held in a signed 32-bit number.
  for (uint32_t size : {0x400001u, 0x80000000u, 0xFFFFFFFFu}) {
    std::string frames = T("TIT2", Enc0("A")) + "TPE1" + test::Be32(size) + std::string(2, '\0') + Enc0("B");
    const Id3v2Tag t = ReadBytes(dir, Id3Tag(frames) + PlainAudio(2000));
    EXPECT_EQ(t.Title(), "A") << size;
    // The frame with the bad size is dropped whole: it is not counted, unlike a frame that is
    // merely cut short.
    EXPECT_EQ(t.FrameCount(), 1) << size;
  }
}

TEST(Id3v2Frames, FrameRunningPastTheFileKeepsWhatIsThere) {
  test::TempDir dir;
  // The size is exactly 4 MiB, far beyond both the tag and the file. The two NULs are the frame's
  // flag bytes, and the third NUL is the encoding byte.
  std::string tag = Id3Tag(T("TIT2", Enc0("A")) + "TPE1" + test::Be32(0x400000) + std::string(2, '\0') + "\0Band"s);
  tag += PlainAudio(1000);
  const Id3v2Tag t = ReadBytes(dir, tag);
  // The frame's own size carries the read past the end of the tag, so the audio up to the end of
  // the file becomes part of the artist.
  EXPECT_EQ(t.Artist(), "Band" + PlainAudio(1000));
}

TEST(Id3v2Frames, TagBehindOtherDataKeepsEveryFrame) {
  test::TempDir dir;
  const std::string frames = T("TIT2", Enc0("One")) + T("TPE1", Enc0("Two")) + T("TALB", Enc0("Three"));
  // With 300 bytes in front, the frame offsets have to count from the tag and not from the start
  // of the file; otherwise the three values below would be wrong.
  const Id3v2Tag t = ReadBytes(dir, PlainAudio(300) + Id3Tag(frames) + PlainAudio(2000));
  EXPECT_EQ(t.TagPosition(), 304);
  EXPECT_EQ(t.Title(), "One");
  EXPECT_EQ(t.Artist(), "Two");
  EXPECT_EQ(t.Album(), "Three");
  EXPECT_EQ(t.FrameCount(), 3);
}

TEST(Id3v2Frames, ASecondFileClearsEverything) {
  test::TempDir dir;
  Id3v2Tag t;
  // The first file fills decoded text, a raw frame, the genre, lyrics bytes and a comment, so that
  // a value left over in one of them shows after the second load.
  t.SetMP3File(dir.Write("a.mp3", Id3Tag(T("TIT2", Enc0("A")) + T("TSNC", Enc0("s")) + T("TCON", Enc0("(1)")) +
                                         T("TXXX", ("x"s)) + T("COMM", ("\0engxx"s))) +
                                      PlainAudio(2000)));
  // Proves that the first file was read; without it, the empty values below would also pass if
  // nothing had been loaded.
  ASSERT_EQ(t.SNCTag(), Enc0("s"));
  ASSERT_EQ(t.Genre(), 1);
  t.SetMP3File(dir.Write("b.mp3", Id3Tag(T("TPE1", Enc0("B"))) + PlainAudio(2000)));
  EXPECT_EQ(t.Title(), "");
  EXPECT_EQ(t.SNCTag(), "");
  EXPECT_EQ(t.Genre(), 255);
  EXPECT_EQ(t.OtherGenreName(), "");
  EXPECT_EQ(t.Comment(), "");
  // Without a TXXX frame the result is a single zero byte, not an empty vector.
  EXPECT_EQ(t.iLyrics(), std::vector<uint8_t>{0});
  EXPECT_EQ(t.TagsInFrame("TIT2"), 0);
  EXPECT_EQ(t.FrameCount(), 1);
  EXPECT_EQ(t.Artist(), "B");
  // A file without a tag must clear the object too, not just one that brings new frames.
  t.SetMP3File(dir.Write("c.mp3", PlainAudio(2000)));
  EXPECT_FALSE(t.HasID3v2Tag());
  EXPECT_EQ(t.FrameCount(), 0);
}

TEST(Id3v2Numbers, SyncsafeAndSwap) {
  // Syncsafe numbers use seven bits of each byte, so 01 48 is 128 + 72 = 200, while SwapLong reads
  // the same bytes as the plain big-endian 0x148, which is 328. The length 4 is given because the
  // text begins with NULs.
  EXPECT_EQ(Id3v2Tag::SyncsafeToLong(std::string("\x00\x00\x01\x48", 4)), 200);
  EXPECT_EQ(Id3v2Tag::SyncsafeToLong("\xFF\xFF\xFF\xFF"), 0x0FFFFFFF);  // top bits ignored
  EXPECT_EQ(Id3v2Tag::SwapLong(std::string("\x00\x00\x01\x48", 4)), 0x148);
  // The result is a signed 32-bit number, so a frame size with its top bit set comes out negative.
  EXPECT_EQ(Id3v2Tag::SwapLong("\xFF\xFF\xFF\xFE"), -2);
}

TEST(Id3v2GenreName, Differs140Only) {
  // Id3v1Tag gives "Contemp. Christian" for the same number, so the two name tables cannot simply
  // be swapped for one another.
  EXPECT_EQ(Id3v2Tag::GenreName(140), "Contemporary Christian");
  EXPECT_EQ(Id3v2Tag::GenreName(17), "Rock");
  EXPECT_EQ(Id3v2Tag::GenreName(123), "");
  EXPECT_EQ(Id3v2Tag::GenreName(255), "");
}

}  // namespace
}  // namespace dw
