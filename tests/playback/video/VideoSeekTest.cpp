// Seeking and resuming in the video form with the built-in player, and the
// video words run through the dispatcher against the loaded form (not a
// player put in by hand): the resume position texts, the percentage seeks
// with their bounds, the step words, "zoom", "down" and "loadlist".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "command/Exec.h"
#include "playback/video/VideoFormFixture.h"
#include "shell/App.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VideoSeekTest : public VideoFormFixture {
 protected:
  // The video screen shown with one movie of `seconds` open, standing at
  // `at` seconds, its time texts read.
  void OpenAt(double seconds, long at) {
    clips = {{"m.avi", seconds}, {"n.avi", 40}};
    Enter("m.avi\r\nn.avi\r\n");
    ASSERT_EQ(movie->LoadedPath(), "m.avi");
    movie->setPositionTo(at);
    form().SetHandles();
    movie->ClearCalls();
  }
  // The device calls other than placing the picture.
  std::vector<std::string> Moves() const {
    std::vector<std::string> out;
    for (const std::string& call : movie->Calls())
      if (!call.starts_with("place ")) out.push_back(call);
    return out;
  }
  void Word(const std::string& word) { Exec("\"" + word + "\"", video); }
};

struct ResumeCase {
  const char* name;
  const char* text;
  std::vector<std::string> moves;
};

class VideoResumeTest : public VideoSeekTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(VideoResumeTest, ThePositionTextIsReadAndTheMoviePlaysFromThere) {
  const ResumeCase& c = GetParam();
  OpenAt(4000, 0);
  form().ResumeMPC(c.text);
  EXPECT_THAT(Moves(), ::testing::ElementsAreArray(c.moves));
  EXPECT_EQ(movie->getStatus(), "Playing");
  EXPECT_EQ(form().Status, "PLAY") << "the form reads the player again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoResumeTest,
    ::testing::Values(ResumeCase{"MinutesSeconds", "05:10", {"seek 310000", "play"}},
                      ResumeCase{"HoursMinutesSeconds", "01:02:03", {"seek 3723000", "play"}},
                      // No video.ini reads "OVER": the start.
                      ResumeCase{"NoResumeFile", "OVER", {"seek 0", "play"}},
                      ResumeCase{"ABareNumberIsMinutes", "7", {"seek 420000", "play"}},
                      ResumeCase{"EmptyIsTheStart", "", {"seek 0", "play"}},
                      // Past the end the player refuses the move and plays on from where it stands.
                      ResumeCase{"PastTheEnd", "99:59:59", {"play"}},
                      ResumeCase{"HugeNumber", "1e300", {"seek 0", "play"}}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

struct SeekWordCase {
  const char* name;
  double length;
  long at;
  const char* word;
  long long seekMs;  // -1: no move
  const char* position;
};

class VideoSeekWordTest : public VideoSeekTest, public ::testing::WithParamInterface<SeekWordCase> {};

TEST_P(VideoSeekWordTest, TheMovieMovesToAPercentageOfItsLength) {
  const SeekWordCase& c = GetParam();
  OpenAt(c.length, c.at);
  ClearLog();
  Word(c.word);
  if (c.seekMs < 0)
    EXPECT_THAT(Moves(), IsEmpty());
  else
    EXPECT_THAT(Moves(), ElementsAre("seek " + std::to_string(c.seekMs)));
  EXPECT_EQ(form().Position, c.position) << "the form reads the player after the seek";
  EXPECT_THAT(LogStarting("WARNING! Movie"), IsEmpty()) << "no move the player refuses is asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSeekWordTest,
    ::testing::Values(
        // 660 s of 3000 s (read "50:00") is 22 per cent.
        SeekWordCase{"AMinuteOn", 3000, 600, "seek;60", 660000, "11:00"},
        SeekWordCase{"ToHalfWay", 3000, 600, "seekto;00:25:00", 1500000, "25:00"},
        SeekWordCase{"BackBeforeTheStartIsTheStart", 3000, 600, "seek;-900", 0, "00:00"},
        SeekWordCase{"AMinuteBackInTheFirstMinute", 3000, 30, "seek;-60", 0, "00:00"},
        SeekWordCase{"OnPastTheEndIsTheEnd", 3000, 2900, "seek;600", 3000000, "50:00"},
        SeekWordCase{"FarPastTheEndOfAShortClip", 10, 0, "seekto;99:59:59", 10000, "00:10"},
        // A length that reads "00:00" moves nothing.
        SeekWordCase{"NoLength", 0.4, 0, "seekto;00:05", -1, "00:00"},
        // The step words: 2 per cent of the length, 5 to 60 s.
        SeekWordCase{"NextStepsTwoPerCent", 1000, 100, "next", 120000, "02:00"},
        SeekWordCase{"DwNextToo", 1000, 100, "dwnext", 120000, "02:00"},
        SeekWordCase{"PrevStepsBack", 1000, 100, "prev", 80000, "01:20"},
        SeekWordCase{"DwPrevToo", 1000, 100, "dwprev", 80000, "01:20"},
        SeekWordCase{"AShortMovieStepsFiveSeconds", 100, 50, "next", 55000, "00:55"},
        SeekWordCase{"ALongMovieStepsAMinute", 7200, 600, "next", 660000, "11:00"}),
    [](const ::testing::TestParamInfo<SeekWordCase>& info) { return std::string(info.param.name); });

TEST_F(VideoSeekTest, ZoomStepsTheModeAndShowsItsCaption) {
  app().shell.screentype = 0;
  OpenAt(40, 0);
  form().SC = 3;
  Word("zoom");
  EXPECT_TRUE(app().player.frmOSD.Visible());
  EXPECT_EQ(app().player.frmOSD.Caption(), "-16:9");
  EXPECT_EQ(form().SC, 0);
}

TEST_F(VideoSeekTest, DownOpensTheNextLineOfTheVideoList) {
  OpenAt(40, 0);
  Word("down");
  EXPECT_EQ(movie->LoadedPath(), "n.avi");
  EXPECT_EQ(form().MovieNumber, 2);
  Word("up");
  EXPECT_EQ(movie->LoadedPath(), "m.avi");
  EXPECT_EQ(form().MovieNumber, 1);
}

TEST_F(VideoSeekTest, LoadlistMakesTheVideoListAndPlaysItsFirstLine) {
  OpenAt(40, 0);
  const std::string films = dir.Write("films.m3u", "n.avi\r\nm.avi\r\n");
  Word("loadlist;" + films);
  EXPECT_EQ(dir.Read("videos.m3u"), "n.avi\r\nm.avi\r\n");
  EXPECT_EQ(movie->LoadedPath(), "n.avi");
  EXPECT_EQ(movie->getStatus(), "Playing");
}

}  // namespace
}  // namespace dw::test
