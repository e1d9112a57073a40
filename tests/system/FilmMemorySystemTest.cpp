// What a film leaves behind in the real program as a newcomer first starts
// it (scripts/start with the first dw.ini), headless: once a song and a
// 720p film were played, the film closed and the music stopped, the film's
// player is gone (its mpv core ended) and the anonymous memory (RssAnon:
// the heap and the players' buffers) is back within twice the fresh
// menu's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/FirstRunProgram.h"
#include "support/ProcStatus.h"
#include "support/ProgramLauncher.h"

namespace dw::test {
namespace {

// The program's mpv cores: mpv runs one thread so named for each open
// handle, the music player's and, while a film plays, the film's.
int FilmTestMpvCores(pid_t pid) {
  int n = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "mpv/mpv core") ++n;
  }
  return n;
}

TEST(FilmMemorySystemTest, AfterAFilmAndASongTheMemoryIsBackWithinTwiceTheFreshMenus) {
  ProgramLauncher p;
  ASSERT_TRUE(StartSettledFirstRun(p)) << p.LogText();
  const long fresh = StatusFigure(p.Pid(), "RssAnon:");
  const int musicCores = FilmTestMpvCores(p.Pid());
  ASSERT_GT(fresh, 0);

  const std::string failed = PlaySongAndFilm(p);
  ASSERT_EQ(failed, "") << p.LogText();
  EXPECT_FALSE(p.LogStarting("Video: the film drew").empty()) << "no film played\n" << p.LogText();
  std::this_thread::sleep_for(std::chrono::seconds(5));

  // The music's player stays, ready for the next song; the film's is gone.
  EXPECT_EQ(musicCores, 1);
  EXPECT_EQ(FilmTestMpvCores(p.Pid()), musicCores);
  const long after = StatusFigure(p.Pid(), "RssAnon:");
  EXPECT_LE(after, 2 * fresh) << "fresh " << fresh << " kB, after the film " << after << " kB";
  EXPECT_EQ(p.Stop(), 0);
}

}  // namespace
}  // namespace dw::test
