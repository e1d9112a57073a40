// The dwtag tool as a user runs it, on sox-made MP3 files.
#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace dw
