// The player's switches, "recall", "setnext", "saveresume" and the player
// program's words through the dispatcher.
#include "playback/transport/PlayerSwitchWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "playback/transport/TransportFixture.h"
#include "shell/FileManager.h"
#include "shell/Text.h"
#include "values/ScreenRefresh.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starting with both off, four presses go through every combination and end where they began. Each
// press sends the player both switches, repeat first, even when one has not changed: the third
// sends "Shuffle on" again.
TEST_F(TransportTest, ShuffleRepeatCyclesRepeatShuffleBothNeither) {
  const ShellState& s = app().shell;
  std::vector<std::pair<bool, bool>> seenSwitches;
  for (int i = 0; i < 4; ++i) {
    Run("\"shuffle/repeat\"");
    seenSwitches.emplace_back(s.audiorepeat, s.audioshuffle);
  }
  EXPECT_THAT(seenSwitches, ElementsAre(std::pair{true, false}, std::pair{false, true}, std::pair{true, true},
                                        std::pair{false, false}));
  EXPECT_THAT(songs->calls, ElementsAre("Repeat on", "Shuffle off", "Repeat off", "Shuffle on", "Repeat on",
                                        "Shuffle on", "Repeat off", "Shuffle off"));
  EXPECT_EQ(refreshed.size(), 4u);
}

// "shufflevideo" changes only the app's own setting, so the player sees three calls although all
// four words refresh the screen.
TEST_F(TransportTest, TheSingleSwitchWordsToggleTheirOwnSwitch) {
  Run("\"shuffle\"");
  Run("\"repeat\"");
  Run("\"repeat\"");
  Run("\"shufflevideo\"");
  EXPECT_TRUE(app().shell.audioshuffle);
  EXPECT_FALSE(app().shell.audiorepeat);
  EXPECT_TRUE(app().shell.videoshuffle);
  EXPECT_THAT(songs->calls, ElementsAre("Shuffle on", "Repeat on", "Repeat off"));
  EXPECT_EQ(refreshed.size(), 4u);
}

TEST_F(TransportTest, RecallPlaysTheSongBeforeOrTunesTheChannelBefore) {
  // LastTrack counts from one and PlayItem from zero, so 3 plays item 2; a LastTrack of 0 means
  // there is no song before.
  app().values.Refresh.LastTrack = 3;
  Run("\"recall\"");
  EXPECT_THAT(songs->calls, ElementsAre("PlayItem 2"));
  songs->calls.clear();
  // LastTrack is still 3 here, so the active video alone keeps the song from playing. Video is
  // switched off again before the 0 is tried, so each reason is tested by itself.
  app().touchlist.VideoIsActive = true;
  Run("\"recall\"");
  app().touchlist.VideoIsActive = false;
  app().values.Refresh.LastTrack = 0;
  Run("\"recall\"");
  EXPECT_THAT(songs->calls, IsEmpty());

  std::vector<int32_t> tuned;
  app().player.Transport.XMTune = [&](int32_t channel) { tuned.push_back(channel); };
  app().radio.XMIsActive = true;
  // A song to go back to exists again, which shows that an active XM radio takes "recall" for
  // itself: without a previous channel nothing happens, and the song is not played instead.
  app().values.Refresh.LastTrack = 3;
  Run("\"recall\"");  // no channel change yet
  app().radio.XMPreviousChannel = 27;
  Run("\"recall\"");
  EXPECT_THAT(tuned, ElementsAre(27));
  EXPECT_THAT(songs->calls, IsEmpty());
  EXPECT_THAT(refreshed, IsEmpty());
}

// "setnext" sets the highlight aside; the refresh plays it when the song
// playing now ends.
TEST_F(TransportTest, SetNextPlaysTheHighlightAtTheNextSongChange) {
  songs = std::make_shared<TransportPlayer>(6);
  app().player.Player = songs;
  PlayerAt("PLAYING", 0);
  Run("\"setnext\"");
  EXPECT_EQ(app().values.Refresh.PlaylistPos, -1) << "no play list: nothing set aside";
  ShowPlayList(menu, 7, 5);
  Run("\"setnext\"");
  EXPECT_EQ(app().values.Refresh.PlaylistPos, 5);
  EXPECT_THAT(refreshed, IsEmpty());

  menu->Window().Show();
  app().values.Refresh.CurTrack = 1;
  // The song must end before the refresh runs, as it is the refresh that sees the end and starts
  // position 5. PlaylistPos then returns to -1, so the choice is used once.
  songs->EndTrack();
  UpdateScreen(*menu);
  EXPECT_EQ(songs->GetPlaylistPos(), 5);
  EXPECT_EQ(songs->Status(), "PLAYING");
  EXPECT_EQ(app().values.Refresh.PlaylistPos, -1);
}

// Reads the file afresh on each call. A file that cannot be opened reads as empty text, which is
// why the callers check the number of lines before indexing.
std::vector<std::string> ResumeLines() {
  std::ifstream in(CachePath("resume.ini"), std::ios::binary);
  return text::SplitLines(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(TransportTest, SaveResumeKeepsTheSongLinesAwayFromTheMusic) {
  // A minute long, so the 7 and then 5 seconds played below stay inside the song.
  songs->lengths[songs->list(1)] = 60000;
  PlayerAt("PLAYING", 1);
  songs->Advance(7000);
  app().player.activesourceid = 5;
  Run("\"saveresume\"");
  std::vector<std::string> lines = ResumeLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], "7000");

  // Away from the music the song lines stay as they are.
  songs->Advance(5000);
  // The song now stands at 12000 ms, so a second line that still says 7000 proves that saving from
  // source 2 did not rewrite it.
  app().player.activesourceid = 2;
  Run("\"saveresume\"");
  lines = ResumeLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "7000");
  EXPECT_THAT(refreshed, IsEmpty());
}

TEST_F(TransportTest, ThePlayerProgramsWords) {
  // Makes "startwinamp" start the player hidden, seen as "start hidden" among the calls. The cue
  // words reach the player in lower case, however they were typed.
  app().shell.hideplayer = true;
  for (const char* word : {"\"closewinamp\"", "\"startwinamp\"", "\"cuenext\"", "\"CUEPREV\""}) Run(word);
  EXPECT_THAT(songs->calls, ElementsAre("Shutdown", "StopTrack", "start hidden", "ExCMD cuenext", "ExCMD cueprev"));
  EXPECT_THAT(refreshed, IsEmpty());
}

}  // namespace
}  // namespace dw::test
