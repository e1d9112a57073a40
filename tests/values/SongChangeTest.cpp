// The refresh following the player: a song change moves the counters, plays
// a position set aside, moves the play list and the browser list to the
// playing entry, reads its tags once and finds its cover picture; the
// player's list file is followed while the player runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"
#include "shell/Text.h"
#include "support/TempDir.h"
#include "touchlist/TouchList.h"
#include "values/ScreenRefreshFixture.h"

namespace dw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A player whose position reads whatever the test says.
struct StuckPlayer : FakePlayer {
  // The value is returned unchecked, so a test can report positions that no entry has, such as -7
  // or 1000000.
  int32_t at = 0;
  int32_t GetPlaylistPos() override { return at; }
};

// Ties a FakePlayer to the app's own copies of its paths and titles, and starts where player and
// counters agree, so a Refresh without a Select before it sees no song change. Tests move the
// player with Select and then call Refresh, which compares the position with the stored counter.
class SongChangeTest : public ScreenRefreshTest {
 protected:
  void SetUp() override {
    ScreenRefreshTest::SetUp();
    // The argument is the last position, not the number of entries: positions 0 to 5 make six,
    // which is why the loop below includes 5.
    player = std::make_shared<FakePlayer>(5);
    // The app and the fixture share this one player. A test that puts another into
    // app().player.Player can no longer steer it through Select.
    app().player.Player = player;
    app().player.PlaylistPaths.clear();
    app().player.PlaylistTitles.clear();
    for (int i = 0; i <= 5; ++i) {
      app().player.PlaylistPaths.push_back(player->list(i));
      app().player.PlaylistTitles.push_back("title " + std::to_string(i));
    }
    // The first entry counts as seen already.
    player->SetPlaylistPos(0);
    // The counter is one more than the player's position, so position 0 is track 1. Any other
    // value here would make the first Refresh of each test look like a song change.
    app().values.Refresh.CurTrack = 1;
    app().values.Refresh.CurTrackFile = app().player.PlaylistPaths[0];
  }
  void Select(int32_t i) { player->SetPlaylistPos(i); }

  std::shared_ptr<FakePlayer> player;
};

TEST_F(SongChangeTest, APositionChangeMovesTheCountersAndNothingElseMovesThem) {
  // No position in the list gives 7 (position 5 gives 6), so a LastTrack of 7 can only be the old
  // counter carried over. Position 2 then gives 3, and position 4 gives 5 with 3 moved to
  // LastTrack.
  app().values.Refresh.CurTrack = 7;
  Select(2);
  Refresh();
  EXPECT_EQ(app().values.Refresh.CurTrack, 3);
  EXPECT_EQ(app().values.Refresh.LastTrack, 7);
  Refresh();
  EXPECT_EQ(app().values.Refresh.LastTrack, 7) << "no change, no move";
  Select(4);
  Refresh();
  EXPECT_EQ(app().values.Refresh.CurTrack, 5);
  EXPECT_EQ(app().values.Refresh.LastTrack, 3);
}

TEST_F(SongChangeTest, TheTagsAreReadOncePerSongNotOnEveryRefresh) {
  Select(2);
  Refresh();
  const std::string fields = app().values.CurrentTrackTags;
  // A file that does not exist is titled by its name: entry2.
  EXPECT_NE(fields.find("entry2"), std::string::npos) << fields;
  // A marker that reading the tags would overwrite; it has to survive two refreshes at the same
  // position.
  app().values.CurrentTrackTags = "kept";
  Refresh();
  Refresh();
  EXPECT_EQ(app().values.CurrentTrackTags, "kept");
  Select(3);
  Refresh();
  EXPECT_NE(app().values.CurrentTrackTags.find("entry3"), std::string::npos);
}

TEST_F(SongChangeTest, APendingPositionPlaysAtTheNextSongChangeAndIsUsedOnce) {
  // The pending value is a position, counted from 0, so playing it gives CurTrack 6. Select(1)
  // only supplies the change that sets it off; entry 1 itself is passed over. Afterwards -1 means
  // that nothing is pending.
  app().values.Refresh.PlaylistPos = 5;
  Select(1);
  Refresh();
  EXPECT_EQ(player->GetPlaylistPos(), 5);
  EXPECT_EQ(player->Status(), "PLAYING");
  EXPECT_EQ(app().values.Refresh.PlaylistPos, -1);
  EXPECT_EQ(app().values.Refresh.CurTrack, 6) << "the entry that plays now";
  EXPECT_NE(app().values.CurrentTrackTags.find("entry5"), std::string::npos);
  // Stopping first makes a second use visible: if the pending position were played again, the
  // status would return to PLAYING and the position to 5 instead of staying at 2.
  player->StopTrack();
  Select(2);
  Refresh();
  EXPECT_EQ(player->GetPlaylistPos(), 2);
  EXPECT_EQ(player->Status(), "STOPPED");
}

TEST_F(SongChangeTest, WithoutAChangeAPendingPositionWaits) {
  // The player still stands at position 0, which matches CurTrack 1, so this refresh has no song
  // change to use the pending position up.
  app().values.Refresh.PlaylistPos = 5;
  Refresh();
  EXPECT_EQ(player->GetPlaylistPos(), 0);
  EXPECT_EQ(app().values.Refresh.PlaylistPos, 5);
}

struct RefreshFollowCase {
  const char* name;
  bool listFollowsSong;
  bool radio;
  // The row expected after the refresh: 2 when the list follows the player, 0 when it stays on its
  // first row.
  int32_t plValue;
};

class RefreshPlayListFollowsTest : public SongChangeTest, public ::testing::WithParamInterface<RefreshFollowCase> {};

TEST_P(RefreshPlayListFollowsTest, ThePlayListMovesToThePlayingEntry) {
  app().shell.listfollowssong = GetParam().listFollowsSong;
  app().radio.RadioIsActive = GetParam().radio;
  screen().ShowPL = true;
  TouchList& pl = *screen().PL;
  for (int i = 0; i <= 5; ++i) pl.AddItem("row " + std::to_string(i));
  pl.View.LaidOut = true;
  Select(2);
  Refresh();
  EXPECT_EQ(pl.Value(), GetParam().plValue);
  const auto& queued = pl.QueuedEvents();
  // A list that moved has "SCRL" as its last queued event; one that stayed must not. An empty
  // queue is tested first because back() needs an element.
  const bool centred = !queued.empty() && queued.back() == "SCRL";
  EXPECT_EQ(centred, GetParam().plValue == 2);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. RadioActive leaves the setting on to show that the radio overrides it.
INSTANTIATE_TEST_SUITE_P(Settings, RefreshPlayListFollowsTest,
                         ::testing::Values(RefreshFollowCase{"Follows", true, false, 2},
                                           RefreshFollowCase{"SettingOff", false, false, 0},
                                           RefreshFollowCase{"RadioActive", true, true, 0}),
                         [](const ::testing::TestParamInfo<RefreshFollowCase>& info) { return std::string(info.param.name); });

TEST_F(SongChangeTest, TheRadioSourcesHaveNoSongChanges) {
  // Each flag is cleared before the next is set, so every source is tested alone. No Refresh may
  // run with all three off: the player is at position 3 by then, and the counter would move to 4.
  for (bool RadioState::*flag : {&RadioState::RadioIsActive, &RadioState::XMIsActive, &RadioState::SRIsActive}) {
    app().radio.*flag = true;
    Select(3);
    Refresh();
    EXPECT_EQ(app().values.Refresh.CurTrack, 1);
    app().radio.*flag = false;
  }
}

TEST_F(SongChangeTest, TheBrowserListShowingTheTracksFolderSelectsItsRowWithoutRegardToCase) {
  TempDir music;
  for (const char* name : {"a.mp3", "Song.MP3", "z.mp3"}) music.Write(name, "x");
  // The folder holds "Song.MP3" while the play list says "song.mp3", so an exact comparison of
  // names would find no row.
  app().player.PlaylistPaths[2] = music.Path() + "song.mp3";
  app().shell.listfollowssong = true;
  screen().ShowDL = true;
  TouchList& dl = *screen().DL;
  dl.FileTypes = "mp3";
  dl.SetPath(music.Path());
  ASSERT_EQ(dl.path(), music.Path());
  // The row is looked up instead of assumed, so the test doesn't depend on how the list sorts its
  // rows or what else it shows. Max() is the last row's index, hence the inclusive loop.
  int32_t row = -1;
  for (int32_t i = 0; i <= dl.Max(); ++i)
    if (text::IEquals(dl.GetItem(i), "song.mp3")) row = i;
  ASSERT_GE(row, 0) << "[" << dl.GetList() << "] " << dl.Max();
  // Starts on some other row, so ending on the right one must be the refresh's doing.
  dl.SetValue(row == 0 ? 1 : 0);
  Select(2);
  Refresh();
  EXPECT_EQ(dl.Value(), row);
}

TEST_F(SongChangeTest, TheBrowserListInAnotherFolderStays) {
  TempDir music, other;
  music.Write("song.mp3", "x");
  other.Write("song.mp3", "x");
  other.Write("b.mp3", "x");
  app().player.PlaylistPaths[2] = music.Path() + "song.mp3";
  app().shell.listfollowssong = true;
  screen().ShowDL = true;
  TouchList& dl = *screen().DL;
  dl.FileTypes = "mp3";
  dl.SetPath(other.Path());
  // The start row is b.mp3 because a match by file name alone would then visibly move the
  // selection to song.mp3.
  int32_t before = -1;
  for (int32_t i = 0; i <= dl.Max(); ++i)
    if (text::IEquals(dl.GetItem(i), "b.mp3")) before = i;
  ASSERT_GE(before, 0) << dl.GetList();
  // A row of the same file name that lies in another folder is not chosen.
  dl.SetValue(before);
  Select(2);
  Refresh();
  EXPECT_EQ(dl.Value(), before);
}

TEST_F(SongChangeTest, APositionOutsideTheListKeepsTheTagsAndStillMovesTheCounter) {
  // Below the list, far past it, and the first position past its end, as the valid ones are 0 to
  // 5. The counter still becomes position + 1, here -6, 1000001 and 7. The marks are set again on
  // each pass, so each position must clear the old cover by itself.
  for (int32_t position : {-7, 1000000, 6}) {
    app().values.CurrentTrackTags = "kept";
    app().values.AlbumArtPath = "/old.jpg";
    screen().ShowDL = true;
    app().shell.listfollowssong = true;
    auto stuck = std::make_shared<StuckPlayer>();
    stuck->at = position;
    app().player.Player = stuck;
    Refresh();
    EXPECT_EQ(app().values.CurrentTrackTags, "kept") << position;
    EXPECT_EQ(app().values.AlbumArtPath, "") << position;
    EXPECT_EQ(app().values.Refresh.CurTrack, position + 1);
  }
}

TEST_F(SongChangeTest, AnEmptyTitleCopyIsRebuiltAtASongChange) {
  // One empty entry stands for a copy that was never filled. Position 3 lies outside it, so the
  // tags of entry3 can only be found once the list has been read from the player.
  app().player.PlaylistPaths = {""};
  app().player.PlaylistTitles = {""};
  Select(3);
  Refresh();
  EXPECT_EQ(app().player.PlaylistPaths.size(), 6u) << "read from the player";
  EXPECT_EQ(app().player.PlaylistPaths[3], player->list(3));
  EXPECT_TRUE(app().player.PlaylistStale);
  EXPECT_NE(app().values.CurrentTrackTags.find("entry3"), std::string::npos);
}

TEST_F(SongChangeTest, WithoutAPlayerNothingChanges) {
  app().player.Player.reset();
  Refresh();
  EXPECT_EQ(app().values.Refresh.CurTrack, 1);
}

TEST_F(SongChangeTest, TheCoverIsTheFirstMatchInTheTracksFolderOrItsParent) {
  // Entry 2 has no picture in its own folder m/a/b but one in the parent m/a. For entry 3 neither
  // m/c nor m holds one directly, and the sibling m/a is not searched, so the path found before is
  // emptied.
  TempDir root;
  root.Write("m/a/cover.jpg", "x");
  root.Write("m/a/b/t.mp3", "x");
  root.Write("m/c/t.mp3", "x");
  screen().CoverImage = "*.jpg";
  app().player.PlaylistPaths[2] = root / "m/a/b/t.mp3";
  app().player.PlaylistPaths[3] = root / "m/c/t.mp3";
  Select(2);
  Refresh();
  EXPECT_EQ(app().values.AlbumArtPath, root / "m/a/cover.jpg");
  Select(3);
  Refresh();
  EXPECT_EQ(app().values.AlbumArtPath, "");
}

TEST_F(SongChangeTest, TheRadioPictureFollowsTheStationOnEveryRefresh) {
  // The player stays at position 0 throughout, so the second picture can't come from a song
  // change.
  app().radio.RadioIsActive = true;
  app().radio.RadioFreq = 1043;
  Refresh();
  EXPECT_EQ(app().values.AlbumArtPath, "/radio/1043.png");
  app().radio.RadioFreq = 887;
  Refresh();
  EXPECT_EQ(app().values.AlbumArtPath, "/radio/887.png");
  EXPECT_THAT(trace, Contains("GetRadioArtPath 887"));
}

// ---- The player's list file ----

class RefreshPlaylistFileTest : public SongChangeTest {
 protected:
  void SetUp() override {
    SongChangeTest::SetUp();
    app().shell.winamppath = folder.Path();
    list = folder.Write("winamp.m3u", "#EXTM3U\r\n");
    bool hide = false;
    player->start(hide);
    app().values.Refresh.CurTrack = 1;
  }
  // The player's list now holds n entries and its file is written again.
  void Rewrite(int n) {
    // The file gets only a header and the count, no paths. It serves as the sign of a change, and
    // the entries a test finds afterwards must have come from the player.
    player->ClearPlaylist();
    for (int i = 0; i < n; ++i) player->AddItem("/list/" + std::to_string(i) + ".mp3");
    folder.Write("winamp.m3u", "#EXTM3U\r\n" + std::to_string(n) + "\r\n");
  }
  // Sets the file's time to a second plus nanoseconds.
  void Stamp(long nanoseconds) {
    // The base second is fixed, so Stamp(100) and Stamp(900) differ by 800 nanoseconds within one
    // second. Comparing whole seconds would miss the second rewrite.
    const auto t = std::filesystem::file_time_type(std::chrono::seconds(1700000000) + std::chrono::nanoseconds(nanoseconds));
    std::filesystem::last_write_time(list, t);
  }

  TempDir folder;
  std::string list;
};

struct RefreshFileCase {
  const char* name;
  bool radio;
  bool running;
  bool rebuilt;
};

class RefreshPlaylistFileFollowTest : public RefreshPlaylistFileTest, public ::testing::WithParamInterface<RefreshFileCase> {};

TEST_P(RefreshPlaylistFileFollowTest, TwoRewritesWithinOneSecondAreTwoRebuilds) {
  app().radio.RadioIsActive = GetParam().radio;
  if (!GetParam().running) player->Shutdown();
  Rewrite(3);
  Stamp(100);
  Refresh();
  // Comparing both sides as truth values covers all cases in one line: three entries after a
  // rebuild, otherwise still the six from SetUp.
  EXPECT_EQ(app().player.PlaylistPaths.size() == 3, GetParam().rebuilt);
  EXPECT_EQ(app().player.PlaylistStale, GetParam().rebuilt);
  // Cleared so that the next check speaks for the second rewrite alone.
  app().player.PlaylistStale = false;
  Rewrite(4);
  Stamp(900);
  Refresh();
  EXPECT_EQ(app().player.PlaylistPaths.size() == 4, GetParam().rebuilt);
  EXPECT_EQ(app().player.PlaylistStale, GetParam().rebuilt);
  if (GetParam().rebuilt) {
    EXPECT_EQ(app().player.PlaylistPaths[3], "/list/3.mp3");
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, RefreshPlaylistFileFollowTest,
                         ::testing::Values(RefreshFileCase{"PlayerRuns", false, true, true},
                                           RefreshFileCase{"RadioActive", true, true, false},
                                           RefreshFileCase{"PlayerNotRunning", false, false, false}),
                         [](const ::testing::TestParamInfo<RefreshFileCase>& info) { return std::string(info.param.name); });

TEST_F(RefreshPlaylistFileTest, AnUnchangedFileIsNotReadAgainAndAVanishedFileChangesNothing) {
  Rewrite(3);
  Stamp(100);
  Refresh();
  ASSERT_EQ(app().player.PlaylistPaths.size(), 3u);
  app().player.PlaylistStale = false;
  // The player now holds four entries while the file is untouched; a size still at 3 shows that
  // the list was not read again.
  player->AddItem("/list/extra.mp3");
  Refresh();
  EXPECT_EQ(app().player.PlaylistPaths.size(), 3u);
  std::filesystem::remove(list);
  Refresh();
  EXPECT_EQ(app().player.PlaylistPaths.size(), 3u);
  EXPECT_FALSE(app().player.PlaylistStale);
}

}  // namespace
}  // namespace dw::test
