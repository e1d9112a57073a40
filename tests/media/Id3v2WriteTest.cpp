/*
 * Exercises writing, changing and removing ID3v2 tags on small files built in temporary folders. A
 * test builds a file from patterned filler or real MP3 audio plus a hand-made tag, points an
 * Id3v2Tag at it, calls setters and then Update or RemoveID3Tag, and compares the bytes on disk
 * with the expected ones. Results are checked at three levels: raw bytes and sizes, a new reading
 * through Id3v2Tag, and in places TagLib as an independent reader. Setters change only the object,
 * so a file check has to come after Update. The failure cases look at LastWriteError and also
 * require the song to be byte for byte the same, with no extra file left in the folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include <gtest/gtest.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include "media/TagError.h"
#include "media/Id3v2Tag.h"
#include "support/ChildProcess.h"
#include "support/HeldLock.h"
#include "support/SoxFiles.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using test::Id3Frame;
using test::Id3Tag;
using namespace std::string_literals;

// Audio that holds neither "ID3" nor FF FB, each byte telling its place.
std::string WriteAudio(size_t n) {
  std::string s(n, '\0');
  // Values run from 0x40 to 0x7C, so neither '3' (0x33) nor FF can occur. The period of 61 shares
  // no factor with 16, so audio shifted by a 16-byte step does not compare equal to itself.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(0x40 + i % 61);
  return s;
}

// Decodes a tag header size: four bytes, high byte first, seven bits each. For example 00 00 01 48
// gives 1 * 128 + 72 = 200. The value leaves out the 10-byte header, which is why callers add 10
// to find where the audio starts. The string must reach at least to at + 3.
uint32_t SyncsafeAt(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = v << 7 | (static_cast<unsigned char>(b[at + k]) & 0x7F);
  return v;
}

using WrittenFrame = test::ListedFrame;
constexpr auto FramesOf = test::Id3v23Frames;

// Returns the data of the frames with this id, in file order and without their headers. Comparing
// the result with a one-element vector therefore also proves that the frame was not written twice,
// and an empty result means that there is none.
std::vector<std::string> DataOf(const std::string& bytes, std::string_view id) {
  std::vector<std::string> out;
  for (const WrittenFrame& f : FramesOf(bytes))
    if (f.id == id) out.push_back(f.data);
  return out;
}

// Counts the regular files directly in the folder; subfolders and FIFOs do not count. Callers pass
// the number of files they made themselves, so a leftover working copy makes the count too high.
bool NoCopyBeside(const test::TempDir& dir, size_t expected) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) n += e.is_regular_file() ? 1 : 0;
  return n == expected;
}

// ---- Where the tag goes and how large it is --------------------------------

TEST(Id3v2Write, AnUntaggedFileGetsA16ByteRoundedAreaInFront) {
  struct Case {
    std::string title;
    size_t grows;
    // The header's size field is the whole area less its 10-byte header: 48 - 10 = 38 and 64 - 10
    // = 54.
    uint32_t sizeField;
  };
  // Title of 9 characters: a frame of 20 bytes, T = 34; of 23: T = 48, a
  // multiple of 16 that takes another whole 16.
  for (const Case& c : {Case{"123456789", 48, 38}, Case{"12345678901234567890123", 64, 54}}) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    const std::string audio = WriteAudio(5000);
    const std::string path = dir.Write("a.mp3", audio);
    Id3v2Tag tag;
    tag.SetMP3File(path);
    tag.SetTitle(c.title);
    tag.Update();
    EXPECT_EQ(tag.LastWriteError(), "");
    const std::string bytes = dir.Read("a.mp3");
    ASSERT_EQ(bytes.size(), audio.size() + c.grows);
    EXPECT_EQ(bytes.substr(0, 6), "ID3\x03\0\0"s);
    EXPECT_EQ(SyncsafeAt(bytes, 6), c.sizeField);
    // Tag header, frame header, encoding byte, title and four closing zero bytes: 10 + 10 + 1 + 9
    // + 4 = 34 for the short title.
    const size_t t = 10 + 10 + 1 + c.title.size() + 4;
    // Everything from the end of the frame to the end of the area must be zero. For the short
    // title that is 18 bytes from offset 30, for the long one 20 bytes from offset 44.
    EXPECT_EQ(bytes.substr(t - 4, c.grows - t + 4), std::string(c.grows - t + 4, '\0'));
    EXPECT_EQ(bytes.substr(c.grows), audio);
    EXPECT_EQ(DataOf(bytes, "TIT2"), std::vector<std::string>{"\0"s + c.title});
    EXPECT_TRUE(NoCopyBeside(dir, 1));
    tag.SetMP3File(path);
    EXPECT_EQ(tag.Title(), c.title);
  }
}

TEST(Id3v2Write, ATagWithRoomIsRewrittenInPlaceAndATooSmallOneGrows) {
  test::TempDir dir;
  const std::string audio = WriteAudio(3000);
  // The frames take 14 + 15 bytes and 200 bytes of padding follow, so the tag holds 229 bytes, 239
  // with its header. As 239 is no multiple of 16, an unchanged length shows that the area was
  // reused and not laid out anew.
  const std::string old = Id3Tag(Id3Frame("TIT2", "\0Old"s) + Id3Frame("TPE1", "\0Band"s), 3, 200);
  const std::string path = dir.Write("a.mp3", old + audio);

  Id3v2Tag tag;
  tag.SetMP3File(path);
  tag.SetTitle("New title");
  tag.Update();
  std::string bytes = dir.Read("a.mp3");
  ASSERT_EQ(bytes.size(), old.size() + audio.size());  // same length
  EXPECT_EQ(SyncsafeAt(bytes, 6), SyncsafeAt(old, 6));  // same size field
  EXPECT_EQ(bytes.substr(old.size()), audio);
  tag.SetMP3File(path);
  EXPECT_EQ(tag.Title(), "New title");
  EXPECT_EQ(tag.Artist(), "Band");
  EXPECT_EQ(tag.FrameCount(), 2);  // the reader stops at the four zero bytes

  // Now more than the room: the old tag moves back inside the new area.
  tag.SetAlbum(std::string(400, 'a'));
  tag.Update();
  bytes = dir.Read("a.mp3");
  // The album frame alone needs 10 + 1 + 400 = 411 bytes, more than the 229 the old tag had, so
  // the area has to grow. The audio is expected directly behind the new area, wherever that ends.
  const uint32_t area = SyncsafeAt(bytes, 6) + 10;
  EXPECT_EQ(area % 16, 0u);
  EXPECT_EQ(bytes.size(), area + audio.size());
  EXPECT_EQ(bytes.substr(area), audio);
  tag.SetMP3File(path);
  EXPECT_EQ(tag.Album(), std::string(400, 'a'));
  EXPECT_EQ(tag.Title(), "New title");
}

TEST(Id3v2Write, ATagThatDoesNotStartTheFileGetsANewTagInFrontAndKeepsEveryOldByte) {
  struct Case {
    const char* name;
    // Offset of the 'I' of the buried tag. TagPosition reports this offset plus 4, so 100 gives
    // 104, and a tag at the very start gives 4.
    size_t at;
  };
  for (const Case& c : {Case{"after junk", 100}, Case{"far in", 50000}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string old = WriteAudio(c.at) + Id3Tag(Id3Frame("TIT2", "\0Deep"s), 3, 50) + WriteAudio(2000);
    const std::string path = dir.Write("a.mp3", old);
    Id3v2Tag tag;
    tag.SetMP3File(path);
    ASSERT_EQ(tag.TagPosition(), static_cast<int32_t>(c.at + 4));
    tag.SetTitle("Front");
    tag.Update();
    const std::string bytes = dir.Read("a.mp3");
    const uint32_t area = SyncsafeAt(bytes, 6) + 10;
    // The old file is expected whole behind the new area, its buried tag included. That tag is
    // neither reused nor cut out, although the reader had found it.
    EXPECT_EQ(bytes.substr(area), old);
    tag.SetMP3File(path);
    EXPECT_EQ(tag.TagPosition(), 4);
    EXPECT_EQ(tag.Title(), "Front");
  }
}

TEST(Id3v2Write, AFalseTagInsideRealAudioIsNeverOverwritten) {
  test::TempDir dir;
  // MPEG-2 audio (22,050 Hz) with an "ID3" header at 3000, in the first
  // block the tag search reads: taken for a tag.
  if (!test::RunSox({"-n", "-r", "22050", "-c", "1", "--comment", "", dir / "m2.mp3", "synth", "3", "sine", "440"}))
    GTEST_SKIP() << "sox cannot write MP3 here";
  std::string audio = dir.Read("m2.mp3");
  // The replacement below needs bytes 3000 to 3019 to exist.
  ASSERT_GT(audio.size(), 3020u);
  // Only the 10-byte tag header and the 10-byte frame header are planted, over as many audio
  // bytes, so the length stays the same. The changed audio is what must come back untouched behind
  // the new tag.
  audio.replace(3000, 20, Id3Tag(Id3Frame("TIT2", "\0x"s)).substr(0, 20));
  const std::string path = dir.Write("false.mp3", audio);
  Id3v2Tag tag;
  tag.SetMP3File(path);
  ASSERT_EQ(tag.TagPosition(), 3004);
  tag.SetTitle("Real");
  tag.Update();
  const std::string bytes = dir.Read("false.mp3");
  EXPECT_EQ(bytes.substr(SyncsafeAt(bytes, 6) + 10), audio);
}

// ---- Frame bytes ------------------------------------------------------------

class Id3v2WriteFrames : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.Write("a.mp3", WriteAudio(2000));
    tag_.SetMP3File(path_);
  }
  // Writes the pending changes and returns the whole file. The error check does not stop the test,
  // so the bytes come back for comparison even after a failed write. Tests call it several times
  // on the same object, and later changes build on the earlier ones.
  std::string Written() {
    tag_.Update();
    EXPECT_EQ(tag_.LastWriteError(), "");
    return dir_.Read("a.mp3");
  }
  // Declared first, so it is destroyed last and the folder outlives the tag object that works in
  // it.
  test::TempDir dir_;
  std::string path_;
  Id3v2Tag tag_;
};

TEST_F(Id3v2WriteFrames, TheSettersWriteTheirFramesAsVersion3Data) {
  struct Case {
    std::function<void(Id3v2Tag&)> set;
    const char* id;
    // Expected frame data without the 10-byte frame header.
    std::string data;
  };
  // Text frames begin with an encoding byte: 0 for Latin-1, or 1 followed by the FF FE mark for
  // UTF-16. The e-acute fits Latin-1 and becomes the single byte E9, while the Greek omega does
  // not and forces UTF-16. WOAR holds a bare address with no encoding byte, and the TXXX bytes are
  // expected exactly as passed in.
  const std::vector<Case> cases = {
      {[](Id3v2Tag& t) { t.SetTitle(""); }, "TIT2", "\0"s},
      {[](Id3v2Tag& t) { t.SetComment("Nice"); }, "COMM", "\0eng\0Nice"s},
      {[](Id3v2Tag& t) { t.SetArtistURL("http://a.example/"); }, "WOAR", "http://a.example/"},
      {[](Id3v2Tag& t) { t.SetLinkTo("http://b.example/"); }, "WXXX", "\0\0http://b.example/"s},
      {[](Id3v2Tag& t) { t.SetiLyrics({'a', 0, 'b', 'c', 'd'}); }, "TXXX", "a\0bcd"s},
      {[](Id3v2Tag& t) { t.SetLyrics({}); }, "USLT", "\0"s},
      {[](Id3v2Tag& t) { t.SetArtist("Caf\xC3\xA9"); }, "TPE1", "\0Caf\xE9"s},
      {[](Id3v2Tag& t) { t.SetAlbum("\xCE\xA9mega"); }, "TALB", "\x01\xFF\xFE" + test::Utf16("\xCE\xA9mega")},
      {[](Id3v2Tag& t) { t.SetGenre(17); }, "TCON", "\0(17)"s},
  };
  // The cases share one file, and each starts with a new object that reads what the previous ones
  // wrote. The frames pile up, so the final reading below also shows that later updates kept the
  // earlier frames.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Id3v2Tag fresh;
    fresh.SetMP3File(path_);
    c.set(fresh);
    fresh.Update();
    EXPECT_EQ(DataOf(dir_.Read("a.mp3"), c.id), std::vector<std::string>{c.data});
  }
  Id3v2Tag check;
  check.SetMP3File(path_);
  EXPECT_EQ(check.Genre(), 17);
  EXPECT_EQ(check.Title(), "");
  EXPECT_EQ(check.Comment(), "Nice");
  EXPECT_EQ(check.Artist(), "Caf\xC3\xA9");
  EXPECT_EQ(check.Album(), "\xCE\xA9mega");
}

TEST_F(Id3v2WriteFrames, ALyricsArrayOfOneElementWritesNoFrame) {
  // One element differs from none: the empty array in the setter test above does produce a USLT
  // frame holding a single zero byte. The title gives the update something to write, so the
  // missing frames are not just the sign of an untagged file.
  tag_.SetLyrics({'x'});
  tag_.SetiLyrics({'y'});
  tag_.SetTitle("t");
  const std::string bytes = Written();
  EXPECT_TRUE(DataOf(bytes, "USLT").empty());
  EXPECT_TRUE(DataOf(bytes, "TXXX").empty());
}

TEST_F(Id3v2WriteFrames, AFrameOf70000BytesCarriesItsSizeBigEndian) {
  // The stored frame is one byte longer than the text given here, 70000 bytes in all.
  tag_.AddTag("PRIV", std::string(69999, 'p'));
  const std::string bytes = Written();
  const size_t at = bytes.find("PRIV");
  ASSERT_NE(at, std::string::npos);
  // 70000 is 0x00011170. Version 3 frame sizes are plain big-endian numbers, unlike the seven-bit
  // size in the tag header, which would give 00 04 22 70. Frames under 128 bytes look the same in
  // both forms, so only a large one tells them apart.
  EXPECT_EQ(bytes.substr(at + 4, 4), "\x00\x01\x11\x70"s);
  Id3v2Tag back;
  back.SetMP3File(path_);
  EXPECT_EQ(back.FrameTag("PRIV", 1).size(), 70000u);
}

TEST_F(Id3v2WriteFrames, AddTagAndRemoveTagKeepTheOrderAndNumbering) {
  tag_.SetTitle("Title");
  // The literals contain zero bytes, at which a conversion from const char* would stop. The first
  // five bytes (zero, "eng", zero) are therefore copied by count, and the rest is added as an
  // ordinary C string.
  for (const char* text : {"\0eng\0one", "\0eng\0two", "\0eng\0three"}) tag_.AddTag("COMM", std::string(text, 5) + (text + 5));
  EXPECT_EQ(tag_.TagsInFrame("COMM"), 3);
  EXPECT_EQ(DataOf(Written(), "COMM"), (std::vector<std::string>{"\0eng\0one"s, "\0eng\0two"s, "\0eng\0three"s}));

  // Numbers start at 1 and close up after a removal: "two" moves from 2 to 1 and "three" from 3 to
  // 2. Asking past the end gives an empty string and does not raise.
  tag_.RemoveTag("COMM", 1);
  EXPECT_EQ(tag_.TagsInFrame("COMM"), 2);
  EXPECT_EQ(tag_.FrameTag("COMM", 1), "\0eng\0two"s);
  EXPECT_EQ(tag_.FrameTag("COMM", 2), "\0eng\0three"s);
  EXPECT_EQ(tag_.FrameTag("COMM", 3), "");
  EXPECT_EQ(tag_.TagsInFrame("TIT2"), 1);
  EXPECT_EQ(DataOf(Written(), "COMM"), (std::vector<std::string>{"\0eng\0two"s, "\0eng\0three"s}));

  // The id is matched without regard to case. Number 2 goes first because removing 1 would
  // renumber the other. With the last COMM gone the id also leaves the frame list, and TIT2 alone
  // remains.
  tag_.RemoveTag("comm", 2);
  tag_.RemoveTag("COMM", 1);
  EXPECT_EQ(tag_.TagsInFrame("COMM"), 0);
  EXPECT_EQ(tag_.FrameCount(), 1);
  EXPECT_EQ(tag_.Frame(1), "TIT2");
  EXPECT_TRUE(DataOf(Written(), "COMM").empty());
}

TEST_F(Id3v2WriteFrames, RemovingWhatIsNotStoredRaisesAndChangesNothing) {
  tag_.SetTitle("t");
  EXPECT_THROW(tag_.RemoveFrame("TPE1"), TagError);
  // One TIT2 is stored, so number 2 is just past the end. The count checked below shows that the
  // failed call did not remove the existing one.
  EXPECT_THROW(tag_.RemoveTag("TIT2", 2), TagError);
  EXPECT_THROW(tag_.RemoveTag("COMM", 1), TagError);
  EXPECT_EQ(tag_.TagsInFrame("TIT2"), 1);
  try {
    tag_.RemoveFrame("XXXX");
  } catch (const TagError& e) {
    EXPECT_EQ(e.Number(), kTagErrArgument);
    EXPECT_NE(e.Source().find("cMP3ID3v2"), std::string::npos);
  }
}

TEST_F(Id3v2WriteFrames, AnIdNotOfFourCharactersWritesNothing) {
  const std::string before = dir_.Read("a.mp3");
  tag_.SetTitle("t");
  // AddTag accepts the two-character id without raising; the refusal comes at Update, through
  // LastWriteError. It covers the whole update, so the valid title is not written either.
  tag_.AddTag("AB", "x");
  tag_.Update();
  EXPECT_NE(tag_.LastWriteError(), "");
  EXPECT_EQ(dir_.Read("a.mp3"), before);
  EXPECT_TRUE(NoCopyBeside(dir_, 1));
}

// ---- Frames read from the file ---------------------------------------------

TEST(Id3v2Write, FramesNotChangedAreWrittenBackByteForByte) {
  test::TempDir dir;
  // Encoding 1, the language, an empty description with its own byte-order mark and two-byte
  // terminator, then the marked text. The literals are split because a hex escape swallows every
  // hex digit after it: the 'e' of "eng" would otherwise become part of \x01.
  const std::string utf16Comment = "\x01" "eng" "\xFF\xFE\0\0\xFF\xFE"s + test::Utf16("\xC3\x9C" "ber alles");
  // Zero bytes inside the binary data make a copy that stops at a zero show up as a shortened
  // frame.
  const std::string picture = "\0image/png\0\x03\0"s + "\x89PNG\r\n\x1A\n\0\0\0\x0D"s + std::string(300, '\xAB');
  const std::string priv = "owner@example\0\x01\x02\x00\xFF"s;
  // The closing pair of zeros must survive in the frame, yet Title returns the text without it.
  const std::string utf16Title = "\x01\xFF\xFE"s + test::Utf16("T\xC3\xADtulo") + "\0\0"s;
  const std::string urlWithZero = "\0http://old.example/"s;  // the old form of a link, kept as it is
  const std::string frames = Id3Frame("TIT2", utf16Title) + Id3Frame("COMM", utf16Comment) +
                             Id3Frame("APIC", picture) + Id3Frame("PRIV", priv) + Id3Frame("WOAF", urlWithZero);
  const std::string path = dir.Write("a.mp3", Id3Tag(frames, 3, 64) + WriteAudio(2000));
  // The second round reads the first round's output, so a frame has to survive being written and
  // then read and written again. It also replaces the artist, which is why exactly one TPE1 with
  // "Round 1" is expected.
  for (int round = 0; round < 2; ++round) {
    Id3v2Tag tag;
    tag.SetMP3File(path);
    tag.SetArtist("Round " + std::to_string(round));
    tag.Update();
    ASSERT_EQ(tag.LastWriteError(), "");
  }
  const std::string bytes = dir.Read("a.mp3");
  EXPECT_EQ(DataOf(bytes, "TIT2"), std::vector<std::string>{utf16Title});
  EXPECT_EQ(DataOf(bytes, "COMM"), std::vector<std::string>{utf16Comment});
  EXPECT_EQ(DataOf(bytes, "APIC"), std::vector<std::string>{picture});
  EXPECT_EQ(DataOf(bytes, "PRIV"), std::vector<std::string>{priv});
  EXPECT_EQ(DataOf(bytes, "TPE1"), std::vector<std::string>{"\0Round 1"s});
  Id3v2Tag back;
  back.SetMP3File(path);
  EXPECT_EQ(back.Title(), "T\xC3\xADtulo");
}

TEST(Id3v2Write, Version4FramesAreMadeVersion3) {
  test::TempDir dir;
  // A text in UTF-8 (encoding 3), a comment too; a frame with a data-length
  // indicator and unsynchronisation; one of a group, kept on tag changes;
  // one that is only its data length.
  auto frame4 = [](std::string_view id, std::string_view data, char status, char format) {
    std::string f = Id3Frame(id, data, 4);
    // A frame header is four id bytes, four size bytes and two flag bytes, which puts the status
    // flags at 8 and the format flags at 9.
    f[8] = status;
    f[9] = format;
    return f;
  };
  // Nine bytes as stored and eight once the zero after FF is dropped, hence the data length of 8
  // in front of it. Neither the length bytes nor the extra zero may reach the version 3 frame.
  const std::string unsynced = "\xFF\x00\xE0 bytes"s;  // FF E0 once undone
  const std::string frames =
      Id3Frame("TPE1", "\x03\xC3\x84rtist"s, 4) + Id3Frame("COMM", "\x03" "deu" "Kurz\0\xC3\x9C" "ber"s, 4) +
      frame4("PRIV", test::Syncsafe(8) + unsynced, 0, 0x03) + frame4("UFID", test::Syncsafe(0), 0, 0x01) +
      frame4("TOWN", "\x07\x03Own\xC3\xA9r"s, 0x40, 0x40) + frame4("GRID", "\0x\0\x07"s, 0, 0);
  const std::string path = dir.Write("a.mp3", Id3Tag(frames, 4, 32) + WriteAudio(2000));
  Id3v2Tag tag;
  tag.SetMP3File(path);
  tag.SetTitle("x");
  tag.Update();
  ASSERT_EQ(tag.LastWriteError(), "");
  const std::string bytes = dir.Read("a.mp3");
  // Encoding 3 (UTF-8) does not exist in version 3. This text fits Latin-1, so the encoding byte
  // turns to 0 and C3 84 becomes the single byte C4.
  EXPECT_EQ(DataOf(bytes, "TPE1"), std::vector<std::string>{"\0\xC4rtist"s});
  EXPECT_EQ(DataOf(bytes, "COMM"), std::vector<std::string>{"\0deuKurz\0\xDC" "ber"s});
  EXPECT_EQ(DataOf(bytes, "PRIV"), std::vector<std::string>{"\xFF\xE0 bytes"s});
  EXPECT_EQ(DataOf(bytes, "TIT2"), std::vector<std::string>{"\0x"s});
  // The group byte stays in front of the text, tag-alter and grouping move
  // to their version 3 places.
  EXPECT_EQ(DataOf(bytes, "TOWN"), std::vector<std::string>{"\x07\0Own\xE9r"s});
  const std::vector<WrittenFrame> written = FramesOf(bytes);
  ASSERT_FALSE(written.empty());
  // The frame of no bytes comes last, where it ends no reader's list early.
  EXPECT_EQ(written.back().id, "UFID");
  EXPECT_EQ(written.back().data, "");
  // Version 4 marks tag-alter and grouping with 0x40 in the two flag bytes, version 3 with 0x80
  // and 0x20. The length and unsynchronisation flags have to vanish along with the bytes they
  // described, so PRIV and UFID end with no flags.
  for (const WrittenFrame& f : written) EXPECT_EQ(f.flags, f.id == "TOWN" ? "\x80\x20"s : "\0\0"s) << f.id;

  TagLib::MPEG::File read(path.c_str());
  ASSERT_TRUE(read.hasID3v2Tag());
  EXPECT_EQ(read.ID3v2Tag()->artist().to8Bit(true), "\xC3\x84rtist");
  EXPECT_EQ(read.ID3v2Tag()->comment().to8Bit(true), "\xC3\x9C" "ber");
}

TEST(Id3v2Write, AVersion4UTF8CommentSetAgainReadsBackWhole) {
  test::TempDir dir;
  const std::string path =
      dir.Write("a.mp3", Id3Tag(Id3Frame("COMM", "\x03" "eng\0\xCE\xA9 \xC3\x9C" "ber"s, 4), 4, 16) + WriteAudio(2000));
  Id3v2Tag tag;
  tag.SetMP3File(path);
  ASSERT_EQ(tag.Comment(), "\xCE\xA9 \xC3\x9C" "ber");
  // The value just read is set again unchanged. The omega is outside Latin-1, so this comment can
  // reach version 3 only as UTF-16. If the old encoding byte 3 stayed in front of it, a version 3
  // reader could not decode the text, which is why TagLib does the final check.
  tag.SetComment(tag.Comment());
  tag.Update();
  ASSERT_EQ(tag.LastWriteError(), "");
  TagLib::MPEG::File read(path.c_str());
  ASSERT_TRUE(read.hasID3v2Tag());
  EXPECT_EQ(read.ID3v2Tag()->comment().to8Bit(true), "\xCE\xA9 \xC3\x9C" "ber");
}

TEST(Id3v2Write, AnotherReaderReadsWhatWasWritten) {
  test::TempDir dir;
  const std::string path = dir.Write("a.mp3", WriteAudio(3000));
  Id3v2Tag tag;
  tag.SetMP3File(path);
  tag.SetTitle("Caf\xC3\xA9");
  tag.SetArtist("\xC3\x84rtist");
  tag.SetAlbum("\xCE\xA9mega");
  // Title and artist fit Latin-1, while the omega in the album and in this comment needs UTF-16,
  // so TagLib has to decode both encodings.
  tag.SetComment("\xCE\xA9 and \xC3\xA9");
  tag.SetArtistURL("http://artist.example/");
  tag.Update();
  ASSERT_EQ(tag.LastWriteError(), "");

  TagLib::MPEG::File read(path.c_str());
  ASSERT_TRUE(read.hasID3v2Tag());
  TagLib::ID3v2::Tag* t = read.ID3v2Tag();
  EXPECT_EQ(t->header()->majorVersion(), 3u);
  EXPECT_EQ(t->title().to8Bit(true), "Caf\xC3\xA9");
  EXPECT_EQ(t->artist().to8Bit(true), "\xC3\x84rtist");
  EXPECT_EQ(t->album().to8Bit(true), "\xCE\xA9mega");
  EXPECT_EQ(t->comment().to8Bit(true), "\xCE\xA9 and \xC3\xA9");
  // Indexing the map with an absent id gives an empty list, and the size check then stops the test
  // before front() is called on it.
  const auto& links = t->frameListMap()["WOAR"];
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links.front()->toString().to8Bit(true), "http://artist.example/");
}

// ---- Removing the tag -------------------------------------------------------

TEST(Id3v2Remove, CutsTheTagAndKeepsWhatStandsBeforeIt) {
  struct Case {
    const char* name;
    std::string before;
    // Size of the tag without its 10-byte header. For 1000 the frame takes 15 bytes and the
    // padding 985, so the file shrinks by 1010.
    size_t tagBytes;  // 0: no tag
  };
  for (const Case& c : {Case{"tag at the start", "", 1000}, Case{"untagged", "", 0}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string audio = WriteAudio(4000);
    const std::string tagBytes =
        c.tagBytes ? Id3Tag(Id3Frame("TIT2", "\0Gone"s), 3, c.tagBytes - Id3Frame("TIT2", "\0Gone"s).size()) : "";
    const std::string path = dir.Write("a.mp3", c.before + tagBytes + audio);
    // A file that already has the song's name plus ".tmp" must be neither overwritten nor deleted
    // by the removal. It is also why two files are expected at the end.
    dir.Write("a.mp3.tmp", "a user's own file");
    Id3v2Tag tag;
    tag.SetMP3File(path);
    tag.RemoveID3Tag();
    EXPECT_EQ(tag.LastWriteError(), "");
    EXPECT_EQ(tag.TagRemoved(), c.tagBytes > 0);
    EXPECT_EQ(dir.Read("a.mp3"), c.before + audio);
    if (c.tagBytes) {
      EXPECT_EQ(dir.Read("a.mp3").size() + c.tagBytes + 10, (c.before + tagBytes + audio).size());
    }
    EXPECT_EQ(dir.Read("a.mp3.tmp"), "a user's own file");
    EXPECT_TRUE(NoCopyBeside(dir, 2));
    // After the removal the same object must report the file as untagged and must not keep the old
    // title.
    EXPECT_FALSE(tag.HasID3v2Tag());  // read again
    EXPECT_EQ(tag.Title(), "");
  }
}

// Only the tag that starts the file is the file's own: "ID3" further in,
// after other bytes or inside the audio, is left where it is, as the update
// leaves it.
TEST(Id3v2Remove, OnlyATagThatStartsTheFileIsCut) {
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
  };
  const std::string tag = Id3Tag(Id3Frame("TIT2", "\0Gone"s), 3, 20);
  std::string inAudio = WriteAudio(6000);
  // Overwrites as many audio bytes as the tag has (10 + 15 + 20 = 45), so the file stays 6000
  // bytes long.
  inAudio.replace(3000, tag.size(), tag);
  for (const Case& c : {Case{"after other bytes", WriteAudio(100) + tag + WriteAudio(3000), false},
                        Case{"inside the audio", inAudio, false},
                        Case{"a file too short for audio", tag + WriteAudio(200), true}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.Write("a.mp3", c.bytes);
    Id3v2Tag t;
    t.SetMP3File(path);
    t.RemoveID3Tag();
    EXPECT_EQ(t.LastWriteError(), "");
    EXPECT_EQ(t.TagRemoved(), c.cut);
    // Leaving a buried tag alone counts as success: no error, and TagRemoved is false. The short
    // file is 245 bytes, a size at which Update refuses to write, but removal still has to work
    // there.
    EXPECT_EQ(dir.Read("a.mp3"), c.cut ? c.bytes.substr(tag.size()) : c.bytes);
    EXPECT_TRUE(NoCopyBeside(dir, 1));
  }
}

// ---- Failures leave the song as it was --------------------------------------

TEST(Id3v2Write, AFailedWriteLeavesTheFileAndNoCopy) {
  struct Case {
    const char* name;
    test::ChildLimits limits;
    bool readOnlyFolder;
  };
  const std::string audio = WriteAudio(200000);
  for (const Case& c : {Case{"file-size limit", {false, 150000}, false}, Case{"read-only folder", {true, -1}, true}}) {
    for (bool remove : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (remove ? ", remove" : ", update"));
      test::TempDir dir;
      const std::string original = Id3Tag(Id3Frame("TIT2", "\0Old"s), 3, 10) + audio;
      const std::string path = dir.Write("x.mp3", original);
      dir.Write("x.mp3.tmp", "keep me");
      // Without write permission on the folder no new file can be created beside the song. The
      // mode is set back after the child ends, so that the folder can be changed and cleaned up
      // again.
      if (c.readOnlyFolder) ::chmod(dir.Path().c_str(), 0555);
      // The limits apply to a child process so that they do not hold for the rest of the test run.
      // The verdict comes back as the exit code.
      const int code = test::RunInChild(c.limits, [&] {
        Id3v2Tag tag;
        tag.SetMP3File(path);
        // The old tag has room for 24 bytes and this frame needs 111, so the update cannot work in
        // place and must write the song anew. At just over 200000 bytes that goes beyond the
        // 150000-byte limit.
        tag.SetAlbum(std::string(100, 'a'));
        if (remove) tag.RemoveID3Tag();
        else tag.Update();
        return tag.LastWriteError().empty() ? 1 : 0;  // 0: the failure was seen
      });
      ::chmod(dir.Path().c_str(), 0755);
      EXPECT_EQ(code, 0);
      EXPECT_EQ(dir.Read("x.mp3"), original);
      EXPECT_EQ(dir.Read("x.mp3.tmp"), "keep me");
      EXPECT_TRUE(NoCopyBeside(dir, 2));
    }
  }
}

TEST(Id3v2Write, BadInputChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string audio = WriteAudio(3000);
  std::string pastFile = Id3Tag(Id3Frame("TIT2", "\0t"s)) + audio;
  // Bytes 6 to 9 are the header's size field; it now claims 100000 bytes in a file of little more
  // than 3000.
  pastFile.replace(6, 4, test::Syncsafe(100000));
  // The TPE1 header claims 90000 bytes but only "abc" follows. The 1000 bytes appended in the case
  // list lift the file over 1000 bytes, so it is not refused merely for being short.
  const std::string framePastFile = Id3Tag(Id3Frame("TIT2", "\0t"s) + "TPE1" + test::Be32(90000) + "\0\0abc"s, 3, 0);
  // 0x400001 is one byte more than 4 MiB. The TIT2 in front of it is valid, so the refusal has to
  // come from the second frame.
  const std::string hugeFrame = Id3Tag("TIT2\0\0\0\x02\0\0\0t"s + "APIC" + test::Be32(0x400001) + "\0\0"s, 3, 3000);
  const std::vector<Case> cases = {
      {"tag size past the file", pastFile},
      {"frame size past the file", framePastFile + std::string(1000, 'z')},
      {"frame over 4 MiB", hugeFrame + audio},
      {"file under 1000 bytes", Id3Tag(Id3Frame("TIT2", "\0t"s), 3, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.Write("a.mp3", c.bytes);
    Id3v2Tag tag;
    tag.SetMP3File(path);
    tag.SetTitle("new");
    tag.Update();
    EXPECT_NE(tag.LastWriteError(), "");
    EXPECT_EQ(dir.Read("a.mp3"), c.bytes);
    EXPECT_TRUE(NoCopyBeside(dir, 1));
  }
}

TEST(Id3v2Write, WhatIsNoPlainFileOrIsLockedIsLeftAlone) {
  test::TempDir dir;
  // Opening a FIFO normally waits for the other end, and nobody opens it here, so code that opened
  // it like a plain file would hang the test.
  const std::string fifo = dir / "fifo.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string locked = dir.Write("locked.mp3", Id3Tag(Id3Frame("TIT2", "\0t"s), 3, 10) + WriteAudio(2000));
  const std::string original = dir.Read("locked.mp3");
  test::HeldLock reader(locked, F_RDLCK);  // a reader keeps writers out
  ASSERT_TRUE(reader.Held());

  for (const std::string& path : {dir.Path(), fifo, locked, dir / "missing.mp3"}) {
    for (bool remove : {false, true}) {
      SCOPED_TRACE(path + (remove ? ", remove" : ", update"));
      Id3v2Tag tag;
      try {
        tag.SetMP3File(path);  // a folder, a FIFO and a missing file raise here
      } catch (const TagError&) {
      }
      // The path is kept even when SetMP3File raises, so the calls below really act on the
      // unusable path. The locked file does not raise there; its failure shows only when writing
      // is tried.
      ASSERT_EQ(tag.MP3File(), path);
      tag.SetTitle("new");
      if (remove) tag.RemoveID3Tag();
      else tag.Update();
      EXPECT_NE(tag.LastWriteError(), "");
      // A write refused for such a path also clears it, so the object no longer points at the
      // file.
      EXPECT_EQ(tag.MP3File(), "");
    }
  }
  EXPECT_EQ(dir.Read("locked.mp3"), original);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.mp3"));
  // Only locked.mp3 counts as a regular file; the FIFO does not, and the missing file must not
  // have been created.
  EXPECT_TRUE(NoCopyBeside(dir, 1));
}

}  // namespace
}  // namespace dw
