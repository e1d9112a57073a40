// The video form's zoom step, through the form and its scripted player: the
// area (the video screen's video window or the whole form), the mode cycle
// and the rectangle the picture is placed in, the caption over the area,
// the proportional fit, the mode kept in video.ini, the outside player's
// share, and what "showcontrols" and "hidecontrols" do for the video screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "draw/DimmerWindow.h"
#include "platform/forms/Form.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoFormFixture.h"
#include "playback/video/VideoScreenHooks.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;
using platform::Rect;

// These helpers read what a step left behind: the caption from the app's caption window, the
// rectangle from the scripted player's call log. The ones that read the log need a movie, so call
// them only once the form has made its player.
class VideoZoomTest : public VideoFormFixture {
 protected:
  OnScreenCaption& osd() { return app().player.frmOSD; }
  // The caption now shown; "" when none is up.
  std::string Shown() { return osd().Visible() ? osd().Caption() : std::string(); }
  // The last place the picture was put, in display pixels (the form lies at 0, 0).
  Rect LastPlace() const {
    // Read from the newest call backwards, because every zoom adds another "place" line and
    // earlier rectangles stay in the log. If no line matches with all four numbers, the result is
    // an empty rectangle.
    for (auto it = movie->Calls().rbegin(); it != movie->Calls().rend(); ++it) {
      Rect r{};
      if (std::sscanf(it->c_str(), "place %d %d %d %d", &r.x, &r.y, &r.w, &r.h) == 4) return r;
    }
    return {};
  }
  int Places() const {
    int n = 0;
    for (const std::string& call : movie->Calls()) n += call.starts_with("place ");
    return n;
  }
  // The word goes through the dispatcher with the video screen as its issuer, so the command route
  // is tested along with the form's own step.
  void Zoom() { Exec("\"zoom\"", video); }
};

// ---- The cycle ----

TEST_F(VideoZoomTest, ZoomStepsThroughTheCaptionsOfTheScreenType) {
  struct Case {
    int16_t screentype;
    std::vector<std::string> captions;  // the first is Load's own
  };
  // Type 0 has five modes and type 1 has six, "Cut" being the extra one. The closing "Full" proves
  // the wrap: five zooms for type 0, six for type 1.
  const Case cases[] = {
      {0, {"Full", "-16:9", "-2.35:1", "+16:9", "+2.35:1", "Full"}},
      {1, {"Full", "-4:3", "-2.35:1", "+4:3", "+2.35:1", "Cut", "Full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screentype);
    // Unloading the form writes the mode to video.ini, so without this the second case would start
    // from the mode the first one left.
    std::filesystem::remove(dir / "video.ini");
    app().shell.screentype = c.screentype;
    Enter("a.avi\r\n");
    std::vector<std::string> seen{Shown()};
    for (size_t i = 1; i < c.captions.size(); ++i) {
      Zoom();
      seen.push_back(Shown());
    }
    EXPECT_EQ(seen, c.captions);
    form().Movie.reset();
    // Unloading makes the next Enter load the form anew, which is when the kept mode is read and
    // the first caption shown.
    form().Unload();
  }
}

TEST_F(VideoZoomTest, TheModeKeptInVideoIniComesBackAndStraysStartAtFull) {
  struct Case {
    const char* label;
    int16_t screentype;
    const char* line2;
    std::vector<std::string> captions;  // Load's, then one "zoom"
  };
  // The second line of video.ini holds the mode before the one to show, since loading takes a step
  // itself. A kept 2 loads as 3, "+4:3", and one zoom gives 4, "+2.35:1". A value outside the
  // screen type's cycle starts at mode 0, so its first zoom shows mode 1.
  const Case cases[] = {
      {"mode 3 left writes 2 and comes back as 3", 1, "2", {"+4:3", "+2.35:1"}},
      {"5 on a 4:3 screen", 0, "5", {"Full", "-16:9"}},
      {"-7", 0, "-7", {"Full", "-16:9"}},
      {"6 on a wide screen", 1, "6", {"Full", "-4:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    app().shell.screentype = c.screentype;
    dir.Write("video.ini", std::string("00:00:05\r\n") + c.line2 + "\r\n");
    Enter("a.avi\r\n");
    std::vector<std::string> seen{Shown()};
    Zoom();
    seen.push_back(Shown());
    EXPECT_EQ(seen, c.captions);
    form().Movie.reset();
    form().Unload();
  }
}

TEST_F(VideoZoomTest, LeavingInModeThreeWritesTwoAndTheNextLoadIsModeThreeAgain) {
  app().shell.screentype = 1;
  Enter("a.avi\r\n");
  for (int i = 0; i < 3; ++i) Zoom();
  ASSERT_EQ(form().ARMode, 3);
  form().Unload();
  // Line one is the position, line two the mode less one: 3 is written as 2, and the step taken on
  // loading brings it back to 3.
  EXPECT_EQ(dir.Read("video.ini"), "00:00\r\n2\r\n");
  Enter("a.avi\r\n");
  EXPECT_EQ(form().ARMode, 3);
  EXPECT_EQ(Shown(), "+4:3");
}

// ---- The area and the picture's rectangle ----

TEST_F(VideoZoomTest, TheVideoWindowGivesTheAreaWhileTheScreenShowsOrWhenForced) {
  // The offset separates display pixels from form pixels. A window at 100,60 gives an area at
  // 110,80, while the player is told 100,60 again. The whole form, with its area at 0,0, is
  // accordingly placed at -10,-20.
  menu->PosX = 10;
  menu->PosY = 20;
  struct Case {
    const char* label;
    const char* appWindow;
    bool shown;
    bool force;
    Rect area;
    int warnings;
  };
  const Rect whole{0, 0, 800, 480};
  const Case cases[] = {
      {"shown", "video,100,60,320,240", true, false, {110, 80, 320, 240}, 0},
      {"hidden", "video,100,60,320,240", false, false, whole, 0},
      {"hidden but forced", "video,100,60,320,240", false, true, {110, 80, 320, 240}, 0},
      {"blanks around the numbers", "video, 100 ,60 , 320,240 ", true, false, {110, 80, 320, 240}, 0},
      {"no window", "", true, true, whole, 0},
      {"letters", "video,a,b,c,d", true, false, whole, 1},
      {"too few fields", "video,100,60", true, false, whole, 1},
      {"no width", "video,100,60,0,240", true, false, whole, 1},
      {"a negative height", "video,100,60,320,-5", true, false, whole, 1},
      {"past any screen", "video,100,60,99999999,240", true, false, whole, 1},
  };
  Enter("a.avi\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearLog();
    video->AppWindow = c.appWindow;
    c.shown ? video->Window().Show(false) : video->Window().Hide();
    // Twice: a bad window costs one line, not one per zoom.
    for (int i = 0; i < 2; ++i) {
      // ChangeZoom steps before it applies, so -1 lands on mode 0. That mode fills the area, which
      // is why VideoRect must equal Area here.
      form().ARMode = -1;
      form().ChangeZoom(c.force);
      EXPECT_EQ(form().Area(), c.area);
      EXPECT_EQ(form().VideoRect, c.area);
      EXPECT_EQ(LastPlace(), (Rect{c.area.x - 10, c.area.y - 20, c.area.w, c.area.h})) << "in the form's pixels";
    }
    const std::vector<std::string> warnings = LogStarting("WARNING! Video: the video window");
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    if (c.warnings) EXPECT_THAT(warnings[0], ::testing::HasSubstr(c.appWindow));
  }
}

TEST_F(VideoZoomTest, EachModePlacesThePictureInTheWholeFormWhileTheControlsAreHidden) {
  struct Case {
    int16_t screentype;
    int16_t mode;
    Rect rect;
  };
  // The picture stays centred. Mode 1 on type 0 leaves 14 pixels above and below, so 480 - 2 * 14
  // = 452. The "+" modes overflow the form instead: mode 3 starts at -25 and is 800 + 2 * 25 = 850
  // wide.
  const Case cases[] = {
      {0, 0, {0, 0, 800, 480}},   {0, 1, {0, 14, 800, 452}},  {0, 2, {0, 70, 800, 340}},
      {0, 3, {-25, 0, 850, 480}}, {0, 4, {-164, 0, 1128, 480}}, {1, 1, {99, 0, 602, 480}},
      {1, 2, {0, 70, 800, 340}},  {1, 3, {0, -292, 800, 1064}}, {1, 5, {0, -79, 800, 638}},
  };
  Enter("a.avi\r\n");
  // With the controls hidden and no force, the area is the whole 800 x 480 form and not the video
  // window.
  video->Window().Hide();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screentype) + "/" + std::to_string(c.mode));
    app().shell.screentype = c.screentype;
    // One less than the wanted mode, because ChangeZoom adds the step itself.
    form().ARMode = static_cast<int16_t>(c.mode - 1);
    form().ChangeZoom(false);
    EXPECT_EQ(form().ARMode, c.mode);
    EXPECT_EQ(form().VideoRect, c.rect);
    EXPECT_EQ(LastPlace(), c.rect);
  }
}

TEST_F(VideoZoomTest, TheCaptionShowsAtTheAreasCornerOnTopAndTheIdleCountStartsAgain) {
  Enter("a.avi\r\n");
  // Any count other than 0 will do; it lets the check below see that the zoom reset it.
  form().SC = 3;
  Zoom();
  ASSERT_TRUE(osd().Visible());
  EXPECT_EQ(osd().Window()->Bounds(), (Rect{100, 60, 229, 87}));
  EXPECT_TRUE(osd().Window()->TopMost());
  EXPECT_EQ(form().SC, 0);
  // Hidden controls: the whole form, its corner.
  video->Window().Hide();
  Zoom();
  EXPECT_EQ(osd().Window()->Bounds(), (Rect{0, 0, 229, 87}));
  // One caption window, whatever the number of steps.
  int captions = 0;
  for (const auto& f : platform.Desktop().ZOrder()) captions += f->ClassName() == "frmOSD";
  EXPECT_EQ(captions, 1);
  // It goes by itself.
  Run(3100ms);
  // The caption window is unloaded, not merely hidden, once its time is over.
  EXPECT_FALSE(osd().Loaded());
}

// ---- The proportional fit ----

TEST_F(VideoZoomTest, NoZoomFitsTheMovieShapeWithoutACaptionOrAModeStep) {
  app().shell.nozoom = true;
  video->AppWindow = "video,0,0,320,240";
  clips = {{"wide.avi", 30}};  // 320 x 180
  Enter("wide.avi\r\n");
  // A mode other than 0, so that both a step and a reset would show up in the check below.
  form().ARMode = 2;
  Zoom();
  // The movie is as wide as the window but only 180 high, so the spare 60 pixels are split: (240 -
  // 180) / 2 = 30 above.
  EXPECT_EQ(form().VideoRect, (Rect{0, 30, 320, 180}));
  EXPECT_EQ(LastPlace(), (Rect{0, 30, 320, 180}));
  EXPECT_EQ(form().ARMode, 2);
  EXPECT_FALSE(osd().Loaded());
}

TEST_F(VideoZoomTest, NoZoomWithASoundOnlyMovieKeepsTheArea) {
  app().shell.nozoom = true;
  video->AppWindow = "video,0,0,320,240";
  // Replaced before Enter, which is when the player is made. The form owns the returned movie; the
  // fixture keeps a plain pointer to look at it.
  form().MakeMovie = [this] {
    auto made = std::make_unique<FakeMovie>(platform.Clock());
    FakeMovie::Clip sound;
    sound.fps = 0;
    // With no width or height there is no shape to fit, so the area must come back unchanged.
    sound.width = 0;
    sound.height = 0;
    made->SetClip("tone.m4a", sound);
    movie = made.get();
    return made;
  };
  Enter("tone.m4a\r\n");
  Zoom();
  EXPECT_EQ(form().VideoRect, (Rect{0, 0, 320, 240}));
  EXPECT_FALSE(osd().Loaded());
}

// ---- The outside player ----

TEST_F(VideoZoomTest, TheOutsidePlayerZoomsWithItsOwnKeysOverTheWholeArea) {
  app().shell.builtinvideo = false;
  std::vector<std::tuple<int64_t, int, int>> keys;
  // A made-up window handle stands for the running player; the stub below records the keys instead
  // of sending them.
  form().Outside.FindWindow = [] { return int64_t{77}; };
  form().Outside.ZoomKeys = [&](int64_t window, int16_t mode, int16_t screentype) {
    keys.emplace_back(window, mode, screentype);
  };
  form().Show();
  form().MPH = 77;
  video->Window().Hide();
  struct Case {
    int16_t screentype;
    int16_t mode;
    Rect rect;
    bool keys;
  };
  const Rect whole{0, 0, 800, 480};
  // Modes 1 and 2 shape the rectangle and send no keys. Modes 0, 3, 4 and 5 keep the whole area
  // and leave the zoom to the player, unlike the built-in one, where mode 3 on type 0 is placed
  // 850 wide.
  const Case cases[] = {
      {0, 0, whole, true},  {0, 1, {0, 14, 800, 452}, false}, {0, 2, {0, 70, 800, 340}, false},
      {0, 3, whole, true},  {0, 4, whole, true},              {1, 1, {99, 0, 602, 480}, false},
      {1, 3, whole, true},  {1, 5, whole, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screentype) + "/" + std::to_string(c.mode));
    keys.clear();
    app().shell.screentype = c.screentype;
    form().ARMode = static_cast<int16_t>(c.mode - 1);
    form().ChangeZoom(false);
    EXPECT_EQ(form().VideoRect, c.rect);
    if (c.keys) {
      EXPECT_THAT(keys, ElementsAre(std::make_tuple(int64_t{77}, int{c.mode}, int{c.screentype})));
    } else {
      EXPECT_THAT(keys, IsEmpty());
    }
  }
  // Without the player's window there is nobody to send keys to.
  keys.clear();
  form().Outside.FindWindow = [] { return int64_t{0}; };
  form().MPH = 0;
  // Steps to mode 3, which sent keys above, so the empty result is due to the missing window and
  // not to the mode.
  form().ARMode = 2;
  form().ChangeZoom(false);
  EXPECT_THAT(keys, IsEmpty());
}

TEST_F(VideoZoomTest, OverTheOutsidePlayerADimmerStaysAboveTheCaption) {
  struct Case {
    bool builtin;
    int16_t dimmer;
    bool captionOnTop;
  };
  // The caption gives up the top only when the outside player and a dimmer above 0 come together;
  // the other two cases each take one of these away.
  for (const Case& c : {Case{false, 40, false}, Case{false, 0, true}, Case{true, 40, true}}) {
    SCOPED_TRACE(std::to_string(c.builtin) + " " + std::to_string(c.dimmer));
    app().shell.builtinvideo = c.builtin;
    app().skin.dimmerlevel = c.dimmer;
    form().Show();
    form().ChangeZoom(false);
    ASSERT_TRUE(osd().Visible());
    EXPECT_EQ(osd().Window()->TopMost(), c.captionOnTop);
    if (!c.captionOnTop) {
      ASSERT_NE(app().draw.Dimmer.LoadedWindow(), nullptr);
      EXPECT_TRUE(app().draw.Dimmer.LoadedWindow()->TopMost());
    }
    form().Movie.reset();
    form().Unload();
    // The caption is a window of its own, so it is unloaded apart from the form and the next case
    // gets a new one.
    osd().Unload();
  }
}

// ---- The controls coming and going ----

TEST_F(VideoZoomTest, HideControlsReappliesTheModeToTheWholeFormAndShowControlsKeepsTheStatus) {
  InstallVideoScreenHooks();
  app().shell.screentype = 1;
  app().shell.videohidetime = 7;
  Enter("a.avi\r\n");
  Zoom();  // "-4:3" in the video window
  // The window is 320 x 240 at 100,60. The picture starts 40 pixels in and ends 39 short of the
  // right edge, so its width is 241, not 320 - 2 * 40.
  ASSERT_EQ(form().VideoRect, (Rect{140, 60, 241, 240}));
  Exec("\"hidecontrols\"", video);
  EXPECT_FALSE(video->Window().Visible());
  // Still mode 1: hiding applies the same mode to the larger area and does not step to the next.
  EXPECT_EQ(form().ARMode, 1);
  EXPECT_EQ(form().VideoRect, (Rect{99, 0, 602, 480}));
  EXPECT_EQ(LastPlace(), (Rect{99, 0, 602, 480}));
  // One past the hide time of 7, so the idle count already stands beyond the point where the
  // controls go.
  EXPECT_EQ(form().SC, 8);

  // Set by hand while the movie is in fact playing, so a status read from the player would
  // overwrite it visibly.
  form().Status = "PAUSE";
  movie->ClearCalls();
  Exec("\"showcontrols\"", video);
  EXPECT_TRUE(video->Window().Visible());
  EXPECT_EQ(form().SC, 0);
  EXPECT_EQ(form().Status, "PAUSE") << "the status read while showing is not kept";
  EXPECT_EQ(Places(), 1) << "the player was read once";
}

// Idling hides the controls and re-applies the mode once, without its
// caption (the mode did not change); standing still longer neither
// re-applies it nor shows a caption.
TEST_F(VideoZoomTest, IdlingReappliesTheModeOnceWhenTheControlsGo) {
  Enter("a.avi\r\n");
  platform.Input().PointerMove(300, 200);
  // Load's caption has to be gone first; otherwise it could not be told from one wrongly shown
  // when the controls hide.
  Run(3100ms);
  EXPECT_FALSE(osd().Loaded()) << "Load's caption went";
  Run(1500ms);
  ASSERT_FALSE(video->Window().Visible());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(form().VideoRect, (Rect{0, 0, 800, 480}));
  Run(3100ms);
  EXPECT_FALSE(osd().Loaded());
  Run(10s);
  EXPECT_FALSE(osd().Loaded());
  EXPECT_EQ(form().ARMode, 0);
  // After 13 more seconds of standing still the count is only 5, so it does not run on once the
  // controls are hidden.
  EXPECT_EQ(form().SC, 5);
  // A touch brings the controls back with the mode as it was, and no caption.
  platform.Input().PointerMove(300, 200);
  Run(300ms);
  ASSERT_TRUE(video->Window().Visible());
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(form().ARMode, 0);
}

}  // namespace
}  // namespace dw::test
