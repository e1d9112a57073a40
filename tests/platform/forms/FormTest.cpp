#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/Desktop.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TimerControl.h"
#include "platform/text/FontTextPainter.h"
#include "platform/text/TextPainter.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

using test::HeadlessPlatform;

// A click-through fade form as the fade window runs it: 25 ms ticks, alpha
// from 255 lowered by the step, unloading itself when alpha is below the step.
struct FadeForm {
  FormHandle handle;
  int step;
  int alpha = 255;
  int ticks = 0;
  int unloadedAtTick = 0;
  int ticksAfterUnload = 0;
};

TEST(FormLifetime, FadeFormsUnloadThemselvesOnTheirTickAndNeverFireAgain) {
  HeadlessPlatform p;
  std::vector<FadeForm> fades = {{{}, 25}, {{}, 51}, {{}, 255}};
  for (FadeForm& fade : fades) {
    Form& f = p.MakeForm(Rect{0, 0, 100, 100}, 0xFFFFFF);
    f.SetClickThrough(true);
    f.SetTopMost(true);
    fade.handle = f.Handle();
    auto& timer = f.Add<TimerControl>("m_tmr");
    timer.SetOnTimer([&p, &fade, &timer] {
      ++fade.ticks;
      if (fade.unloadedAtTick) {
        ++fade.ticksAfterUnload;
        return;
      }
      if (fade.alpha < fade.step) {
        timer.SetInterval(0);
        fade.unloadedAtTick = fade.ticks;
        EXPECT_TRUE(p.Desktop().Unload(fade.handle));
        // Hidden at once, still safe to touch until the callback returns.
        EXPECT_EQ(p.Desktop().Get(fade.handle), nullptr);
        timer.Tag = "still alive";
        return;
      }
      fade.alpha -= fade.step;
      p.Desktop().Get(fade.handle)->SetOpacity(fade.alpha);
    });
    timer.SetInterval(25);
  }
  p.Loop().RunFor(std::chrono::milliseconds(1000));
  const int want[] = {11, 6, 2};
  for (std::size_t i = 0; i < fades.size(); ++i) {
    EXPECT_EQ(fades[i].unloadedAtTick, want[i]) << "step " << fades[i].step;
    EXPECT_EQ(fades[i].ticksAfterUnload, 0) << "step " << fades[i].step;
    EXPECT_EQ(p.Desktop().Get(fades[i].handle), nullptr);
  }
  EXPECT_TRUE(p.Desktop().ZOrder().empty());
}

TEST(FormLifetime, UnknownAndUnloadedHandlesAreRefused) {
  HeadlessPlatform p;
  EXPECT_EQ(p.Desktop().Get(FormHandle{}), nullptr);
  EXPECT_EQ(p.Desktop().Get(FormHandle{12345}), nullptr);
  EXPECT_FALSE(p.Desktop().Unload(FormHandle{12345}));
  Form& f = p.MakeForm(Rect{0, 0, 10, 10}, 0);
  const FormHandle h = f.Handle();
  int unloads = 0;
  f.OnUnload = [&] {
    ++unloads;
    EXPECT_FALSE(p.Desktop().Unload(h));  // asked again from its own unload handler
  };
  EXPECT_TRUE(p.Desktop().Unload(h));
  EXPECT_FALSE(p.Desktop().Unload(h));
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(p.Desktop().Get(h), nullptr);
  // A new form never gets the old handle.
  EXPECT_NE(p.MakeForm(Rect{0, 0, 10, 10}, 0).Handle(), h);
}

TEST(FormProperties, BadValuesAreClamped) {
  HeadlessPlatform p;
  Form& f = p.Desktop().CreateForm();
  f.SetBounds(10, 20, -5, -7);
  EXPECT_EQ(f.Bounds(), (Rect{10, 20, 0, 0}));
  EXPECT_TRUE(f.Picture().Empty());
  f.SetOpacity(300);
  EXPECT_EQ(f.Opacity(), 255);
  f.SetOpacity(-4);
  EXPECT_EQ(f.Opacity(), 0);
  f.SetBounds(0, 0, 1 << 30, 50);
  EXPECT_EQ(f.Width(), 16384);
  // A display that makes smaller windows cuts them to its own largest side,
  // the picture too; a side asked for below 1 or above the default is
  // taken as its nearest bound.
  p.Desktop().SetLargestWindowSide(300);
  f.SetBounds(0, 0, 1 << 30, 1000);
  EXPECT_EQ(f.Bounds(), (Rect{0, 0, 300, 300}));
  EXPECT_EQ(f.Picture().Width(), 300);
  EXPECT_EQ(f.Picture().Height(), 300);
  p.Desktop().SetLargestWindowSide(0);
  EXPECT_EQ(p.Desktop().LargestWindowSide(), 1);
  p.Desktop().SetLargestWindowSide(1 << 20);
  EXPECT_EQ(p.Desktop().LargestWindowSide(), 16384);
  auto& label = f.Add<Label>("lbl");
  label.SetBounds(0, 0, -1, -1);
  EXPECT_EQ(label.Bounds(), (Rect{0, 0, 0, 0}));
  // A region wholly outside the form leaves nothing of it.
  f.SetBounds(0, 0, 20, 20);
  f.SetClip(Region::FromRects(20, 20, {Rect{100, 100, 10, 10}}));
  EXPECT_FALSE(f.InClip(5, 5));
  EXPECT_TRUE(f.Clip()->Empty());
  EXPECT_TRUE(Region::FromMask(4, 4, {1, 2, 3}).Empty());
}

TEST(FormProperties, ResizingKeepsTheOverlapAndFillsTheRest) {
  HeadlessPlatform p;
  Form& f = p.MakeForm(Rect{0, 0, 4, 4}, 0x0000FF);
  f.SetBackColour(0x00FF00);
  f.SetBounds(0, 0, 8, 2);
  EXPECT_EQ(f.Picture().Pixel(3, 1), ArgbFromColour(0x0000FF));
  EXPECT_EQ(f.Picture().Pixel(6, 1), ArgbFromColour(0x00FF00));
}

TEST(FormControls, FoundByNameInAnyCaseAndIndex) {
  HeadlessPlatform p;
  Form& f = p.Desktop().CreateForm();
  auto& t0 = f.Add<TextBox>("txt", 0);
  auto& t1 = f.Add<TextBox>("txt", 1);
  EXPECT_EQ(f.Find("TXT", 1), &t1);
  EXPECT_EQ(f.FindAs<TextBox>("Txt", 0), &t0);
  EXPECT_EQ(f.FindAs<Label>("txt", 0), nullptr);
  EXPECT_EQ(f.Find("txt", 2), nullptr);
}

TEST(DesktopOrder, TopMostBandStaysAboveAndFindMatchesClassAndCaption) {
  HeadlessPlatform p;
  Form& top = p.MakeForm(Rect{0, 0, 10, 10}, 0, "frmDimmer");
  top.SetTopMost(true);
  Form& a = p.MakeForm(Rect{0, 0, 10, 10}, 0, "frmSkin");
  Form& b = p.MakeForm(Rect{0, 0, 10, 10}, 0, "frmSkin");
  a.SetCaption("Menu");
  a.ZOrder();
  const auto& order = p.Desktop().ZOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].get(), &b);
  EXPECT_EQ(order[1].get(), &a);
  EXPECT_EQ(order[2].get(), &top);
  a.ZOrder(true);
  EXPECT_EQ(order[0].get(), &a);
  top.SetTopMost(false);  // leaves the band at the front of the normal forms
  EXPECT_EQ(order[2].get(), &top);
  a.SetTopMost(false);  // already a normal form: stays where it is, under b
  EXPECT_EQ(order[0].get(), &a);
  EXPECT_EQ(order[1].get(), &b);
  EXPECT_EQ(p.Desktop().Find("FRMSKIN", "menu"), a.Handle());
  EXPECT_EQ(p.Desktop().Find("frmskin", ""), b.Handle());
  EXPECT_FALSE(p.Desktop().Find("frmOther", ""));
}

TEST(DesktopFocus, HidingOrUnloadingTheActiveFormPassesTheFocusOn) {
  HeadlessPlatform p;
  Form& below = p.MakeForm(Rect{0, 0, 10, 10}, 0);
  Form& above = p.MakeForm(Rect{0, 0, 10, 10}, 0);
  EXPECT_TRUE(above.HasFocus());
  above.Hide();
  EXPECT_TRUE(below.HasFocus());
  above.Show();
  EXPECT_TRUE(above.HasFocus());
  p.Desktop().Unload(above.Handle());
  EXPECT_TRUE(below.HasFocus());
  below.Show(false);
  Form& quiet = p.Desktop().CreateForm();
  quiet.Show(false);
  EXPECT_FALSE(quiet.HasFocus());
  EXPECT_FALSE(p.Desktop().Activate(p.Desktop().CreateForm().Handle()));  // hidden
}

// One caret on the desktop: the focused box of the active form shows it,
// and it goes when another form takes the focus and comes back with it.
TEST(DesktopFocus, TheFocusedTextBoxOfTheActiveFormAloneDrawsItsCaret) {
  InstallFontTextPainter();
  HeadlessPlatform p;
  Form& editor = p.MakeForm(Rect{0, 0, 200, 100}, 0x000000);
  auto& box = editor.Add<TextBox>("txt", 0);
  box.SetBounds(10, 10, 150, 40);
  box.SetBackColour(0x000000);
  box.SetForeColour(0xFFFFFF);
  FontSpec font;
  font.name = "DejaVu Sans";
  font.size = 16;
  box.SetFont(font);
  // The caret of the empty box stands at its left edge, halfway down a line.
  auto caretShown = [&] { return p.FrameRgb(10, 20) == 0xFFFFFFu; };
  EXPECT_FALSE(caretShown()) << "no focus yet";
  box.SetFocus();
  EXPECT_TRUE(caretShown());
  Form& other = p.MakeForm(Rect{300, 0, 100, 100}, 0x000000);
  ASSERT_TRUE(other.HasFocus());
  EXPECT_FALSE(caretShown()) << "another form is active";
  other.Hide();
  ASSERT_TRUE(editor.HasFocus());
  EXPECT_TRUE(caretShown());
  editor.SetFocusedControl(nullptr);
  EXPECT_FALSE(caretShown()) << "the box lost the focus";
  SetTextPainter(nullptr);
}

}  // namespace
}  // namespace dw::platform
