// Tags in files written by another program (sox), read by our readers and
// through the MediaInfo library.
#include <gtest/gtest.h>

#include "media/MediaInfoDLL.h"
#include "media/Id3v1Tag.h"
#include "media/Id3v2Tag.h"
#include "media/OggHeadReader.h"
#include "support/SoxFiles.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// Has sox write short tones with known tags and compares what the ID3v1, ID3v2 and Ogg readers and
// the MediaInfo library return for them. SoxTone gives an empty path if sox cannot write the
// format, and the test is then skipped rather than failed. Title and artist each hold a letter
// outside ASCII as two UTF-8 bytes, so a reader that converted them from a one-byte character set
// would return different text.
const std::string kTitle = "Caf\xC3\xA9 Tone";
const std::string kArtist = "\xC3\x84rtist";

TEST(RealFiles, Mp3FromSoxCarriesId3v23AndId3v1) {
  test::TempDir dir;
  const std::string path = test::SoxTone(
      dir / "tone.mp3", {"Title=" + kTitle, "Artist=" + kArtist, "Album=Alb", "Year=2004", "Tracknumber=3"});
  if (path.empty()) GTEST_SKIP() << "sox cannot write MP3 here";

  Id3v2Tag v2;
  v2.SetMP3File(path);
  ASSERT_TRUE(v2.HasID3v2Tag());
  EXPECT_EQ(v2.ID3v2TagVersion(), 3);
  EXPECT_EQ(v2.TagPosition(), 4);
  // sox hands the UTF-8 bytes over as they are: encoding 0 holding UTF-8.
  const std::string bytes = dir.Read("tone.mp3");
  // An ID3v2.3 frame has a ten-byte header (id, size, flags), so the text starts at frame + 10
  // with its encoding byte. With the title's 10 bytes, 11 are compared.
  const size_t frame = bytes.find("TIT2");
  ASSERT_NE(frame, std::string::npos);
  EXPECT_EQ(bytes.substr(frame + 10, 1 + kTitle.size()), std::string(1, '\0') + kTitle);
  EXPECT_EQ(v2.FrameTag("TIT2", 1), kTitle);
  EXPECT_EQ(v2.Title(), kTitle);
  EXPECT_EQ(v2.Artist(), kArtist);
  EXPECT_EQ(v2.Album(), "Alb");
  EXPECT_EQ(v2.Year(), "2004");
  EXPECT_EQ(v2.Track(), "3");

  Id3v1Tag v1;
  v1.SetMP3File(path);
  ASSERT_TRUE(v1.HasID3v1Tag());
  EXPECT_EQ(v1.Title(), kTitle);
  EXPECT_EQ(v1.Artist(), kArtist);
  EXPECT_EQ(v1.Album(), "Alb");
  EXPECT_EQ(v1.Year(), "2004");
  // The ID3v1 reader gives the track as a number, the ID3v2 reader as the text "3".
  EXPECT_EQ(v1.Track(), 3);
}

TEST(RealFiles, OggFromSox) {
  test::TempDir dir;
  const std::string path =
      test::SoxTone(dir / "tone.ogg", {"TITLE=" + kTitle, "ARTIST=" + kArtist, "TRACKNUMBER=3", "DATE=2004"});
  if (path.empty()) GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
  OggHeadReader ogg;
  ogg.Get_OGG_Header(path);
  EXPECT_EQ(ogg.Title, kTitle);
  EXPECT_EQ(ogg.Artist, kArtist);
  EXPECT_EQ(ogg.Track, "3");
  EXPECT_EQ(ogg.Year, "2004");
  // No album was passed to sox, and a missing comment reads as empty text.
  EXPECT_EQ(ogg.Album, "");
}

// What the media title formatter asks the library for.
std::string MediaInfoReport(const std::string& path) {
  // Option "Inform" sets the template that Inform fills in. The returned pointer belongs to the
  // handle, so the text is copied into a string before Close and Delete.
  mediainfo::Handle h = mediainfo::New();
  mediainfo::Open(h, path);
  mediainfo::Option(h, "Complete", "");
  mediainfo::Option(h, "Inform", "General;%Title%||%Performer%||%Album%||%Genre%||%Recorded_Date%||%Track/Position%");
  std::string report = mediainfo::WideStringFromPointer(mediainfo::Inform(h));
  mediainfo::Close(h);
  mediainfo::Delete(h);
  return report;
}

TEST(MediaInfo, FlacTagsThroughTheInformTemplate) {
  test::TempDir dir;
  const std::string path =
      test::SoxTone(dir / "tone.flac", {"TITLE=" + kTitle, "ARTIST=" + kArtist, "ALBUM=Alb", "GENRE=Rock",
                                        "DATE=2004-05-03", "TRACKNUMBER=3/12"});
  if (path.empty()) GTEST_SKIP() << "sox cannot write FLAC here";
  EXPECT_EQ(MediaInfoReport(path), kTitle + "||" + kArtist + "||Alb||Rock||2004-05-03||3/12");
}

TEST(MediaInfo, MissingOrForeignFilesGiveNoTags) {
  test::TempDir dir;
  // A file that cannot be opened gives no report at all, not even the separators. An opened file
  // without tags gives the five separators between the six empty fields, hence ten bars below.
  EXPECT_EQ(MediaInfoReport(dir / "missing.flac"), "");
  // A file the library does not know still opens; its fields are empty.
  EXPECT_EQ(MediaInfoReport(dir.Write("noise.bin", std::string(3000, '\x5A'))), "||||||||||");
}

TEST(MediaInfo, WideStringFromPointerCopies) {
  EXPECT_EQ(mediainfo::WideStringFromPointer(nullptr), "");
  // The text after the inner 0 must not appear: copying stops at the first 0 byte, and a null
  // pointer reads as empty.
  const char text[] = "a\xC3\xA9\0tail";
  EXPECT_EQ(mediainfo::WideStringFromPointer(text), "a\xC3\xA9");
}

}  // namespace
}  // namespace dw
