// The video list videos.m3u that PlayVideos writes from a browser list or
// from the video folder, and what then plays in the video form: the order
// (from the selected file, wrapping), what is left out, adding to the list,
// and a list that cannot be written, on real folders and files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "playback/video/VideoFormFixture.h"
#include "playback/video/VideoList.h"
#include "shell/Text.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class VideoListTest : public VideoFormFixture {
 protected:
  void SetUp() override {
    VideoFormFixture::SetUp();
    browser = AddScreen("video_browser.skin");
    dl = &browser->Window().Add<TouchList>("DL");
    browser->DL = dl;
    browser->ShowDL = true;
    folder = dir / "v/";
  }
  // Files (and, ending in "/", folders) made under v/.
  void Make(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (name.ends_with('/'))
        std::filesystem::create_directories(folder + name);
      else
        dir.Write("v/" + name, "x");
    }
  }
  // Rows given as type & value; the list shows v/.
  void Rows(const std::vector<std::string>& rows, int32_t dirCount, int32_t value) {
    dl->SetPath(folder);
    dl->Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      dl->AddItem(rows[i].substr(3));
      dl->SetItem(static_cast<int32_t>(i), rows[i].substr(3), rows[i].substr(0, 3));
    }
    dl->DirCount = dirCount;
    dl->SetValue(value);
  }
  // videos.m3u's lines, without the folder v/ where they start with it.
  std::vector<std::string> ListLines() const {
    std::vector<std::string> out;
    for (const std::string& line : text::SplitLines(dir.Read("videos.m3u")))
      out.push_back(line.starts_with(folder) ? line.substr(folder.size()) : line);
    return out;
  }

  ScreenHandle browser;
  TouchList* dl = nullptr;
  std::string folder;
};

struct BrowserListCase {
  const char* name;
  std::vector<std::string> rows;
  int32_t dirCount;
  int32_t value;
  std::vector<std::string> lines;
};

class VideoBrowserListTest : public VideoListTest, public ::testing::WithParamInterface<BrowserListCase> {};

TEST_P(VideoBrowserListTest, TheListStartsAtTheSelectedFileAndWraps) {
  const BrowserListCase& c = GetParam();
  Make({"d1/", "d2/", "f1.avi", "f2.avi", "f3.avi", "f4.avi", "list.m3u", "clip.mpg", "VIDEO_TS.IFO", "dir.avi/"});
  Rows(c.rows, c.dirCount, c.value);
  const ScreenHandle answered = PlayVideos(browser, false);
  EXPECT_EQ(answered, browser) << "the issuing screen is answered unchanged";
  EXPECT_EQ(ListLines(), c.lines);
  EXPECT_TRUE(dir.Read("videos.m3u").empty() || dir.Read("videos.m3u").ends_with("\r\n"));
}

const std::vector<std::string> kFourFiles = {"DIR..", "DIRd1", "DIRd2", "SNGf1.avi", "SNGf2.avi", "SNGf3.avi",
                                             "SNGf4.avi"};

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoBrowserListTest,
    ::testing::Values(
        BrowserListCase{"ThirdFileSelected", kFourFiles, 3, 5, {"f3.avi", "f4.avi", "f1.avi", "f2.avi"}},
        BrowserListCase{"FirstFileSelectedTakesNoneBefore", kFourFiles, 3, 3, {"f1.avi", "f2.avi", "f3.avi", "f4.avi"}},
        // ".." counts as item 1, and the folders after it are not taken.
        BrowserListCase{"UpRowSelected", kFourFiles, 3, 0, {"f1.avi", "f2.avi", "f3.avi", "f4.avi"}},
        BrowserListCase{"LastFileSelected", kFourFiles, 3, 6, {"f4.avi", "f1.avi", "f2.avi", "f3.avi"}},
        BrowserListCase{"AListFileNeverEnters",
                        {"DIR..", "SNGclip.mpg", "SNGlist.m3u", "SNGVIDEO_TS.IFO"},
                        1,
                        2,
                        {"VIDEO_TS.IFO", "clip.mpg"}},
        // Rows re-cased for showing are written as the files are named.
        BrowserListCase{"RowsAreSpeltAsOnDisk", {"SNGF1.Avi", "SNGVideo_Ts.Ifo"}, 0, 0, {"f1.avi", "VIDEO_TS.IFO"}},
        // A folder whose name looks like a video is still a folder.
        BrowserListCase{"AFolderRowOfAnyTypeIsLeftOut", {"SNGdir.avi", "SNGf2.avi"}, 0, 0, {"f2.avi"}},
        BrowserListCase{"AnEmptyListWritesAnEmptyFile", {}, 0, 0, {}}),
    [](const ::testing::TestParamInfo<BrowserListCase>& info) { return std::string(info.param.name); });

TEST_F(VideoListTest, WithoutABrowserListTheVideoFolderIsTakenInNameOrder) {
  Make({"b.AVI", "a.mpg", "notes.txt", "x.m3u", "noext", "sub.avi/", "VIDEO_TS.IFO"});
  app().shell.videopath = folder;
  PlayVideos(video, false);
  EXPECT_THAT(ListLines(), ElementsAre("a.mpg", "b.AVI", "VIDEO_TS.IFO"));
}

// The extension must be one of the listed types whole: "M" is in ".MPG"
// but "x.m" is no video.
TEST_F(VideoListTest, OnlyWholeListedExtensionsAreVideos) {
  Make({"x.m", "y.mp", "z.MpEg", "w.wmv"});
  app().shell.videopath = folder;
  app().shell.videofiles = ".AVI,.MPG,.MPEG,.WMV";
  PlayVideos(video, false);
  EXPECT_THAT(ListLines(), ElementsAre("w.wmv", "z.MpEg"));
}

// With shuffle on while video plays the browser lists the folder in random
// order, and the list follows the rows as shown, from the selected one.
TEST_F(VideoListTest, WithShuffleTheListFollowsTheBrowsersRandomOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("f" + std::to_string(100 + i) + ".avi");
  Make(names);
  app().shell.hidedots = true;
  app().shell.videoshuffle = true;
  app().touchlist.VideoIsActive = true;
  dl->FileTypes = ".avi";
  dl->SetPath(folder);
  ASSERT_EQ(dl->Max(), 19);
  std::vector<std::string> rows;
  for (int32_t i = 0; i <= dl->Max(); ++i) rows.push_back(text::ToLower(dl->GetItem(i)));
  ASSERT_NE(rows, names) << "the rows are not in name order";
  dl->SetValue(7);
  PlayVideos(browser, false);
  std::vector<std::string> expected(rows.begin() + 7, rows.end());
  expected.insert(expected.end(), rows.begin(), rows.begin() + 7);
  EXPECT_EQ(ListLines(), expected);
}

TEST_F(VideoListTest, AddingPutsTheNewLinesAfterTheOldOnes) {
  Make({"f1.avi", "f2.avi"});
  struct Case {
    const char* label;
    const char* old;  // nullptr: no list yet
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"after the old lines", "/old/a.avi\r\n/old/b.avi\r\n", {"/old/a.avi", "/old/b.avi", "f2.avi", "f1.avi"}},
      {"an old last line without its end", "/old/a.avi", {"/old/a.avi", "f2.avi", "f1.avi"}},
      {"no list yet", nullptr, {"f2.avi", "f1.avi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dir / "videos.m3u");
    if (c.old) dir.Write("videos.m3u", c.old);
    Rows({"SNGf1.avi", "SNGf2.avi"}, 0, 1);
    PlayVideos(browser, true);
    EXPECT_EQ(ListLines(), c.lines);
  }
  // A new list replaces the old one.
  Rows({"SNGf1.avi", "SNGf2.avi"}, 0, 0);
  PlayVideos(browser, false);
  EXPECT_THAT(ListLines(), ElementsAre("f1.avi", "f2.avi"));
}

TEST_F(VideoListTest, TheLoadedFormPlaysTheNewListFromItsFirstLine) {
  Make({"f1.avi", "f2.avi", "f3.avi"});
  clips = {{folder + "f1.avi", 40}, {folder + "f2.avi", 40}, {folder + "f3.avi", 40}};
  Enter("/old/gone.avi\r\n");
  form().MovieNumber = 3;
  movie->ClearCalls();
  Rows({"SNGf1.avi", "SNGf2.avi", "SNGf3.avi"}, 0, 1);
  PlayVideos(browser, false);
  EXPECT_EQ(form().MovieNumber, 1);
  EXPECT_EQ(movie->LoadedPath(), folder + "f2.avi");
  EXPECT_THAT(Opens(), ElementsAre(folder + "f2.avi"));
  EXPECT_EQ(movie->getStatus(), "Playing");

  // Added to, it starts again from the list's first line.
  Rows({"SNGf1.avi", "SNGf2.avi", "SNGf3.avi"}, 0, 2);
  PlayVideos(browser, true);
  EXPECT_THAT(ListLines(), ElementsAre("f2.avi", "f3.avi", "f1.avi", "f3.avi", "f1.avi", "f2.avi"));
  EXPECT_EQ(movie->LoadedPath(), folder + "f2.avi");
  EXPECT_EQ(movie->getStatus(), "Playing");
}

// No video screen entered: the list waits for it, nothing is made or played.
TEST_F(VideoListTest, WithoutTheVideoFormTheListIsOnlyWritten) {
  Make({"f1.avi"});
  Rows({"SNGf1.avi"}, 0, 0);
  ClearLog();
  PlayVideos(browser, false);
  EXPECT_THAT(ListLines(), ElementsAre("f1.avi"));
  EXPECT_FALSE(form().Loaded());
  EXPECT_EQ(movie, nullptr) << "no player was made";
  EXPECT_THAT(LogStarting("MCI"), IsEmpty());
}

TEST_F(VideoListTest, AMissingVideoFolderGivesAnEmptyListAndPlaysNothing) {
  app().shell.videopath = dir / "nowhere/";
  Enter("");
  movie->ClearCalls();
  ClearLog();
  PlayVideos(video, false);
  EXPECT_EQ(dir.Read("videos.m3u"), "");
  EXPECT_THAT(movie->Calls(), IsEmpty());
  EXPECT_THAT(LogStarting("MCI"), IsEmpty());
  // The form's timer runs on without stepping through an empty list.
  Run(std::chrono::seconds(3));
  EXPECT_THAT(movie->Calls(), IsEmpty());
}

TEST_F(VideoListTest, ANameHoldingALineBreakIsLeftOutWithOneWarning) {
  Make({"a\nb.avi", "c.avi", "d\re.avi"});
  app().shell.videopath = folder;
  ClearLog();
  PlayVideos(video, false);
  EXPECT_THAT(ListLines(), ElementsAre("c.avi"));
  EXPECT_EQ(LogStarting("WARNING! ").size(), 1u);

  // The same for a browser row (a line feed there already ends the row's
  // value: only a carriage return can reach the list).
  Rows({"SNGd\re.avi", "SNGc.avi"}, 0, 0);
  ClearLog();
  PlayVideos(browser, false);
  EXPECT_THAT(ListLines(), ElementsAre("c.avi"));
  EXPECT_EQ(LogStarting("WARNING! ").size(), 1u);
}

// The old list stays byte for byte, the failure is logged once and the
// movie playing goes on untouched.
TEST_F(VideoListTest, AListThatCannotBeWrittenStaysAsItWasAndNothingOpens) {
  Make({"f1.avi"});
  clips = {{"/old/a.avi", 40}};
  Enter("/old/a.avi\r\n");
  movie->ClearCalls();
  Rows({"SNGf1.avi"}, 0, 0);
  if (::geteuid() != 0) {
    SCOPED_TRACE("read-only cache folder");
    ClearLog();
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
    PlayVideos(browser, false);
    PlayVideos(browser, true);
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(dir.Read("videos.m3u"), "/old/a.avi\r\n");
    EXPECT_EQ(LogStarting("ERROR: ").size(), 2u);
    EXPECT_THAT(movie->Calls(), IsEmpty());
  }
  // A folder in the list's place fails for every user.
  std::filesystem::rename(dir / "videos.m3u", dir / "kept.m3u");
  std::filesystem::create_directory(dir / "videos.m3u");
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "adding" : "anew");
    ClearLog();
    PlayVideos(browser, append);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "videos.m3u"));
    const std::vector<std::string> errors = LogStarting("ERROR: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::StartsWith("ERROR: Video list: cannot write "));
    EXPECT_THAT(movie->Calls(), IsEmpty());
  }
}

}  // namespace
}  // namespace dw::test
