// Loading the iPod's database from its drive: found through the drive map
// in any letter case, what a missing or oversized file leaves, and the
// player's hooks that reach the loaded database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/ItunesFiles.h"
#include "media/ItunesWriting.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/DebugLogTexts.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads a generated iTunesDB from a temporary folder that stands in for the iPod's drive and
// checks what the application's library holds afterwards. WriteIpod puts the sample database under
// the mapped folder, LoadItunesDB reads it into app().library.iPod, and Artists or the player's
// hooks read it back. A test has to write the file before it loads, since SetUp only prepares the
// settings and an empty dw.ini. Messages are read back from debug.txt in the same folder.
class ItunesFilesTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    app().shell.ipoddrive = "I";
    // Drive I: leads to the folder mnt, which has no content until WriteIpod runs. The path has to
    // end in a separator, as "mnt" is joined to it directly.
    app().shell.drivemap = "I=" + dir.Path() + "mnt";
  }
  void TearDown() override {
    CloseDebugLog();
    AppTest::TearDown();
  }
  void WriteIpod(const std::vector<std::string>& artists) {
    std::vector<ItunesSampleTrack> tracks;
    uint32_t id = 0;
    for (const std::string& a : artists) {
      ++id;
      // Ids count from 1 and name the file, so the third artist gets T3.mp3. All titles are alike;
      // only artist and path tell the tracks apart.
      tracks.push_back({id, {{1, "Title"}, {2, ":iPod_Control:Music:F00:T" + std::to_string(id) + ".mp3"}, {4, a}}});
    }
    dir.Write("mnt/IPOD_CONTROL/itunes/iTunesDB", WriteItunesSample(tracks, {{"Mix", {2}}}));
  }
  std::vector<std::string> Artists() const { return app().library.iPod.ListField(ItunesDatabase::kArtist, false); }
  std::vector<std::string> LogTexts() const {
    // No debug.txt counts as an empty log, so a test can expect silence without the file existing.
    return std::filesystem::exists(dir / "debug.txt") ? test::DebugLogTexts(dir.Read("debug.txt"))
                                                      : std::vector<std::string>{};
  }

  test::TempDir dir;
};

TEST_F(ItunesFilesTest, FoundThroughTheDriveMapInAnyCaseAndKeptWhenGone) {
  WriteIpod({"Anna", "Boris"});
  ASSERT_TRUE(ItunesDBFile());
  LoadItunesDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris"));
  EXPECT_TRUE(ItunesDBTime());

  std::filesystem::remove_all(dir / "mnt");
  EXPECT_FALSE(ItunesDBFile());
  EXPECT_FALSE(ItunesDBTime());
  LoadItunesDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris")) << "a missing file keeps what was loaded";

  WriteIpod({"Carl"});
  // The new file is in place, so only the missing drive letter can keep it from being found.
  app().shell.ipoddrive.clear();
  EXPECT_FALSE(ItunesDBFile());
  EXPECT_THAT(LogTexts(), IsEmpty());
}

TEST_F(ItunesFilesTest, ADatabaseTooBigToHoldIsNotReadWithOneWarning) {
  WriteIpod({"Anna", "Boris"});
  // This load gives the refused one below something to keep.
  LoadItunesDB();
  // A sparse file: no disk space is taken.
  std::filesystem::resize_file(dir / "mnt/IPOD_CONTROL/itunes/iTunesDB", ItunesDatabase::kMaxDataBytes + 1);
  LoadItunesDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris"));
  const auto warnings = test::TextsStarting(LogTexts(), "WARNING! ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("iTunesDB"), std::string::npos);
}


TEST_F(ItunesFilesTest, HooksReachTheLoadedDatabase) {
  WriteIpod({"Anna", "Boris", "Anna"});
  LoadItunesDB();
  const PlaylistHooks& hooks = app().player.Hooks;
  EXPECT_THAT(hooks.ListItunesField(4, false), ElementsAre("Anna", "Boris"));
  EXPECT_EQ(hooks.FilterItunesTracks(4, "anna", true), 2);
  // Index 1 counts within the filtered set: "anna" keeps tracks 1 and 3, so this is track 3.
  EXPECT_EQ(hooks.FormatItunesTrack(1, "%artist%: %title%"), "Anna: Title");
  EXPECT_THROW(hooks.FormatItunesTrack(-1, "%title%"), ItunesReadError);
  EXPECT_THAT(hooks.ListItunesField(2, true), ElementsAre("I:\\iPod_Control\\Music\\F00\\T1.mp3",
                                                          "I:\\iPod_Control\\Music\\F00\\T3.mp3"));
  // The search within Anna's tracks, then over all.
  EXPECT_THAT(hooks.ListItunesPaths("BOR", true), IsEmpty());
  EXPECT_THAT(hooks.ListItunesPaths("BOR", false), ElementsAre("I:\\iPod_Control\\Music\\F00\\T2.mp3"));
}

}  // namespace
}  // namespace dw
