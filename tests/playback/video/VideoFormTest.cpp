// The video form on a headless desktop and a fake clock, its player
// scripted (FakeMovie): what it reports, the end of a movie and the step to
// the next, hiding and bringing back the video screen, typed commands, and
// the resume file and the turned list it leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "command/KeyTable.h"
#include "playback/video/VideoFormFixture.h"
#include "platform/forms/Form.h"
#include "playback/video/VideoForm.h"
#include "support/FakeMovie.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

class VideoFormTest : public VideoFormFixture {};

// ---- Loading ----

TEST_F(VideoFormTest, LoadTakesTheModeFromVideoIniBeforeTheFirstZoomStep) {
  struct Case {
    const char* label;
    const char* file;  // nullptr: none
    int16_t before;
    int16_t after;  // one zoom step on from what was read
  };
  const Case cases[] = {
      {"mode 2 read", "00:01:00\r\n2\r\n", 7, 3},
      {"not a number keeps the mode", "00:01:00\r\nx\r\n", 1, 2},
      {"no file starts from none", nullptr, 3, 0},
      {"a huge number keeps the mode", "0\r\n99999999999\r\n", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dir / "video.ini");
    if (c.file) dir.Write("video.ini", c.file);
    form().ARMode = c.before;
    form().Show();
    EXPECT_EQ(form().ARMode, c.after);
    EXPECT_TRUE(form().Attached);
    EXPECT_EQ(form().MovieNumber, 1);
    EXPECT_NE(form().Movie, nullptr);
    form().Movie.reset();  // unloaded without writing, so the next case reads its own file
    form().Unload();
  }
}

TEST_F(VideoFormTest, AVideoIniWrittenInAnotherCaseIsReadAndWrittenBack) {
  dir.Write("Video.ini", "00:00:09\r\n2\r\n");
  Enter("a.avi\r\n");
  EXPECT_EQ(form().ARMode, 3);
  Run(200ms);
  form().Unload();
  EXPECT_EQ(dir.Read("Video.ini"), "00:00\r\n2\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "video.ini"));
}

TEST_F(VideoFormTest, TheOutsidePlayerModeMakesNoMovie) {
  app().shell.builtinvideo = false;
  form().Show();
  EXPECT_FALSE(form().Attached);
  EXPECT_EQ(form().MovieNumber, -1);
  EXPECT_EQ(form().Movie, nullptr);
  // No player window: stopped, both times zero.
  form().SetHandles();
  EXPECT_EQ(form().Status, "STOP");
  EXPECT_EQ(form().Position, "00:00:00");
  EXPECT_EQ(form().TotalTime, "00:00:00");
}

TEST_F(VideoFormTest, TheFormLiesBehindTheVideoScreenAndThePictureInItsVideoWindow) {
  Enter("a.avi\r\n");
  const platform::Form* window = form().Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Bounds(), (platform::Rect{0, 0, 800, 480}));
  EXPECT_TRUE(video->Window().TopMost());
  EXPECT_EQ(platform.Desktop().ZOrder().front().get(), window);
  EXPECT_EQ(form().VideoRect, (platform::Rect{100, 60, 320, 240}));
  EXPECT_EQ(movie->Placed(), (platform::Rect{100, 60, 320, 240}));
  // Hidden controls give the picture the whole area, unless the video window
  // is asked for (the mode, "Full", re-applied each time).
  video->Window().Hide();
  form().ARMode = static_cast<int16_t>(form().ARMode - 1);
  form().ChangeZoom(false);
  EXPECT_EQ(form().VideoRect, (platform::Rect{0, 0, 800, 480}));
  form().ARMode = static_cast<int16_t>(form().ARMode - 1);
  form().ChangeZoom(true);
  EXPECT_EQ(form().VideoRect, (platform::Rect{100, 60, 320, 240}));
}

// The video form, its zoom caption and the DVD backdrop are black from the
// moment they load, every pixel, before anything is drawn into them.
TEST_F(VideoFormTest, TheVideoWindowsLoadWhollyBlack) {
  form().Show();
  app().player.frmBack.Show();
  const struct {
    const char* label;
    const platform::Form* window;
  } cases[] = {{"video form", form().Window()},
               {"zoom caption", app().player.frmOSD.Window()},
               {"DVD backdrop", app().player.frmBack.Window()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(c.window, nullptr);
    const platform::Surface& picture = c.window->Picture();
    ASSERT_EQ(picture.Bounds(), (platform::Rect{0, 0, c.window->Width(), c.window->Height()}));
    ASSERT_FALSE(picture.Empty());
    int notBlack = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) notBlack += picture.Pixel(x, y) != platform::ArgbFromColour(0);
    EXPECT_EQ(notBlack, 0);
  }
}

// ---- What the player shows ----

TEST_F(VideoFormTest, SetHandlesReadsPositionLengthAndStatus) {
  clips = {{"long.avi", 3723}};  // 01:02:03
  Enter("long.avi\r\n");
  long at = 310;  // 05:10
  movie->setPositionTo(at);
  struct Case {
    void (*act)(MovieModule&);
    const char* status;
  };
  const Case cases[] = {{[](MovieModule& m) { m.playMovie(); }, "PLAY"},
                        {[](MovieModule& m) { m.pauseMovie(); }, "PAUSE"},
                        {[](MovieModule& m) { m.stopMovie(); }, "STOP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    c.act(*movie);
    form().SetHandles();
    EXPECT_EQ(form().Status, c.status);
    EXPECT_EQ(form().TotalTime, "01:02:03");
    EXPECT_EQ(form().Position, "00:05:10");
  }
}

TEST_F(VideoFormTest, OffTheVideoScreenSetHandlesHidesTheVideoScreenAndReadsNothing) {
  Enter("a.avi\r\n");
  form().Position = "kept";
  app().screen.CurScreen = "menu.skin";
  form().SetHandles();
  EXPECT_FALSE(video->Window().Visible());
  EXPECT_EQ(form().Position, "kept");
}

// ---- The end of a movie ----

TEST_F(VideoFormTest, AMovieThatPlayedToItsEndStepsToTheNextOnce) {
  clips = {{"a.avi", 2}, {"b.avi", 40}};
  Enter("a.avi\r\nb.avi\r\n");
  movie->playMovie();
  Run(3500ms);
  EXPECT_THAT(Opens(), ElementsAre("a.avi", "b.avi"));
  EXPECT_EQ(form().MovieNumber, 2);
  EXPECT_EQ(movie->getStatus(), "Playing");
  Run(5s);
  EXPECT_THAT(Opens(), ElementsAre("a.avi", "b.avi"));
}

TEST_F(VideoFormTest, AClipUnderASecondStepsOnlyOnceItHasPlayed) {
  clips = {{"short.avi", 0.5}, {"b.avi", 40}};
  Enter("short.avi\r\nb.avi\r\n");
  // "00:00" = "00:00" and stopped before it ever played: no end yet.
  Run(3s);
  EXPECT_EQ(form().Position, form().TotalTime);
  EXPECT_EQ(form().Status, "STOP");
  EXPECT_THAT(Opens(), ElementsAre("short.avi"));
  movie->playMovie();
  Run(2s);
  EXPECT_THAT(Opens(), ElementsAre("short.avi", "b.avi"));
}

TEST_F(VideoFormTest, AListOfMoviesThatDoNotOpenIsTriedOneRoundWithOneWarning) {
  Enter("x.avi\r\ny.avi\r\nz.avi\r\n");
  EXPECT_THAT(Opens(), ElementsAre("x.avi", "y.avi", "z.avi"));
  EXPECT_THAT(LogStarting("WARNING! Video: "), ElementsAre("WARNING! Video: no playable movie in videos.m3u"));
  Run(5s);
  EXPECT_EQ(Opens().size(), 3u);
  EXPECT_EQ(LogStarting("WARNING! Video: ").size(), 1u);
}

// With nothing that plays (an empty list, or none of its movies opens) the
// status reads "STOP", and resuming logs the failed play after the list's
// own warning.
TEST_F(VideoFormTest, WithNoPlayableMovieTheStatusIsStopAndPlayingLogsTheFailedPlay) {
  for (const char* list : {"", "x.avi\r\ny.avi\r\n"}) {
    SCOPED_TRACE(list);
    Enter(list);
    form().ResumeMPC("00:10");
    Exec("\"down\"", video);
    Run(1500ms);
    EXPECT_EQ(form().Status, "STOP");
    EXPECT_THAT(LogStarting("MCI Play Error"), Not(IsEmpty()));
  }
}

TEST_F(VideoFormTest, AMovieThatDoesNotOpenGivesWayToTheNextLine) {
  Enter("gone.avi\r\nb.avi\r\n");
  EXPECT_THAT(Opens(), ElementsAre("gone.avi", "b.avi"));
  EXPECT_EQ(form().MovieNumber, 2);
  EXPECT_THAT(LogStarting("WARNING! Video: "), IsEmpty());
}

TEST_F(VideoFormTest, MovieNumbersPastEitherEndWrap) {
  struct Case {
    int16_t number;
    const char* opened;
  };
  for (const Case& c : {Case{0, "c.avi"}, Case{4, "a.avi"}, Case{INT16_MAX, "a.avi"}, Case{-1, "a.avi"},
                        Case{2, "b.avi"}}) {
    SCOPED_TRACE(c.number);
    dir.Write("videos.m3u", "a.avi\r\nb.avi\r\nc.avi\r\n");
    form().Show();
    form().MovieNumber = c.number;
    form().LoadMovie();
    EXPECT_EQ(movie->LoadedPath(), c.opened);
  }
}

TEST_F(VideoFormTest, BadListsOpenNothingAndNeverLoop) {
  const std::string nul("a\0b.avi\r\n", 9);
  for (const std::string& list : {std::string(), std::string(100000, 'v'), nul}) {
    SCOPED_TRACE(list.size());
    dir.Write("videos.m3u", list);
    form().Show();
    form().LoadMovie();
    EXPECT_EQ(movie->LoadedPath(), "");
    // The end rule and "down" on it stay quiet.
    Run(3s);
    form().MovieNumber = INT16_MAX;
    Exec("\"down\"", video);
    EXPECT_EQ(movie->LoadedPath(), "");
  }
  // A NUL byte never reaches the player as a shorter name.
  for (const std::string& opened : Opens()) EXPECT_NE(opened, "a");
}

// ---- Hiding and bringing back the controls ----

TEST_F(VideoFormTest, IdleTimeHidesTheVideoScreenAndMovementBringsItBack) {
  Enter("a.avi\r\n");
  movie->playMovie();
  platform.Input().PointerMove(300, 200);
  Run(3500ms);
  EXPECT_TRUE(video->Window().Visible());
  Run(1500ms);
  EXPECT_FALSE(video->Window().Visible());
  EXPECT_EQ(platform.Runtime().CursorX(), 0);
  EXPECT_EQ(platform.Runtime().CursorY(), 0);
  EXPECT_LT(PointerCount(), 0);
  EXPECT_EQ(form().VideoRect, (platform::Rect{0, 0, 800, 480}));
  // Standing still longer keeps the count at its hidden mark and the pointer count where it was.
  const int hiddenCount = PointerCount();
  Run(5s);
  EXPECT_EQ(form().SC, 5);
  EXPECT_EQ(PointerCount(), hiddenCount);

  platform.Input().PointerMove(300, 200);
  Run(300ms);
  EXPECT_TRUE(video->Window().Visible());
  EXPECT_EQ(form().SC, 0);
  EXPECT_GE(PointerCount(), 0);
  EXPECT_EQ(form().VideoRect, (platform::Rect{100, 60, 320, 240}));
}

// A touch in the second right after the controls went brings them back at
// the timer's next tick, as later touches do: a tap on a control half a
// second after the wake finds them there.
TEST_F(VideoFormTest, ATouchRightAfterTheControlsWentBringsThemBackAtOnce) {
  Enter("a.avi\r\n");
  movie->playMovie();
  platform.Input().PointerMove(300, 200);
  Run(3500ms);
  ASSERT_TRUE(video->Window().Visible());
  for (int tick = 0; tick < 30 && video->Window().Visible(); ++tick) Run(100ms);
  ASSERT_FALSE(video->Window().Visible());
  platform.Input().PointerMove(300, 200);
  Run(300ms);
  EXPECT_TRUE(video->Window().Visible());
  EXPECT_EQ(form().SC, 0);
}

TEST_F(VideoFormTest, WithoutAutoHideThePointerAboveTheControlStripHidesThem) {
  app().shell.videoautohide = false;
  video->Window().SetBounds(0, 380, 800, 100);
  Enter("a.avi\r\n");
  platform.Input().PointerMove(300, 420);  // on the strip
  Run(2s);
  EXPECT_TRUE(video->Window().Visible());
  platform.Input().PointerMove(300, 200);  // above it
  Run(1100ms);
  EXPECT_FALSE(video->Window().Visible());
  EXPECT_LT(PointerCount(), 0);
}

TEST_F(VideoFormTest, HideMouseKeepsThePointerHiddenWhenTheControlsReturn) {
  app().shell.hidemouse = true;
  Enter("a.avi\r\n");
  platform.Input().PointerMove(300, 200);
  Run(5s);
  ASSERT_FALSE(video->Window().Visible());
  platform.Input().PointerMove(310, 200);
  Run(300ms);
  EXPECT_TRUE(video->Window().Visible());
  EXPECT_LT(PointerCount(), 0);
}

// ---- Keys and clicks on the form ----

TEST_F(VideoFormTest, AKeyResetsTheIdleCountAndRunsTheVideoScreensKey) {
  dir.Write("keytbl.ini", "65,\"videokey\"\r\n");
  LoadKeyTable();
  Words({"videokey"});
  Enter("a.avi\r\n");
  ASSERT_TRUE(platform.Desktop().Activate(form().Window()->Handle()));
  form().SC = 3;
  platform.Key(65);
  EXPECT_EQ(form().SC, 0);
  EXPECT_THAT(seen, ElementsAre("videokey"));
}

TEST_F(VideoFormTest, AClickReadsThePlayerAgain) {
  Enter("a.avi\r\n");
  form().Status.clear();
  form().Form_MouseDown();
  EXPECT_EQ(form().Status, "STOP");
}

TEST_F(VideoFormTest, TypedQuotedCommandsAreQueuedAndShowThePointerOffTheVideoScreen) {
  dir.Write("keytbl.ini", "; no keys\r\n");
  LoadKeyTable();
  Enter("a.avi\r\n");
  ASSERT_TRUE(platform.Desktop().Activate(form().Window()->Handle()));
  platform.Runtime().GetCursor().ShowCursor(false);
  platform.Type("\"zoom\"");
  EXPECT_THAT(Queue(), ElementsAre("\"zoom\""));
  EXPECT_LT(PointerCount(), 0) << "on the video screen the pointer stays hidden";

  app().command.CommandQueue.Clear();
  app().screen.CurScreen = "menu.skin";
  platform.Type("\"mute\"");
  EXPECT_THAT(Queue(), ElementsAre("\"mute\""));
  EXPECT_GE(PointerCount(), 0);
}

TEST_F(VideoFormTest, AQuoteThatNeverClosesIsDroppedWithOneWarning) {
  TypedCommandCapture capture;
  EXPECT_EQ(capture.Add('"'), "");
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(capture.Add('a'), "");
  EXPECT_LE(capture.Text().size(), TypedCommandCapture::kMaxTypedCommand);
  EXPECT_EQ(LogStarting("WARNING! ").size(), 1u);
  // A new quote starts afresh.
  EXPECT_EQ(capture.Add('"'), "");
  for (char c : std::string("mute")) capture.Add(c);
  EXPECT_EQ(capture.Add('"'), "\"mute\"");
  // Codes from 256 on and text before any quote do not count.
  TypedCommandCapture other;
  EXPECT_EQ(other.Add(0x263A), "");
  EXPECT_EQ(other.Add('x'), "");
  EXPECT_EQ(other.Add('"'), "");
  EXPECT_EQ(other.Add('"'), "");
  EXPECT_EQ(other.Text(), "\"");
}

// ---- Unloading: the resume file and the list ----

class VideoFormUnloadTest : public VideoFormTest {
 protected:
  // Plays movie number of the list a, b, c for seconds; the form reads it.
  void PlayMovie(int16_t number, std::chrono::milliseconds seconds) {
    clips = {{"a.avi", 3700}, {"b.avi", 3700}, {"c.avi", 3700}};
    Enter("a.avi\nb.avi\nc.avi\n");
    form().MovieNumber = number;
    form().LoadMovie();
    movie->playMovie();
    Run(seconds);
  }
};

TEST_F(VideoFormUnloadTest, TheListBeginsWithThePlayingMovieAndThePositionIsKept) {
  PlayMovie(2, 2500ms);
  form().ARMode = 3;
  form().Unload();
  EXPECT_FALSE(form().Loaded());
  EXPECT_EQ(form().Movie, nullptr);
  EXPECT_EQ(dir.Read("videos.m3u"), "b.avi\r\nc.avi\r\na.avi\r\n");
  EXPECT_EQ(dir.Read("video.ini"), "00:00:02\r\n2\r\n");
  // No stray copy is left beside them.
  EXPECT_FALSE(std::filesystem::exists(dir / "Videos.m3u.tmp"));
}

TEST_F(VideoFormUnloadTest, AListWithoutTheMovieOrStartingWithItIsLeftByteForByte) {
  struct Case {
    const char* label;
    const char* list;
  };
  for (const Case& c : {Case{"no line names it", "x.avi\nb.avi.old\n"}, Case{"first already", "b.avi\nx.avi\n"},
                        Case{"only a longer name", "B.AVI.old\r\nc.avi"}}) {
    SCOPED_TRACE(c.label);
    clips = {{"b.avi", 60}};
    Enter("b.avi\n");
    dir.Write("videos.m3u", c.list);
    form().Unload();
    EXPECT_EQ(dir.Read("videos.m3u"), c.list);
  }
}

TEST_F(VideoFormUnloadTest, TheNameMatchesAWholeLineInAnyCase) {
  clips = {{"A.avi", 60}};
  Enter("A.AVI.old\nx\nA.avi\ny\n");
  form().MovieNumber = 3;
  form().LoadMovie();
  ASSERT_EQ(movie->LoadedPath(), "A.avi");
  form().Movie->Filename = "\"a.avi\"";
  form().Unload();
  EXPECT_EQ(dir.Read("videos.m3u"), "A.avi\r\ny\r\nA.AVI.old\r\nx\r\n");
}

// A resume file that cannot be written (here a folder stands in its place,
// which binds the superuser too) costs one line; the list is still turned.
TEST_F(VideoFormUnloadTest, AResumeFileThatCannotBeWrittenIsReportedOnce) {
  PlayMovie(2, 2500ms);
  std::filesystem::create_directory(dir / "video.ini");
  ClearLog();
  form().Unload();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "video.ini"));
  const std::vector<std::string> errors = LogStarting("ERROR: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("video.ini"));
  EXPECT_EQ(dir.Read("videos.m3u"), "b.avi\r\nc.avi\r\na.avi\r\n");
  EXPECT_FALSE(form().Loaded());
}

// Where permissions bind, a folder that cannot be written keeps both old
// files as they were.
TEST_F(VideoFormUnloadTest, AFolderThatCannotBeWrittenKeepsBothOldFiles) {
  PlayMovie(2, 2100ms);
  dir.Write("video.ini", "00:00:01\r\n0\r\n");
  const std::string list = dir.Read("videos.m3u");
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
  form().Unload();
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(dir.Read("videos.m3u"), list);
  EXPECT_EQ(dir.Read("video.ini"), "00:00:01\r\n0\r\n");
  EXPECT_FALSE(form().Loaded());
}

TEST_F(VideoFormUnloadTest, UnloadingAFormNotLoadedWritesNothing) {
  form().Unload();
  EXPECT_FALSE(std::filesystem::exists(dir / "video.ini"));
}

}  // namespace
}  // namespace dw::test
