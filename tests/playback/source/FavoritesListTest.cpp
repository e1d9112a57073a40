// The favourites screen's list: the names of the favourites in
// favorites.ini, and removing one of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command/CommandState.h"
#include "navigation/FavoritesFile.h"
#include "playback/source/SourceScreens.h"
#include "screen/ListEventFixture.h"
#include "shell/DebugLog.h"
#include "support/ChildProcess.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The tests work on a real file in the fixture's own folder. SetUp writes kFavorites there, a test
// then acts through the screen's ShowForm or the DeleteFavorite hook, and the outcome is compared
// as list rows or as the exact bytes on disk.
class FavoritesListTest : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    InstallFavoritesList();
    screen().Tag = "favorites.skin";
    app().screen.CurScreen = "favorites.skin";
    screen().ShowDL = true;
    file = FavoritesFilePath();
    // Write and Read cut the test folder off the front by its length alone, so a path outside that
    // folder would give them a meaningless name. The assert ends the test before anything is
    // written.
    ASSERT_TRUE(file.starts_with(dir.Path())) << file;
    Write(kFavorites);
  }
  void Write(const std::string& bytes) const { dir.Write(file.substr(dir.Path().size()), bytes); }
  std::string Read() const { return dir.Read(file.substr(dir.Path().size())); }
  // Max() counts as a valid index, hence the <=. Empty items are skipped, so a name's place in the
  // result can differ from its index in the list.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int32_t i = 0; i <= DL().Max(); ++i)
      if (!DL().GetItem(i).empty()) out.push_back(DL().GetItem(i));
    return out;
  }
  void Delete(int32_t row) { app().command.Hooks.DeleteFavorite(row); }

  // Three favourites stand among a blank line and a line without "||", and the last line ends in a
  // bare "\n", so a delete that normalises line ends or drops foreign lines shows up in the bytes.
  static constexpr const char* kFavorites = "Home||1||2\r\n\r\njunk\r\nWork||3||4\r\nGym||5\n";
  std::string file;
};

TEST_F(FavoritesListTest, ShowingTheScreenListsTheNamesOfTheFavourites) {
  screen().ShowForm();
  EXPECT_THAT(Rows(), ElementsAre("Home", "Work", "Gym"));
}

TEST_F(FavoritesListTest, DeleteRemovesTheRowShownAndKeepsEveryOtherLineAsItWas) {
  struct Case {
    int32_t row;
    const char* after;
  };
  const Case cases[] = {
      {0, "\r\njunk\r\nWork||3||4\r\nGym||5\n"},
      // Blank and foreign lines are no rows: row 1 is Work, not the blank line.
      {1, "Home||1||2\r\n\r\njunk\r\nGym||5\n"},
      {2, "Home||1||2\r\n\r\njunk\r\nWork||3||4\r\n"},
  };
  for (const Case& c : cases) {
    // The file is written afresh for each case, so that the row number counts against all three
    // favourites.
    Write(kFavorites);
    Delete(c.row);
    EXPECT_EQ(Read(), c.after) << c.row;
    screen().ShowForm();
    EXPECT_THAT(Rows(), SizeIs(2)) << c.row;
  }
}

// A file whose last line lost its end (edited by hand) gets one before the
// new place, which otherwise would be glued into that line and lost.
TEST_F(FavoritesListTest, APlaceAddedStartsALineOfItsOwn) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"Home||1||2", "Home||1||2\r\nWork||3||4\r\n"},
      {"Home||1||2\n", "Home||1||2\nWork||3||4\r\n"},
      {"Home||1||2\r\n", "Home||1||2\r\nWork||3||4\r\n"},
      {"", "Work||3||4\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Write(c.before);
    AppendFavorite("Work||3||4");
    EXPECT_EQ(Read(), c.after);
    // Row 0 comes back without its line end. In the empty file the added place is itself row 0; in
    // the others Home must still be there, unglued.
    EXPECT_EQ(FavoriteRow(0), std::optional<std::string>(c.before[0] ? "Home||1||2" : "Work||3||4"));
    screen().ShowForm();
    EXPECT_EQ(Rows().back(), "Work");
  }
}

TEST_F(FavoritesListTest, ARowThatIsNotThereWritesNothing) {
  const auto before = std::filesystem::last_write_time(file);
  // The time is set an hour back because rewriting the same bytes would pass the content check; a
  // fresh time stamp gives such a write away.
  std::filesystem::last_write_time(file, before - std::chrono::hours(1));
  const auto old = std::filesystem::last_write_time(file);
  // Valid rows are 0 to 2. Row 3 is the first one past the favourites, yet still a line index of
  // the five-line file, so counting lines instead of favourites would delete something.
  for (int32_t row : {-1, 3, 5}) Delete(row);
  EXPECT_EQ(Read(), kFavorites);
  EXPECT_EQ(std::filesystem::last_write_time(file), old);
}

TEST_F(FavoritesListTest, AFailedWriteKeepsEveryFavouriteAndSaysSo) {
  WriteDebugLog("the log is open before its folder turns read-only");
  ::chmod(dir.Path().c_str(), 0555);
  // In a child that obeys file modes as an ordinary user does.
  const int code = RunInChild({.obeyFileModes = true}, [this] {
    Delete(1);
    return 0;
  });
  ::chmod(dir.Path().c_str(), 0755);
  // The folder is writable again before this first assertion, which may return early and would
  // otherwise leave a read-only folder behind.
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Read(), kFavorites);
  EXPECT_THAT(LogStarting("ERROR: favorites.ini"), SizeIs(1));
}

TEST_F(FavoritesListTest, WithoutAFileTheListIsEmptyAndDeleteCreatesNothing) {
  std::filesystem::remove(file);
  // A stale row goes in first, so the empty result shows that ShowForm cleared the list.
  Fill(DL(), {"LSTstale"});
  screen().ShowForm();
  EXPECT_THAT(Rows(), IsEmpty());
  Delete(0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace dw::test
