// What the scripted movie player gives the screens' tests beyond the
// members both players share: faults scripted for one action, the record of
// what was done to the device, speed, files it does not have, and playback
// that follows the test's clock to the end.
#include <gtest/gtest.h>

#include <mpv/client.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/DebugLogTexts.h"
#include "support/FakeMovie.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

// The movie runs on the fixture's own clock, so advancing that clock is what makes it play. The
// form number is only an id the fake records; no window is needed behind it.
class FakeMovieTest : public test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    movie.SetClip("/videos/trip.mp4", {.seconds = 65, .fps = 25, .width = 320, .height = 180});
  }
  void TearDown() override {
    // Closes the log while its folder still exists: dir is a member and is removed only after
    // TearDown has returned.
    CloseDebugLog();
    AppTest::TearDown();
  }

  // Filename has to be set before every open, because a successful open leaves it in quotes and no
  // longer the plain path.
  void Open(const std::string& path) {
    movie.Filename = path;
    movie.openMovieWindow(kForm, "child");
  }
  std::vector<std::string> Log(std::string_view prefix) const {
    return test::TextsStarting(test::DebugLogTexts(dir.Read("debug.txt")), prefix);
  }

  static constexpr long long kForm = 42;
  test::TempDir dir;
  test::FakeMovie movie{platform.Clock()};
};

// One row of the fault table: the action's name as FailNext takes it, and a member that performs
// that action. Several members may share an action, so the names differ: forwardBySeconds is a
// "seek".
struct ScriptedFault {
  const char* action;
  std::function<void(MovieModule&)> call;
  // The debug log's line for the failure, "" when the member writes none.
  const char* line;
};

TEST_F(FakeMovieTest, AScriptedFaultFailsTheNextActionOfItsKindOnlyAndLandsInError) {
  const ScriptedFault faults[] = {
      {"open", [](MovieModule& m) { m.openMovieWindow(kForm, "child"); }, "MCI Open Error: 14"},
      {"play", [](MovieModule& m) { m.playMovie(); }, "MCI Play Error: 14"},
      {"place", [](MovieModule& m) { m.sizeLocateMovie(0, 0, 320, 180); }, "MCI Size Error: 14"},
      {"pause", [](MovieModule& m) { m.pauseMovie(); }, ""},
      {"seek", [](MovieModule& m) { m.forwardBySeconds(1); }, ""},
      {"video", [](MovieModule& m) { m.setVideoOff(); }, ""},
      {"close", [](MovieModule& m) { m.closeMovie(); }, ""},
  };
  for (const ScriptedFault& fault : faults) {
    SCOPED_TRACE(fault.action);
    movie.Filename = "/videos/trip.mp4";
    Open("/videos/trip.mp4");
    ASSERT_EQ(movie.Error, 0);
    // The log grows over all rows, so a row is judged by the lines it adds and not by the total.
    const size_t lines = Log("MCI ").size();
    // mpv's error codes are negative and Error holds them without the sign: this one is -14 and is
    // read back as 14.
    movie.FailNext(fault.action, MPV_ERROR_AO_INIT_FAILED);
    // The open row calls openMovieWindow directly and not through Open, so it needs the plain path
    // put back here and again before the second call.
    movie.Filename = "/videos/trip.mp4";
    fault.call(movie);
    EXPECT_EQ(movie.Error, 14);
    const std::vector<std::string> now = Log("MCI ");
    if (*fault.line) {
      ASSERT_EQ(now.size(), lines + 1);
      EXPECT_EQ(now.back(), fault.line);
    } else {
      EXPECT_EQ(now.size(), lines);
    }
    movie.Filename = "/videos/trip.mp4";
    fault.call(movie);
    EXPECT_EQ(movie.Error, 0) << "the fault was taken once";
  }
}

TEST_F(FakeMovieTest, EveryDeviceActionIsRecordedInOrder) {
  Open("/videos/trip.mp4");
  movie.sizeLocateMovie(10, 20, 160, 90);
  movie.playMovie();
  // setPositionTo takes its argument by reference and turns seconds into milliseconds in place, so
  // it needs a variable; the 30 is recorded as "seek 30000".
  long second = 30;
  movie.setPositionTo(second);
  movie.pauseMovie();
  movie.setVideoOff();
  movie.setVideoOn();
  movie.closeMovie();
  const std::vector<std::string> expected = {"open 42 /videos/trip.mp4", "place 10 20 160 90", "play", "seek 30000",
                                             "pause", "video off", "video on", "close"};
  EXPECT_EQ(movie.Calls(), expected);
  // Closing clears the loaded path but keeps the last placing and form, so both can still be asked
  // for.
  EXPECT_EQ(movie.Placed(), (platform::Rect{10, 20, 160, 90}));
  EXPECT_EQ(movie.Form(), kForm);
  EXPECT_EQ(movie.LoadedPath(), "") << "closed";
}

TEST_F(FakeMovieTest, AFileItDoesNotHaveFailsToOpenUnlessEveryOtherPathIsGivenAClip) {
  Open("/videos/other.mp4");
  EXPECT_EQ(movie.Error, -MPV_ERROR_LOADING_FAILED);
  EXPECT_EQ(movie.checkDeviceReady(), "false");
  movie.SetClip("/videos/broken.mp4", {.openError = MPV_ERROR_UNKNOWN_FORMAT});
  Open("/videos/broken.mp4");
  EXPECT_EQ(movie.Error, -MPV_ERROR_UNKNOWN_FORMAT);
  // One line for each of the two failed opens above.
  EXPECT_EQ(Log("MCI Open Error: ").size(), 2u);

  movie.SetClipForAnyOtherPath(test::FakeMovie::Clip{.seconds = 90});
  Open("/videos/other.mp4");
  EXPECT_EQ(movie.Error, 0);
  EXPECT_EQ(movie.LoadedPath(), "/videos/other.mp4");
  EXPECT_EQ(movie.Filename, "\"/videos/other.mp4\"");
  EXPECT_EQ(movie.getLengthInSec(), 90);
}

TEST_F(FakeMovieTest, PlayingFollowsTheClockAtItsSpeedAndStopsAtTheEnd) {
  Open("/videos/trip.mp4");
  movie.playMovie();
  platform.Clock().Advance(10s);
  EXPECT_EQ(movie.getPositionInMS(), 10000);
  movie.SetSpeed(2);
  // The rate is in thousandths of normal speed, so 2000 is double.
  EXPECT_EQ(movie.getRate(), 2000);
  platform.Clock().Advance(10s);
  EXPECT_EQ(movie.getPositionInMS(), 30000) << "ten seconds more at twice the speed";
  movie.pauseMovie();
  platform.Clock().Advance(10s);
  EXPECT_EQ(movie.getPositionInMS(), 30000) << "paused, it stands";
  movie.resumeMovie();
  // Even at normal speed a minute from 30 s would reach 90 s, beyond the 65 s clip, so the
  // position is held at 65000.
  platform.Clock().Advance(1min);
  EXPECT_EQ(movie.getStatus(), "Stopped");
  EXPECT_EQ(movie.getPositionInMS(), 65000);
  platform.Clock().Advance(10s);
  EXPECT_EQ(movie.getPositionInMS(), 65000) << "and stays at the end";
}

}  // namespace
}  // namespace dw
