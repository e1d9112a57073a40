/*
 * Checks which form or control receives pointer and key input on a headless platform, and in what
 * order its handlers run. Most tests let the handlers append to one string, feed input through the
 * platform, then compare the whole string, so a missing, extra or misplaced event fails the test.
 * A form made later stands in front of earlier ones and takes the focus, so the order of creation
 * is part of each set-up. The last test drives a text box by keys and checks its text, caret and
 * selection.
 */
#include "platform/forms/InputRouter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "support/HeadlessPlatform.h"

namespace dw::platform {
namespace {

using test::HeadlessPlatform;

// Records a form's pointer events as "name:Event(x,y)" lines.
void Record(Form& f, const std::string& name, std::string& trace) {
  // The name is copied because the handlers outlive this call, while the trace is held by
  // reference and must still exist whenever an event is delivered. Coordinates are cut to whole
  // numbers to keep the expected strings short.
  f.OnMouseDown = [&trace, name](int, int, float x, float y) {
    trace += name + ":Down(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ") ";
  };
  f.OnMouseUp = [&trace, name](int, int, float, float) { trace += name + ":Up "; };
  f.OnClick = [&trace, name] { trace += name + ":Click "; };
  f.OnDblClick = [&trace, name] { trace += name + ":DblClick "; };
}

TEST(PointerInput, ClickThroughFormPassesThePressBelow) {
  HeadlessPlatform p;
  std::string trace;
  Form& screen = p.MakeForm(Rect{0, 0, 800, 480}, 0);
  Form& dimmer = p.MakeForm(Rect{0, 0, 800, 480}, 0);
  dimmer.SetOpacity(128);
  // The dimmer covers the same area and lies in front, so without this flag it would take the
  // press itself.
  dimmer.SetClickThrough(true);
  dimmer.SetTopMost(true);
  Record(screen, "screen", trace);
  Record(dimmer, "dimmer", trace);
  p.Input().PointerDown(100, 50);
  EXPECT_EQ(trace, "screen:Down(100,50) ");
}

TEST(PointerInput, ClipRegionAndKeyColourLimitHitTesting) {
  HeadlessPlatform p;
  std::string trace;
  Form& below = p.MakeForm(Rect{0, 0, 800, 480}, 0);
  Form& shaped = p.MakeForm(Rect{100, 100, 100, 100}, 0x00FF00);
  // Only the left half stays: screen x 130 is local 30, inside the 50 wide region, while 170 is
  // local 70 and falls through to the form below.
  shaped.SetClip(Region::FromRects(100, 100, {Rect{0, 0, 50, 100}}));
  FillRect(shaped.Picture(), Rect{0, 0, 20, 20}, ArgbFromColour(0xFF00FF));
  // The 20 x 20 corner was filled with this colour, so the press at (105,105), local (5,5), goes
  // to the form below although the clip region includes it.
  shaped.SetColourKey(0xFF00FF);
  Record(below, "below", trace);
  Record(shaped, "shaped", trace);
  p.Input().PointerDown(130, 150);  // inside the region: local (30, 50)
  p.Input().PointerUp(130, 150);
  p.Input().PointerDown(170, 150);  // cut away by the region
  p.Input().PointerUp(170, 150);
  p.Clock().Advance(std::chrono::seconds(1));
  p.Input().PointerDown(105, 105);  // a key-coloured pixel
  EXPECT_EQ(trace, "shaped:Down(30,50) shaped:Up shaped:Click below:Down(170,150) below:Up below:Click "
                   "below:Down(105,105) ");
}

TEST(PointerInput, DoubleClickWithinTimeAndDistance) {
  struct Case { const char* name; int gapMs; float dx; const char* want; };
  // The second press of a pair arrives as DblClick in place of Down, and its release gives Up
  // without another Click. A pair that is too slow or too far apart is two full clicks.
  const Case cases[] = {
      {"quick and close", 200, 1, "f:Down(10,10) f:Up f:Click f:DblClick f:Up "},
      {"too slow", 600, 0, "f:Down(10,10) f:Up f:Click f:Down(10,10) f:Up f:Click "},
      {"too far", 100, 5, "f:Down(10,10) f:Up f:Click f:Down(15,10) f:Up f:Click "},
  };
  for (const Case& c : cases) {
    // A new platform for each case keeps the previous case's last click from pairing with this
    // one's first.
    HeadlessPlatform p;
    std::string trace;
    Record(p.MakeForm(Rect{0, 0, 100, 100}, 0), "f", trace);
    p.Tap(10, 10);
    p.Clock().Advance(std::chrono::milliseconds(c.gapMs));
    p.Tap(10 + c.dx, 10);
    EXPECT_EQ(trace, c.want) << c.name;
  }
}

TEST(PointerInput, PressedTargetGetsTheReleaseAndPressesOnControlsGoToThem) {
  HeadlessPlatform p;
  std::string trace;
  Form& f = p.MakeForm(Rect{0, 0, 200, 200}, 0);
  Record(f, "f", trace);
  auto& label = f.Add<Label>("lblStd", 1);
  label.SetBounds(50, 50, 20, 20);
  label.OnMouseDown = [&](int, int, float x, float y) {
    trace += "label:Down(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ") ";
  };
  // The label starts at (50,50), so it sees the press at its own (5,10), and the form's handler is
  // not called.
  p.Input().PointerDown(55, 60);
  p.Input().PointerUp(300, 60);  // released elsewhere: still the label's, no click
  p.Input().PointerDown(20, 20);
  // The form took this press, so it gets the Up even from outside its bounds, but no Click.
  p.Input().PointerUp(300, 60);
  EXPECT_EQ(trace, "label:Down(5,10) f:Down(20,20) f:Up ");
}

TEST(PointerInput, DisabledFormSwallowsThePressAndUnloadInsideAHandlerIsSafe) {
  HeadlessPlatform p;
  std::string trace;
  Form& below = p.MakeForm(Rect{0, 0, 100, 100}, 0);
  Form& top = p.MakeForm(Rect{0, 0, 100, 100}, 0);
  Record(below, "below", trace);
  Record(top, "top", trace);
  top.SetEnabled(false);
  p.Tap(10, 10);
  EXPECT_EQ(trace, "");
  top.SetEnabled(true);
  // The handle is taken beforehand, since the form can no longer be looked up by it once unloaded.
  const FormHandle h = top.Handle();
  top.OnMouseDown = [&](int, int, float, float) {
    p.Desktop().Unload(h);
    // Runs after the form has been unloaded from within its own handler, so the handler and its
    // captures must last until it returns.
    trace += "unloaded ";
  };
  p.Tap(10, 10);
  EXPECT_EQ(p.Desktop().Get(h), nullptr);
  // The release of that tap is not handed to the form below, which never saw the press.
  EXPECT_EQ(trace, "unloaded ");
  p.Tap(10, 10);
  EXPECT_EQ(trace, "unloaded below:Down(10,10) below:Up below:Click ");
}

// The gesture tracker reads the buttons and Shift at any moment, as the
// last input left them, whatever form (or none) took the input.
TEST(PointerInput, ButtonsAndShiftStayAsTheLastInputLeftThem) {
  HeadlessPlatform p;
  p.MakeForm(Rect{0, 0, 400, 300}, 0);
  InputRouter& in = p.Input();
  EXPECT_EQ(in.ButtonsDown(), 0);
  in.PointerDown(10, 10);
  in.PointerMove(50, 10);  // a move that reports no button releases nothing
  EXPECT_EQ(in.ButtonsDown(), kLeftButton);
  in.PointerDown(50, 10, kRightButton);
  EXPECT_EQ(in.ButtonsDown(), kLeftButton | kRightButton);
  in.PointerUp(50, 10, kRightButton);
  EXPECT_EQ(in.ButtonsDown(), kLeftButton);
  in.PointerUp(900, 900);  // off every form
  EXPECT_EQ(in.ButtonsDown(), 0);

  in.KeyDown(0x10);  // Shift itself, reported without its own flag
  EXPECT_EQ(in.ShiftDown(), kShiftKey);
  // The flags sent with an input replace the remembered state, so Ctrl appears here without a key
  // press of its own.
  in.PointerMove(20, 20, 0, kShiftKey | kCtrlKey);
  EXPECT_EQ(in.ShiftDown(), kShiftKey | kCtrlKey);
  in.KeyUp(0xA0, kShiftKey | kCtrlKey);  // the left Shift let go, its flag still set
  EXPECT_EQ(in.ShiftDown(), kCtrlKey);
  in.KeyDown(0x41, 0);
  EXPECT_EQ(in.ShiftDown(), 0);
}

TEST(KeyInput, TheFormSeesAKeyBeforeItsFocusedTextBox) {
  HeadlessPlatform p;
  std::string trace;
  Form& screen = p.MakeForm(Rect{0, 0, 800, 480}, 0);
  auto& box = screen.Add<TextBox>("txt");
  box.SetBounds(10, 10, 200, 30);
  box.SetFocus();
  screen.OnKeyDown = [&](int& key, int shift) { trace += "form:" + std::to_string(key) + "/" + std::to_string(shift) + " "; };
  screen.OnKeyPress = [&](int& ch) { trace += "form:press" + std::to_string(ch) + " "; };
  box.OnKeyDown = [&](int& key, int) { trace += "box:" + std::to_string(key) + " "; };
  box.OnKeyPress = [&](int& ch) { trace += "box:press" + std::to_string(ch) + " "; };
  p.Type("a");
  EXPECT_EQ(trace, "form:65/0 box:65 form:press97 box:press97 ");
  EXPECT_EQ(box.Text(), "a");
  // The form may keep a key from the box.
  trace.clear();
  // The character is passed by reference, and setting it to 0 ends its journey: the box neither
  // sees the press nor inserts it. The key-down for 66 has already reached the box by then.
  screen.OnKeyPress = [&](int& ch) { ch = 0; };
  p.Type("b");
  EXPECT_EQ(trace, "form:66/0 box:66 ");
  EXPECT_EQ(box.Text(), "a");
}

TEST(KeyInput, KeysGoToTheActiveFormOnly) {
  HeadlessPlatform p;
  std::string trace;
  Form& a = p.MakeForm(Rect{0, 0, 10, 10}, 0);
  Form& b = p.MakeForm(Rect{20, 0, 10, 10}, 0);
  a.OnKeyDown = [&](int&, int) { trace += "a "; };
  b.OnKeyDown = [&](int&, int) { trace += "b "; };
  // The form made last is active, so this key goes to b. The tap at (5,5) then hits only a, which
  // takes the next key.
  p.Key(38, kShiftKey);
  p.Tap(5, 5);  // a press activates
  p.Key(38);
  b.Hide();
  a.Hide();
  p.Key(38);  // no active form: dropped
  EXPECT_EQ(trace, "b a ");
}

TEST(TextBoxEditing, CaretCountsCharactersAndKeysEdit) {
  HeadlessPlatform p;
  Form& f = p.MakeForm(Rect{0, 0, 100, 100}, 0);
  auto& box = f.Add<TextBox>("txt");
  box.SetFocus();
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  box.SetText("h\xC3\xA9llo");  // é is two bytes, one character
  EXPECT_EQ(box.Length(), 5);
  EXPECT_EQ(box.SelStart(), 5);
  box.SetSelStart(2);
  // Only three characters follow position 2, so a length of 99 is cut to 3.
  box.SetSelLength(99);
  EXPECT_EQ(box.SelLength(), 3);
  EXPECT_EQ(box.SelText(), "llo");
  p.Key(37);  // Left ends the selection at its start
  EXPECT_EQ(box.SelStart(), 2);
  p.Key(8, 0, 8);  // Backspace removes é
  EXPECT_EQ(box.Text(), "hllo");
  // The caret stands at 1 after the Backspace, so Delete takes the first "l".
  p.Key(46);  // Delete
  EXPECT_EQ(box.Text(), "hlo");
  // Moves the caret to the start, so the X lands in front of the text.
  p.Key(36);
  p.Type("X");
  EXPECT_EQ(box.Text(), "Xhlo");
  box.SetMaxLength(4);
  p.Type("y");
  EXPECT_EQ(box.Text(), "Xhlo");
  box.SetLocked(true);
  box.SetMaxLength(0);
  p.Type("z");
  EXPECT_EQ(box.Text(), "Xhlo");
  // SetText, Backspace, Delete and the typed X count one each; the refused y and z and the caret
  // moves count nothing.
  EXPECT_EQ(changes, 4);
  box.SetSelStart(-7);
  EXPECT_EQ(box.SelStart(), 0);
}

}  // namespace
}  // namespace dw::platform
