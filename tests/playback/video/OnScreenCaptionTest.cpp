// The caption window over the video: its look, its 3 s, one window for
// every caption, the pointer it hides only for "Controls", and a touch or a
// key on it, which hand over to the screen beneath (the video screen, or
// another screen over the DVD backdrop).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "command/KeyTable.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TimerControl.h"
#include "playback/video/OnScreenCaption.h"
#include "playback/video/VideoFormFixture.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;
using platform::Rect;

class OnScreenCaptionTest : public VideoFormFixture {
 protected:
  OnScreenCaption& osd() { return app().player.frmOSD; }
  int CaptionWindows() {
    int n = 0;
    for (const auto& f : platform.Desktop().ZOrder()) n += f->ClassName() == "frmOSD";
    return n;
  }
};

TEST_F(OnScreenCaptionTest, ABlackWindowWithOneLargeGreenCentredText) {
  osd().Show("-16:9", 100, 60);
  const platform::Form* form = osd().Window();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Bounds(), (Rect{100, 60, 229, 87}));
  EXPECT_EQ(form->BackColour(), 0u);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->TopMost());
  const auto* text = form->FindAs<platform::Label>("lblOSD");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Caption(), "-16:9");
  EXPECT_EQ(text->Bounds(), (Rect{0, 16, 225, 61}));
  EXPECT_EQ(text->ForeColour(), 0x00FF00u);
  EXPECT_TRUE(text->TransparentBack());
  EXPECT_EQ(text->Align(), platform::Alignment::Center);
  EXPECT_EQ(text->Font().name, "Arial");
  EXPECT_EQ(text->Font().size, 36);
  EXPECT_TRUE(text->Font().bold);
  const auto* timer = form->FindAs<platform::TimerControl>("TimerHide");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 3000);
  EXPECT_TRUE(timer->Enabled());
}

TEST_F(OnScreenCaptionTest, ANewCaptionReplacesTheTextAndStartsTheThreeSecondsAgain) {
  osd().Show("Full", 0, 0);
  Run(2s);
  osd().Show("-4:3", 100, 60);
  EXPECT_EQ(CaptionWindows(), 1);
  EXPECT_EQ(osd().Caption(), "-4:3");
  EXPECT_EQ(osd().Window()->Bounds(), (Rect{100, 60, 229, 87}));
  Run(2500ms);
  EXPECT_TRUE(osd().Visible()) << "4.5 s after the first, 2.5 s after the second";
  Run(600ms);
  EXPECT_FALSE(osd().Loaded());
  EXPECT_EQ(CaptionWindows(), 0);
  // Restarting keeps a caption up while the pointer moves.
  osd().Show("Controls", 0, 0);
  for (int i = 0; i < 4; ++i) {
    Run(2s);
    osd().RestartTimer();
  }
  EXPECT_TRUE(osd().Visible());
}

TEST_F(OnScreenCaptionTest, OnlyControlsHidesThePointerWhenItsTimeIsUp) {
  struct Case {
    const char* caption;
    bool hidemouse;
    bool hidden;
  };
  for (const Case& c : {Case{"Controls", false, true}, Case{"Controls", true, true}, Case{"-16:9", false, false},
                        Case{"Full", true, false}}) {
    SCOPED_TRACE(std::string(c.caption) + (c.hidemouse ? " hidemouse" : ""));
    app().shell.hidemouse = c.hidemouse;
    while (PointerCount() < 0) platform.Runtime().GetCursor().ShowCursor(true);
    const int before = PointerCount();
    osd().Show(c.caption, 0, 0);
    Run(3100ms);
    EXPECT_FALSE(osd().Loaded());
    if (c.hidden) {
      EXPECT_LT(PointerCount(), 0);
    } else {
      EXPECT_EQ(PointerCount(), before);
    }
  }
}

// The "Controls" caption over a DVD in the outside player: movement on the
// hidden controls shows it, and a touch on it brings the controls back.
class ControlsCaptionTest : public OnScreenCaptionTest {
 protected:
  void SetUp() override {
    OnScreenCaptionTest::SetUp();
    app().shell.builtinvideo = false;
    form().Outside.FindWindow = [] { return int64_t{5}; };
    form().Outside.Title = [](int64_t) { return std::string("DVD - Film"); };
    form().Outside.Follow = [this](int64_t) {
      ++follows;
      return std::string("00:00:00 / 00:00:00");
    };
    form().Show();
    form().MPH = 5;
    // The controls went as "hidecontrols" takes them: the whole form is the area.
    video->Window().Hide();
    form().ARMode = static_cast<int16_t>(form().ARMode - 1);
    form().ChangeZoom(false);
    osd().Unload();  // the mode's own caption
    form().SC = 0;
    platform.Input().PointerMove(300, 200);
    Run(200ms);
  }
  int follows = 0;
};

TEST_F(ControlsCaptionTest, MovementOverAHiddenDvdShowsControlsAtTheAreasCorner) {
  ASSERT_TRUE(osd().Visible());
  EXPECT_EQ(osd().Caption(), "Controls");
  EXPECT_EQ(osd().Window()->Bounds(), (Rect{0, 0, 229, 87}));
  EXPECT_FALSE(video->Window().Visible()) << "only a touch brings the controls back";
  // Moving on keeps it up rather than making another.
  for (int i = 0; i < 5; ++i) {
    platform.Input().PointerMove(static_cast<float>(310 + i), 200);
    Run(1s);
  }
  EXPECT_TRUE(osd().Visible());
  EXPECT_EQ(CaptionWindows(), 1);
}

TEST_F(ControlsCaptionTest, ATouchOnTheTextOrTheWindowBringsTheVideoScreenBack) {
  struct Case {
    const char* label;
    float x, y;
  };
  for (const Case& c : {Case{"the text", 100, 40}, Case{"the window above the text", 100, 5}}) {
    SCOPED_TRACE(c.label);
    if (!osd().Visible()) {
      video->Window().Hide();
      form().SC = 0;
      platform.Input().PointerMove(320, 210);
      Run(200ms);
    }
    ASSERT_TRUE(osd().Visible());
    platform.Runtime().GetCursor().ShowCursor(false);
    form().SC = 3;
    form().Status = "PLAY";
    follows = 0;
    platform.Tap(c.x, c.y);
    EXPECT_TRUE(video->Window().Visible());
    EXPECT_TRUE(video->Window().TopMost());
    EXPECT_EQ(form().SC, 0);
    EXPECT_EQ(follows, 1) << "the player is read once";
    EXPECT_FALSE(osd().Loaded());
    EXPECT_GE(PointerCount(), 0);
  }
}

// Over another screen the caption belongs to the DVD backdrop: a touch
// resets its idle count, refreshes the screen, and ends its full-screen
// switch of videoautohide.
TEST_F(OnScreenCaptionTest, OverAnotherScreenTheBackdropTakesTheTouchAndTheKeys) {
  ScreenHandle dvd = AddScreen("external_dvd.skin");
  dvd->Window().SetBounds(0, 0, 800, 480);
  app().screen.CurScreen = "external_dvd.skin";
  std::vector<std::string> calls;
  osd().Backdrop.FullScreen = [] { return true; };
  osd().Backdrop.ResetIdle = [&] { calls.push_back("backdrop idle 0"); };
  app().screen.Hooks.UpdateScreen = [&](SkinForm& s) { calls.push_back("refresh " + s.Tag); };
  app().shell.videoautohide = true;
  form().SC = 4;

  osd().Show("Controls", 0, 0);
  platform.Tap(100, 40);
  EXPECT_TRUE(dvd->Window().Visible());
  EXPECT_FALSE(app().shell.videoautohide);
  // Showing the screen refreshes it too; after the backdrop's count comes one more.
  const auto reset = std::find(calls.begin(), calls.end(), "backdrop idle 0");
  ASSERT_NE(reset, calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "backdrop idle 0"), 1);
  EXPECT_THAT(std::vector<std::string>(reset + 1, calls.end()), ElementsAre("refresh external_dvd.skin"));
  EXPECT_EQ(form().SC, 4) << "the video form's count is not the backdrop's";
  EXPECT_FALSE(osd().Loaded());

  // Not full-screen: the switch stays.
  calls.clear();
  app().shell.videoautohide = true;
  osd().Backdrop.FullScreen = [] { return false; };
  osd().Show("Controls", 0, 0);
  platform.Tap(100, 40);
  EXPECT_TRUE(app().shell.videoautohide);
}

TEST_F(OnScreenCaptionTest, AKeyOnTheCaptionGoesToTheCurrentScreen) {
  dir.Write("keytbl.ini", "65,\"videokey\"\r\n");
  LoadKeyTable();
  Words({"videokey"});
  Enter("a.avi\r\n");
  osd().Show("Controls", 0, 0);
  ASSERT_TRUE(platform.Desktop().Activate(osd().Window()->Handle()));
  form().SC = 3;
  platform.Key(65);
  EXPECT_EQ(form().SC, 0);
  EXPECT_THAT(seen, ElementsAre("videokey"));
}

TEST_F(OnScreenCaptionTest, LeavingTheVideoTakesTheCaptionAway) {
  osd().Show("Full", 0, 0);
  app().player.ScreenChange.UnloadOSD();
  EXPECT_FALSE(osd().Loaded());
  // Again, with nothing up, is harmless.
  app().player.ScreenChange.UnloadOSD();
  EXPECT_FALSE(osd().Loaded());
}

}  // namespace
}  // namespace dw::test
