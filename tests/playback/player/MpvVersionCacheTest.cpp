// mpv's version kept between runs: it answers only while the library file
// the loader name leads to is the very file it was read from, and a damaged
// file answers nothing and is written anew.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "playback/player/MpvVersionCache.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using test::TempDir;

// A library file and the loader's name for it, a link, as installed.
struct FakeLibrary {
  // Members are built in the order declared, and each later one uses dir, so dir has to stay
  // first. It also goes last, after the cache that keeps its file inside it.
  TempDir dir;
  std::string file = dir.Write("libfake.so.2.0.0", "the first build");
  std::string link = dir / "libfake.so.2";
  MpvVersionCache cache{dir / "kept.txt"};

  // The link is made in the body because the file and both paths must exist by then. Tests hand
  // the link to Store and change either end of it afterwards.
  FakeLibrary() { std::filesystem::create_symlink(file, link); }
};

// Sets access and modification time alike to a whole second. The flags are 0, so a link would be
// followed and the file behind it changed. A failed ASSERT leaves just this helper, and the
// calling test runs on.
void SetModified(const std::string& path, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(MpvVersionCacheTest, AnswersForTheSameFileOnly) {
  struct Case {
    const char* name;
    // Run between Store and Lookup, it makes the one difference the case is about.
    std::function<void(FakeLibrary&)> change;
  };
  // Rewriting grows the file from 15 to 22 bytes under the same name, while touching leaves the
  // bytes alone and moves the time back from 1,600,000,000 to 1,000,000,000.
  const Case cases[] = {
      {"unchanged", [](FakeLibrary&) {}},
      {"rewritten", [](FakeLibrary& l) { l.dir.Write("libfake.so.2.0.0", "a second, longer build"); }},
      {"touched", [](FakeLibrary& l) { SetModified(l.file, 1'000'000'000); }},
      // Same bytes and time, but another file: an upgrade that kept both.
      {"replaced",
       [](FakeLibrary& l) {
         // The copy is written while the old file still exists, so the two cannot share an inode
         // number. Size and time are made equal, which leaves the file's identity as the
         // difference once the rename puts the copy under the old name.
         struct stat old {};
         ASSERT_EQ(::stat(l.file.c_str(), &old), 0);
         const std::string copy = l.dir.Write("new.so", "the first build");
         SetModified(copy, old.st_mtim.tv_sec);
         SetModified(l.file, old.st_mtim.tv_sec);
         std::filesystem::rename(copy, l.file);
       }},
      {"link moved",
       [](FakeLibrary& l) {
         // The first file stays as it was; what changes is where the link leads. The old link has
         // to go first, since create_symlink fails on a name already taken.
         const std::string other = l.dir.Write("libfake.so.2.1.0", "the first build");
         std::filesystem::remove(l.link);
         std::filesystem::create_symlink(other, l.link);
       }},
      {"removed", [](FakeLibrary& l) { std::filesystem::remove(l.file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLibrary library;
    // A fixed time in whole seconds lets the replaced case copy it exactly through tv_sec, with no
    // nanoseconds lost, and keeps it apart from the time the touched case sets.
    SetModified(library.file, 1'600'000'000);
    EXPECT_EQ(library.cache.Lookup(), std::nullopt) << "nothing kept yet";
    ASSERT_TRUE(library.cache.Store(library.link, "mpv 0.35.1"));
    c.change(library);
    const bool same = std::string(c.name) == "unchanged";
    EXPECT_EQ(library.cache.Lookup(), same ? std::optional<std::string>("mpv 0.35.1") : std::nullopt);
  }
}

TEST(MpvVersionCacheTest, ADamagedFileAnswersNothingAndIsWrittenAnew) {
  FakeLibrary library;
  ASSERT_TRUE(library.cache.Store(library.link, "mpv 0.35.1"));
  // The damaged texts are all built from a file the cache wrote itself, so each differs from a
  // good one by a single fault.
  const std::string good = library.dir.Read("kept.txt");
  // Changes the first place where from stands. If the kept format no longer held that text, find
  // would give npos and replace would throw, so a case cannot quietly test an undamaged file.
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The binary case gives its length of 7 because the text starts with a NUL and would otherwise
  // end up empty. The huge number has more digits than a 64-bit integer can hold.
  const Case cases[] = {
      {"empty", ""},
      {"binary", std::string("\x00\xff\xfe\x01=\x7f\n", 7)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no version", edited("version=mpv 0.35.1\n", "")},
      {"empty version", edited("version=mpv 0.35.1", "version=")},
      {"size not a number", edited("size=", "size=x")},
      {"negative inode", edited("inode=", "inode=-")},
      {"huge number", edited("size=", "size=99999999999999999999999")},
      {"a key twice", good + "version=mpv 9\n"},
      {"a line without =", good + "stray\n"},
      {"far too long", good + std::string(64 * 1024, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library.dir.Write("kept.txt", c.bytes);
    EXPECT_EQ(library.cache.Lookup(), std::nullopt);
    ASSERT_TRUE(library.cache.Store(library.link, "mpv 0.35.1"));
    // The library file has not changed since good was read, so storing the same version must give
    // the same bytes, with nothing of the damage left.
    EXPECT_EQ(library.dir.Read("kept.txt"), good);
  }
  // Not a file at all: nothing answers, nothing is written, no crash.
  std::filesystem::remove(library.dir / "kept.txt");
  // A folder under the cache's own name can be neither read as text nor replaced by a file, so
  // both calls have to fail.
  std::filesystem::create_directory(library.dir / "kept.txt");
  EXPECT_EQ(library.cache.Lookup(), std::nullopt);
  EXPECT_FALSE(library.cache.Store(library.link, "mpv 0.35.1"));
}

TEST(MpvVersionCacheTest, KeepsNoTextThatWouldBreakItsLines) {
  FakeLibrary library;
  std::string error;
  // Written as it stands, this version would add a line "size=0" of its own and pass for another
  // key of the file.
  EXPECT_FALSE(library.cache.Store(library.link, "mpv 1\nsize=0", &error));
  EXPECT_FALSE(library.cache.Store(library.link, "", &error));
  EXPECT_FALSE(library.cache.Store(library.dir / "missing.so", "mpv 1", &error));
  EXPECT_FALSE(std::filesystem::exists(library.dir / "kept.txt"));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

// The version text a first start reads from the library file: only a text
// standing alone between NULs that reads "mpv " and a release is taken.
struct VersionBytesCase {
  // Also the last part of the test's name, so it may hold just letters, digits and underscores,
  // without blanks.
  const char* name;
  std::string bytes;
  std::optional<std::string> version;
};

class MpvVersionInLibraryBytesTest : public ::testing::TestWithParam<VersionBytesCase> {};

TEST_P(MpvVersionInLibraryBytesTest, FindsOnlyAWholeVersionText) {
  EXPECT_EQ(MpvVersionInLibraryBytes(GetParam().bytes), GetParam().version);
}

using namespace std::string_literals;
// The s suffix keeps a literal's NULs, which a plain C string would end at. "\x7f" stands apart
// from "ELF" because the E would be read as another hex digit. CutShort has no closing NUL, since
// s does not count the literal's own terminator. AfterAHelpText shows that the search goes on past
// two texts that begin with "mpv " but name no release.
INSTANTIATE_TEST_SUITE_P(
    Texts, MpvVersionInLibraryBytesTest,
    ::testing::Values(
        VersionBytesCase{"Release", "\x7f" "ELF\0\0mpv 0.35.1\0other"s, "mpv 0.35.1"},
        VersionBytesCase{"GitBuild", "\0mpv v0.36.0-git-1a2b3c\0"s, "mpv v0.36.0-git-1a2b3c"},
        VersionBytesCase{"AfterAHelpText", "\0mpv is a media player\0mpv 2 files\0mpv 0.34.0\0"s, "mpv 0.34.0"},
        VersionBytesCase{"NoLeadingNul", "xmpv 0.35.1\0"s, std::nullopt},
        VersionBytesCase{"NoDot", "\0mpv 35\0"s, std::nullopt},
        VersionBytesCase{"Blank", "\0mpv 0.35.1 beta\0"s, std::nullopt},
        VersionBytesCase{"CutShort", "\0mpv 0.35.1"s, std::nullopt},
        VersionBytesCase{"TooLong", "\0mpv 0." + std::string(80, '1') + "\0"s, std::nullopt},
        VersionBytesCase{"Empty", ""s, std::nullopt}),
    [](const ::testing::TestParamInfo<VersionBytesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw
