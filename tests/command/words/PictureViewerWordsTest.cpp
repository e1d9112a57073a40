// "nextpic" and "prevpic" on the picture viewer's browser list while the
// main menu is current: the rows they select, the click each move reports,
// and the lists and screens on which they do nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "command/words/PictureViewerWords.h"
#include "touchlist/TouchList.h"

namespace dw::test {
namespace picture_viewer_words {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PictureViewerWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    viewer = AddScreen("picviewer.skin");
    viewer->ShowDL = true;
    // Two folder rows, then four pictures: DirCount 2, Max 5.
    Rows({"DIR..", "DIRholiday", "LSTa.jpg", "LSTb.jpg", "LSTc.jpg", "LSTd.jpg"}, 2);
  }
  void Rows(const std::vector<std::string>& rows, int32_t dirCount) {
    TouchList& list = *viewer->DL;
    list.Clear();
    for (size_t i = 0; i < rows.size(); ++i) {
      list.AddItem(rows[i].substr(3));
      list.SetItem(static_cast<int32_t>(i), rows[i].substr(3), rows[i].substr(0, 3));
    }
    list.DirCount = dirCount;
  }
  // Selects a row and forgets what the list reported so far.
  void Select(int32_t row) {
    viewer->DL->SetValue(row);
    reported = viewer->DL->QueuedEvents().size();
  }
  std::vector<std::string> Reported() {
    const auto& queued = viewer->DL->QueuedEvents();
    std::vector<std::string> out(queued.begin() + static_cast<std::ptrdiff_t>(reported), queued.end());
    reported = queued.size();
    return out;
  }
  ScreenHandle viewer;
  size_t reported = 0;
};

TEST_F(PictureViewerWordsTest, EachWordStepsRoundThePicturesAndReportsTheRowOnce) {
  ASSERT_EQ(viewer->DL->Max(), 5);
  struct Case {
    const char* word;
    int32_t from;
    int32_t to;
  };
  const Case cases[] = {
      {"nextpic", 5, 2},  // the last picture: round to the first, not to a folder
      {"nextpic", 0, 2},  // a folder row: the first picture
      {"nextpic", 1, 2},  {"nextpic", 3, 4}, {"nextpic", 4, 5},
      {"prevpic", 2, 5},  // the first picture: round to the last
      {"prevpic", 4, 3},  {"prevpic", 5, 4},
      {"prevpic", 0, 5},  // a folder row: the last picture
      {"NextPic", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " from " + std::to_string(c.from));
    Select(c.from);
    Run(std::string("\"") + c.word + "\"");
    EXPECT_EQ(viewer->DL->Value(), c.to);
    EXPECT_THAT(Reported(), ElementsAre("CLCK" + std::to_string(c.to)));
  }
  EXPECT_EQ(app().screen.CurScreen, "menu.skin");
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST_F(PictureViewerWordsTest, AListOfFoldersOnlyStaysWhereItIs) {
  Rows({"DIR..", "DIRa", "DIRb"}, 3);
  for (const char* word : {"nextpic", "prevpic"}) {
    SCOPED_TRACE(word);
    Select(1);
    Run(std::string("\"") + word + "\"");
    EXPECT_EQ(viewer->DL->Value(), 1);
    EXPECT_THAT(Reported(), IsEmpty());
  }
}

TEST_F(PictureViewerWordsTest, WithoutTheViewersBrowserListNothingMoves) {
  Select(3);
  viewer->ShowDL = false;
  Run("\"nextpic\"");
  EXPECT_EQ(viewer->DL->Value(), 3);

  // No screen named "picviewer.skin": another screen's list is left alone.
  viewer->ShowDL = true;
  viewer->Tag = "pictures.skin";
  Run("\"nextpic\"");
  Run("\"prevpic\"");
  EXPECT_EQ(viewer->DL->Value(), 3);
  EXPECT_THAT(Reported(), IsEmpty());
  EXPECT_THAT(LogStarting("Command not executed"), IsEmpty());
}

TEST(PictureRows, TheStepsOnTheirOwn) {
  struct Case {
    int32_t value, dirCount, max;
    std::optional<int32_t> next, prev;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},                         // one picture: it stays
      {0, 0, 3, 1, 3},       {3, 0, 3, 0, 2},  // no folders
      {2, 2, 2, 2, 2},                         // one picture after two folders
      {1, 3, 2, std::nullopt, std::nullopt},   // folders only
      {0, -1, 4, std::nullopt, std::nullopt},  // a count no fill leaves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.max) + ", folders " + std::to_string(c.dirCount));
    EXPECT_EQ(NextPictureRow(c.value, c.dirCount, c.max), c.next);
    EXPECT_EQ(PrevPictureRow(c.value, c.dirCount, c.max), c.prev);
  }
}

}  // namespace picture_viewer_words
}  // namespace dw::test
