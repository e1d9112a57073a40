// The media library and the iPod as a user meets them: dwlibsample writes a
// library (or an iPod) from three tagged tones, the real program (headless,
// shipped skin) shows its categories at the music root, and "select" on an
// artist or a playlist puts exactly its songs in the player's list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildState.h"
#include "support/Processes.h"
#include "support/ProgramLauncher.h"
#include "support/ShippedSkin.h"
#include "support/SoxFiles.h"

namespace dw::test {
namespace {

using ::testing::UnorderedElementsAre;

// Runs dwlibsample; its exit status.
int RunLibSample(const std::vector<std::string>& args, const std::string& outFile) {
  std::vector<std::string> argv = {DW_BINARY_DIR "/dwlibsample"};
  argv.insert(argv.end(), args.begin(), args.end());
  return WaitExit(Spawn(argv, {"PATH=/usr/bin:/bin"}, outFile, outFile + ".err"), std::chrono::seconds(60));
}

class LibrarySystemTest : public ::testing::Test {
 protected:
  // A value the program answers to a request, asked until it reads wanted
  // (at most 20 s), else as last answered.
  std::string Answer(const std::string& code, const std::string& wanted) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      out.clear();
      p.Send({"--as", "Probe", "--wait", "2", "request;Probe;" + code}, &out);
      if (out == wanted) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return out;
  }
  void Run(const std::string& command) {
    ASSERT_EQ(p.Send({command}), 0);
    ASSERT_TRUE(p.WaitForLog("Executing: " + command)) << p.LogText();
  }
  // The path lines of the player's list file: in the player's folder, or
  // with the caches without one.
  std::vector<std::string> PlayListFilePaths(bool inCaches = false) const {
    std::vector<std::string> paths;
    std::ifstream in(inCaches ? p.CacheFolder() + "/winamp.m3u" : p.File("wa/winamp.m3u"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') paths.push_back(line);
    }
    return paths;
  }

  // dwlibsample's library of the three songs in songs/ as the player's,
  // and the program started on it.
  void StartOnSampleLibrary() {
    ASSERT_EQ(RunLibSample({"--library", p.File("wa"), p.File("songs")}, p.File("libsample.txt")), 0)
        << p.dir.Read("libsample.txt.err");
    EXPECT_EQ(p.dir.Read("libsample.txt"), "dwlibsample: 3 records in " + p.File("wa") + "/plugins/ml\n");
    std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "winamppath=" + p.File("wa/") + "\r\n";
    ProgramLauncher::Options options;
    options.skin.clear();
    ASSERT_TRUE(p.Start(options)) << p.LogText();
  }

  ProgramLauncher p;
};

TEST_F(LibrarySystemTest, ArtistsFromASampleLibraryAndSelectingOne) {
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::filesystem::create_directories(p.File("songs"));
  std::vector<std::string> tones;
  const std::pair<const char*, const char*> tags[] = {{"Morning", "Ann"}, {"Noon", "Bob"}, {"Evening", "Bob"}};
  for (const auto& [title, artist] : tags) {
    const std::string file = p.File(std::string("songs/") + title + ".mp3");
    ASSERT_EQ(SoxTone(file, {std::string("Title=") + title, std::string("Artist=") + artist}, "30"), file)
        << "sox cannot write MP3 files";
    tones.push_back(file);
  }
  ASSERT_NO_FATAL_FAILURE(StartOnSampleLibrary());
  Run("load;audio_browser.skin");
  Run("gotofirst");
  Run("down");
  EXPECT_EQ(Answer("dltext", "dltext||-- Artists --\n"), "dltext||-- Artists --\n");
  Run("dlexec");
  EXPECT_EQ(Answer("dltext", "dltext||Ann\n"), "dltext||Ann\n");
  Run("down");
  EXPECT_EQ(Answer("dltext", "dltext||Bob\n"), "dltext||Bob\n");
  Run("select");
  std::vector<std::string> listed;
  WaitFor([&] { return (listed = PlayListFilePaths()).size() >= 2; }, std::chrono::seconds(20));
  EXPECT_THAT(listed, UnorderedElementsAre(tones[1], tones[2]));
  EXPECT_EQ(p.Stop(), 0);
}

TEST_F(LibrarySystemTest, PlaylistOfASampleIpodPlays) {
  ShippedSkinSetup setup;
  setup.tones = false;
  PrepareShippedSkin(p, setup);
  std::filesystem::create_directories(p.File("songs"));
  for (const char* title : {"Morning", "Noon", "Evening"}) {
    const std::string file = p.File(std::string("songs/") + title + ".mp3");
    ASSERT_EQ(SoxTone(file, {std::string("Title=") + title, "Artist=Ann"}, "30"), file) << "sox cannot write MP3 files";
  }
  ASSERT_EQ(RunLibSample({"--ipod", p.File("ipod"), p.File("songs")}, p.File("libsample.txt")), 0)
      << p.dir.Read("libsample.txt.err");
  const std::string database = p.File("ipod") + "/iPod_Control/iTunes/iTunesDB";
  EXPECT_EQ(p.dir.Read("libsample.txt"), "dwlibsample: 3 tracks in " + database + "\n");
  std::ofstream(p.IniFile(), std::ios::binary | std::ios::app) << "ipoddrive=I\r\ndrivemap=I=" + p.File("ipod") + "\r\n";

  ProgramLauncher::Options options;
  options.skin.clear();
  ASSERT_TRUE(p.Start(options)) << p.LogText();
  Run("load;audio_browser.skin");
  Run("gotofirst");
  for (int i = 0; i < 3; ++i) Run("down");
  EXPECT_EQ(Answer("dltext", "dltext||-- iPod Playlists --\n"), "dltext||-- iPod Playlists --\n");
  Run("dlexec");
  EXPECT_EQ(Answer("dltext", "dltext||All\n"), "dltext||All\n");
  Run("select");
  std::vector<std::string> listed;
  WaitFor([&] { return (listed = PlayListFilePaths(true)).size() >= 3; }, std::chrono::seconds(20));
  const std::string copies = p.File("ipod") + "/iPod_Control/Music/F00/";
  EXPECT_THAT(listed, UnorderedElementsAre(copies + "T001.mp3", copies + "T002.mp3", copies + "T003.mp3"));
  EXPECT_EQ(Answer("status", "status||PLAY\n"), "status||PLAY\n");
  EXPECT_EQ(p.Stop(), 0);
}


// dwlibsample's usage and folders it cannot use.
TEST(DwLibSample, RefusesWhatItCannotUse) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{}, 2},
      {{"--library", dir / "out"}, 2},
      {{"--library", dir / "out", dir / "no-such-folder"}, 2},
      {{"--libary", dir / "out", dir.Path()}, 2},
      {{"--ipod", dir / "out", dir / "no-such-folder"}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunLibSample(c.args, dir / "out.txt"), c.code);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/plugins/ml/main.dat"));
  }
  // An empty music folder gives an empty library, not an error.
  std::filesystem::create_directories(dir / "music");
  EXPECT_EQ(RunLibSample({"--library", dir / "out", dir / "music"}, dir / "out.txt"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "out/plugins/ml/main.idx"));
}

}  // namespace
}  // namespace dw::test
