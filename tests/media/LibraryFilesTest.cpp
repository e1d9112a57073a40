// Loading the media library from the player's folder: where the files are
// found, what a missing or oversized file leaves, and the hooks that reach
// the loaded library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media/LibraryFiles.h"
#include "media/LibraryWriting.h"
#include "playback/LibraryFill.h"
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

// Writes small library files into a temporary player folder, loads them with LoadLibraryDB and
// checks what app().library.NDE holds. WriteLibrary makes one record per artist and stores
// Main.dat and Main.idx side by side; Artists reads the values back from the loaded database.
// Loading again replaces the records only if Main.dat can be read, so several tests load twice
// with different artists to tell old content from new. The last test goes through the hooks, which
// share one current set of filtered records.
class LibraryFilesTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    app().shell.winamppath = dir.Path() + "Player/";
  }
  void TearDown() override {
    // The log lies in dir, which is destroyed only after TearDown, so it is closed while its
    // folder still exists.
    CloseDebugLog();
    AppTest::TearDown();
  }
  void WriteLibrary(const std::vector<std::string>& artists, const std::string& folder = "Player/plugins/ml/") {
    std::vector<LibrarySampleRecord> records;
    // Only path, title and artist get text. The path is built from the artist, so an artist given
    // twice yields two records with the same path.
    for (const std::string& a : artists) records.push_back({"/m/" + a + ".mp3", "Title", a, "", "", std::nullopt});
    const LibrarySampleFiles files = WriteLibrarySample(records);
    dir.Write(folder + "Main.dat", files.dat);
    dir.Write(folder + "Main.idx", files.idx);
  }
  std::vector<std::string> Artists() const { return app().library.NDE.ListValues("artist", false); }
  std::vector<std::string> LogTexts() const {
    return std::filesystem::exists(dir / "debug.txt") ? test::DebugLogTexts(dir.Read("debug.txt"))
                                                      : std::vector<std::string>{};
  }

  test::TempDir dir;
};

TEST_F(LibraryFilesTest, FoundInAnyLetterCaseAndThroughTheDriveMap) {
  WriteLibrary({"Anna", "Boris"}, "Player/PLUGINS/Ml/");
  LoadLibraryDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris"));
  // The count is one more than the number of records: two artists give 3.
  EXPECT_EQ(app().library.NDE.NDERecordCount, 3);

  app().shell.drivemap = "W=" + dir.Path();
  // The lower-case letter, the lower-case folder and the backslashes must still lead to Player
  // under the mapped W:. Three new artists show that the result is not left over from the first
  // load.
  app().shell.winamppath = "w:\\player\\";
  WriteLibrary({"Carl", "Dora", "Emil"}, "Player/PLUGINS/Ml/");
  LoadLibraryDB();
  EXPECT_THAT(Artists(), ElementsAre("Carl", "Dora", "Emil"));
  EXPECT_THAT(LogTexts(), IsEmpty());
}

TEST_F(LibraryFilesTest, MissingFilesAndNoPlayerFolder) {
  WriteLibrary({"Anna", "Boris"});
  LoadLibraryDB();
  // Without main.dat the loaded library stays.
  std::filesystem::remove(dir / "Player/plugins/ml/Main.dat");
  LoadLibraryDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris"));
  // Without main.idx there are no records.
  WriteLibrary({"Carl", "Dora", "Emil"});
  // Main.dat stays, so its six columns are still read below, but without the index no record can
  // be reached.
  std::filesystem::remove(dir / "Player/plugins/ml/Main.idx");
  LoadLibraryDB();
  EXPECT_EQ(app().library.NDE.NDERecordCount, 0);
  EXPECT_THAT(Artists(), IsEmpty());
  EXPECT_EQ(app().library.NDE.Columns().size(), 6u);
  EXPECT_FALSE(LibraryIndexTime());
  // No player folder: nothing is opened, even with files in the program's.
  WriteLibrary({"Carl", "Dora", "Emil"}, "plugins/ml/");
  app().shell.winamppath.clear();
  EXPECT_FALSE(LibraryFile("Main.dat"));
  LoadLibraryDB();
  // The count is still 0 from the load without an index; reading the three records under
  // plugins/ml would have made it 4.
  EXPECT_EQ(app().library.NDE.NDERecordCount, 0);
}

TEST_F(LibraryFilesTest, AMainDatTooBigToHoldCountsAsMissingWithOneWarning) {
  WriteLibrary({"Anna", "Boris"});
  LoadLibraryDB();
  // A sparse file: no disk space is taken.
  std::filesystem::resize_file(dir / "Player/plugins/ml/Main.dat", LibraryDatabase::kMaxDataBytes + 1);
  LoadLibraryDB();
  EXPECT_THAT(Artists(), ElementsAre("Anna", "Boris"));
  const auto warnings = test::TextsStarting(LogTexts(), "WARNING! ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Main.dat"), std::string::npos);
}


TEST_F(LibraryFilesTest, HooksReachTheLoadedLibrary) {
  WriteLibrary({"Anna", "Boris", "Anna"});
  // Loads through the startup hook instead of the function itself, so the test also fails if the
  // hook is not installed.
  app().startup.Hooks.LoadLibraryDB();
  const PlaylistHooks& hooks = app().player.Hooks;
  EXPECT_THAT(hooks.ListValues("artist", false), ElementsAre("Anna", "Boris"));
  // Refined over the empty set: the whole library.
  EXPECT_EQ(hooks.FilterRecords("artist", "anna", true), 2);
  EXPECT_EQ(hooks.FormatRecordTitle(1, "%artist%: %title%"), "Anna: Title");
  EXPECT_THROW(hooks.FormatRecordTitle(-1, "%title%"), LibraryRecordError);
  bool refine = true;
  // The filter left Anna's two records as the set, so the search stays within them and the flag
  // stays true.
  EXPECT_THAT(hooks.SearchRecords("BOR", refine), IsEmpty());  // within Anna's
  EXPECT_TRUE(refine);
  // The command hook empties the set only once this has installed the reset, so it comes before
  // ClearFilter.
  InstallLibraryFilterReset();
  app().command.Hooks.ClearFilter();
  EXPECT_THAT(app().library.NDE.CurrentSet(), IsEmpty());
  // The flag still goes in as true, but the set is now empty: the search covers the whole library
  // and turns the flag off.
  EXPECT_THAT(hooks.SearchRecords("BOR", refine), ElementsAre("/m/Boris.mp3"));
  EXPECT_FALSE(refine);
  EXPECT_THAT(hooks.ListItunesPaths("x", false), IsEmpty());
}

}  // namespace
}  // namespace dw
