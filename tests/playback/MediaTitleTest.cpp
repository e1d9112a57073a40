// Display titles of media files: the file-name title, the tag readers each
// kind of file goes through, the format and its fall-backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "playback/FileNameTitle.h"
#include "playback/MediaTagFields.h"
#include "playback/MediaTitle.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "support/AppFixture.h"
#include "support/SoxFiles.h"
#include "support/StuckFifo.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

// Room for the ID3v2 search, which needs a file of at least 1,000 bytes.
const std::string kAudio(2000, '\0');

// The leading zero byte is the ID3v2 text encoding mark, which stands before the characters in a
// text frame; here it says Latin-1. It is built as a one-character string because a plain "\0"
// literal would convert to an empty string and the mark would be lost.
std::string V2Text(std::string_view id, std::string_view text) {
  return test::Id3Frame(id, std::string(1, '\0') + std::string(text));
}

// One call of FileNameTitle: cut, keepDots and titlesAfter are passed on in this order as its
// options, so the columns must stay in step with the braces in the loop below.
struct NameCase {
  const char* path;
  bool cut;
  bool keepDots;
  const char* titlesAfter;
  const char* title;
};

TEST(FileNameTitle, FoldersExtensionAndTitlesAfter) {
  // With titlesAfter "_", 01_my_song gives "song": the text after the last match counts, not after
  // the first. A mark that isn't in the name, such as "#", leaves the name whole. Only the last
  // extension goes, so my.song.mp3 becomes "my.song", and x.. loses one dot unless keepDots is
  // set. Names that are just "." or empty come back as they are.
  const std::vector<NameCase> cases = {
      {"/music/a/Song.mp3", false, false, "", "Song.mp3"},
      {"/music/a/Song.mp3", true, false, "", "Song"},
      {"/music/a/my.song.mp3", true, false, "", "my.song"},
      {"/music/01_my_song.mp3", true, false, "_", "song"},
      {"/music/01_my_song.mp3", true, false, "", "01_my_song"},
      {"/music/Band - Album - Song.ogg", true, false, "- ", "Song"},
      {"/music/Band - Song.ogg", true, false, "#", "Band - Song"},
      {"/music/x..", true, true, "", "x.."},
      {"/music/x..", true, false, "", "x."},
      // A dot in a folder never cuts the name of an extensionless file.
      {"/music/Vol.2/track", true, false, "", "track"},
      {"/music/  spaced  .mp3", true, false, "", "spaced"},
      {"a", true, false, "", "a"},
      {".", true, false, "", "."},
      {"", true, false, "", ""},
      {"name_only", false, false, "_", "only"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameTitle(c.path, {c.cut, c.keepDots, c.titlesAfter}), c.title);
  }
  // The untrimmed form still cuts folder and extension but keeps the blanks at both ends, which
  // the "spaced" row above shows FileNameTitle removing.
  EXPECT_EQ(UntrimmedFileNameTitle("/m/ a b .mp3", {true, false, ""}), " a b ");
}

// Only a slash triggers the padding: "3/12" gives "03" while a lone "7" stays "7". The number is
// rewritten rather than copied, so "003/10" also gives "03", and a missing or unreadable number
// before the slash gives "00". The twenty-digit row is too big for a 64-bit integer and must still
// come back with its digits intact.
TEST(TrackNumberText, ACountMakesTwoDigits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3/12", "03"}, {"12/12", "12"}, {"7", "7"}, {"003/10", "03"}, {"123/200", "123"},
      {"/5", "00"},   {"x/5", "00"},   {"", ""},   {"99999999999999999999/1", "99999999999999999999"}};
  for (const auto& [track, text] : cases) EXPECT_EQ(TrackNumberText(track), text) << track;
}

// Shorter runs of digits are passed over: "12 1999" skips the 12 and gives "1999", while
// "05/03/04" has no run of four and gives an empty year.
TEST(YearOfRecordedDate, TheFirstFourDigitsInARow) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"2004-05-03", "2004"},
                                                                  {"UTC 2004-05-03 10:00:00", "2004"},
                                                                  {"2004", "2004"},
                                                                  {"05/03/04", ""},
                                                                  {"", ""},
                                                                  {"12 1999", "1999"}};
  for (const auto& [date, year] : cases) EXPECT_EQ(YearOfRecordedDate(date), year) << date;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own scratch folder
// and may reuse file names such as banded.mp3.
class MediaTitle : public test::AppTest {
 protected:
  // Lays the file out as the formats demand: ID3v2 at the front, then the filler audio, then ID3v1
  // as the very last bytes. Empty v2Frames writes no ID3v2 tag at all, not an empty one, and an
  // empty v1Block likewise adds nothing, which is how the fall-back cases get files with just one
  // kind of tag.
  std::string Mp3(const std::string& name, const std::string& v2Frames, const std::string& v1Block) {
    return dir.Write(name, (v2Frames.empty() ? std::string() : test::Id3Tag(v2Frames)) + kAudio + v1Block);
  }
  test::TempDir dir;
};

struct TitleCase {
  const char* name;
  std::string path;
  int16_t useid3;
  bool readTags;
  std::string format;
  // 1 keeps the extension, 0 cuts it, and -1 leaves the choice to the showextensions setting in
  // the next field. It matters only where the file name ends up in the title.
  int16_t showExtension;
  bool showextensions;
  const char* titlesAfter;
  std::string title;
};

// Text outside the percent signs is lowered, but field values keep their case, and field names
// match in either case: "Now: %Title% (%YEAR%)" gives "now: Song (2001)". An empty artist takes
// the " - " after it along, so "%artist% - %title%" gives just "Song". When no field of the format
// has a value, the file name stands in for the whole result.
TEST_F(MediaTitle, FormatsAndFallBacks) {
  const std::string songOnly = Mp3("song only.mp3", V2Text("TIT2", "Song"), "");
  const std::string banded = Mp3("banded.mp3", V2Text("TIT2", "Song") + V2Text("TPE1", "Band"), "");
  // This file does carry an ID3v1 block, but with a blank title, so it tests empty fields and not
  // a missing tag; plain.mp3 below covers the latter.
  const std::string emptyTag = Mp3("quiet.mp3", "", test::Id3v1Block(""));
  const std::string noTitle = Mp3("untitled.mp3", "", test::Id3v1Block("", "Band"));
  const std::string counted = Mp3("counted.mp3", V2Text("TIT2", "x") + V2Text("TRCK", "3/12"), "");
  const std::string v1Track = Mp3("seven.mp3", "", test::Id3v1Block("x", "", "", "2001", "", 7));
  const std::string dated = Mp3("dated.mp3", "", test::Id3v1Block("Song", "", "", "2001"));
  const std::string untagged = dir.Write("plain.mp3", kAudio);
  const std::string flac =
      test::SoxTone(dir / "tone.flac", {"TITLE=Tone", "DATE=2004-05-03", "TRACKNUMBER=3/12"});
  // The FLAC path is part of the case table, so without it the whole test is skipped, including
  // the rows that need only MP3 files.
  if (flac.empty()) GTEST_SKIP() << "sox cannot write FLAC here";
  const std::vector<TitleCase> cases = {
      {"no artist leaves the title alone", songOnly, 2, true, "%artist% - %title%", -1, true, "", "Song"},
      {"artist and title", banded, 2, true, "%artist% - %title%", -1, true, "", "Band - Song"},
      {"all fields empty give the file name", emptyTag, 1, true, "%artist% - %album%", -1, true, "", "quiet.mp3"},
      {"an empty title is the file name", noTitle, 1, true, "%title% by %artist%", 0, true, "", "untitled by Band"},
      {"an empty format is the title", banded, 2, true, "", -1, true, "", "Song"},
      {"track with a count", counted, 2, true, "Track %TRACKNUMBER%", -1, true, "", "track 03"},
      {"ID3v1 track", v1Track, 1, true, "Track %TRACKNUMBER%", -1, true, "", "track 7"},
      {"ID3v1 without a track number", dated, 1, true, "%title%|%tracknumber%", -1, true, "", "Song|"},
      {"literal text in lower case", dated, 1, true, "Now: %Title% (%YEAR%)", -1, true, "", "now: Song (2001)"},
      {"a file without a tag", untagged, 2, true, "%artist% - %title%", -1, true, "", "plain.mp3"},
      {"tags not asked for", banded, 2, false, "%title%", -1, true, "", "banded.mp3"},
      {"useid3 off", banded, 0, true, "%title%", -1, true, "", "banded.mp3"},
      {"a missing file", dir / "gone.mp3", 2, true, "%title%", -1, true, "", "gone.mp3"},
      {"-1 follows showextensions off", dir / "gone.mp3", 2, true, "%title%", -1, false, "", "gone"},
      {"1 keeps the extension", dir / "gone.mp3", 2, true, "%title%", 1, false, "", "gone.mp3"},
      {"titlesafter", dir / "01_my_song.mp3", 2, true, "%title%", -1, false, "_", "song"},
      {"a name ending in two dots", dir / "x..", 2, true, "%title%", 0, true, "", "x.."},
      {"MediaInfo year", flac, 2, true, "%year%", -1, true, "", "2004"},
      {"MediaInfo track", flac, 2, true, "%title% %tracknumber%", -1, true, "", "Tone 03"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings live in the app object and would carry over from one row to the next, so each
    // row sets all three before the call.
    app().shell.useid3 = c.useid3;
    app().shell.showextensions = c.showextensions;
    app().shell.titlesafter = c.titlesAfter;
    EXPECT_EQ(GetMediaTitle(c.path, c.readTags, c.format, c.showExtension), c.title);
  }
}

// The six fields the tag label codes split at NUL, shown with "|" here.
std::string Fields(std::string joined) {
  // joined was taken by value, so the caller's string is untouched. The swap makes the NULs
  // visible in failure messages and lets the expected text be an ordinary literal.
  for (char& c : joined)
    if (c == '\0') c = '|';
  return joined;
}

TEST_F(MediaTitle, TrackTagFieldsOfAFileWithoutTagsHoldOnlyItsName) {
  const std::string banded = Mp3("banded.mp3", V2Text("TIT2", "Song") + V2Text("TPE1", "Band") +
                                                   V2Text("TALB", "Album") + V2Text("TRCK", "3/12"), "");
  const std::string noTitle = Mp3("untitled.mp3", "", test::Id3v1Block("", "Band"));
  const std::string untagged = dir.Write("02_second.mp3", kAudio);
  const std::string wave = dir.Write("tone.wav", "RIFF" + kAudio);
  struct Case {
    const char* name;
    std::string path;
    int16_t useid3;
    bool showextensions;
    std::string fields;
  };
  // The order is artist, album, track, genre, year, title. For the tagged file that gives
  // "Band|Album|03|||Song": the track goes through the same two-digit rule as 3/12 elsewhere, and
  // the two gaps are genre and year. A name used as a title still obeys showextensions, hence
  // "tone" and "untitled".
  const std::vector<Case> cases = {
      {"tagged", banded, 2, true, "Band|Album|03|||Song"},
      {"tags off: the name only", banded, 0, true, "|||||banded.mp3"},
      {"no tag: the name only", untagged, 3, true, "|||||02_second.mp3"},
      {"a WAV: the name only", wave, 3, false, "|||||tone"},
      {"a missing file", dir / "gone.mp3", 3, true, "|||||gone.mp3"},
      {"a tag without a title: the name as the title", noTitle, 1, false, "Band|||||untitled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app().shell.useid3 = c.useid3;
    app().shell.showextensions = c.showextensions;
    EXPECT_EQ(Fields(TrackTagFields(c.path)), c.fields);
  }
}

TEST_F(MediaTitle, UseId3PicksTheTagsInItsOrder) {
  // The two tags overlap only in the title. The artist exists only in ID3v2, and album, year and
  // track only in ID3v1, so the expected line shows both which tag won and whether the other
  // filled the gaps.
  const std::string both = Mp3("both.mp3", V2Text("TIT2", "V2 Title") + V2Text("TPE1", "V2 Artist"),
                               test::Id3v1Block("V1 Title", "", "V1 Album", "1999", "", 5));
  const std::string v2Only = Mp3("v2.mp3", V2Text("TIT2", "V2 Title") + V2Text("TPE1", "V2 Artist"), "");
  const std::string v1Only = Mp3("v1.mp3", "", test::Id3v1Block("V1 Title", "", "V1 Album", "1999", "", 5));
  const std::string format = "%title%|%artist%|%album%|%year%|%tracknumber%";
  struct Case {
    std::string path;
    int16_t useid3;
    std::string title;
  };
  const std::vector<Case> cases = {
      {both, 1, "V1 Title||V1 Album|1999|5"},           // ID3v1 alone: the file has one
      {both, 4, "V1 Title|V2 Artist|V1 Album|1999|5"},  // ID3v1, ID3v2 filling in
      {both, 3, "V2 Title|V2 Artist|V1 Album|1999|5"},  // ID3v2, ID3v1 filling in
      {both, 2, "V2 Title|V2 Artist|||"},               // ID3v2 alone: the file has one
      {both, 9, "V2 Title|V2 Artist|||"},               // any other value reads as 2
      {v2Only, 1, "V2 Title|V2 Artist|||"},             // no ID3v1: ID3v2 instead
      {v1Only, 2, "V1 Title||V1 Album|1999|5"},         // no ID3v2: ID3v1 instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " useid3 " + std::to_string(c.useid3));
    app().shell.useid3 = c.useid3;
    EXPECT_EQ(GetMediaTitle(c.path, true, format, -1), c.title);
  }
}

TEST_F(MediaTitle, MediaInfoOnlyForKindsWorthAsking) {
  std::vector<std::string> asked;
  // The hook replaces the real report and notes each path it is asked for. The text before the
  // first bar is taken as the title. It captures asked by reference, so asked must outlive the
  // calls below.
  app().player.Hooks.MediaInfoReport = [&](const std::string& path) {
    asked.push_back(path);
    return std::string("Asked||||||||||");
  };
  app().shell.useid3 = 2;
  const std::string wav = dir.Write("tone.WAV", "RIFF");
  const std::string m3u = dir.Write("list.m3u", "x");
  const std::string flac = dir.Write("tone.flac", "fLaC");
  EXPECT_EQ(GetMediaTitle(wav, true, "%title%", -1), "tone.WAV");
  EXPECT_EQ(GetMediaTitle(m3u, true, "%title%", -1), "list.m3u");
  // Checked before the FLAC call, which adds an entry. The WAV's upper-case ending shows that the
  // kind is told without regard to case.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(GetMediaTitle(flac, true, "%title%", -1), "Asked");
  // Comparing the whole list proves that one title costs exactly one report, as well as that the
  // path was the FLAC's.
  EXPECT_EQ(asked, std::vector<std::string>{flac});

  // With MediaInfo marked absent the hook must not be reached, even though it is still set: the
  // title falls back to the file name and the count stays at 1.
  app().startup.MediaInfoPresent = false;
  EXPECT_EQ(GetMediaTitle(flac, true, "%title%", -1), "tone.flac");
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(MediaTitle, AFailingReaderGivesTheFileNameTitle) {
  // The exception must stop inside GetMediaTitle. Should it escape, the test would fail here
  // instead of getting "tone", the name with its extension cut by showExtension 0.
  app().player.Hooks.MediaInfoReport = [](const std::string&) -> std::string { throw std::runtime_error("gone"); };
  app().shell.useid3 = 2;
  const std::string flac = dir.Write("tone.flac", "fLaC");
  EXPECT_EQ(GetMediaTitle(flac, true, "%title%", 0), "tone");
  // A title that reads, then an artist whose length runs past the searched
  // bytes: the reader raises and its title is not taken either.
  const std::string cut =
      dir.Write("cut.ogg", "OggS" + std::string(40, '\0') + test::Le32(11) + "TITLE=Whole" + test::Le32(90000) +
                               "ARTIST=x" + std::string(6000, '*'));
  // The first length, 11, fits "TITLE=Whole" exactly, so the title alone is readable; the second
  // claims 90,000 bytes in a file of 6,071. The result has to be "cut" and not "Whole".
  EXPECT_EQ(GetMediaTitle(cut, true, "%title%", 0), "cut");
}

// A FIFO named like a song: every kind's readers pass at once, the title
// is the file name's, and one line says why there are no tags.
TEST_F(MediaTitle, AFifoNamedAsASongGivesItsNameWithOneLine) {
  dir.Write("dw.ini", "");
  InitFileManager(dir.Path(), dir.Path());
  app().shell.debugmode = true;
  app().startup.MediaInfoPresent = true;
  std::vector<std::string> asked;
  app().player.Hooks.MediaInfoReport = [&](const std::string& path) {
    asked.push_back(path);
    return std::string("Asked||||||||||");
  };
  for (int16_t useid3 : {1, 2, 3, 4}) {
    app().shell.useid3 = useid3;
    for (const char* name : {"x.mp3", "x.ogg", "x.wma", "x.flac"}) {
      SCOPED_TRACE(std::string(name) + " useid3 " + std::to_string(useid3));
      // Made anew inside the loop body, so it is gone before the same four names come round again
      // for the next useid3 value.
      test::StuckFifo fifo(dir / name);
      const std::string before = dir.Read("debug.txt");
      EXPECT_EQ(GetMediaTitle(fifo.Path(), true, "%title%", -1), name);
      // The log grows over all sixteen passes, so the earlier text is cut off the front to leave
      // what this one call wrote. This relies on the log only being appended to.
      const std::string added = dir.Read("debug.txt").substr(before.size());
      EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
      EXPECT_NE(added.find("WARNING! GetMediaTitle: " + fifo.Path() + " is not an ordinary file"), std::string::npos);
      // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
      // it before checking the file's kind would hang.
      EXPECT_FALSE(fifo.ReaderWasStuck());
    }
  }
  EXPECT_TRUE(asked.empty());
}

TEST_F(MediaTitle, LineEndsAndNulsInTagsBecomeBlanks) {
  app().shell.useid3 = 2;
  // The explicit length 14 is needed for the album: 6 characters of "ALBUM=", 3 of "Nul", the NUL
  // and 4 of "Byte". Without it the string would end at the NUL.
  const std::string ogg = dir.Write(
      "odd.ogg", test::OggWithComments({"TITLE=Line\nBreak", "ARTIST=Car\rReturn", std::string("ALBUM=Nul\0Byte", 14)}));
  const std::string joined = std::string("%artist%") + '\0' + "%album%" + '\0' + "%tracknumber%" + '\0' +
                             "%genre%" + '\0' + "%year%" + '\0' + "%title%";
  const std::string fields = GetMediaTitle(ogg, true, joined, -1);
  // Splitting works only if no field holds a NUL of its own. Had the one in the album survived,
  // there would be seven parts; the ASSERT then stops the test before parts is indexed.
  const auto parts = text::SplitAt(fields, '\0');
  ASSERT_EQ(parts.size(), 6u) << fields;
  EXPECT_EQ(parts[0], "Car Return");
  EXPECT_EQ(parts[1], "Nul Byte");
  EXPECT_EQ(parts[5], "Line Break");
  EXPECT_EQ(GetMediaTitle(ogg, true, "%title%", -1), "Line Break");
}

TEST_F(MediaTitle, RandomBytesGetTheFileNameTitle) {
  app().shell.useid3 = 4;
  // The fixed seed makes std::mt19937 draw the same numbers on every run, so a failing file can be
  // made again.
  std::mt19937 draw(20261214);
  const char* kinds[] = {".mp3", ".ogg", ".wma", ".flac"};
  for (int i = 0; i < 500; ++i) {
    // Lengths run from 0 to 8,999, so the files include ones below the 1,000 bytes that the ID3v2
    // search needs.
    std::string bytes(draw() % 9000, '\0');
    for (char& b : bytes) b = static_cast<char>(draw());
    const std::string name = "r" + std::to_string(i) + kinds[i % 4];
    const std::string path = dir.Write(name, bytes);
    // showExtension 1 keeps the ending whatever the setting, so the expected title is simply the
    // name written. ASSERT ends the test at the first wrong title instead of reporting up to 500.
    ASSERT_EQ(GetMediaTitle(path, true, "%artist% - %title%", 1), name);
  }
}

}  // namespace
}  // namespace dw
