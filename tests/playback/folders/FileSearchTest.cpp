// "searchfiles;<text>" through the dispatcher on the shown screen's browser
// list: the folders below the list's folder, or the media library and the
// iPod when one of their rows is selected.
#include <string>
#include <vector>

#include "playback/PlaylistWordsFixture.h"
#include "playback/folders/FileSearch.h"
#include "playback/folders/FolderStep.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class FileSearchTest : public PlaylistWordsTest {
 protected:
  void SetUp() override {
    PlaylistWordsTest::SetUp();
    InstallFolderServices();
    root = dir / "s";
    app().shell.musicpath = dir / "m/";
    app().shell.audiofiles = ".MP3,.OGG";
    app().shell.videofiles = ".AVI,.MKV";
    for (const char* f : {"s/MYSONG.MP3", "s/a.mp3", "s/sub/song.mp3.tmp", "s/sub/song", "s/sub/deep/clip.AVI",
                          "s/sub/deep/songbird.ogg", "s/dvd/VIDEO_TS/video_ts.ifo", "s/sub/notes.mp"})
      dir.Write(f, "x");
    DL().FileTypes = "*.*";
    DL().SetPath(root + "/");
  }
  // The rows the list holds after the search.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= DL().Max(); ++i)
      if (!DL().GetItem(i).empty()) out.push_back(DL().GetItem(i));
    return out;
  }
  std::string root;
};

TEST_F(FileSearchTest, FolderSearchTakesNamesHoldingTheTextWithAListedType) {
  struct Case {
    const char* text;
    bool video;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // Breadth first; song.mp3.tmp has type "tmp", "song" no type at all.
      {"song", false, {"/MYSONG.MP3", "/sub/deep/songbird.ogg"}},
      {"SONG.mp3", false, {"/MYSONG.MP3"}},
      // A DVD's index file whatever the types; "mp" is no match for ".MP3".
      {"_ts", false, {"/dvd/VIDEO_TS/video_ts.ifo"}},
      {"notes", false, {}},
      // With the video playing its types are searched instead.
      {".", true, {"/dvd/VIDEO_TS/video_ts.ifo", "/sub/deep/clip.AVI"}},
  };
  for (const Case& c : cases) {
    DL().SetPath(root + "/");
    app().touchlist.VideoIsActive = c.video;
    Word(std::string("searchfiles;") + c.text);
    std::vector<std::string> expected;
    for (const std::string& r : c.rows) expected.push_back(root + r);
    EXPECT_THAT(Rows(), ElementsAreArray(expected)) << c.text;
    // Asked for no selection, the list keeps its first row selected (it
    // has no unselected state).
    EXPECT_EQ(DL().Value(), 0) << c.text;
    EXPECT_EQ(DL().path(), "") << c.text;
    EXPECT_EQ(DL().DirCount, 0) << c.text;
  }
}

TEST_F(FileSearchTest, ASecondSearchFromAnEmptiedListGoesBackToTheFolderSearchedBefore) {
  Word("searchfiles;song");
  ASSERT_EQ(DL().path(), "");
  app().touchlist.ListFolder = root + "/sub/";
  Word("searchfiles;bird");
  EXPECT_THAT(Rows(), ElementsAre(root + "/sub/deep/songbird.ogg"));
}

TEST_F(FileSearchTest, LibraryAndIpodRowsSearchTheirDatabases) {
  std::vector<std::string> asked;
  PlaylistHooks& hooks = app().player.Hooks;
  hooks.SearchRecords = [&](const std::string& text, bool& refine) {
    asked.push_back("db " + text + (refine ? " refine" : ""));
    return std::vector<std::string>{"/lib/one.mp3", "/lib/two.mp3"};
  };
  hooks.ListItunesPaths = [&](const std::string& text, bool refine) {
    asked.push_back("ipod " + text + (refine ? " refine" : ""));
    return std::vector<std::string>{"/ipod/x.m4a"};
  };
  Fill(DL(), {"DBAbeatles"});
  DL().SetValue(0);
  Word("searchfiles;love");
  EXPECT_THAT(Rows(), ElementsAre("/lib/one.mp3", "/lib/two.mp3"));
  EXPECT_EQ(app().touchlist.ListFolder, dir / "m/beatles");

  Fill(DL(), {"IPGrock"});
  DL().SetValue(0);
  Word("searchfiles;love");
  EXPECT_THAT(Rows(), ElementsAre("/ipod/x.m4a"));
  EXPECT_THAT(asked, ElementsAre("db love refine", "ipod love refine"));

  // A database that finds nothing, or fails, leaves the list empty.
  hooks.SearchRecords = [](const std::string&, bool&) -> std::vector<std::string> { throw std::runtime_error("gone"); };
  Fill(DL(), {"DBAbeatles"});
  DL().SetValue(0);
  Word("searchfiles;love");
  EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(FileSearchTest, ResultsAreBoundedAndASearchDuringASearchIsRefused) {
  PlaylistHooks& hooks = app().player.Hooks;
  hooks.SearchRecords = [](const std::string& text, bool&) {
    // A second search asked for while this one runs (the screen is pumped
    // during a walk) would clear the list under it.
    SearchFiles("again");
    return std::vector<std::string>(kMaxSearchRows + 5, "/lib/" + text + ".mp3");
  };
  Fill(DL(), {"DBAall"});
  DL().SetValue(0);
  Word("searchfiles;x");
  EXPECT_EQ(Rows().size(), kMaxSearchRows);
  EXPECT_THAT(LogStarting("WARNING! searchfiles: more than"), SizeIs(1));
  EXPECT_THAT(LogStarting("WARNING! searchfiles: a search is already running"), SizeIs(1));
}

TEST_F(FileSearchTest, AScreenWithoutABrowserListIsLeftAlone) {
  screen().ShowDL = false;
  Fill(DL(), {"LSTkeep"});
  Word("searchfiles;x");
  EXPECT_THAT(Rows(), ElementsAre("keep"));
}

}  // namespace
}  // namespace dw::test
