// The dwtag tool as a user runs it, on sox-made MP3 files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/Processes.h"
#include "support/SoxFiles.h"
#include "support/TempDir.h"

namespace dw {
namespace {

const std::string kDwtag = DW_BINARY_DIR "/dwtag";

struct ToolRun {
  int code;
  std::string out, err;
};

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
  EXPECT_NE(show.out.find("COMM eng Good one\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("TXYZ own frame\n"), std::string::npos) << show.out;

  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3", "--remove", "TPE1"}).code, 0);
  show = Dwtag(dir, {dir / "x.mp3"});
  EXPECT_EQ(show.out.find("TPE1"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("TIT2 Caf\xC3\xA9\n"), std::string::npos) << show.out;

  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3", "--strip"}).code, 0);
  EXPECT_EQ(Dwtag(dir, {dir / "x.mp3"}).out, "");
}

TEST(Dwtag, UsageAndFilesItCannotOpen) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string song = dir.Write("s.mp3", std::string(2000, 'U'));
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
  ASSERT_GT(before.size(), 600u * 1024u);
  dir.Write("big.mp3.tmp", "mine");
  ToolRun r = Dwtag(dir, {path, "--set", "TIT2=x"}, "ulimit -f 600;");  // 600 KiB
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err, "");
  EXPECT_EQ(dir.Read("big.mp3"), before);
  EXPECT_EQ(dir.Read("big.mp3.tmp"), "mine");
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u);
}

// The audio of a song: what follows its ID3v2 tag, if it has one.
std::string AudioOf(const std::string& song) {
  if (song.size() < 10 || song.compare(0, 3, "ID3") != 0) return song;
  size_t size = 10;
  for (int i = 6; i < 10; ++i) size += static_cast<size_t>(static_cast<unsigned char>(song[i]) & 0x7F) << (7 * (9 - i));
  return song.substr(std::min(size, song.size()));
}

// True once the process holds a file of `folder` open other than `except`:
// the copy the writer fills.
bool HoldsAnotherFileIn(pid_t pid, const std::string& folder, const std::string& except) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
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
  const std::string frames = dir.Read("one.mp3");
  while (song.size() < 8u * 1024 * 1024) song += frames;
  std::filesystem::remove(one);
  const std::string path = dir.Write("big.mp3", song);
  const std::string audio = AudioOf(song);

  int landed = 0;
  for (int i = 0; i < 6; ++i) {
    const pid_t pid = test::Spawn({kDwtag, path, "--set", "TIT2=Kill " + std::to_string(i)}, {"PATH=/usr/bin:/bin"});
    ASSERT_GT(pid, 0);
    bool ended = false;
    while (!ended && !HoldsAnotherFileIn(pid, dir.Path(), path)) {
      int status = 0;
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
    EXPECT_TRUE(now.compare(now.size() - audio.size(), audio.size(), audio) == 0) << "after kill " << i;
  }
  ASSERT_GT(landed, 0) << "no write was caught while it filled its copy";

  ToolRun done = Dwtag(dir, {path, "--set", "TIT2=Final"});
  EXPECT_EQ(done.code, 0) << done.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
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
  ASSERT_EQ(::chown(path.c_str(), 1234, 1234), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ToolRun set = Dwtag(dir, {path, "--set", "TIT2=Root's"});
  EXPECT_EQ(set.code, 0) << set.err;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 1234u);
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
  EXPECT_EQ(st.st_nlink, 2u);
}

}  // namespace
}  // namespace dw
