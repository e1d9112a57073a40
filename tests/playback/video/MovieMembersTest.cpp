// The movie player's members, run alike on libmpv (real clips, real time,
// null sound) and on the scripted FakeMovie (the same clips described, a
// clock moved by hand), so the fake the screens' tests use cannot drift
// from the real player: status words, lengths and positions, moves in and
// out of range, the end of a movie, the picture's size, and every member on
// a movie that is closed or was never opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/loop/FakeClock.h"
#include "playback/video/MovieFixture.h"
#include "support/FakeMovie.h"
#include "support/Patience.h"
#include "support/TextCount.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

enum class MoviePlayerKind { Mpv, Fake };
// Serves both as the test name's suffix, where googletest takes only letters, digits and
// underscores, and as the text in failure messages.
const char* NameOf(MoviePlayerKind kind) { return kind == MoviePlayerKind::Mpv ? "Mpv" : "Fake"; }
void PrintTo(MoviePlayerKind kind, std::ostream* os) { *os << NameOf(kind); }

// Each test acts through subject, which points at the base fixture's MpvMovie or at the FakeMovie
// made here and owns neither. In the fake's runs the loop and the movie share one hand-moved
// clock, so LetPlay and Pass can drive either player with the same calls.
class MovieMembers : public test::BasicMovieFixture<::testing::TestWithParam<MoviePlayerKind>> {
 public:
  using BasicMovieFixture::Wide;

 protected:
  // Called from the base SetUp while it builds the runtime, so before fake and subject exist. The
  // runtime owns the clock; fakeClock_ only borrows it, stays null for libmpv and must not be used
  // once the runtime is gone.
  std::unique_ptr<platform::Clock> MakeClock() override {
    if (Real()) return BasicMovieFixture::MakeClock();
    auto clock = std::make_unique<platform::FakeClock>();
    fakeClock_ = clock.get();
    return clock;
  }

  void SetUp() override {
    BasicMovieFixture::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this check the code
    // below would go on with no runtime and crash instead of reporting that ffmpeg made no clip.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(Wide().empty() || Sound().empty()) << "ffmpeg made no clip";
    if (Real()) {
      subject = movie.get();
      return;
    }
    fake = std::make_unique<test::FakeMovie>(runtime->Loop().GetClock());
    // These descriptions have to match the clips ffmpeg makes, since both players are held to the
    // same lengths, sizes and frame counts. The sound file's zero frame rate and size stand for
    // having no picture.
    fake->SetClip(red_, {.seconds = 3, .fps = 25, .width = 160, .height = 120});
    fake->SetClip(Wide(), {.seconds = 65, .fps = 25, .width = 320, .height = 180});
    fake->SetClip(Sound(), {.seconds = 4, .fps = 0, .width = 0, .height = 0});
    subject = fake.get();
  }

  void TearDown() override {
    // The fake was given the runtime's clock, so it goes before the base TearDown destroys the
    // runtime.
    fake.reset();
    BasicMovieFixture::TearDown();
  }

  bool Real() const { return GetParam() == MoviePlayerKind::Mpv; }

 public:
  // Public, like Wide, because the step functions get a MovieMembers reference, and a derived test
  // class cannot reach protected members through a reference to its base.
  void OpenClip(const std::string& path) {
    subject->Filename = path;
    subject->openMovieWindow(Hwnd(), "child");
  }

  // Lets the movie play until done or limit: real time for libmpv, the
  // fake clock moved on in small steps for the fake.
  bool LetPlay(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (Real()) return runtime->Loop().RunUntil(done, limit);
    // done is asked before each step and once more after the last, so a condition met exactly at
    // the limit still counts. A limit of 300 ms makes fifteen steps; one that is no multiple of 20
    // ms is overrun by part of a step.
    for (auto waited = 0ms; waited < limit; waited += 20ms) {
      if (done()) return true;
      fakeClock_->Advance(20ms);
      // Gives the loop its turn at the new time, as the real loop would have while waiting.
      runtime->Loop().DoEvents();
    }
    return done();
  }
  void Pass(std::chrono::milliseconds time) {
    // The condition is never met, so the whole time passes.
    LetPlay([] { return false; }, time);
  }

 protected:
  platform::FakeClock* fakeClock_ = nullptr;
  std::unique_ptr<test::FakeMovie> fake;
  MovieModule* subject = nullptr;
};

// How near a position must be: a stopped or paused movie stands where it
// was put; a playing one has moved on by the time passed, give or take what
// a loaded machine adds.
constexpr long kPositionSlackMs = 100;
// Added only above the expected position: a movie 300 ms after a move to 40 s may read from 39900
// to 41800.
constexpr long kPlayingSlackMs = 1500;

// Checks the status and the position against what a step promised. played widens only the upper
// bound, and only for a playing movie; a halted one must be within 100 ms on either side however
// long ago it was halted.
void ExpectStandsAt(MovieModule& m, const char* status, long expectedMs, std::chrono::milliseconds played) {
  EXPECT_EQ(m.getStatus(), status);
  // Read once, so that both bounds judge the same moment of a movie that may be moving.
  const long at = m.getPositionInMS();
  // Made a string because comparing the two character pointers would compare addresses and not the
  // words.
  if (std::string(status) == "Playing") {
    EXPECT_GE(at, expectedMs - kPositionSlackMs);
    EXPECT_LE(at, expectedMs + played.count() + kPlayingSlackMs);
    EXPECT_EQ(m.getRate(), 1000);
  } else {
    EXPECT_NEAR(at, expectedMs, kPositionSlackMs);
  }
}

// A pause or stop: the movie then stands where it halted, read at once (a
// crowded machine may have let it play on a little since the step before).
auto HaltAndRead(void (MovieModule::*halt)()) {
  // Leaves the incoming position unused and answers the one read after the halt, which becomes the
  // expected value for the checks that follow. The member pointer lets pause and stop share this.
  return [halt](MovieMembers&, MovieModule& m, long) {
    (m.*halt)();
    EXPECT_EQ(m.Error, 0);
    return m.getPositionInMS();
  };
}

// One step of a sequence that runs on a single movie. The last three fields are what must hold
// after the step: the status word, whether Error is set, and whether Played answers true, which it
// goes on doing through later pauses and stops.
struct WideClipStep {
  const char* what;
  // Acts on the movie, standing at `at` ms; answers where it should then
  // stand.
  std::function<long(MovieMembers&, MovieModule&, long at)> act;
  const char* status;
  bool errorSet;
  bool played;
};

TEST_P(MovieMembers, TheWideClipStopsPausesPlaysAndMovesWithinItsLength) {
  // The order matters: each step starts from the state and position the one before it left. Moving
  // or removing a step changes what later ones start from, and may turn a refused move into a
  // valid one.
  const WideClipStep steps[] = {
      {"opened: stopped at its start",
       [](MovieMembers& t, MovieModule&, long) {
         t.OpenClip(t.Wide());
         return 0L;
       },
       "Stopped", false, false},
      {"paused", HaltAndRead(&MovieModule::pauseMovie), "Paused", false, false},
      {"moved to 20 s while paused: stays paused",
       [](auto&, MovieModule& m, long) {
         long second = 20;
         m.setPositionTo(second);
         EXPECT_EQ(second, 20000) << "the caller's variable holds milliseconds";
         return 20000L;
       },
       "Paused", false, false},
      {"played from there", [](auto&, MovieModule& m, long at) { m.playMovie(); return at; }, "Playing", false, true},
      {"paused again", HaltAndRead(&MovieModule::pauseMovie), "Paused", false, true},
      {"forward 5 s from paused plays from the new point",
       [](auto&, MovieModule& m, long at) {
         // Moving by an amount starts a paused movie playing, while setPositionTo above keeps it
         // paused; the two kinds of move are kept apart by these rows.
         m.forwardBySeconds(5);
         return at + 5000;
       },
       "Playing", false, true},
      {"paused once more", HaltAndRead(&MovieModule::pauseMovie), "Paused", false, true},
      {"rewind past the start moves nothing",
       [](auto&, MovieModule& m, long at) {
         // The movie stands near 25 s, so going back 99999 ms would end before zero and is
         // refused.
         m.rewindByMS(99999);
         const long refused = m.Error;
         EXPECT_NE(refused, 0);
         // Taken as seconds this is 99999000 ms, far past the 65000 ms length. The variable is
         // converted even though the move is refused.
         long second = 99999;
         m.setPositionTo(second);
         EXPECT_EQ(second, 99999000);
         EXPECT_EQ(m.Error, refused) << "a move past the end leaves Error as it was";
         return at;
       },
       "Paused", true, true},
      {"forward past the end moves nothing",
       [](auto&, MovieModule& m, long at) {
         // About 25 s plus 60 s is 85 s, past the end of the 65 s clip. The move is refused as a
         // whole and not cut short at the end.
         m.forwardBySeconds(60);
         return at;
       },
       "Paused", true, true},
      {"rewind 2 s from paused plays from there",
       [](auto&, MovieModule& m, long at) {
         // This move is within the clip, and its success also clears the Error left by the refused
         // ones.
         m.rewindBySeconds(2);
         return at - 2000;
       },
       "Playing", false, true},
      {"moved to 40 s while playing: plays on from there",
       [](auto&, MovieModule& m, long) {
         long second = 40;
         m.setPositionTo(second);
         return 40000L;
       },
       "Playing", false, true},
      {"stopped: halts where it is", HaltAndRead(&MovieModule::stopMovie), "Stopped",
       false, true},
      {"moved to 10 s while stopped: stays stopped",
       [](auto&, MovieModule& m, long) {
         long second = 10;
         m.setPositionTo(second);
         return 10000L;
       },
       "Stopped", false, true},
  };
  // Long enough to see a move that is undone or lands elsewhere after the member has returned; the
  // same checks run before and after it.
  constexpr auto kSettle = 300ms;
  // How far a playing film may have gone since its step: the fake clock's
  // moves, or the real time passed for libmpv (a film plays no faster, and
  // a busy machine may keep the test waiting longer than it asked).
  const auto played = [](std::chrono::steady_clock::time_point since, std::chrono::milliseconds moved) {
    // For the fake the clock's moves normally decide, as the test itself takes little real time.
    // For libmpv the real time since the step does, including any delay of a busy machine.
    return std::max(moved,
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since));
  };
  long at = 0;
  for (const WideClipStep& step : steps) {
    SCOPED_TRACE(step.what);
    const auto acted = std::chrono::steady_clock::now();
    const long expected = step.act(*this, *subject, at);
    // Error is read before ExpectStandsAt, because the getters called there can write it too.
    EXPECT_EQ(subject->Error != 0, step.errorSet) << subject->Error;
    EXPECT_EQ(subject->Played(), step.played);
    ExpectStandsAt(*subject, step.status, expected, played(acted, 0ms));
    // Once mpv has made the move, the movie still stands (or plays on) there.
    Pass(kSettle);
    ExpectStandsAt(*subject, step.status, expected, played(acted, kSettle));
    // Read again and not taken from expected, since a playing movie has moved on during the
    // settling time.
    at = subject->getPositionInMS();
  }
  // The three are the rewind by 99999 ms, the move to 99999 s and the forward by 60 s.
  EXPECT_EQ(test::Occurrences(Log(), "WARNING! Movie: position "), 3u) << "each refused move says so\n" << Log();

  // Stopped at 10 s of the 25 frames a second clip.
  EXPECT_EQ(subject->getTimeFormat(), "milliseconds");
  // 10 s at 25 frames a second is frame 250. The 100 ms allowed for a halted position is two and a
  // half frames, hence the 3.
  EXPECT_NEAR(subject->getPositionInFrames(), 250, 3);
  // Asking for frames switches the time format and asking for seconds switches it back, so these
  // lines depend on their order.
  EXPECT_EQ(subject->getTimeFormat(), "frames");
  EXPECT_EQ(subject->getPositionInSec(), 10);
  EXPECT_EQ(subject->getTimeFormat(), "milliseconds");
  EXPECT_EQ(subject->getFormatPosition(), "00:10");
  EXPECT_EQ(subject->getFormatLength(), "01:05");
  EXPECT_EQ(subject->getLengthInMS(), 65000);
  EXPECT_EQ(subject->getLengthInSec(), 65);
  EXPECT_EQ(subject->checkDeviceReady(), "true");
  EXPECT_EQ(subject->Error, 0);
  EXPECT_EQ(subject->checkError(), "success");
}

TEST_P(MovieMembers, AMoviePlayedToItsEndReadsStoppedWithItsPositionAtItsLength) {
  OpenClip(red_);
  ASSERT_EQ(subject->Error, 0) << Log();
  EXPECT_EQ(subject->getStatus(), "Stopped") << "opened, never played";
  EXPECT_FALSE(subject->Played());
  EXPECT_EQ(subject->getFormatLength(), "00:03");
  subject->playMovie();
  EXPECT_TRUE(subject->Played());
  // Playback has to be seen moving before the jump, so that the end is reached by a movie that
  // really played.
  ASSERT_TRUE(LetPlay([&] { return subject->getPositionInMS() >= 300; }, test::Patience()));
  EXPECT_TRUE(subject->isMoviePlaying());
  // Leaves one second of the 3 s clip to play, which keeps the run on libmpv short.
  long second = 2;
  subject->setPositionTo(second);
  ASSERT_TRUE(LetPlay([&] { return subject->IsMovieStoped(); }, test::Patience())) << subject->getPositionInMS();

  EXPECT_EQ(subject->getStatus(), "Stopped");
  EXPECT_FALSE(subject->isMoviePlaying());
  EXPECT_TRUE(subject->Played()) << "an ended movie is told from a fresh one";
  EXPECT_EQ(subject->getPositionInMS(), subject->getLengthInMS()) << "at the end the position is the length";
  EXPECT_EQ(subject->getFormatPosition(), subject->getFormatLength());
  EXPECT_EQ(subject->getFormatPosition(), "00:03");
  EXPECT_EQ(subject->checkDeviceReady(), "true") << "the file stays loaded at its end";

  // Playing again at the end does not start over: after another 200 ms the position is still 3000.
  // It takes a fresh open, as below, to return to the start.
  subject->playMovie();
  Pass(200ms);
  EXPECT_EQ(subject->getStatus(), "Stopped") << "nothing more to play at the end";
  EXPECT_EQ(subject->getPositionInMS(), 3000);

  OpenClip(red_);
  EXPECT_EQ(subject->getStatus(), "Stopped");
  EXPECT_FALSE(subject->Played()) << "a fresh open has not played";
  EXPECT_EQ(subject->getPositionInMS(), 0);
  subject->playMovie();
  EXPECT_TRUE(subject->Played());
  EXPECT_EQ(subject->getStatus(), "Playing");
}

TEST_P(MovieMembers, ThePictureSizeIsTheClipsAndASoundFileHasNone) {
  OpenClip(Wide());
  ASSERT_EQ(subject->Error, 0);
  // Fills Width and Height, and throws when there is no picture to measure.
  subject->GetSize();
  EXPECT_EQ(subject->Width, 320);
  EXPECT_EQ(subject->Height, 180);

  subject->setVideoOff();
  EXPECT_EQ(subject->Error, 0);
  EXPECT_THROW(subject->GetSize(), std::runtime_error) << "no picture while it is off";
  subject->setVideoOn();
  EXPECT_EQ(subject->Error, 0);
  // setVideoOn may return before the picture is there again, so GetSize is tried until it stops
  // throwing; a throw here means not yet, and only running out of time fails the test.
  EXPECT_TRUE(LetPlay(
      [&] {
        try {
          subject->GetSize();
          return true;
        } catch (const std::runtime_error&) {
          return false;
        }
      },
      test::Patience()))
      << "the picture is back";

  // Clears the wide clip's 320 x 180, so the zeros checked below show that the failed GetSize
  // wrote nothing.
  subject->Width = subject->Height = 0;
  OpenClip(Sound());
  ASSERT_EQ(subject->Error, 0) << Log();
  EXPECT_THROW(subject->GetSize(), std::runtime_error);
  EXPECT_EQ(subject->Width, 0);
  EXPECT_EQ(subject->Height, 0);
  EXPECT_EQ(subject->getLengthInSec(), 4);
  // With no frame rate there is no frame number: the answer is 0, and only Error tells it from a
  // real position at the start.
  EXPECT_EQ(subject->getPositionInFrames(), 0);
  EXPECT_NE(subject->Error, 0) << "a sound file has no frames";
  subject->playMovie();
  EXPECT_EQ(subject->getStatus(), "Playing");
}

// One member asked on a movie with nothing loaded. The answer is always text, so members of
// different return types fit one table; those that return nothing answer an empty string.
struct ClosedAnswer {
  const char* member;
  std::function<std::string(MovieModule&)> ask;
  const char* answer;
  bool errorSet;
};

std::string Number(long n) { return std::to_string(n); }
std::string Truth(bool b) { return b ? "true" : "false"; }

TEST_P(MovieMembers, EveryMemberOfAMovieClosedOrNeverOpenedAnswersNothingAndBreaksNothing) {
  // Played and closeMovie are the two that leave Error alone: asking whether a movie has played
  // and closing a closed one are no failures. setPositionTo still turns 7 into 7000 although
  // nothing is moved.
  const ClosedAnswer answers[] = {
      {"getStatus", [](MovieModule& m) { return m.getStatus(); }, "Stopped", true},
      {"isMoviePlaying", [](MovieModule& m) { return Truth(m.isMoviePlaying()); }, "false", true},
      {"IsMovieStoped", [](MovieModule& m) { return Truth(m.IsMovieStoped()); }, "true", true},
      {"Played", [](MovieModule& m) { return Truth(m.Played()); }, "false", false},
      {"getLengthInMS", [](MovieModule& m) { return Number(m.getLengthInMS()); }, "0", true},
      {"getLengthInSec", [](MovieModule& m) { return Number(m.getLengthInSec()); }, "0", true},
      {"getPositionInMS", [](MovieModule& m) { return Number(m.getPositionInMS()); }, "0", true},
      {"getPositionInSec", [](MovieModule& m) { return Number(m.getPositionInSec()); }, "0", true},
      {"getPositionInFrames", [](MovieModule& m) { return Number(m.getPositionInFrames()); }, "0", true},
      {"getRate", [](MovieModule& m) { return Number(m.getRate()); }, "0", true},
      {"getTimeFormat", [](MovieModule& m) { return m.getTimeFormat(); }, "", true},
      {"getFormatPosition", [](MovieModule& m) { return m.getFormatPosition(); }, "", true},
      {"getFormatLength", [](MovieModule& m) { return m.getFormatLength(); }, "", true},
      {"checkDeviceReady", [](MovieModule& m) { return m.checkDeviceReady(); }, "false", true},
      {"setPositionTo", [](MovieModule& m) { long s = 7; m.setPositionTo(s); return Number(s); }, "7000", true},
      {"playMovie", [](MovieModule& m) { m.playMovie(); return m.getStatus(); }, "Stopped", true},
      {"resumeMovie", [](MovieModule& m) { m.resumeMovie(); return std::string(); }, "", true},
      {"pauseMovie", [](MovieModule& m) { m.pauseMovie(); return std::string(); }, "", true},
      {"stopMovie", [](MovieModule& m) { m.stopMovie(); return std::string(); }, "", true},
      {"rewindByMS", [](MovieModule& m) { m.rewindByMS(1); return std::string(); }, "", true},
      {"forwardBySeconds", [](MovieModule& m) { m.forwardBySeconds(1); return std::string(); }, "", true},
      {"setVideoOff", [](MovieModule& m) { m.setVideoOff(); return std::string(); }, "", true},
      {"setVideoOn", [](MovieModule& m) { m.setVideoOn(); return std::string(); }, "", true},
      {"closeMovie", [](MovieModule& m) { m.closeMovie(); return std::string(); }, "", false},
  };
  const auto askAll = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const ClosedAnswer& a : answers) {
      SCOPED_TRACE(a.member);
      // Error keeps its value until something writes it, so without this the failure of
      // IsMovieStoped would be counted against Played, the next row.
      subject->Error = 0;
      EXPECT_EQ(a.ask(*subject), a.answer);
      EXPECT_EQ(subject->Error != 0, a.errorSet) << subject->Error;
    }
    // Any size other than zero would do; it shows that the failed call neither fills nor clears
    // the fields.
    subject->Width = subject->Height = 5;
    EXPECT_THROW(subject->GetSize(), std::runtime_error);
    EXPECT_EQ(subject->Width, 5) << "a failed GetSize leaves the size as it was";
    // Asked again so that Error surely holds the failure of a status query when checkError puts it
    // into words.
    subject->getStatus();
    EXPECT_EQ(subject->checkError(), "property unavailable") << "mpv's word for a status with nothing loaded";
  };
  askAll("never opened");
  OpenClip(Wide());
  ASSERT_EQ(subject->Error, 0);
  // Played first, so that the second round also proves closing makes Played answer false again.
  subject->playMovie();
  subject->closeMovie();
  EXPECT_EQ(subject->Error, 0);
  askAll("closed");
}

// Each of the four tests runs once per player, eight in all, with names ending in Mpv or Fake.
INSTANTIATE_TEST_SUITE_P(BothPlayers, MovieMembers, ::testing::Values(MoviePlayerKind::Mpv, MoviePlayerKind::Fake),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace dw
