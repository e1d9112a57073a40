// The dwtag tool as a user runs it, on sox-made MP3 files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/Processes.h"
#include "support/SoxFiles.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::string_literals;
using test::Id3Frame;
using test::Id3Tag;

// DW_BINARY_DIR must be a string literal, because it is joined to "/dwtag" by literal
// concatenation.
const std::string kDwtag = DW_BINARY_DIR "/dwtag";

// Audio that holds neither "ID3" nor FF FB.
std::string Audio(size_t n) { return std::string(n, '\x55'); }

// Counts the regular files directly in the folder, not those in subfolders. Dwtag deletes its own
// two output files before it returns, so after a run a count of 1 means the song alone, with no
// leftover copy.
size_t FilesIn(const test::TempDir& dir) {
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  return files;
}

struct ToolRun {
  int code;
  std::string out, err;
};

// Runs the tool once and returns its exit code and both outputs. With a shell prefix the command
// goes through /bin/sh, and `exec` puts the tool in the shell's place, so a limit set by the
// prefix still holds and the process waited for is the tool itself. Arguments are single-quoted
// without escaping, so with a prefix none of them may contain a single quote.
ToolRun Dwtag(const test::TempDir& dir, std::vector<std::string> args, const std::string& shellPrefix = "") {
  if (!shellPrefix.empty()) {
    std::string line = shellPrefix + " exec '" + kDwtag + "'";
    for (const std::string& a : args) line += " '" + a + "'";
    args = {"/bin/sh", "-c", line};
  } else {
    args.insert(args.begin(), kDwtag);
  }
  const pid_t pid = test::Spawn(args, {"PATH=/usr/bin:/bin"}, dir / "out.txt", dir / "err.txt");
  const int code = test::WaitExit(pid, std::chrono::seconds(60));
  ToolRun r{code, dir.Read("out.txt"), dir.Read("err.txt")};
  // Both outputs were captured in the song's own folder. They are deleted once read, or the tests
  // that list or count that folder would find them.
  std::filesystem::remove(dir / "out.txt");
  std::filesystem::remove(dir / "err.txt");
  return r;
}

TEST(Dwtag, SetsThenPrintsTheTags) {
  test::TempDir dir;
  if (test::SoxTone(dir / "x.mp3", {}, "1").empty()) GTEST_SKIP() << "sox cannot write MP3 here";
  ToolRun set = Dwtag(dir, {dir / "x.mp3", "--set", "TIT2=Caf\xC3\xA9", "--set", "TPE1=Band", "--set", "COMM=Good one",
                        "--set", "TXYZ=own frame"});
  EXPECT_EQ(set.code, 0) << set.err;
  ToolRun show = Dwtag(dir, {dir / "x.mp3"});
  EXPECT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("TIT2 Caf\xC3\xA9\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("TPE1 Band\n"), std::string::npos) << show.out;
  // The option named no language, so the "eng" in the listing comes from the tool.
  EXPECT_NE(show.out.find("COMM eng Good one\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("TXYZ own frame\n"), std::string::npos) << show.out;

  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3", "--remove", "TPE1"}).code, 0);
  show = Dwtag(dir, {dir / "x.mp3"});
  EXPECT_EQ(show.out.find("TPE1"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("TIT2 Caf\xC3\xA9\n"), std::string::npos) << show.out;

  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3", "--strip"}).code, 0);
  // Nothing at all is printed: --strip also took the title that had survived --remove.
  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3"}).out, "");
}

TEST(Dwtag, UsageAndFilesItCannotOpen) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string song = dir.Write("s.mp3", std::string(2000, 'U'));
  // Code 2 stands for a command line that makes no sense: no file, a --set without "=", an unknown
  // option. Code 1 stands for a well-formed request that fails: a missing file, a folder given as
  // the song, a frame id of two letters.
  for (const Case& c : {Case{{}, 2}, Case{{song, "--set", "TIT2"}, 2}, Case{{song, "--bogus"}, 2},
                        Case{{dir / "missing.mp3"}, 1}, Case{{dir.Path(), "--set", "TIT2=x"}, 1},
                        Case{{song, "--set", "AB=x"}, 1}}) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    ToolRun r = Dwtag(dir, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err, "");
  }
  // Checked once after the loop, so it covers all the cases that named the song: none of them may
  // have changed a byte.
  EXPECT_EQ(dir.Read("s.mp3"), std::string(2000, 'U'));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.mp3"));
}

// A file-size limit below the song's size: the write fails, the song stays,
// no copy is left.
TEST(Dwtag, AFileSizeLimitIsAFailedWriteThatLeavesTheSong) {
  test::TempDir dir;
  const std::string path = test::SoxTone(dir / "big.mp3", {}, "90");
  if (path.empty()) GTEST_SKIP() << "sox cannot write MP3 here";
  const std::string before = dir.Read("big.mp3");
  // The song has to be larger than the limit set below, or the write would fit and the test would
  // prove nothing.
  ASSERT_GT(before.size(), 600u * 1024u);
  // A neighbour with a name that a writer might well choose for its temporary copy. It belongs to
  // the user, so it must be neither overwritten nor removed.
  dir.Write("big.mp3.tmp", "mine");
  ToolRun r = Dwtag(dir, {path, "--set", "TIT2=x"}, "ulimit -f 600;");  // 600 KiB
  // Writing past the limit raises SIGXFSZ, which by default ends a process. An exit code of 1 with
  // a message means the tool outlived that and reported the failure itself.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err, "");
  EXPECT_EQ(dir.Read("big.mp3"), before);
  EXPECT_EQ(dir.Read("big.mp3.tmp"), "mine");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  // The song and the user's .tmp file. A third file would be a partial copy left behind.
  EXPECT_EQ(files, 2u);
}

struct Frame {
  // The `s` suffix keeps the two zero bytes; as a plain literal the flags would become an empty
  // string, and Frames would then cut two bytes out of the header.
  std::string id, data, flags = "\0\0"s;
};

// Joins the frames into one tag body. A frame header is ten bytes: id at 0, size at 4, flags at 8,
// so replacing two bytes at 8 sets the flags and leaves id and size alone.
std::string Frames(const std::vector<Frame>& frames, int version) {
  std::string out;
  for (const Frame& f : frames) out += Id3Frame(f.id, f.data, version).replace(8, 2, f.flags);
  return out;
}

// After `--set TIT2=New` the written tag holds every other frame with its
// bytes and flags, the new title, and after them the frames of no bytes.
TEST(Dwtag, SettingTheTitleKeepsEveryOtherFrame) {
  struct Case {
    const char* name;
    int version;
    std::string extendedHeader;
    uint8_t tagFlags;
    std::vector<Frame> frames;
  };
  const std::vector<Frame> plain = {{"TCOP", "\0Mine"s}, {"TIT2", "\0Old"s}, {"TPE1", "\0Band"s},
                                    {"XYZW", "\x01\x02 own bytes"s}, {"TALB", "\0Album"s}};
  // A version 3 compressed frame: its decompressed size, then zlib data.
  const Frame compressed{"APIC", test::Be32(500) + "\x78\x9C zlib bytes"s, "\0\x80"s};
  // A chapter holds its id, 16 bytes of times and offsets, then embedded frames. The inner title
  // has 6 bytes of data, and a size below 128 has the same four bytes in version 3 and version 4,
  // so this chapter can move to a version 3 tag unchanged.
  const Frame chapter{"CHAP", "ch1\0"s + std::string(16, '\x01') + Id3Frame("TIT2", "\0Intro"s, 4)};
  // Tag flag 0x40 announces an extended header, and the two versions count its size differently.
  // Version 3 leaves out the size field: 6 means 4 + 6 bytes, and 10 means 4 + 10 with the CRC.
  // Version 4 includes it: 6 means 4 + 2 bytes. A reader that mixes them up starts on the frames
  // at the wrong byte.
  const std::vector<Case> cases = {
      {"version 3 extended header", 3, test::Be32(6) + std::string(6, '\0'), 0x40, plain},
      {"version 3 extended header with CRC", 3, test::Be32(10) + "\x80\0\0\0\0\0\x12\x34\x56\x78"s, 0x40, plain},
      {"version 4 extended header", 4, test::Syncsafe(6) + "\x01\0"s, 0x40, plain},
      {"an empty frame before two others", 3, "", 0, {{"TCOP", ""}, {"TPE1", "\0Band"s}, {"TALB", "\0Album"s}}},
      {"an empty version 4 frame before two others", 4, "", 0,
       {{"TCOP", ""}, {"TPE1", "\0Band"s}, {"TALB", "\0Album"s}}},
      {"a compressed version 3 frame", 3, "", 0, {compressed, {"TPE1", "\0Band"s}}},
      {"a version 4 chapter with a short title", 4, "", 0, {chapter, {"TPE1", "\0Band"s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string audio = Audio(3000);
    const std::string path =
        dir.Write("a.mp3", Id3Tag(c.extendedHeader + Frames(c.frames, c.version), c.version, 40, c.tagFlags) + audio);
    ToolRun r = Dwtag(dir, {path, "--set", "TIT2=New"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = dir.Read("a.mp3");
    // The size is asserted first because the subtraction below is unsigned: with a shorter file it
    // would wrap round and substr would throw. The audio is compared from the end, as the length
    // of the new tag is not fixed.
    ASSERT_GE(bytes.size(), audio.size());
    EXPECT_EQ(bytes.substr(bytes.size() - audio.size()), audio);

    // Builds the expected order. For an empty TCOP followed by TPE1 and TALB it is TPE1, TALB,
    // TIT2, TCOP: the old title is dropped, the new one follows the frames with data, and the
    // empty frame moves to the end.
    std::vector<Frame> expected, empty;
    for (const Frame& f : c.frames)
      if (f.id != "TIT2") (f.data.empty() ? empty : expected).push_back(f);
    expected.push_back({"TIT2", "\0New"s});
    expected.insert(expected.end(), empty.begin(), empty.end());
    // The result is read as version 2.3 even when the source tag was version 4. The length is
    // asserted next because the loop indexes both lists together.
    const std::vector<test::ListedFrame> written = test::Id3v23Frames(bytes);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].id);
      EXPECT_EQ(written[i].id, expected[i].id);
      EXPECT_EQ(written[i].data, expected[i].data);
      EXPECT_EQ(written[i].flags, expected[i].flags);
    }
    EXPECT_NE(Dwtag(dir, {path}).out.find("TIT2 New\n"), std::string::npos);

    // Picks out the one case with a version 4 extended header and reads the result with TagLib, a
    // reader independent of the tool and of the test helpers. A list size of 1 shows that a frame
    // was neither lost nor doubled.
    if (c.version == 4 && c.tagFlags == 0x40) {
      TagLib::MPEG::File read(path.c_str());
      ASSERT_TRUE(read.hasID3v2Tag());
      EXPECT_EQ(read.ID3v2Tag()->title().to8Bit(true), "New");
      EXPECT_EQ(read.ID3v2Tag()->artist().to8Bit(true), "Band");
      EXPECT_EQ(read.ID3v2Tag()->album().to8Bit(true), "Album");
      EXPECT_EQ(read.ID3v2Tag()->frameListMap()["TCOP"].size(), 1u);
      EXPECT_EQ(read.ID3v2Tag()->frameListMap()["XYZW"].size(), 1u);
    }
  }
}

// `--set TCON=NAME` gives other readers the genre by name: a name of the
// genre table goes in as its number and the name ("(13)Pop"), any other
// name as it is; no earlier number stays in front of a new name (it used to
// store "(255)Pop", and "(17)Chiptune" on a rock song).
TEST(Dwtag, SetsAGenreOtherReadersShowByName) {
  struct Case {
    const char* name;
    std::string before;  // the TCON frame's data, "" for none
    const char* set;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"a table name on a song without a genre", "", "Pop", "\0(13)Pop"s},
      {"a table name on a rock song", "\0(17)"s, "Pop", "\0(13)Pop"s},
      {"a name the table lacks on a rock song", "\0(17)"s, "Chiptune", "\0Chiptune"s},
      {"a name the table lacks on a song without a genre", "", "Chiptune", "\0Chiptune"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // An empty `before` leaves the TCON frame out altogether, rather than adding one without data.
    const std::string frames = Id3Frame("TIT2", "\0Song"s) + (c.before.empty() ? "" : Id3Frame("TCON", c.before));
    const std::string path = dir.Write("a.mp3", Id3Tag(frames, 3, 10) + Audio(3000));
    const ToolRun r = Dwtag(dir, {path, "--set", "TCON="s + c.set});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> genres;
    // Collects all TCON frames, so the comparison with a one-element list also fails if the old
    // genre frame stays beside the new one.
    for (const test::ListedFrame& f : test::Id3v23Frames(dir.Read("a.mp3")))
      if (f.id == "TCON") genres.push_back(f.data);
    EXPECT_EQ(genres, std::vector<std::string>{c.stored});
    TagLib::MPEG::File read(path.c_str());
    ASSERT_TRUE(read.hasID3v2Tag());
    // The bytes were checked above; this checks what another reader makes of them: TagLib must
    // turn "(13)Pop" into plain "Pop".
    EXPECT_EQ(read.ID3v2Tag()->genre().to8Bit(true), c.set);
    EXPECT_EQ(read.ID3v2Tag()->title().to8Bit(true), "Song");
  }
}

// A tag that cannot be read whole, or that a version 2.3 tag cannot carry
// whole, is not written: one line on stderr names the file and the reason,
// and the file stays byte for byte.
TEST(Dwtag, ATagItCannotCarryWholeIsRefusedAndTheFileStays) {
  struct Case {
    const char* name;
    std::string tag;
    std::string reason;  // a part of the stderr line
  };
  // Builds a version 4 frame and overwrites byte 9 of its header, the second flag byte. There 0x08
  // means compressed, 0x04 encrypted and 0x01 that a data length comes first, so 0x09 below is a
  // compressed frame that starts with its syncsafe decompressed size.
  auto frame4 = [](std::string_view id, std::string_view data, char format) {
    return Id3Frame(id, data, 4).replace(9, 1, 1, format);
  };
  const std::string others = Id3Frame("TPE1", "\0Band"s) + Id3Frame("TALB", "\0Album"s);
  const std::string others4 = Id3Frame("TPE1", "\0Band"s, 4) + Id3Frame("TALB", "\0Album"s, 4);
  std::string cutShort = Id3Tag(others, 3, 10);
  // Bytes 6 to 9 of the tag header hold its syncsafe size. Claiming 100000 bytes puts the tag's
  // end far beyond a file with little more than 3000.
  cutShort.replace(6, 4, test::Syncsafe(100000));
  std::string pastTag = Id3Tag(Id3Frame("TIT2", "\0Old"s) + others);
  pastTag.replace(6, 4, test::Syncsafe(28));  // the title frame is 14 bytes, the artist's 15 run past 28
  const std::string v22Frames = "TT2"s + "\0\0\x04" + "\0Old" + "TP1"s + "\0\0\x05" + "\0Band";
  // The inner title has 200 bytes of data, where the two versions part: syncsafe 200 is 00 00 01
  // 48, which version 3 would read as 328. The chapter's bytes therefore cannot be copied as they
  // are, unlike those of a short title.
  const std::string chapter =
      "ch1\0"s + std::string(16, '\x01') + Id3Frame("TIT2", "\0"s + std::string(199, 't'), 4);
  const std::vector<Case> cases = {
      {"a tag cut short by the file's end", cutShort, "past the end of the file"},
      {"a frame running past the tag's end", pastTag, "runs past the end of the tag"},
      {"a version 2.2 tag", Id3Tag(v22Frames, 2, 10), "version 2.2"},
      {"a compressed version 4 cover", Id3Tag(others4 + frame4("APIC", test::Syncsafe(900) + "\x78\x9Czz"s, 0x09), 4, 10),
       "APIC is compressed or encrypted"},
      {"an encrypted version 4 frame", Id3Tag(frame4("PRIV", "\x80secret"s, 0x04) + others4, 4, 10),
       "PRIV is compressed or encrypted"},
      {"a version 4 chapter with a 200-byte title", Id3Tag(others4 + Id3Frame("CHAP", chapter, 4), 4, 10), "CHAP"},
      {"an extended header larger than the tag",
       Id3Tag(test::Syncsafe(5000) + "\x01\0"s + others4, 4, 10, 0x40), "extended header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string original = c.tag + Audio(3000);
    const std::string path = dir.Write("a.mp3", original);
    ToolRun r = Dwtag(dir, {path, "--set", "TIT2=New"});
    EXPECT_EQ(r.code, 1);
    // Exactly one newline, so neither a second message nor a usage text may come with the reason.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("a.mp3"), original);
    EXPECT_EQ(FilesIn(dir), 1u);
  }
}

// --strip cuts only a tag that starts the file, whatever the file's size;
// when there is none it says so and does not report success.
TEST(Dwtag, StripCutsOnlyTheTagThatStartsTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t cut;  // bytes cut from the start; 0: none
  };
  const std::string tag = Id3Tag(Id3Frame("TIT2", "\0Old"s), 3, 20);
  std::string idInAudio = Audio(6000);
  // The tag overwrites audio bytes instead of being inserted, so the file stays at 6000 bytes. A
  // search for "ID3" anywhere in the file would find it and cut real audio.
  idInAudio.replace(3000, tag.size(), tag);
  const std::vector<Case> cases = {
      {"\"ID3\" inside the audio of an untagged file", idInAudio, 0},
      {"a tag after other bytes", Audio(100) + tag + Audio(3000), 0},
      {"a tagged file too short for audio", tag + Audio(200), tag.size()},
      {"an untagged file too short for audio", Audio(300), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.Write("a.mp3", c.bytes);
    ToolRun r = Dwtag(dir, {path, "--strip"});
    // With a cut of 0 this is the whole file, so one comparison serves both the stripped and the
    // untouched cases.
    EXPECT_EQ(dir.Read("a.mp3"), c.bytes.substr(c.cut));
    EXPECT_EQ(FilesIn(dir), 1u);
    if (c.cut > 0) {
      EXPECT_EQ(r.code, 0) << r.err;
      continue;
    }
    // Code 3 is kept apart from 1 for a failure and 2 for bad usage, so a script can tell that
    // there was nothing to strip.
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not start with an ID3v2 tag"), std::string::npos) << r.err;
  }
}

// The audio of a song: what follows its ID3v2 tag, if it has one.
std::string AudioOf(const std::string& song) {
  if (song.size() < 10 || song.compare(0, 3, "ID3") != 0) return song;
  size_t size = 10;
  // Each size byte carries seven bits, the highest first, with shifts of 21, 14, 7 and 0. For 00
  // 00 01 48 that is 128 + 72 = 200, and with the ten header bytes the audio starts at 210.
  for (int i = 6; i < 10; ++i) size += static_cast<size_t>(static_cast<unsigned char>(song[i]) & 0x7F) << (7 * (9 - i));
  // A tag size beyond the end gives an empty string; without the min, substr would throw.
  return song.substr(std::min(size, song.size()));
}

// True once the process holds a file of `folder` open other than `except`:
// the copy the writer fills.
bool HoldsAnotherFileIn(pid_t pid, const std::string& folder, const std::string& except) {
  // With an error code, a process that has already gone yields an empty listing instead of an
  // exception, and the answer is false. This relies on Linux's /proc.
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    // A descriptor may close between the listing and the readlink; the error then skips that
    // entry. The link holds the resolved path, so `folder` has to be given without symbolic links
    // for the prefix to match.
    if (!ec && target.rfind(folder, 0) == 0 && target != except) return true;
  }
  return false;
}

// A song written anew, the writer killed while it fills its copy, again and
// again: the song is never damaged and, after one write that ends, no copy
// of it is left in its folder.
TEST(Dwtag, KilledWritesLeaveNoCopyBehind) {
  test::TempDir dir;
  const std::string one = test::SoxTone(dir / "one.mp3", {}, "2");
  if (one.empty()) GTEST_SKIP() << "sox cannot write MP3 here";
  std::string song;
  // The whole file is repeated up to at least 8 MiB, so that filling the copy lasts long enough
  // for the polling loop to catch it.
  const std::string frames = dir.Read("one.mp3");
  while (song.size() < 8u * 1024 * 1024) song += frames;
  std::filesystem::remove(one);
  const std::string path = dir.Write("big.mp3", song);
  const std::string audio = AudioOf(song);

  int landed = 0;
  for (int i = 0; i < 6; ++i) {
    const pid_t pid = test::Spawn({kDwtag, path, "--set", "TIT2=Kill " + std::to_string(i)}, {"PATH=/usr/bin:/bin"});
    // A failed spawn must stop the test here: kill with -1 would signal every process the user may
    // signal.
    ASSERT_GT(pid, 0);
    bool ended = false;
    while (!ended && !HoldsAnotherFileIn(pid, dir.Path(), path)) {
      int status = 0;
      // WNOHANG keeps the loop polling. When this returns the pid, the child has also been reaped,
      // so the pid must not be signalled or waited for again; the `continue` below sees to that.
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      std::this_thread::yield();
    }
    if (ended) continue;
    ::kill(pid, SIGKILL);
    test::WaitExit(pid, std::chrono::seconds(10));
    ++landed;
    // Killed before or after its rename: the old song or the new, whole.
    const std::string now = dir.Read("big.mp3");
    ASSERT_GE(now.size(), audio.size());
    // Compared as a bool, so a failure does not print megabytes of audio.
    EXPECT_TRUE(now.compare(now.size() - audio.size(), audio.size(), audio) == 0) << "after kill " << i;
  }
  // If each write had ended before it was caught, the checks above would never have run and the
  // test would pass for nothing.
  ASSERT_GT(landed, 0) << "no write was caught while it filled its copy";

  ToolRun done = Dwtag(dir, {path, "--set", "TIT2=Final"});
  EXPECT_EQ(done.code, 0) << done.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  // The killed runs may leave copies until now; the write that ended must have cleared those as
  // well as its own.
  EXPECT_EQ(names, std::vector<std::string>{"big.mp3"});
  const std::string after = dir.Read("big.mp3");
  ASSERT_GE(after.size(), audio.size());
  EXPECT_TRUE(after.compare(after.size() - audio.size(), audio.size(), audio) == 0);
  EXPECT_NE(Dwtag(dir, {path}).out.find("TIT2 Final\n"), std::string::npos);
}

TEST(Dwtag, RootTaggingAUsersSongKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may tag another user's song";
  test::TempDir dir;
  const std::string path = test::SoxTone(dir / "x.mp3", {}, "1");
  if (path.empty()) GTEST_SKIP() << "sox cannot write MP3 here";
  // chown takes plain numbers, so no account 1234 has to exist. A file newly created by root would
  // belong to root, so the ids survive only if the tool carries them over to what it writes.
  ASSERT_EQ(::chown(path.c_str(), 1234, 1234), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ToolRun set = Dwtag(dir, {path, "--set", "TIT2=Root's"});
  EXPECT_EQ(set.code, 0) << set.err;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 1234u);
  // The mask drops the file type bits, which st_mode holds along with the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(Dwtag(dir, {path}).out.find("TIT2 Root's\n"), std::string::npos);
}

// A song with a second name would be parted from it: refused, both names
// as they were, one line saying why.
TEST(Dwtag, AHardLinkedSongIsRefused) {
  test::TempDir dir;
  const std::string path = test::SoxTone(dir / "x.mp3", {}, "1");
  if (path.empty()) GTEST_SKIP() << "sox cannot write MP3 here";
  ASSERT_EQ(::link(path.c_str(), (dir / "same.mp3").c_str()), 0);
  const std::string before = dir.Read("x.mp3");
  // Both names are tried, since neither is the original: they are equal entries for one file.
  for (const std::vector<std::string>& args : {std::vector<std::string>{path, "--set", "TIT2=x"},
                                               std::vector<std::string>{dir / "same.mp3", "--set", "TPE1=y"}}) {
    SCOPED_TRACE(args[0]);
    ToolRun r = Dwtag(dir, args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(args[0]), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hard link"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(dir.Read("x.mp3"), before);
  EXPECT_EQ(dir.Read("same.mp3"), before);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Equal contents would not show that the names still share one file; a link count of 2 does.
  EXPECT_EQ(st.st_nlink, 2u);
}

}  // namespace
}  // namespace dw
