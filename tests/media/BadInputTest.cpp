// Truncated and byte-flipped tag files: every reader returns or raises its
// own error, reads nothing outside the file or its buffer (the sanitizer
// build checks that) and holds no more than one frame's worth of memory.
#include <malloc.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "media/TagError.h"
#include "media/OggHeadReader.h"
#include "media/WmaHeadReader.h"
#include "media/Id3v1Tag.h"
#include "media/Id3v2Tag.h"
#include "support/AsfWriter.h"
#include "support/StuckFifo.h"
#include "support/TagBytes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::string_literals;
using test::Id3Frame;

constexpr size_t kMaxHeld = 4u << 20;

size_t HeapInUse() { return mallinfo2().uordblks; }

struct Fixture {
  const char* name;
  std::string bytes;
  size_t from, to;  // the byte range worth damaging
};

std::vector<Fixture> Fixtures() {
  const std::string audio(3000, '\x55');
  const std::string frames3 = Id3Frame("TIT2", "\x01\xFF\xFE" + test::Utf16("Caf\xC3\xA9") + "\0\0"s) +
                              Id3Frame("TCON", "\0(17)Rock"s) + Id3Frame("COMM", "\0eng\0note"s) +
                              Id3Frame("TXXX", "\0k\0v"s) + Id3Frame("TRCK", "\x03" "3/12"s);
  const std::string tag3 = test::Id3Tag(frames3, 3, 20);
  const std::string tag4 = test::Id3Tag(Id3Frame("TIT2", "\x03" "Caf\xC3\xA9"s, 4) +
                                            Id3Frame("COMM", "\0eng\0"s + std::string(195, 'c'), 4),
                                        4, 10);
  const std::string v1 = test::Id3v1Block("Song", "Band", "Disc", "2004", "note", 3, 17);
  const std::string lyrics1 = "LYRICSBEGINsome words\r\nLYRICSEND";
  const std::string lyrics2 = "LYRICSBEGININD0000210LYR00005hello000034LYRICS200";
  const std::string ogg = test::OggWithComments({"TITLE=Caf\xC3\xA9", "ARTIST=Band", "ALBUM=Disc", "DATE=2004",
                                                 "TRACKNUMBER=3", "GENRE=Rock"});
  const std::string asf = test::AsfFile("Song", "Band",
                                        {{"WM/AlbumTitle", 0, test::AsfText("Disc")},
                                         {"WM/TrackNumber", 3, test::Le32(300)},
                                         {"WM/Year", 0, test::AsfText("2004")}});
  return {
      {"Id3v23", tag3 + audio + v1, 0, tag3.size()},
      {"Id3v24", tag4 + audio, 0, tag4.size()},
      {"Id3v1Lyrics1", audio + lyrics1 + v1, audio.size(), audio.size() + lyrics1.size() + v1.size()},
      {"Id3v1Lyrics2", audio + lyrics2 + v1, audio.size(), audio.size() + lyrics2.size() + v1.size()},
      {"Ogg", ogg, 0, 400},
      {"Asf", asf, 0, asf.size() - 50},
  };
}

// Reads the file with every reader; a TagError is an answer, anything else
// fails the test.
void ReadWithEveryReader(const std::string& path, const std::string& label) {
  const size_t before = HeapInUse();
  Id3v1Tag v1;
  Id3v2Tag v2;
  OggHeadReader ogg;
  WmaHeadReader wma;
  auto run = [&](const char* reader, const std::function<void()>& read) {
    try {
      read();
    } catch (const TagError&) {
      // the reader's own error: fine
    } catch (const std::exception& e) {
      ADD_FAILURE() << label << " " << reader << ": " << e.what();
    }
  };
  run("ID3v1", [&] { v1.SetMP3File(path); });
  run("ID3v2", [&] {
    v2.SetMP3File(path);
    for (int32_t i = 1; i <= v2.FrameCount(); ++i) (void)v2.TagsInFrame(v2.Frame(i));
    (void)v2.Comment();
    (void)v2.Genre();
  });
  run("Ogg", [&] { ogg.Get_OGG_Header(path); });
  run("WMA", [&] { wma.Get_WMA_Header(path); });
  const size_t after = HeapInUse();
  EXPECT_LE(after > before ? after - before : 0, kMaxHeld) << label;
}

TEST(BadTagInput, TruncatedAndFlippedVariantsOfEveryFixture) {
  test::TempDir dir;
  std::mt19937 random(20261214);  // the same variants on every run
  for (const Fixture& f : Fixtures()) {
    const std::string path = dir / f.name;
    // Cut at 150 places across the whole file and at every byte of the
    // damaged range's last 40.
    for (size_t k = 0; k < 150; ++k) {
      const size_t cut = f.bytes.size() * k / 150;
      dir.Write(f.name, f.bytes.substr(0, cut));
      ReadWithEveryReader(path, std::string(f.name) + " cut at " + std::to_string(cut));
    }
    for (size_t cut = f.to > 40 ? f.to - 40 : 0; cut < f.to; ++cut) {
      dir.Write(f.name, f.bytes.substr(0, cut));
      ReadWithEveryReader(path, std::string(f.name) + " cut at " + std::to_string(cut));
    }
    // 250 variants with one to four bytes of the range set to extreme or
    // random values.
    std::uniform_int_distribution<size_t> where(f.from, f.to - 1);
    std::uniform_int_distribution<int> count(1, 4), pick(0, 3), any(0, 255);
    for (int k = 0; k < 250; ++k) {
      std::string bytes = f.bytes;
      const int n = count(random);
      for (int i = 0; i < n; ++i) {
        const int p = pick(random);
        bytes[where(random)] = static_cast<char>(p == 0 ? 0x00 : p == 1 ? 0xFF : p == 2 ? 0x7F : any(random));
      }
      dir.Write(f.name, bytes);
      ReadWithEveryReader(path, std::string(f.name) + " variant " + std::to_string(k));
    }
  }
}

// A FIFO named like a song: the ID3 readers raise their open error, the
// head readers find nothing, the tag writer leaves it, and none waits.
TEST(BadTagInput, AFifoIsRefusedByEveryReaderWithoutWaiting) {
  test::TempDir dir;
  test::StuckFifo fifo(dir / "x.mp3");
  Id3v1Tag v1;
  Id3v2Tag v2;
  OggHeadReader ogg;
  WmaHeadReader wma;
  auto openError = [](const std::function<void()>& read) {
    try {
      read();
    } catch (const TagError& e) {
      return e.Number();
    }
    return 0;
  };
  EXPECT_EQ(openError([&] { v1.SetMP3File(fifo.Path()); }), EINVAL);
  EXPECT_FALSE(v1.HasID3v1Tag());
  EXPECT_EQ(openError([&] { v2.SetMP3File(fifo.Path()); }), EINVAL);
  EXPECT_FALSE(v2.HasID3v2Tag());
  ogg.Get_OGG_Header(fifo.Path());
  EXPECT_EQ(ogg.Title, "");
  wma.Get_WMA_Header(fifo.Path());
  EXPECT_EQ(wma.Title, "");
  v1.SetTitle("New");
  EXPECT_NO_THROW(v1.Update());  // nothing written: it is left as it is
  EXPECT_TRUE(std::filesystem::is_fifo(fifo.Path()));
  EXPECT_FALSE(fifo.ReaderWasStuck());
}

TEST(BadTagInput, SizeFieldsAtTheirLimits) {
  test::TempDir dir;
  const std::string audio(3000, '\x55');
  for (uint32_t size : {0u, 1u, 0x3FFFFFu, 0x400000u, 0x400001u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    const std::string frame = "TIT2" + test::Be32(size) + "\0\0\0Word"s;
    for (int version : {3, 4}) {
      std::string tag = test::Id3Tag(frame, version);
      if (version == 4) tag.replace(14, 4, test::Syncsafe(size));
      ReadWithEveryReader(dir.Write("a.mp3", tag + audio), "frame size " + std::to_string(size));
    }
    // The tag's own size at its limits too.
    std::string tag = test::Id3Tag(frame, 3);
    tag.replace(6, 4, std::string(4, '\x7F'));
    ReadWithEveryReader(dir.Write("a.mp3", tag + audio), "tag size max");
  }
  // Ogg lengths that point before and far after the key.
  for (uint32_t length : {0u, 3u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    std::string ogg = test::OggWithComments({"TITLE=x"});
    ogg.replace(ogg.find("TITLE=") - 4, 4, test::Le32(length));
    ReadWithEveryReader(dir.Write("a.ogg", ogg), "ogg length " + std::to_string(length));
  }
}

}  // namespace
}  // namespace dw
