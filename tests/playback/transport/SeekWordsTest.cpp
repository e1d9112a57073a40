// "seekto;", "seek;", "player;" and "playsound;" through the dispatcher: the
// music player's position, the movie's percentage while video plays, the
// adapter's own commands, and sounds on a second libmpv player.
#include "playback/transport/SeekWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "playback/player/MpvPlayer.h"
#include "playback/SoundPlayer.h"
#include "playback/transport/TransportFixture.h"
#include "support/AudioFiles.h"
#include "support/VideoFormMovie.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SeekCase {
  const char* name;
  const char* command;
  int32_t at;       // the position before, ms
  int32_t asked;    // SetTrackPosition's argument
  int32_t movedTo;  // where the player stands then
};

class SeekTest : public TransportTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, TheSeekVerbsMoveThePlayersPosition) {
  const SeekCase& c = GetParam();
  songs->lengths[songs->list(0)] = 24 * 3600 * 1000;
  PlayerAt("PLAYING", 0);
  songs->FakePlayer::SetTrackPosition(c.at);
  Run(std::string("\"") + c.command + "\"");
  EXPECT_THAT(songs->calls, ::testing::Contains("SetTrackPosition " + std::to_string(c.asked)));
  EXPECT_EQ(songs->FakePlayer::GetTrackPosition(), c.movedTo);
  EXPECT_THAT(refreshed, IsEmpty());
  EXPECT_THAT(unmatched, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeekTest,
    ::testing::Values(SeekCase{"HoursMinutesSeconds", "seekto;01:02:03", 0, 3723000, 3723000},
                      SeekCase{"MinutesSeconds", "seekto;02:30", 0, 150000, 150000},
                      // The seconds are read from the fourth character.
                      SeekCase{"OneDigitMinutes", "seekto;2:30", 0, 120000, 120000},
                      SeekCase{"EmptyTimeIsTheStart", "seekto;", 9000, 0, 0},
                      SeekCase{"Back", "seek;-10", 30000, 20000, 20000},
                      SeekCase{"Fraction", "seek;2.5", 1000, 3500, 3500},
                      SeekCase{"NoNumberStays", "seek;abc", 30000, 30000, 30000},
                      // The adapter keeps a position before the start at the start.
                      SeekCase{"BeforeTheStartIsTheStart", "seek;-100", 30000, -70000, 0}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, ASeekBeyondThirtyTwoBitsIsSkipped) {
  PlayerAt("PLAYING", 0);
  Run("\"seek;1e300\"");
  EXPECT_THAT(songs->calls, ElementsAre("GetTrackPosition"));
  EXPECT_THAT(unmatched, IsEmpty());
}

struct MovieSeekCase {
  const char* name;
  const char* command;
  const char* total;
  const char* position;
  int32_t percent;  // -1: no seek
};

class MovieSeekTest : public TransportTest, public ::testing::WithParamInterface<MovieSeekCase> {};

TEST_P(MovieSeekTest, WhileVideoPlaysTheMovieMovesByPercent) {
  const MovieSeekCase& c = GetParam();
  app().touchlist.VideoIsActive = true;
  app().shell.builtinvideo = true;
  VideoForm& video = app().screen.frmMP;
  // A movie of two minutes: each per cent is 1.2 s.
  FakeMovie& movie = OpenVideoFormMovie(platform.Clock(), 120);
  video.TotalTime = c.total;
  video.Position = c.position;
  Run(std::string("\"") + c.command + "\"");
  if (c.percent < 0)
    EXPECT_THAT(movie.Calls(), IsEmpty());
  else
    EXPECT_THAT(movie.Calls(), ElementsAre("seek " + std::to_string(c.percent * 1200)));
  EXPECT_THAT(songs->calls, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovieSeekTest,
    ::testing::Values(MovieSeekCase{"ToAMinuteOfTwo", "seekto;01:00", "00:02:00", "00:00:00", 50},
                      MovieSeekCase{"BlanksInTheTimeDoNotCount", "seekto; 01:00", "00:02:00", "00:00:00", 50},
                      MovieSeekCase{"ByThirtySeconds", "seek;30", "00:02:00", "00:01:00", 75},
                      MovieSeekCase{"NoLengthNoSeek", "seekto;01:00", "00:00", "00:00", -1},
                      MovieSeekCase{"NoLengthTextNoSeek", "seek;10", "", "", -1}),
    [](const ::testing::TestParamInfo<MovieSeekCase>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, PlayerPassesEverythingAfterTheFirstSemicolon) {
  Run("\"player;a;b\"");
  Run("\"Player;\"");
  EXPECT_THAT(songs->calls, ElementsAre("ExCMD a;b", "ExCMD "));
}

// The real adapter takes only its own few words: a text that would run
// something is refused with one line.
TEST_F(TransportTest, ThePlayerVerbRunsNothingOutsideTheAdaptersWords) {
  const std::string victim = Folder().Write("x", "keep");
  app().player.Player = std::make_shared<MpvPlayer>(platform.Loop());
  ClearLog();
  Run("\"player;run rm -rf " + victim + "\"");
  EXPECT_TRUE(std::filesystem::exists(victim));
  EXPECT_THAT(LogStarting("WARNING!"), ElementsAre("WARNING! PLAYER: command not supported: run rm -rf " + victim));
}

class PlaySoundTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    Folder().Write("mpv.conf", "ao=null\n");
  }
  // Lets the loop drain the sound player's events until done, at most 10 s.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      platform.Loop().DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
};

TEST_F(PlaySoundTest, ASoundPlaysWithoutWaitingAndItsEndIsDrainedOnTheLoop) {
  const std::string minute = Folder().Write("minute.wav", WavBytes(60000));
  const std::string blip = Folder().Write("a.wav", WavBytes(300));
  songs->calls.clear();
  Run("\"playsound;" + minute + "\"");
  // The word came back while its minute-long sound plays.
  ASSERT_TRUE(app().player.Sounds);
  EXPECT_EQ(app().player.Sounds->Ended(), 0);
  // The next sound takes its place on the same player and plays to its end,
  // which the loop drains.
  const SoundPlayer* first = app().player.Sounds.get();
  Run("\"PLAYSOUND;" + blip + "\"");
  EXPECT_EQ(app().player.Sounds.get(), first);
  EXPECT_TRUE(PumpUntil([] { return app().player.Sounds->Ended() >= 1; }));
  EXPECT_THAT(songs->calls, IsEmpty()) << "the music player is not touched";
}

TEST_F(PlaySoundTest, NothingPlaysWithoutASoundFile) {
  std::filesystem::create_directories(Folder() / "folder");
  ClearLog();
  for (const std::string& file : {std::string(), Folder() / "missing.wav", Folder() / "folder"})
    Run("\"playsound;" + file + "\"");
  Run("\"playsound\"");
  EXPECT_FALSE(app().player.Sounds) << "no player was made";
  EXPECT_EQ(LogStarting("WARNING! playsound: no sound file").size(), 3u);
  EXPECT_THAT(unmatched, ::testing::Contains("playsound"));
}

}  // namespace
}  // namespace dw::test
