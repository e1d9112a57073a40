// The real program, headless with the libmpv player (null output), started
// again and again in one folder: the first start asks mpv for its version
// and keeps it; later starts log the kept version before the player's
// library is in, and a song asked for at once still plays; a damaged kept
// file is not believed. Without the library the start-up goes on as ever.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/AudioFiles.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

class PlayerStartSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.ini = "winamppath=" + p.File("wa/") + "\r\n";
    p.Prepare(options);
    const std::string song = p.dir.Write("music/song.wav", WavBytes(60000));
    p.dir.Write("wa/winamp.m3u", song + "\r\n");
  }

  // Starts the program with a fresh debug log; its version line.
  std::string StartAndReadVersion() {
    std::filesystem::remove(p.DebugLogFile());
    EXPECT_TRUE(p.Start(options)) << p.LogText();
    const auto lines = p.LogStarting("PLAYER: mpv Version: ");
    return lines.size() == 1 ? lines[0] : "missing or repeated in\n" + p.LogText();
  }

  // The status and track length labels once they read wanted (at most 20 s).
  std::string Labels(const std::string& wanted) {
    return p.WrittenWhen("writetofile;labels.txt;status||addtofile;labels.txt;tracktime", "labels.txt", 2, wanted);
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
};

TEST_F(PlayerStartSystemTest, LaterStartsLogTheKeptVersionAndPlayAtOnce) {
  const std::string first = StartAndReadVersion();
  ASSERT_EQ(first.rfind("PLAYER: mpv Version: mpv ", 0), 0u) << first;
  EXPECT_EQ(p.Stop(), 0);
  const std::string kept = p.dir.Read("mpv-version.txt");
  ASSERT_NE(kept.find("version=" + first.substr(std::string("PLAYER: mpv Version: ").size()) + "\n"), std::string::npos) << kept;

  EXPECT_EQ(StartAndReadVersion(), first);
  EXPECT_EQ(p.Send({"play"}), 0);
  EXPECT_EQ(Labels("PLAY 01:00"), "PLAY 01:00") << "mpv opened the song and told its length";
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.dir.Read("mpv-version.txt"), kept) << "an unchanged version is not written again";

  p.dir.Write("mpv-version.txt", "version=mpv 0.0.1\nsize=x\n");
  EXPECT_EQ(StartAndReadVersion(), first) << "a damaged file is not believed";
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_EQ(p.dir.Read("mpv-version.txt"), kept) << "and is mended";
}

// A "libmpv.so.2" found first that is no libmpv (the C library under that
// name): the player cannot start, the version line stays empty as it always
// has, "play" does nothing and the program ends cleanly.
TEST_F(PlayerStartSystemTest, WithoutItsLibraryThePlayerStaysSilentAndTheProgramRuns) {
  Dl_info libc{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&::getpid), &libc), 0);
  std::filesystem::create_directories(p.File("nompv"));
  std::filesystem::create_symlink(libc.dli_fname, p.File("nompv/libmpv.so.2"));
  options.env = {"LD_LIBRARY_PATH=" + p.File("nompv")};

  EXPECT_EQ(StartAndReadVersion(), "PLAYER: mpv Version: ");
  EXPECT_EQ(p.Send({"play"}), 0);
  ASSERT_TRUE(p.WaitForLog("Executing: play")) << p.LogText();
  EXPECT_EQ(Labels("STOP 00:00"), "STOP 00:00");
  EXPECT_EQ(p.Stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(p.File("mpv-version.txt")));
}

}  // namespace
}  // namespace dw::test
