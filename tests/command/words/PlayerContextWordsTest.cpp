// The player words as the active source reads them: the radio, XM and
// Sirius take "play" and "stop" for their own modes, video steps its list,
// and "prev2" tells a track's start from its middle by the player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/ContextWordsFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how the player words change with the active source, mostly by running one stage on a
// named screen and looking at its outcome. A result of None passes the command on, perhaps
// rewritten into another word, while Done means the stage did the work itself. Tuner calls are
// collected in "services" and the player is a fake whose position can be read back. The last tests
// go through the dispatcher to show where a word ends up.
class PlayerContextWordsTest : public ContextWordsTest {
 protected:
  // Sets all three flags at once, so nothing stays active from the case before.
  void Sources(bool radio, bool xm, bool sr) {
    app().radio.RadioIsActive = radio;
    app().radio.XMIsActive = xm;
    app().radio.SRIsActive = sr;
  }
};

TEST_F(PlayerContextWordsTest, PlayBecomesTheActiveSourcesMode) {
  struct Case {
    const char* word;
    bool radio, xm, sr;
    const char* cmd;
  };
  // With both the radio and XM active the satellite reading wins: "scanmode", not "presetmode".
  for (const Case& c : {Case{"audioplay", false, false, false, "play"}, Case{"Play", false, false, false, "play"},
                        Case{"play", true, false, false, "presetmode"}, Case{"play", false, true, false, "scanmode"},
                        Case{"audioplay", false, false, true, "scanmode"},
                        Case{"play", true, true, false, "scanmode"}}) {
    SCOPED_TRACE(std::string(c.word) + (c.radio ? " radio" : "") + (c.xm ? " xm" : "") + (c.sr ? " sr" : ""));
    Sources(c.radio, c.xm, c.sr);
    const Outcome out = Stage("audio.skin", c.word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
  }
  EXPECT_THAT(services, IsEmpty());
}

TEST_F(PlayerContextWordsTest, PlayOnASatelliteScreenTunesTheSelectedChannelAndNothingElse) {
  s().ShowPL = true;
  // The channel is the number that begins the row's text after the three-letter "LST" mark: the
  // selected row 1 gives 12. A blank before the number is skipped, so row 2 below gives 7.
  Rows(PL(), {"LST1 Pop", "LST12 Jazz", "LST 7 Talk"}, 1);
  Sources(false, true, false);
  Outcome out = Stage("xm.skin", "play");
  EXPECT_EQ(out.result, StageResult::Done);
  EXPECT_THAT(services, ElementsAre("XMTune(12)"));

  services.clear();
  PL().SetValue(2);
  Sources(false, false, true);
  out = Stage("sirius.skin", "audioplay");
  EXPECT_EQ(out.result, StageResult::Done);
  EXPECT_THAT(services, ElementsAre("SRTune(7)"));
}

TEST_F(PlayerContextWordsTest, AChannelRowWithoutANumberTunesNothing) {
  s().ShowPL = true;
  Rows(PL(), {"LSTabc", "LST"}, 0);
  Sources(false, true, false);
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    PL().SetValue(row);
    const Outcome out = Stage("xm.skin", "play");
    EXPECT_EQ(out.result, StageResult::None);
    // The word stays "play" and does not turn into "scanmode", although XM is active.
    EXPECT_EQ(out.cmd, "play");
  }
  EXPECT_THAT(services, IsEmpty());
}

TEST_F(PlayerContextWordsTest, StopBecomesTheRadioScanOrTheMasterMute) {
  struct Case {
    bool radio, xm, sr;
    const char* cmd;
  };
  // A satellite source decides here too: the radio alone scans, but together with XM it mutes.
  for (const Case& c : {Case{false, false, false, "stop"}, Case{true, false, false, "scan"},
                        Case{true, true, false, "mastermute"}, Case{false, false, true, "mastermute"}}) {
    SCOPED_TRACE(c.cmd);
    Sources(c.radio, c.xm, c.sr);
    const Outcome out = Stage("audio.skin", "stop");
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
  }
}

TEST_F(PlayerContextWordsTest, TrackStepsMoveTheVideoListOrThePlayer) {
  auto player = std::make_shared<FakePlayer>(4);
  player->SetPlaylistPos(2);
  app().player.Player = player;

  app().touchlist.VideoIsActive = true;
  Outcome out = Stage("video.skin", "nexttrack");
  EXPECT_EQ(out.result, StageResult::None);
  // The video list is moved by a later handler, so the stage only renames the word and leaves the
  // player at position 2.
  EXPECT_EQ(out.cmd, "down");
  out = Stage("video.skin", "prevtrack");
  EXPECT_EQ(out.cmd, "up");
  EXPECT_EQ(player->GetPlaylistPos(), 2);

  app().touchlist.VideoIsActive = false;
  out = Stage("audio.skin", "NextTrack");
  // The stage steps the player itself, from 2 to 3 and back, so nothing is left for later stages.
  EXPECT_EQ(out.result, StageResult::Done);
  EXPECT_EQ(player->GetPlaylistPos(), 3);
  out = Stage("audio.skin", "prevtrack");
  EXPECT_EQ(out.result, StageResult::Done);
  EXPECT_EQ(player->GetPlaylistPos(), 2);
}

TEST_F(PlayerContextWordsTest, Prev2GoesToThePreviousTrackOnlyNearTheStart) {
  auto player = std::make_shared<FakePlayer>(2);
  app().player.Player = player;
  struct Case {
    int32_t position;
    bool repeat;
    const char* cmd;
  };
  // The limit is 5000: 4999 still goes to the previous track, while 5000 returns to the start of
  // this one. A repeated command skips the test, so 60000 with repeat gives "prev" as well.
  for (const Case& c : {Case{0, false, "prev"}, Case{4900, false, "prev"}, Case{4999, false, "prev"},
                        Case{5000, false, "seekto;00:00"}, Case{60000, false, "seekto;00:00"},
                        Case{60000, true, "prev"}}) {
    SCOPED_TRACE(std::to_string(c.position) + (c.repeat ? " repeat" : ""));
    player->SetTrackPosition(c.position);
    const Outcome out = Stage("audio.skin", "prev2", c.repeat);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, c.cmd);
  }
}

TEST_F(PlayerContextWordsTest, WithoutAPlayerTheWordsAreReportedAsNotExecuted) {
  // With no player to ask, the words have to pass through unchanged and without a crash.
  app().player.Player.reset();
  for (const char* word : {"prev2", "nexttrack", "prevtrack"}) {
    SCOPED_TRACE(word);
    const Outcome out = Stage("audio.skin", word);
    EXPECT_EQ(out.result, StageResult::None);
    EXPECT_EQ(out.cmd, word);
  }
  // Records what reaches the end of the handler chain, which shows that no later handler takes
  // "prev2" either.
  RecordEndOfChain();
  Run("\"prev2\"");
  EXPECT_THAT(unmatched, ElementsAre("prev2"));
}

TEST_F(PlayerContextWordsTest, ThroughTheDispatcherPrev2LateInATrackSeeksToItsStart) {
  auto player = std::make_shared<FakePlayer>(2);
  app().player.Player = player;
  player->SetTrackPosition(30000);
  // Records "seekto" with its argument in "seen". At 30000 the track is past the limit of 5000, so
  // the rewritten command must arrive here.
  RecordArgsWords({"seekto"});
  Run("\"prev2\"");
  EXPECT_THAT(seen, ElementsAre("seekto;00:00"));
}

}  // namespace
}  // namespace dw::test
