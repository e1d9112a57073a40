// The list words as the browser list's state and the issuing screen read
// them: "back" at the list's top, "add1" on folder rows, "select" on the
// launcher, the favourites lists and the map's country list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ContextWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ListContextWordsTest = ContextWordsTest;

TEST_F(ListContextWordsTest, BackAtTheTopOfTheListGoesToTheBrowsePlaces) {
  struct Case {
    const char* word;
    const char* listFolder;
    bool inFolder;
    const char* cmd;
  };
  // The word turns into its browse form when the browser list has no path and ListFolder does not
  // end in ".m3u", in either case of letters. "m3u" without the dot is no such ending, so it still
  // becomes "browse". With a path set, the word stays the list's own "back".
  for (const Case& c : {Case{"back", "/m/", false, "browse"}, Case{"FlashBack", "", false, "flashbrowse"},
                        Case{"back", "/m/x.M3U", false, "back"}, Case{"back", "/m/x.m3u", false, "back"},
                        Case{"flashback", "/m/", true, "flashback"}, Case{"back", "m3u", false, "browse"}}) {
    SCOPED_TRACE(std::string(c.word) + " " + c.listFolder + (c.inFolder ? " in a folder" : ""));
    DL().SetPath(c.inFolder ? dir.Path() + "/" : "");
    app().touchlist.ListFolder = c.listFolder;
    services.clear();
    const Outcome out = Stage("audio.skin", c.word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
    // The repeat flag must go with a rewritten word and stay off for a word left as it came.
    EXPECT_EQ(out.repeat, std::string(c.cmd) != c.word);
    // The filter is cleared in all six cases, also where the word itself is left alone.
    EXPECT_THAT(services, ElementsAre("ClearFilter"));
  }
}

TEST_F(ListContextWordsTest, Add1OnAFolderRowAddsItWholeAndMovesOn) {
  Rows(DL(), {"DIRRock", "SNGa.mp3", "lstb.m3u", "ARTAbba", "GENPop"}, 0);
  // Rows typed DIR and ART are added whole, while SNG and lst rows keep the plain "add1". The GEN
  // row is there so that row 3 is not the last one and still has a row to move down to.
  const std::vector<std::pair<int, bool>> rows = {{0, true}, {1, false}, {2, false}, {3, true}};
  for (const auto& [row, whole] : rows) {
    SCOPED_TRACE(row);
    DL().SetValue(row);
    cs().CommandQueue.Clear();
    const Outcome out = Stage("audio.skin", "add1");
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, whole ? "select+" : "add1");
    EXPECT_EQ(out.repeat, whole);
    EXPECT_EQ(cs().CommandQueue.Count(), whole ? 1u : 0u);
    if (whole) {
      // The addition is the rewritten "select+", and the step to the next row waits in the queue
      // as a quoted "down".
      EXPECT_EQ(cs().CommandQueue.Item(0), "\"down\"");
    }
  }
  EXPECT_THAT(services, IsEmpty());
}

TEST_F(ListContextWordsTest, Add1OnTheLastRowBeepsAndQueuesNothing) {
  Rows(DL(), {"DIRRock", "GENPop"}, 1);
  cs().CommandQueue.Clear();
  const Outcome out = Stage("audio.skin", "add1");
  // The last row is still added. What falls away is the queued "down", with a beep in its place.
  EXPECT_EQ(out.cmd, "select+");
  EXPECT_TRUE(out.repeat);
  EXPECT_TRUE(cs().CommandQueue.Empty());
  EXPECT_THAT(services, ElementsAre("Beep"));
}

TEST_F(ListContextWordsTest, Add1InsideAFolderIsTheListsOwn) {
  Rows(DL(), {"DIRRock", "DIRPop"}, 0);
  // The row type alone does not decide: the same DIR row that is added whole at the top is left to
  // "add1" once the list has a path.
  DL().SetPath(dir.Path() + "/");
  const Outcome out = Stage("audio.skin", "add1");
  EXPECT_EQ(out.cmd, "add1");
  EXPECT_FALSE(out.repeat);
}

TEST_F(ListContextWordsTest, SelectByTheIssuingScreen) {
  struct Case {
    const char* screen;
    const char* target;
    const char* cmd;
    StageResult result;
  };
  // The launcher and the two favourites screens are told by their screen names, with or without a
  // target. "mapcountry" counts on list.skin but not on audio.skin, so there both the screen and
  // the target must fit. Only the launcher asks for a rerun.
  for (const Case& c : {Case{"launch.skin", "", "launch", StageResult::Rerun},
                        Case{"xmfavlist.skin", "xmfavlist", "enter", StageResult::None},
                        Case{"srfavlist.skin", "", "enter", StageResult::None},
                        Case{"list.skin", "mapcountry", "enter", StageResult::None},
                        Case{"list.skin", "tune", "select", StageResult::None},
                        Case{"audio.skin", "mapcountry", "select", StageResult::None}}) {
    for (const char* word : {"select", "select+"}) {
      SCOPED_TRACE(std::string(c.screen) + " " + c.target + " " + word);
      cs().OSKTarget = c.target;
      const Outcome out = Stage(c.screen, word);
      EXPECT_EQ(out.result, c.result);
      // Both words are rewritten to the same command, but where nothing applies "select+" must
      // keep its plus sign.
      EXPECT_EQ(out.cmd, std::string(c.cmd) == "select" ? word : c.cmd);
    }
  }
}

TEST_F(ListContextWordsTest, ListWordsOnAScreenWithoutListsLeaveTheirWords) {
  ScreenHandle bare = AddScreen("audio.skin");
  // The list pointer is kept here and put back at the end, so the screen is without its browser
  // list only while the words run.
  TouchList* const list = bare->DL;
  bare->DL = nullptr;
  for (const char* word : {"back", "flashback", "add1"}) {
    SCOPED_TRACE(word);
    std::string cmd = word;
    bool repeat = false;
    EXPECT_EQ(ExecSimpleCommand(cmd, bare, repeat), StageResult::None);
    EXPECT_EQ(cmd, word);
    EXPECT_FALSE(repeat);
  }
  bare->DL = list;
  EXPECT_THAT(services, IsEmpty());
}

}  // namespace
}  // namespace dw::test
