// The one file writer: whole new content or the old file untouched, its mode
// and its symbolic links kept, never a temporary copy left behind.
#include "platform/system/AtomicFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/system/Log.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;
using platform::WriteFileAtomic;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every name in the folder, so that a leftover copy shows up whatever it is called.
std::vector<std::string> Names(const TempDir& dir, const std::string& sub = "") {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir / sub)) out.push_back(e.path().filename().string());
  return out;
}

TEST(AtomicFile, ANewFileGetsTheBytesAndTheUmaskMode) {
  TempDir dir;
  const mode_t old = ::umask(027);
  std::string error = "untouched";
  const bool ok = WriteFileAtomic(dir / "new.ini", std::string("a=1\r\n\0b", 8), &error);
  ::umask(old);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(dir.Read("new.ini"), std::string("a=1\r\n\0b", 8));
  EXPECT_EQ(ModeOf(dir / "new.ini"), 0640u);
  EXPECT_THAT(Names(dir), ElementsAre("new.ini"));
}

TEST(AtomicFile, ReplacingKeepsTheOldModeAndLeavesNoCopy) {
  for (mode_t mode : {0600, 0640, 0644, 0755, 0400}) {
    TempDir dir;
    const std::string path = dir.Write("dw.ini", "old contents that are longer than the new");
    fs::permissions(path, static_cast<fs::perms>(mode));
    ASSERT_TRUE(WriteFileAtomic(path, "k=v\r\n")) << std::oct << mode;
    EXPECT_EQ(dir.Read("dw.ini"), "k=v\r\n") << std::oct << mode;
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_THAT(Names(dir), ElementsAre("dw.ini"));
  }
}

TEST(AtomicFile, ANameAtTheLengthLimitIsWritten) {
  TempDir dir;
  const std::string name(255, 'n');
  ASSERT_TRUE(WriteFileAtomic(dir / name, "x"));
  EXPECT_EQ(dir.Read(name), "x");
  EXPECT_THAT(Names(dir), ElementsAre(name));
}

TEST(AtomicFile, ALinkIsFollowedAndStaysALink) {
  struct Case {
    const char* name;
    const char* linkTo;  // what the link holds
  } cases[] = {
      {"relative", "real/dw.ini"},
      {"absolute", nullptr},  // filled with the full path below
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string real = dir.Write("real/dw.ini", "k=old\r\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(c.linkTo ? fs::path(c.linkTo) : fs::path(real), dir / "dw.ini");
    ASSERT_TRUE(WriteFileAtomic(dir / "dw.ini", "k=v\r\n")) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir / "dw.ini")) << c.name;
    EXPECT_EQ(dir.Read("real/dw.ini"), "k=v\r\n") << c.name;
    EXPECT_EQ(ModeOf(real), 0600u) << c.name;
    EXPECT_THAT(Names(dir), UnorderedElementsAre("dw.ini", "real")) << c.name;
    EXPECT_THAT(Names(dir, "real"), ElementsAre("dw.ini")) << c.name;
  }
}

TEST(AtomicFile, AChainOfLinksAndADanglingLinkReachTheLastName) {
  TempDir dir;
  fs::create_directory(dir / "b");
  fs::create_symlink("b/second", dir / "first");
  fs::create_symlink("../target", dir / "b/second");  // target does not exist yet
  ASSERT_TRUE(WriteFileAtomic(dir / "first", "x"));
  EXPECT_EQ(dir.Read("target"), "x");
  EXPECT_TRUE(fs::is_symlink(dir / "first"));
  EXPECT_TRUE(fs::is_symlink(dir / "b/second"));
}

TEST(AtomicFile, RefusesWhatItCannotReplaceAndSaysWhy) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  for (const std::string& path : {dir / "folder", dir / "loop1", std::string(), dir / "missing/dw.ini"}) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "x", &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_THAT(Names(dir), UnorderedElementsAre("folder", "loop1", "loop2"));
}

// A child that cannot write past file modes writes into a read-only folder;
// its exit code says whether the caller was told.
TEST(AtomicFile, AReadOnlyFolderLeavesTheOldFileAndNoCopy) {
  TempDir dir;
  const std::string path = dir.Write("ro/dw.ini", "k=old\r\n");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const int code = RunInChild({.obeyFileModes = true}, [&] {
    std::string error;
    const bool ok = WriteFileAtomic(path, "k=v\r\n", &error);
    return ok ? 1 : error.find("Permission denied") != std::string::npos ? 0 : 2;
  });
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("ro/dw.ini"), "k=old\r\n");
  EXPECT_THAT(Names(dir, "ro"), ElementsAre("dw.ini"));
}

TEST(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFileAndNoCopy) {
  TempDir dir;
  const std::string path = dir.Write("list.txt", "old rows\r\n");
  const int code = RunInChild({.maxFileBytes = 4096}, [&] {
    std::string error;
    return WriteFileAtomic(path, std::string(100000, 'r'), &error) ? 1 : error.empty() ? 2 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("list.txt"), "old rows\r\n");
  EXPECT_THAT(Names(dir), ElementsAre("list.txt"));
}

// The streaming form: a head, then a range of another open file.
TEST(AtomicFile, FromAnOpenFileWritesTheHeadThenTheRange) {
  TempDir dir;
  std::string source(300000, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7 % 251);
  const std::string path = dir.Write("song.mp3", source);
  ::chmod(path.c_str(), 0640);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string error;
  // The same file as source and target: the old bytes are read before the rename.
  ASSERT_TRUE(platform::WriteFileAtomicFrom(path, "HEAD", fd, 1000, source.size() - 1000, &error)) << error;
  EXPECT_EQ(dir.Read("song.mp3"), "HEAD" + source.substr(1000));
  EXPECT_EQ(ModeOf(path), 0640u);

  // A range past the source's end is a failure, the file stays.
  const std::string now = dir.Read("song.mp3");
  EXPECT_FALSE(platform::WriteFileAtomicFrom(path, "X", fd, 1000, source.size(), &error));
  EXPECT_NE(error, "");
  EXPECT_EQ(dir.Read("song.mp3"), now);
  EXPECT_THAT(Names(dir), ElementsAre("song.mp3"));
  ::close(fd);
}

TEST(AtomicFile, FromAnOpenFileFailingHalfWayLeavesTheOldFileAndNoCopy) {
  TempDir dir;
  const std::string path = dir.Write("song.mp3", std::string(100000, 's'));
  const int code = RunInChild({.maxFileBytes = 50000}, [&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string error;
    const bool ok = platform::WriteFileAtomicFrom(path, "head", fd, 0, 100000, &error);
    ::close(fd);
    return ok ? 1 : error.empty() ? 2 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("song.mp3"), std::string(100000, 's'));
  EXPECT_THAT(Names(dir), ElementsAre("song.mp3"));
}

// Copies a killed writer left are the writer's own name pattern for this
// file; the next write removes those no writer holds, and nothing else.
TEST(AtomicFile, TheNextWriteClearsLeftoverCopiesNoWriterHolds) {
  TempDir dir;
  const std::string path = dir.Write("dw.ini", "k=old\r\n");
  for (const char* name : {".dw.ini.Ab12Cd", ".dw.ini.zzzzzz", ".dw.ini.Held99", ".dw.ini.bak", ".dw.ini.Ab12C",
                           ".dw.ini.Ab12Cd7", ".other.ini.Ab12Cd", "dw.ini.Ab12Cd", ".dw.ini.A-12Cd"})
    dir.Write(name, std::string(1000, 'c'));
  fs::create_directory(dir / ".dw.ini.Folder");
  fs::create_symlink("dw.ini", dir / ".dw.ini.Link00");
  // A writer at work holds its copy locked.
  const int held = ::open((dir / ".dw.ini.Held99").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomic(path, "k=new\r\n"));
  EXPECT_EQ(dir.Read("dw.ini"), "k=new\r\n");
  EXPECT_THAT(Names(dir), UnorderedElementsAre("dw.ini", ".dw.ini.Held99", ".dw.ini.bak", ".dw.ini.Ab12C",
                                               ".dw.ini.Ab12Cd7", ".other.ini.Ab12Cd", "dw.ini.Ab12Cd",
                                               ".dw.ini.A-12Cd", ".dw.ini.Folder", ".dw.ini.Link00"));

  // Once its writer is gone, the copy is a leftover like the others.
  ::close(held);
  ASSERT_TRUE(WriteFileAtomic(path, "k=newer\r\n"));
  EXPECT_FALSE(fs::exists(dir / ".dw.ini.Held99"));
  EXPECT_EQ(dir.Read("dw.ini"), "k=newer\r\n");
}

// A file named near the length limit has the short copy name; its
// leftovers are cleared the same way.
TEST(AtomicFile, LeftoversOfALongNameAreCleared) {
  TempDir dir;
  const std::string name(255, 'n');
  dir.Write(name, "old");
  dir.Write(".dw-new.Xy12Ab", "left");
  ASSERT_TRUE(WriteFileAtomic(dir / name, "x"));
  EXPECT_THAT(Names(dir), ElementsAre(name));
}

TEST(AtomicFile, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  struct Case {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  } cases[] = {{1234, 1234, 0640}, {1234, 0, 0600}, {0, 1234, 0660}, {1234, 1234, 02750}, {1234, 4321, 04755}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uid << ":" << c.gid << " " << std::oct << c.mode);
    TempDir dir;
    const std::string path = dir.Write("song.mp3", "old");
    ASSERT_EQ(::chown(path.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, "new", &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.uid);
    EXPECT_EQ(st.st_gid, c.gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(dir.Read("song.mp3"), "new");
  }
}

// A new file under one of its names would leave the other names on the old
// content: such a file is refused, unchanged, with one warning.
TEST(AtomicFile, AFileWithMoreThanOneHardLinkIsRefusedUnchanged) {
  TempDir dir;
  const std::string path = dir.Write("song.mp3", "old");
  ASSERT_EQ(::link(path.c_str(), (dir / "other.mp3").c_str()), 0);
  std::vector<std::string> logged;
  platform::SetPlatformLogSink([&](const std::string& line) { logged.push_back(line); });
  std::string error;
  const bool ok = WriteFileAtomic(path, "new", &error);
  const bool okFrom = platform::WriteFileAtomicFrom(path, "new", -1, 0, 0, &error);
  platform::SetPlatformLogSink(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(okFrom);
  EXPECT_NE(error.find("hard link"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  ASSERT_EQ(logged.size(), 2u);
  for (const std::string& line : logged) EXPECT_EQ(line.rfind("WARNING! ", 0), 0u) << line;
  EXPECT_EQ(dir.Read("song.mp3"), "old");
  EXPECT_EQ(dir.Read("other.mp3"), "old");
  struct stat a {}, b {};
  ASSERT_EQ(::stat(path.c_str(), &a), 0);
  ASSERT_EQ(::stat((dir / "other.mp3").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_THAT(Names(dir), UnorderedElementsAre("song.mp3", "other.mp3"));
}

// Files kept for their owner alone: 0600 when new whatever the umask, and
// narrowed to 0600 when the old one let others in; a narrower mode stays.
TEST(AtomicFile, AnOwnerOnlyFileIsNotOpenToOthers) {
  struct Case {
    int oldMode;  // -1: no old file
    mode_t written;
  } cases[] = {{-1, 0600}, {0644, 0600}, {0604, 0600}, {0666, 0600}, {0602, 0600},
               {0640, 0640}, {0600, 0600}, {0400, 0400}};
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.oldMode);
    TempDir dir;
    if (c.oldMode >= 0) {
      dir.Write("CALLS.XML", "old");
      ::chmod((dir / "CALLS.XML").c_str(), static_cast<mode_t>(c.oldMode));
    }
    std::string error;
    EXPECT_TRUE(WriteFileAtomic(dir / "CALLS.XML", "<Calls/>", &error, platform::FileAccess::OwnerOnly)) << error;
    EXPECT_EQ(ModeOf(dir / "CALLS.XML"), c.written);
  }
  ::umask(mask);
}

}  // namespace
}  // namespace dw::test
