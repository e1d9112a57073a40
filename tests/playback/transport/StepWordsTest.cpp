// "next", "prev" and their twins through the dispatcher: the song steps and
// the play list follows, a held button winds, the launcher screen steps
// through its programs, the SMS detail screens and the receivers take their
// own steps, the built-in video moves by its step; and "zoom".
#include "playback/transport/StepWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/PictureBox.h"
#include "playback/transport/TransportFixture.h"
#include "support/VideoFormMovie.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both spellings of each word take the same path to the player. PlayerAt clears the calls made in
// setup, so the list at the end holds just the four steps. From entry 0 of three the position goes
// 1, 2, 1, 0, so no step runs off either end, and the highlight is compared along the way.
TEST_F(TransportTest, NextAndPrevStepTheSongAndThePlayListFollows) {
  PlayerAt("PLAYING", 0);
  ShowPlayList(menu, 3, 0);
  Run("\"next\"");
  EXPECT_EQ(songs->GetPlaylistPos(), 1);
  EXPECT_EQ(menu->PL->Value(), 1);
  Run("\"dwnext\"");
  Run("\"prev\"");
  EXPECT_EQ(menu->PL->Value(), 1);
  Run("\"dwprev\"");
  EXPECT_EQ(menu->PL->Value(), 0);
  EXPECT_THAT(songs->calls, ElementsAre("NextTrack", "NextTrack", "PrevTrack", "PrevTrack"));
  EXPECT_EQ(refreshed.size(), 4u);
}

// The leading "!" marks the held form. It moves inside the current song, so the playlist position
// must still be 1 at the end, though each word refreshes like a real step.
TEST_F(TransportTest, AHeldNextWindsInsteadOfStepping) {
  // With 60000 ms on entry 1, a wind of 5000 ms lands well inside the song: 0 to 5000 forward,
  // then 5000 back to 0.
  songs->lengths[songs->list(1)] = 60000;
  PlayerAt("PLAYING", 1);
  Run("\"!next\"");
  EXPECT_THAT(songs->calls, ElementsAre("FastForward", "SetTrackPosition 5000", "GetTrackPosition"));
  // The qualified call goes round the override that would add another "GetTrackPosition" to calls.
  EXPECT_EQ(songs->FakePlayer::GetTrackPosition(), 5000);
  songs->calls.clear();
  Run("\"!prev\"");
  EXPECT_THAT(songs->calls, ElementsAre("FastRewind", "SetTrackPosition 0", "GetTrackPosition"));
  EXPECT_EQ(songs->GetPlaylistPos(), 1);
  EXPECT_EQ(refreshed.size(), 2u);
}

class LauncherTest : public TransportTest {
 protected:
  // The base SetUp has to run first, as the lines after it use the app and the X server it
  // prepares.
  void SetUp() override {
    TransportTest::SetUp();
    // The window titles repeat the names in LaunchedApps, which is how a step finds its window.
    // The numbers 1 and 2 come back in the recorded "Show" and "Hide" calls.
    x->Add(1, "Alpha", {"alpha"});
    x->Add(2, "Beta", {"beta"});
    app().command.LaunchedApps = {"Alpha", "Beta"};
    launcher = AddScreen("launch.skin");
  }
  // Picture 5 is visible while a program is shown and hidden when the launcher's own screen is
  // back.
  bool FrameShown() const { return launcher->Pic(5)->Visible(); }
  ScreenHandle launcher;
};

// The empty AppName is one more stop in the round: "", Alpha, Beta, "".
TEST_F(LauncherTest, NextShowsEachProgramThenTheScreenAgain) {
  Run("\"next\"", launcher);
  EXPECT_EQ(launcher->AppName, "Alpha");
  EXPECT_TRUE(FrameShown());
  Run("\"next\"", launcher);
  EXPECT_EQ(launcher->AppName, "Beta");
  EXPECT_TRUE(FrameShown());
  Run("\"next\"", launcher);
  EXPECT_EQ(launcher->AppName, "");
  EXPECT_FALSE(FrameShown());
  // The program on show is hidden before the next one appears, and the last step only hides.
  EXPECT_THAT(x->calls, ElementsAre("Show 1", "Hide 1", "Show 2", "Hide 2"));
  EXPECT_THAT(songs->calls, IsEmpty());
  EXPECT_EQ(refreshed.size(), 3u);
}

// Backwards the round enters at the end of the list: "", Beta, Alpha, "".
TEST_F(LauncherTest, PrevStartsFromTheLastAndAnEmptyListShowsTheScreen) {
  Run("\"prev\"", launcher);
  EXPECT_EQ(launcher->AppName, "Beta");
  Run("\"prev\"", launcher);
  EXPECT_EQ(launcher->AppName, "Alpha");
  Run("\"prev\"", launcher);
  EXPECT_EQ(launcher->AppName, "");

  app().command.LaunchedApps.clear();
  // The frame is put up by hand so that finding it hidden afterwards shows that the word did it,
  // even with no program to step to.
  launcher->Pic(5)->SetVisible(true);
  Run("\"next\"", launcher);
  EXPECT_FALSE(FrameShown());
  EXPECT_EQ(launcher->AppName, "");
}

// Only the plain words belong to the launcher. "dwnext" passes it by and steps the song from 0 to
// 1, leaving the program windows alone.
TEST_F(LauncherTest, TheTwinWordsStepTheSongThere) {
  PlayerAt("PLAYING", 0);
  Run("\"dwnext\"", launcher);
  EXPECT_EQ(launcher->AppName, "");
  EXPECT_EQ(songs->GetPlaylistPos(), 1);
  EXPECT_THAT(x->calls, IsEmpty());
}

TEST_F(TransportTest, TheSmsDetailScreensShowTheNeighbouringMessage) {
  std::vector<bool> asked;
  // The hook's flag is false for "next" and true for "prev", on both the incoming and the outgoing
  // screen.
  app().player.Transport.StepSmsEntry = [&](bool up) { asked.push_back(up); };
  Run("\"next\"", AddScreen("smsindetails.skin"));
  Run("\"prev\"", AddScreen("smsoutdetails.skin"));
  EXPECT_THAT(asked, ElementsAre(false, true));
  EXPECT_THAT(songs->calls, IsEmpty());
}

// Each hook adds its own text to one list, so the final check covers both which hook ran and in
// what order. Which step is taken depends on the active receiver, then on scan and preset mode.
TEST_F(TransportTest, TheRadioAndTheReceiversTakeTheirOwnSteps) {
  std::vector<std::string> steps;
  TransportHooks& t = app().player.Transport;
  t.RadioNextPreset = [&] { steps.push_back("next preset " + std::to_string(app().radio.PresetIndex)); };
  t.RadioFineUp = [&](bool scan) { steps.push_back(scan ? "fine up scan" : "fine up"); };
  t.RadioSeekDown = [&] { steps.push_back("seek down"); };
  t.XMNextChannel = [&] { steps.push_back("xm next"); };
  t.SRPrevChannel = [&] { steps.push_back("sirius prev"); };
  app().radio.RadioIsActive = true;
  Run("\"next\"");
  // With scan on, the radio seeks instead of taking a fine step.
  app().startup.ScanOn = true;
  Run("\"prev\"");
  // In preset mode the last preset wraps to the first.
  app().radio.PresetModeOn = true;
  // Index 2 is the last of these three slots. The hook builds its text when called, so "next
  // preset 0" shows that the index was set back before the call.
  app().player.PlaylistPaths = {"", "8770", "9150"};
  app().radio.PresetIndex = 2;
  Run("\"next\"");
  // A fresh RadioState drops the active flag and preset mode together, leaving the next receiver
  // as the only source.
  app().radio = RadioState{};
  app().radio.XMIsActive = true;
  Run("\"next\"");
  app().radio = RadioState{};
  app().radio.SRIsActive = true;
  Run("\"prev\"");
  EXPECT_THAT(steps, ElementsAre("fine up", "seek down", "next preset 0", "xm next", "sirius prev"));
  EXPECT_THAT(songs->calls, IsEmpty());
}

TEST_F(TransportTest, TheEndOfThePresetSearchEndsWithoutARefresh) {
  app().radio.RadioIsActive = true;
  int searchSteps = 0;
  // The hook returns true on its second call, which stands for the end of the search. The first
  // "next" therefore refreshes and the second does not.
  app().player.Transport.PresetSearchStep = [&] { return ++searchSteps == 2; };
  cs().PresetSearch = true;
  Run("\"next\"");
  EXPECT_EQ(refreshed.size(), 1u);
  // Set again so that the second word enters the search whatever the first left in the flag.
  cs().PresetSearch = true;
  Run("\"next\"");
  EXPECT_EQ(searchSteps, 2);
  EXPECT_EQ(refreshed.size(), 1u);
}

struct VideoStepCase {
  const char* name;
  const char* word;
  // Length, position and target are in seconds; the expected seek is the target times 1000.
  double length;
  double position;
  double movedTo;  // -1: no move
};

class VideoStepTest : public TransportTest, public ::testing::WithParamInterface<VideoStepCase> {};

// The step is 2 % of the length, held between 5 and 60 seconds. A step whose target is not inside
// the film is dropped, not shortened to the edge.
TEST_P(VideoStepTest, TheBuiltInVideoMovesByTwoPercentWithinBounds) {
  const VideoStepCase& c = GetParam();
  app().shell.builtinvideo = true;
  app().touchlist.VideoIsActive = true;
  VideoForm& video = app().screen.frmMP;
  FakeMovie& movie = OpenVideoFormMovie(platform.Clock(), c.length);
  long at = static_cast<long>(c.position);
  movie.setPositionTo(at);
  // Placing the movie may itself be recorded, so the calls are cleared before the word runs.
  movie.ClearCalls();
  // Any value but 0 would do: the check for 0 below then proves that the word reset it, in the
  // cases without a move too.
  video.SC = 4;
  Run(std::string("\"") + c.word + "\"");
  if (c.movedTo < 0)
    EXPECT_THAT(movie.Calls(), IsEmpty());
  else
    EXPECT_THAT(movie.Calls(), ElementsAre("seek " + std::to_string(std::lround(c.movedTo * 1000))));
  EXPECT_EQ(video.SC, 0);
  EXPECT_EQ(video.Position, movie.getFormatPosition());
  // Without this, two empty strings would pass the comparison above.
  EXPECT_FALSE(video.Position.empty());
  EXPECT_THAT(songs->calls, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoStepTest,
    ::testing::Values(VideoStepCase{"PrevNearTheStartStays", "prev", 1000, 3, -1},
                      VideoStepCase{"PrevOnAThousandSecondsGoesBack20", "prev", 1000, 100, 80},
                      VideoStepCase{"PrevOnALongFilmGoesBackAtMost60", "prev", 10000, 100, 40},
                      VideoStepCase{"PrevExactlyToTheStartStays", "prev", 1000, 20, -1},
                      VideoStepCase{"NextOnTenMinutesJumps12", "next", 600, 30, 42},
                      VideoStepCase{"NextOnOneMinuteJumpsAtLeast5", "dwnext", 60, 30, 35},
                      VideoStepCase{"NextNotPastTheEnd", "next", 600, 590, -1},
                      VideoStepCase{"NoLengthNoMove", "next", 0, 0, -1}),
    [](const ::testing::TestParamInfo<VideoStepCase>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, ZoomStepsTheVideoOrTypesAltEnterIntoTheTvProgram) {
  // A reference, so each later check reads the mode as the last word left it.
  const int16_t& mode = app().screen.frmMP.ARMode;
  Run("\"zoom\"");
  EXPECT_EQ(mode, -1);
  EXPECT_THAT(x->calls, IsEmpty()) << "elsewhere nothing";

  const ScreenHandle tv = AddScreen("tv.skin");
  Run("\"zoom\"", tv);
  // Alt (18) goes down before Enter (13) and up after it, or the program would see a bare Enter.
  EXPECT_THAT(x->calls, ElementsAre("KeyDown 18", "PressKey 13", "KeyUp 18"));

  // Once the built-in video is the source it comes before the TV screen: the mode moves from -1 to
  // 0 and the count of X calls stays at 3.
  app().shell.builtinvideo = true;
  app().touchlist.VideoIsActive = true;
  app().screen.frmMP.SC = 3;
  Run("\"zoom\"", tv);
  EXPECT_EQ(mode, 0) << "one step on from none";
  EXPECT_EQ(app().screen.frmMP.SC, 0);
  EXPECT_EQ(x->calls.size(), 3u);
  EXPECT_THAT(refreshed, IsEmpty());
}

}  // namespace
}  // namespace dw::test
