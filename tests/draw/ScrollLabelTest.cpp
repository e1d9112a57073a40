// The scrolling label on a shown form over a coloured picture, on the fake
// clock: what each step draws into the hidden buffer (compared pixel for
// pixel with the text drawn where it belongs), when it moves, how captions
// are taken, and what happens when the picture under it cannot be copied.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/ScrollLabel.h"
#include "platform/pixels/Blit.h"
#include "platform/pixels/DeviceContext.h"
#include "platform/text/Font.h"
#include "platform/text/FontCache.h"
#include "platform/forms/Form.h"
#include "platform/forms/MessageBox.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "support/AppFixture.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kText = 0xFFFFFF;  // white, as a system colour
constexpr int kLeft = 10, kTop = 20;  // the label's place on the form

class ScrollLabelTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form = &platform.MakeForm({0, 0, 400, 200}, 0x000000);
    // The screen picture: dark blue with a lighter band, so that a copy
    // from the wrong place shows.
    picture = platform::Surface(400, 200, 0xFF102040);
    platform::FillRect(picture, {0, 30, 400, 5}, 0xFF4080C0);
    pictureDC = std::make_unique<platform::DeviceContext>(picture);
  }

  ScrollLabel& Make(int w, int h, int16_t mode, int16_t alignment = 0) {
    ScrollLabel& l = form->Add<ScrollLabel>("lblScroll", ++made);
    l.SetBounds(kLeft, kTop, w, h);
    l.SetFontName("DejaVu Sans");
    l.SetFontSize(10);
    l.SetForeColor(kText);
    l.Mode = mode;
    l.Alignment = alignment;
    l.MakeTransparent(kLeft, kTop, pictureDC->Handle());
    l.SetVisible(true);
    return l;
  }

  static const platform::Font& Face() {
    platform::FontSpec spec;
    spec.name = "DejaVu Sans";
    spec.size = 10;
    static auto face = platform::FontCache::Get(spec);
    return *face;
  }
  static int Width(const std::string& text) { return Face().Measure(text).width; }
  static int LineHeight() { return Face().Measure("'g").height; }

  // The picture under the label with lines of text drawn at (x, y) each.
  struct Line {
    int x, y;
    std::string text;
  };
  platform::Surface Expected(const ScrollLabel& l, const std::vector<Line>& lines) const {
    const platform::Rect r = l.Bounds();
    platform::Surface s(r.w, r.h);
    platform::Copy(s, 0, 0, picture, r);
    for (const Line& line : lines)
      Face().DrawLine(s, s.Bounds(), line.x, line.y, line.text, platform::ArgbFromColour(kText));
    return s;
  }
  static bool Same(const platform::Surface& a, const platform::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }
  // Whether the label shows its caption on one line at x.
  bool DrawnAt(const ScrollLabel& l, int x) const { return Same(l.Buffer(), Expected(l, {{x, 0, l.Caption()}})); }
  // Where the label shows its caption on one line, for a failure message.
  std::string Where(const ScrollLabel& l) const {
    for (int x = -2000; x < 400; ++x)
      if (DrawnAt(l, x)) return "drawn at " + std::to_string(x);
    return "drawn nowhere on one line";
  }

  void Run(std::chrono::milliseconds d) { platform.Loop().RunFor(d); }

  platform::Form* form = nullptr;
  platform::Surface picture;
  std::unique_ptr<platform::DeviceContext> pictureDC;
  int made = 0;
};

// ---- Captions ----

TEST_F(ScrollLabelTest, CaptionsAreCutToFiveThousandCharactersAndComparedBeforeTheCut) {
  const std::string long5001(5001, 'x');
  std::string wide5001;
  for (int i = 0; i < 5001; ++i) wide5001 += "\xC3\xA9";  // é, two bytes
  struct Case {
    const char* what;
    int16_t mode;
    std::string first, second;
    std::string stored;  // after the second
    bool restarts;       // the second text starts the 2 s rest again
  };
  const Case cases[] = {
      {"the same text again", 1, "a text too wide to fit in the label", "a text too wide to fit in the label",
       "a text too wide to fit in the label", false},
      {"another text", 1, "a text too wide to fit in the label", "another text too wide for the label",
       "another text too wide for the label", true},
      {"5001 characters, twice", 1, long5001, long5001, std::string(5000, 'x'), true},
      {"characters, not bytes", 1, "a text too wide to fit in the label", wide5001,
       wide5001.substr(0, 10000), true},
      {"1 MB", 1, "a text too wide to fit in the label", std::string(1 << 20, 'm'), std::string(5000, 'm'), true},
      {"mode 2 keeps no line breaks, so the same text counts as new", 2, "a\r\nb", "a\r\nb", "a b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrollLabel& l = Make(60, 10, c.mode);
    l.SetCaption(c.first);
    Run(1900ms);
    l.SetCaption(c.second);
    EXPECT_EQ(l.Caption(), c.stored);
    EXPECT_EQ(text::CharCount(l.Caption()), text::CharCount(c.stored));
    const int32_t before = l.TextOffset();
    Run(150ms);  // past 2 s after the first text, not after the second
    EXPECT_EQ(l.TextOffset() == before, c.restarts) << "offset " << before << " then " << l.TextOffset();
  }
}

TEST_F(ScrollLabelTest, ANewCaptionIsDrawnAtOnceWhileTheFontOfLaterCaptionsChangesNothingYet) {
  ScrollLabel& l = Make(300, 30, 3);
  l.SetCaption("Hello");
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
  EXPECT_EQ(l.TextExtent(), Width("Hello"));
  l.SetFontSize(20);
  EXPECT_EQ(l.TextExtent(), Width("Hello"));  // measured again at the next caption only
  l.SetCaption("Hello!");
  EXPECT_GT(l.TextExtent(), Width("Hello!"));
}

// ---- Still text ----

TEST_F(ScrollLabelTest, TextThatFitsStandsAtItsAlignmentPlaceAndStopsTheTimerAfterTheRest) {
  const std::string text = "Short";
  const int w = 120, e = Width(text);
  struct Case {
    const char* what;
    int16_t mode, alignment;
    int x;
  };
  const Case cases[] = {
      {"left", 1, 0, 0},
      {"right", 0, 1, w - e - 1},
      {"centred", 1, 2, (w - e) / 2},
      {"mode 3", 3, 1, w - e - 1},
      {"a mode no label knows stands still like 3", 7, 2, (w - e) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrollLabel& l = Make(w, 20, c.mode, c.alignment);
    l.SetCaption(text);
    EXPECT_TRUE(DrawnAt(l, c.x)) << Where(l);
    EXPECT_TRUE(l.Moving());  // the rest runs
    EXPECT_EQ(l.StepInterval(), 2000);
    Run(1999ms);
    EXPECT_TRUE(l.Moving());
    Run(1ms);
    EXPECT_FALSE(l.Moving());
    EXPECT_TRUE(DrawnAt(l, c.x)) << Where(l);
  }
}

TEST_F(ScrollLabelTest, AWideTextInAnUnknownModeIsDrawnStillAndStopsItsTimer) {
  ScrollLabel& l = Make(40, 20, 9, 0);
  l.SetCaption("a text much wider than forty pixels");
  Run(2000ms);
  EXPECT_FALSE(l.Moving());
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
}

TEST_F(ScrollLabelTest, WrappedLinesThatFitAreDrawnFromTheTopEachAtItsPlace) {
  const int lh = LineHeight();
  ScrollLabel& l = Make(Width("one two ") + 1, 3 * lh, 2, 1);
  l.SetCaption("one two three");
  ASSERT_EQ(l.WrappedLines(), (std::vector<std::string>{"one two", "three"}));
  EXPECT_EQ(l.TextOffset(), 0);
  Run(2000ms);
  EXPECT_FALSE(l.Moving());
  const int w = l.Bounds().w;
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{w - Width("one two") - 1, 0, "one two"},
                                            {w - Width("three") - 1, lh, "three"}})));
}

// ---- Ping-pong ----

TEST_F(ScrollLabelTest, PingPongRestsAtEachEndAndMovesOnePixelEveryFifteenMilliseconds) {
  const std::string text = "Ping-pong text";
  ScrollLabel& l = Make(Width(text) - 10, 20, 0);
  l.SetCaption(text);
  // Where the text stands at each time, in ms after the caption.
  std::vector<std::pair<int, int>> seen;
  int now = 0;
  auto at = [&](int t) {
    Run(std::chrono::milliseconds(t - now));
    now = t;
  };
  // 2 s at the left edge.
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
  at(1999);
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
  // Then one pixel to the left every 15 ms until the right edges meet.
  for (int step = 1; step <= 10; ++step) {
    at(2000 + 15 * (step - 1));
    EXPECT_TRUE(DrawnAt(l, -step)) << "step " << step << ": " << Where(l);
  }
  const int rightRest = 2000 + 15 * 9;
  at(rightRest + 1999);
  EXPECT_TRUE(DrawnAt(l, -10)) << Where(l);
  // Then back, one pixel every 15 ms, to rest again at the left edge.
  for (int step = 1; step <= 10; ++step) {
    at(rightRest + 2000 + 15 * (step - 1));
    EXPECT_TRUE(DrawnAt(l, -10 + step)) << "back step " << step << ": " << Where(l);
  }
  at(rightRest + 2000 + 15 * 9 + 1999);
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
  at(rightRest + 2000 + 15 * 9 + 2000);
  EXPECT_TRUE(DrawnAt(l, -1)) << Where(l);
}

TEST_F(ScrollLabelTest, PingPongOfLargeSpeedsTurnsExactlyAtTheEnds) {
  const std::string text = "Ping-pong text";
  ScrollLabel& l = Make(Width(text) - 10, 20, 0);
  l.Speed = 4;
  l.SetCaption(text);
  std::vector<int> positions;
  for (int i = 0; i < 8; ++i) {
    for (int x = -10; x <= 0; ++x)
      if (DrawnAt(l, x)) positions.push_back(x);
    Run(std::chrono::milliseconds(l.StepInterval()));
  }
  EXPECT_EQ(positions, (std::vector<int>{0, -4, -8, -10, -6, -2, 0, -4}));
}

TEST_F(ScrollLabelTest, SpeedZeroDoesNotMoveAndExtremeSpeedsDoNotOverflow) {
  const std::string text = "a text wider than the label is";
  for (int16_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    ScrollLabel& l = Make(50, 10, mode);
    l.Speed = 0;
    l.SetCaption(text);
    const int32_t offset = l.TextOffset();
    Run(5000ms);
    EXPECT_EQ(l.TextOffset(), offset);
    // A step far longer than the text comes back within one period.
    l.Speed = INT16_MIN;
    for (int i = 0; i < 50; ++i) {
      Run(100ms);
      ASSERT_GE(l.TextOffset(), -l.TextExtent());
      ASSERT_LE(l.TextOffset(), 100);
    }
  }
}

// ---- Marquee ----

TEST_F(ScrollLabelTest, MarqueeStartsSlowAndReachesFifteenMilliseconds) {
  ScrollLabel& l = Make(50, 20, 1);
  l.SetCaption("a marquee text wider than the label");
  std::vector<int> intervals = {l.StepInterval()};
  for (int i = 0; i < 12; ++i) {
    Run(std::chrono::milliseconds(l.StepInterval()));
    intervals.push_back(l.StepInterval());
  }
  EXPECT_EQ(intervals, (std::vector<int>{2000, 45, 40, 36, 32, 29, 26, 23, 21, 19, 17, 15, 15}));
}

TEST_F(ScrollLabelTest, MarqueeDrawsASecondCopyBehindAndJumpsWithoutAVisibleJump) {
  const std::string text = "Marquee";
  const int e = Width(text);
  ScrollLabel& l = Make(e - 20, 20, 1);
  l.SetCaption(text);
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{0, 0, text}, {e + 100, 0, text}})));
  Run(2000ms);
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{-1, 0, text}, {e + 99, 0, text}})));
  // Step by step until the first copy has left on the left.
  while (l.TextOffset() > -e) Run(std::chrono::milliseconds(l.StepInterval()));
  EXPECT_EQ(l.TextOffset(), -e);
  Run(std::chrono::milliseconds(l.StepInterval()));
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{-e, 0, text}, {100, 0, text}})));
  EXPECT_EQ(l.TextOffset(), 99);  // -e - 1 + e + 100: the second copy took the first one's place
  Run(std::chrono::milliseconds(l.StepInterval()));
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{99, 0, text}, {e + 199, 0, text}})));
}

// ---- Vertical ----

TEST_F(ScrollLabelTest, VerticalTextEntersFromBelowAndComesBackAfterATwoLineGap) {
  const int lh = LineHeight();
  const int h = 3 * lh;
  // Digits are all of one width: each group of four fits, two do not.
  ScrollLabel& l = Make(Width("1111 ") + 1, h, 2);
  l.SetCaption("1111 2222\n3333\r\n4444");
  ASSERT_EQ(l.WrappedLines(), (std::vector<std::string>{"1111", "2222", "3333", "4444"}));
  EXPECT_EQ(l.Caption(), "1111 2222 3333 4444");
  EXPECT_EQ(l.TextExtent(), 4 * lh);
  // The caption's own step drew it at h + 10, below the bottom edge: nothing shows.
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {})));
  EXPECT_EQ(l.TextOffset(), h + 9);
  Run(1999ms);
  EXPECT_EQ(l.TextOffset(), h + 9);
  Run(1ms);
  EXPECT_EQ(l.StepInterval(), 80);
  EXPECT_EQ(l.TextOffset(), h + 8);
  Run(79ms);
  EXPECT_EQ(l.TextOffset(), h + 8);
  Run(1ms);
  EXPECT_EQ(l.TextOffset(), h + 7);
  // The last line near the top, then two lines of gap, then the first again.
  while (l.TextOffset() > -4 * lh) Run(80ms);
  Run(80ms);
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{0, -lh, "4444"}, {0, 2 * lh, "1111"}})));
  // The whole text has passed: the offset starts again where the first line
  // stood after the gap, so nothing jumps.
  EXPECT_EQ(l.TextOffset(), 2 * lh - 1);
  Run(80ms);
  EXPECT_TRUE(Same(l.Buffer(), Expected(l, {{0, 2 * lh - 1, "1111"}, {0, 3 * lh - 1, "2222"}, {0, 4 * lh - 1, "3333"}})));
}

// ---- Hidden screens ----

TEST_F(ScrollLabelTest, AHiddenScreenGetsNoDrawingWhileTheTimerRuns) {
  ScrollLabel& l = Make(50, 20, 1);
  l.SetCaption("a marquee text wider than the label");
  Run(2100ms);
  const platform::Surface before = l.Buffer();
  const int32_t offset = l.TextOffset();
  form->Hide();
  Run(500ms);
  EXPECT_TRUE(l.Moving());
  EXPECT_EQ(l.TextOffset(), offset);
  EXPECT_TRUE(Same(l.Buffer(), before));
  form->Show();
  Run(100ms);
  EXPECT_LT(l.TextOffset(), offset);
}

// ---- The background ----

TEST_F(ScrollLabelTest, TheBackgroundIsCopiedOnceFromWhereTheLabelLies) {
  ScrollLabel& l = Make(120, 20, 3);
  l.SetCaption("Text");
  // The picture changes later: the label keeps what it saved.
  platform::FillRect(picture, {0, 0, 400, 200}, 0xFF000000);
  l.SetCaption("Other");
  platform::Surface saved(400, 200, 0xFF102040);
  platform::FillRect(saved, {0, 30, 400, 5}, 0xFF4080C0);
  picture = saved;
  EXPECT_TRUE(DrawnAt(l, 0)) << Where(l);
  // And it is what the form shows at the label's place.
  platform.FrameRgb(0, 0);
  const platform::Surface& frame = platform.Display().Frame();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_EQ(frame.Pixel(kLeft + x, kTop + y) & 0xFFFFFFu, l.Buffer().Pixel(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST_F(ScrollLabelTest, WithoutAScreenPictureTheUserIsToldAndTheLabelKeepsWorking) {
  std::vector<std::string> boxes;
  platform.Runtime().Messages().SetRecorder(
      [&](const std::string& text, const std::string&, platform::MessageIcon) { boxes.push_back(text); });
  app().screen.Screens.resize(3);
  ScrollLabel& l = form->Add<ScrollLabel>("lblScroll", 1);
  l.SetBounds(kLeft, kTop, 120, 20);
  l.SetForeColor(kText);
  l.MakeTransparent(kLeft, kTop);  // on no screen: no layer 4 to copy
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "You've ran out of video resources! Please set the screen limit a number lower than: 2"}));
  EXPECT_EQ(l.ParentX(), kLeft);
  EXPECT_FALSE(l.HasBackground());
  l.SetVisible(true);
  l.SetCaption("Still drawn");
  bool ink = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x) ink = ink || (l.Buffer().Pixel(x, y) & 0xFFFFFFu) != 0;
  EXPECT_TRUE(ink);
}

// ---- Presses and focus ----

TEST_F(ScrollLabelTest, APressReachesTheScreenAtItsPlaceOnceWithoutARelease) {
  ScrollLabel& l = Make(100, 20, 3);
  std::vector<std::string> calls;
  l.ParentMouseDown = [&](int b, int s, float x, float y) {
    calls.push_back(std::to_string(b) + "/" + std::to_string(s) + " " + std::to_string(int(x)) + "," +
                    std::to_string(int(y)));
  };
  int clicks = 0;
  l.Click = [&] { ++clicks; };
  platform.Input().PointerDown(kLeft + 5, kTop + 5, platform::kLeftButton, platform::kShiftKey);
  platform.Input().PointerUp(kLeft + 5, kTop + 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"1/1 15,25"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form->HasFocus());
  EXPECT_EQ(form->FocusedControl(), nullptr);  // the screen keeps the focus
  // The next tap raises one Click again.
  platform.Clock().Advance(1s);
  platform.Tap(kLeft + 5, kTop + 5);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollLabelTest, ReceivingTheFocusHandsItToTheScreenAndRaisesClick) {
  ScrollLabel& l = Make(100, 20, 3);
  int clicks = 0;
  l.Click = [&] { ++clicks; };
  l.SetFocus();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->FocusedControl(), nullptr);
  EXPECT_TRUE(form->HasFocus());
}

}  // namespace
}  // namespace dw::test
