// Other programs' windows through the registry: the finder's text syntax
// and order over our forms, X windows (a fake server) and bus windows;
// embedding a window over a screen rectangle; opacity, showing and hiding,
// the child search, captions, the foreground window and bad input.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "screen/SkinForm.h"
#include "shell/SystemState.h"
#include "skin/ScreenList.h"
#include "support/WindowScene.h"

namespace dw {
namespace {

using platform::WindowHandle;
using test::FakeWindow;

// ---- The finder -------------------------------------------------------

struct FindCase {
  // Becomes the suffix of the test's name through the generator lambda, so it has to be unique and
  // hold only letters, digits and underscores; gtest refuses anything else.
  const char* name;
  // Either plain text, which is looked for in captions, or "!class", or "!class!caption", where
  // the window has to match both parts.
  std::string spec;
  // The label of the window found ("" for none).
  std::string found;
};

// gtest calls this to show the parameter in its output; without it a struct with no printer is
// dumped as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

// All cases run against one crowded scene, so a case also proves which of several candidates wins.
// A window added here can change the result of cases that look unrelated: its caption, its classes
// and its place in the order all count.
class FindAppWindowTable : public test::WindowSceneTest, public ::testing::WithParamInterface<FindCase> {
 protected:
  void SetUp() override {
    test::WindowSceneTest::SetUp();
    labels[Form(AddForm("ThunderForm", "Dashwright Tool Window"))] = "form";
    // X windows, top of the stacking first.
    x->Add(1, "Local TV", {"tvapp", "TV Window Class"});
    labels[X(1)] = "tv";
    // Has the class but not the caption of the "!IEFrame!Internet Explorer" case, and lies above
    // the window that has both. A finder that stopped at the class would return this one.
    x->Add(2, "Google", {"IEFrame"});
    labels[X(2)] = "ie-without-caption";
    // The counterpart: the caption fits and the class does not.
    x->Add(3, "Internet Explorer help", {"HelpWnd"});
    labels[X(3)] = "caption-without-class";
    // The wanted class is the second of its two, so the search has to look beyond a window's first
    // class name.
    x->Add(4, "Start - Internet Explorer", {"iexplore", "IEFrame"});
    labels[X(4)] = "ie";
    x->Add(5, "MAP MONKEY - Route 66", {"mm"});
    labels[X(5)] = "mapmonkey";
    // Lies above the window captioned exactly "iGuidance" and contains that text too. A plain
    // caption search for "iGuidance" would stop here, which is how the table tells the exact
    // lookup from the ordinary search.
    x->Add(6, "iGuidance x", {"IntellinavWCls"});
    labels[X(6)] = "iguidance-x";
    x->Add(7, "iGuidance", {"intellinavwcls"});
    labels[X(7)] = "iguidance";
    x->Add(8, "FM Radio upper", {"radio"});
    // This and the next window both fit "FM Radio"; the stacking order alone decides between them.
    labels[X(8)] = "radio-upper";
    x->Add(9, "FM Radio lower", {"radio"});
    labels[X(9)] = "radio-lower";
    // Both bus windows share the class "dwsend", so "!dwsend" has two candidates and returns the
    // one announced first. The caption also contains "Radio", which lets the "radio" case show
    // that X windows are searched earlier.
    labels[Announce("dwsend", "Bus Radio")] = "bus-radio";
    labels[Announce("dwsend", "Only On The Bus")] = "bus-only";
  }
  // Turns a handle back into a readable name, since handles are given out at run time and cannot
  // be written into the table.
  std::map<WindowHandle, std::string> labels;
};

TEST_P(FindAppWindowTable, FindsTheNamedWindow) {
  const WindowHandle found = appwindows::FindAppWindow(GetParam().spec);
  // The map yields an empty string for a handle it does not know, the same text as for nothing
  // found. Every window added to the scene therefore needs a label, or finding it by mistake would
  // pass as finding none.
  EXPECT_EQ(found ? labels[found] : std::string(), GetParam().found);
}

// The expected labels depend on the order in SetUp. For "!IEFrame!" the empty caption part fits
// any caption, so the upper of the two IEFrame windows, "Google", wins; with "Internet Explorer"
// as the caption part the same class leads to the lower one.
INSTANTIATE_TEST_SUITE_P(
    Specs, FindAppWindowTable,
    ::testing::Values(FindCase{"ClassAlone", "!TV Window", "tv"},
                      FindCase{"ClassAndCaptionNeedBoth", "!IEFrame!Internet Explorer", "ie"},
                      FindCase{"CaptionAnyCase", "map monkey -", "mapmonkey"},
                      FindCase{"NavigationTakesTheExactLookup", "iGuidance", "iguidance"},
                      FindCase{"NavigationInAnyCase", "IGUIDANCE", "iguidance"},
                      FindCase{"LongerNavigationSpecIsACaptionSearch", "iGuidance x", "iguidance-x"},
                      FindCase{"EmptyFindsNothing", "", ""}, FindCase{"BangAloneFindsNothing", "!", ""},
                      FindCase{"OurFormsComeFirst", "tool window", "form"},
                      FindCase{"OfTwoXWindowsTheUpper", "FM Radio", "radio-upper"},
                      FindCase{"XWindowsBeforeBusWindows", "radio", "radio-upper"},
                      FindCase{"BusWindowsAreFound", "only on the bus", "bus-only"},
                      FindCase{"BusWindowByClass", "!dwsend", "bus-radio"},
                      FindCase{"NoWindowHasIt", "Nothing like this", ""},
                      FindCase{"ClassWithEmptyCaptionPart", "!IEFrame!", "ie-without-caption"}),
    [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

class Finder : public test::WindowSceneTest {};

TEST_F(Finder, KeepsItsSearchUntilTheNextOne) {
  x->Add(1, "Something", {"Klass"});
  // Both parts are fragments: "Kla" lies in "Klass" and "Some" in "Something".
  EXPECT_EQ(appwindows::FindAppWindow("!Kla!Some"), X(1));
  EXPECT_EQ(systemState().finder.SearchClass, "Kla");
  EXPECT_EQ(systemState().finder.SearchCaption, "Some");
  EXPECT_EQ(systemState().finder.FoundWindow, X(1));
  // A spec without a class has to empty the class kept from the search before, and a search that
  // fails has to reset the found handle to 0; otherwise a later reader would act on the old
  // window.
  EXPECT_EQ(appwindows::FindAppWindow("Nowhere"), 0u);
  EXPECT_EQ(systemState().finder.SearchClass, "");
  EXPECT_EQ(systemState().finder.FoundWindow, 0u);
}

TEST_F(Finder, ReadsOnlyTheClassNameItsBufferHolds) {
  // A class name longer than 99 characters is cut there before the search.
  x->Add(1, "w", {std::string(99, 'a') + "Tail"});
  // The name has 103 characters, 99 times "a" and then "Tail". After the cut just the "a"s are
  // left, so "aaaT", which needs the 100th character, finds nothing, while a spec of exactly 99
  // "a"s still fits.
  EXPECT_EQ(appwindows::FindAppWindow("!aaaT"), 0u);
  EXPECT_EQ(appwindows::FindAppWindow("!" + std::string(99, 'a')), X(1));
}

TEST_F(Finder, BadSpecsAndCaptionsFindNothingWrong) {
  // Control characters in a caption are compared as they are: the spec with the same bytes and a
  // small "t" finds this window further down.
  x->Add(1, std::string("Tool\x01\x1b[31mWin"), {"k"});
  x->Add(2, "plain", {"k"});
  // Specs far longer than any real class or caption, and one that is not valid UTF-8, have to end
  // in handle 0 and not in a crash or a chance match.
  EXPECT_EQ(appwindows::FindAppWindow(std::string(10000, '!')), 0u);
  EXPECT_EQ(appwindows::FindAppWindow("!" + std::string(5000, 'x') + "!" + std::string(5000, 'y')), 0u);
  EXPECT_EQ(appwindows::FindAppWindow(std::string("tool\x01\x1b[31m")), X(1));
  EXPECT_EQ(appwindows::FindAppWindow(std::string("\xff\xfe")), 0u);
}

TEST_F(Finder, AWindowGoneBetweenFindAndActionIsLeftAlone) {
  x->Add(1, "Tool Window", {"k"});
  x->Add(2, "Other", {"k"});
  const WindowHandle found = appwindows::FindAppWindow("Tool Window");
  ASSERT_EQ(found, X(1));
  // From here the handle is stale. ShowAppWindow searches again by text and finds nothing, while
  // the calls after it are given the old handle itself and have to notice that the window is gone.
  x->Remove(1);
  appwindows::ShowAppWindow("Tool Window", true);
  appwindows::WindowList().Hide(found);
  appwindows::SetTopMost(found);
  appwindows::SetWindowOpacity(found, 50, false);
  appwindows::WindowList().TypeKeys(found, "abc");
  // The message is evaluated only when the check fails, and then the list has at least one entry,
  // so front() is never called on an empty list.
  EXPECT_TRUE(x->calls.empty()) << x->calls.front();
  EXPECT_TRUE(x->Get(2)->visible);
}

// ---- Embedding ----------------------------------------------------------

struct EmbedCase {
  const char* name;
  std::string spec;
  std::string caption;
  std::vector<std::string> classes;
  // Written to the "transparentvisu" variable as "True" or "false"; the capital in one of them
  // also checks that the value is read in any case.
  bool transparentVisu;
  // Makes the fake window the kept navigation window before the call.
  bool isNavigation;
  // The complete log of the fake X server in order, so an extra, absent or swapped step fails the
  // case.
  std::vector<std::string> calls;
  // The caller's Y and H afterwards.
  int32_t y, h;
};

void PrintTo(const EmbedCase& c, std::ostream* os) { *os << c.name; }

// Holds the state an embedding reads: the work area, the idle opacity, the current screen with its
// position, and a form of ours as parent. Work area and parking position both say 800 by 480; a
// test further down that shrinks the work area gets no placement at all.
class EmbedAppWindowTable : public test::WindowSceneTest, public ::testing::WithParamInterface<EmbedCase> {
 protected:
  void SetUp() override {
    test::WindowSceneTest::SetUp();
    x->workArea = platform::Rect{0, 0, 800, 480};
    app().startup.MouseParkPos = {800, 480};
    app().screen.ScreenSaver.IdleOpacity = 150;
    // The current screen, at (5, 7).
    ScreenHandle screen = NewScreen();
    screen->Tag = "main.skin";
    screen->PosX = 5;
    screen->PosY = 7;
    app().screen.Screens.push_back(screen);
    // The same text as the Tag of the screen added above, which makes that screen the current one.
    // Its position matters for the case inside the screen: 89 - 5 = 84 and 30 - 7 = 23.
    app().screen.CurScreen = "main.skin";
    parent = Form(AddForm("Screen", "main"));
  }
  WindowHandle parent = 0;
};

TEST_P(EmbedAppWindowTable, PlacesTheWindow) {
  const EmbedCase& c = GetParam();
  // Starts far from the target and much smaller, so that a placement always has to move the
  // window.
  x->Add(3, c.caption, c.classes, {300, 300, 10, 10});
  app().shell.Variables.Set("transparentvisu", c.transparentVisu ? "True" : "false");
  if (c.isNavigation) app().screen.Services.navigation.IGuidanceWnd = X(3);
  // Variables and not literals, because the call may change them: for the navigation window the
  // caller gets back a top of 30 and a height of 320.
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow(c.spec, left, top, width, height, parent);
  EXPECT_EQ(x->calls, c.calls);
  EXPECT_EQ(top, c.y);
  EXPECT_EQ(height, c.h);
  EXPECT_EQ(left, 100);
  EXPECT_EQ(width, 400);
}

// In the logged numbers the moved window is larger than the rectangle, and the clip cuts the
// surplus off again. For another program it is one pixel on each side: 99, 49, 402 by 302, clipped
// from 1, 1 to 400 by 300, which shows at 100, 50. For navigation the window starts at 29 and the
// clip at 21, so the visible part again begins at 50.
INSTANTIATE_TEST_SUITE_P(Windows, EmbedAppWindowTable,
                         ::testing::Values(
                             // Visualisation over the screen: moved, cut to the picture, top-most
                             // and see-through at a third of the idle opacity (150 / 3 = 50 %).
                             EmbedCase{"AvsTransparent",
                                       "!Winamp Gen!AVS",
                                       "AVS",
                                       {"Winamp Gen"},
                                       true,
                                       false,
                                       {"Move 3 89 30 420 335", "Clip 3 10 20 400 300", "Repaint 3", "TopMost 3",
                                        "Opacity 3 127 through"},
                                       50,
                                       300},
                             // Inside the screen: coordinates less the screen's position, then
                             // made a child of the screen's window.
                             EmbedCase{"AvsInsideTheScreen",
                                       "!Winamp Gen!AVS",
                                       "AVS",
                                       {"Winamp Gen"},
                                       false,
                                       false,
                                       {"Move 3 84 23 420 335", "Clip 3 10 20 400 300", "Repaint 3", "Embed 3 0 0"},
                                       50,
                                       300},
                             EmbedCase{"OtherProgram",
                                       "Map Monkey",
                                       "Map Monkey - 1",
                                       {"mm"},
                                       false,
                                       false,
                                       {"Unframed 3", "Move 3 99 49 402 302", "Clip 3 1 1 400 300"},
                                       50,
                                       300},
                             // The navigation window's top 20 rows lie above the rectangle and
                             // are cut away.
                             EmbedCase{"Navigation",
                                       "iguidance",
                                       "iGuidance",
                                       {"IntellinavWCls"},
                                       false,
                                       true,
                                       {"Unframed 3", "Move 3 99 29 402 322", "Clip 3 1 21 400 300"},
                                       30,
                                       320},
                             EmbedCase{"MilkDrop",
                                       "MilkDrop",
                                       "MilkDrop",
                                       {"vis"},
                                       false,
                                       false,
                                       {"Unframed 3", "Move 3 99 49 402 302", "Clip 3 1 1 400 300", "TopMost 3"},
                                       50,
                                       300},
                             EmbedCase{"NotFound", "Nobody", "Somebody", {"k"}, false, false, {}, 50, 300}),
                         [](const ::testing::TestParamInfo<EmbedCase>& i) { return std::string(i.param.name); });

// Reuses the SetUp of the table for tests without a parameter. These tests must not call
// GetParam(), which aborts outside a parameterised test.
class Embedding : public EmbedAppWindowTable {};

TEST_F(Embedding, TheSameRectangleAgainOnlyRaises) {
  x->Add(3, "Tool", {"k"}, {0, 0, 10, 10});
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow("Tool", left, top, width, height, parent);
  // Drops the log of the first placement, so that the check sees the second call alone. The
  // rectangle variables still hold their first values, as this window is not the navigation
  // window.
  x->calls.clear();
  appwindows::EmbedAppWindow("Tool", left, top, width, height, parent);
  EXPECT_EQ(x->calls, std::vector<std::string>{"Raise 3"});
}

TEST_F(Embedding, TheVisualisationInPlaceIsLeftAlone) {
  // Already at the place the visualisation is moved to for this rectangle: 11 left of and 20 above
  // 100, 50, and 20 wider and 35 higher than 400 by 300. No call is expected, yet the handle is
  // still recorded as the visualisation window.
  x->Add(3, "AVS", {"Winamp Gen"}, {89, 30, 420, 335});
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow("!Winamp Gen!AVS", left, top, width, height, parent);
  EXPECT_TRUE(x->calls.empty());
  EXPECT_EQ(app().screen.Services.shell.VisuWnd, X(3));
}

TEST_F(Embedding, NothingWhileTheWorkAreaDiffersFromTheRecordedOne) {
  x->Add(3, "Tool", {"k"});
  x->workArea = platform::Rect{0, 0, 800, 440};  // a panel took 40 rows
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow("Tool", left, top, width, height, parent);
  EXPECT_TRUE(x->calls.empty());
  // The call does take over the new height of 440 although it places nothing.
  EXPECT_EQ(app().screen.Heartbeat.ScreenHeight, 440);
}

TEST_F(Embedding, TheConfiguredVisualisationTakesItsOpacity) {
  app().shell.visuname = "Vis Window";
  app().shell.Variables.Set("transparentvisu", "true");
  // Forty percent of 255 is 102, the value in the last call. Here the variable sets the opacity,
  // not a third of the idle opacity, and the log shows no "through", so the window still takes
  // clicks.
  app().shell.Variables.Set("opacityvisu", "40");
  x->Add(3, "Vis Window", {"k"});
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow("Vis Window", left, top, width, height, parent);
  EXPECT_EQ(app().screen.Services.shell.VisuWnd, X(3));
  EXPECT_EQ(x->calls.back(), "Opacity 3 102");
}

TEST_F(Embedding, ACaptionOnlyAChildOfTheDisplayHasIsFoundThere) {
  FakeWindow& w = x->Add(3, "Embedded", {"k"});
  // Takes the window out of the stacking list while it still exists, so the search of top-level
  // windows cannot find it and the search among children has to.
  std::erase(x->order, 3u);  // no longer a top-level window
  w.embedded = true;
  int32_t left = 100, top = 50, width = 400, height = 300;
  appwindows::EmbedAppWindow("Embedded", left, top, width, height, parent);
  EXPECT_FALSE(x->calls.empty());
  // The rectangle is the same as before, so a window that was found would have been raised and
  // logged as a fourth call. The count staying at three (unframe, move, clip) shows that it was
  // not found.
  appwindows::EmbedAppWindow("Embedded", left, top, width, height, 0);
  // Without a parent no child is looked for: only the first placement ran.
  EXPECT_EQ(x->calls.size(), 3u);
}

// ---- Opacity, showing, stacking -------------------------------------------

struct OpacityCase {
  const char* name;
  int32_t percent;
  bool clickThrough;
  std::vector<std::string> calls;
};

void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class SetWindowOpacityTable : public test::WindowSceneTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(SetWindowOpacityTable, SetsAlphaAndClickThrough) {
  x->Add(1, "w", {"k"});
  appwindows::SetWindowOpacity(X(1), GetParam().percent, GetParam().clickThrough);
  EXPECT_EQ(x->calls, GetParam().calls);
}

// Alpha is the percentage of 255 with the fraction cut off: 50 gives 127.5 and so 127, 99 gives
// 252.45 and so 252. From 100 up the opacity is removed altogether, and click-through is dropped
// with it even when asked for. A negative value makes no call at all.
INSTANTIATE_TEST_SUITE_P(Percent, SetWindowOpacityTable,
                         ::testing::Values(OpacityCase{"HundredIsPlainAgain", 100, true, {"Opacity 1 none"}},
                                           OpacityCase{"AboveHundredToo", 250, false, {"Opacity 1 none"}},
                                           OpacityCase{"FiftyIs127", 50, false, {"Opacity 1 127"}},
                                           OpacityCase{"ClickThrough", 50, true, {"Opacity 1 127 through"}},
                                           OpacityCase{"ZeroIsInvisible", 0, false, {"Opacity 1 0"}},
                                           OpacityCase{"NinetyNine", 99, false, {"Opacity 1 252"}},
                                           OpacityCase{"NegativeChangesNothing", -5, true, {}}),
                         [](const ::testing::TestParamInfo<OpacityCase>& i) { return std::string(i.param.name); });

class Windows : public test::WindowSceneTest {};

TEST_F(Windows, NegativeOpacityLeavesOurFormAsItWas) {
  platform::Form& f = AddForm("k", "Dimmer");
  // A value other than the full 255, so that a reset to opaque would be noticed as well as a wrong
  // opacity.
  f.SetOpacity(200);
  appwindows::SetWindowOpacity(Form(f), -5, true);
  EXPECT_EQ(f.Opacity(), 200);
  EXPECT_FALSE(f.ClickThrough());
}

TEST_F(Windows, OurFormTakesOpacityAndClickThroughAndGivesThemBack) {
  platform::Form& f = AddForm("k", "Dimmer");
  appwindows::SetWindowOpacity(Form(f), 50, true);
  EXPECT_EQ(f.Opacity(), 127);
  EXPECT_TRUE(f.ClickThrough());
  // Click-through is asked for again, but at 100 percent the form has to become solid to the
  // pointer too; otherwise a fully visible window would ignore clicks.
  appwindows::SetWindowOpacity(Form(f), 100, true);
  EXPECT_EQ(f.Opacity(), 255);
  EXPECT_FALSE(f.ClickThrough());
}

TEST_F(Windows, HidingATopMostFormTakesItOutOfTheBand) {
  platform::Form& f = AddForm("k", "Gesture Overlay");
  f.SetTopMost(true);
  // The flag means hide: true hides the window, false shows it.
  appwindows::ShowAppWindow("gesture overlay", true);
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.TopMost());
  appwindows::ShowAppWindow("gesture overlay", false);
  EXPECT_TRUE(f.Visible());
}

TEST_F(Windows, ShowingDoesNotActivate) {
  platform::Form& a = AddForm("k", "Active");
  platform::Form& b = AddForm("k", "Hidden One");
  b.Hide();
  // The other form is made active before the hidden one is shown, so any activation by the showing
  // would change Active().
  platform.Desktop().Activate(a.Handle());
  appwindows::ShowAppWindow("Hidden One", false);
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(platform.Desktop().Active(), a.Handle());
}

TEST_F(Windows, CloseGoesToTheNavigationWindowKept) {
  x->Add(1, "Not iGuidance", {"k"});
  x->Add(2, "Something else", {"k"});
  // The kept handle points to a window whose caption has nothing to do with the name. "IGuidance"
  // closes this one and not "Not iGuidance", which a caption search would have found; the longer
  // text in the second call does go through the search.
  app().screen.Services.navigation.IGuidanceWnd = X(2);
  appwindows::CloseAppWindow("IGuidance");
  EXPECT_EQ(x->calls, std::vector<std::string>{"Close 2"});
  appwindows::CloseAppWindow("Not iGuidance");
  EXPECT_EQ(x->calls.back(), "Close 1");
}

TEST_F(Windows, PlaceBehindStaysInOneBackEnd) {
  platform::Form& a = AddForm("k", "A");
  platform::Form& b = AddForm("k", "B");
  x->Add(1, "Program", {"k"});
  // A form of ours and an X window have no common stacking order, so this request must not reach
  // the X server.
  appwindows::PlaceBehindApp(Form(b), "Program");
  EXPECT_TRUE(x->calls.empty());
  // b is on top; behind a it goes.
  appwindows::PlaceBehindApp(Form(b), "A");
  const auto& order = platform.Desktop().ZOrder();
  // Has to stop the test, since the size is unsigned and size() - 2 would wrap round on a shorter
  // list. The order runs from bottom to top: the last entry is the uppermost form.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[order.size() - 1].get(), &a);
  EXPECT_EQ(order[order.size() - 2].get(), &b);
}

TEST_F(Windows, StyleBitsSwitchOnlyTheFrame) {
  x->Add(1, "w", {"k"});
  // Three changes lead to two calls: clearing this bit removes the frame, setting 0xC00000 brings
  // it back, and the one in between is ignored.
  appwindows::SetStyleBits(X(1), 0x40000, false);
  appwindows::SetStyleBits(X(1), 0x80000, true);  // a style of no meaning here
  appwindows::SetStyleBits(X(1), 0xC00000, true);
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Unframed 1", "Framed 1"}));
}

TEST_F(Windows, KeysOutOfRangeAreNotPressed) {
  appwindows::PressKey(13);
  // One above the highest accepted code, 255; with -1 below it covers both ends of the range.
  appwindows::PressKey(256);
  appwindows::PressKey(-1);
  EXPECT_EQ(x->calls, std::vector<std::string>{"PressKey 13"});
}

// ---- Captions and the child search --------------------------------------

TEST_F(Windows, TopLevelCaptionFollowsTheOwners) {
  // The owners lead from 3 to 2 to 1, and the caption comes from the end of that chain, not from
  // the nearest owner. Handle 0 gives an empty text, and a caption of 300 characters is cut to
  // 255.
  x->Add(1, "Radio Main", {"k"});
  x->Add(2, "Tuner", {"k"}).owner = 1;
  x->Add(3, "Dialog", {"k"}).owner = 2;
  EXPECT_EQ(appwindows::GetTopLevelCaption(X(3)), "Radio Main");
  EXPECT_EQ(appwindows::GetTopLevelCaption(0), "");
  x->Add(4, std::string(300, 'c'), {"k"});
  EXPECT_EQ(appwindows::GetTopLevelCaption(X(4)).size(), 255u);
}

// The two windows own each other, so following owners without a limit would never return. Which
// caption comes out depends on where the walk stops, so either is accepted; what counts is that it
// ends.
TEST_F(Windows, AnOwnerLoopEnds) {
  x->Add(1, "One", {"k"}).owner = 2;
  x->Add(2, "Two", {"k"}).owner = 1;
  const std::string caption = appwindows::GetTopLevelCaption(X(1));
  EXPECT_TRUE(caption == "One" || caption == "Two");
}

// A chain of nested windows 0 -> 1 -> ... -> depth, the last one the match.
void Chain(test::FakeWindows& x, int depth) {
  x.Add(1000, "root", {"k"});
  // The windows in between have an empty caption and the class "Static", so none of them can match
  // and the search has to go all the way down.
  for (int i = 0; i < depth; ++i) x.AddChild(1000 + i, 1001 + i, "", {"Static"});
  // Upper case on purpose: the tests search for "Guidance" and "AfxWnd42s", so a match also proves
  // that case is ignored.
  x.Get(1000 + depth)->caption = "GUIDANCE";
  x.Get(1000 + depth)->classes = {"AFXWND42S"};
}

TEST_F(Windows, ChildSearchFindsAMatchBelow) {
  Chain(*x, 10);
  NavigationLink& nav = app().screen.Services.navigation;
  EXPECT_TRUE(appwindows::FindChildWindow(X(1000), "AfxWnd42s", "Guidance"));
  EXPECT_TRUE(nav.IGuidanceFound);
}

TEST_F(Windows, ChildSearchStopsBelowSixtyFourLevels) {
  // The match lies 70 levels down, past the limit of 64, so it counts as not found although it
  // exists. The limit bounds the depth of the search on a deeply nested window tree.
  Chain(*x, 70);
  EXPECT_FALSE(appwindows::FindChildWindow(X(1000), "AfxWnd42s", "Guidance"));
  EXPECT_FALSE(app().screen.Services.navigation.IGuidanceFound);
}

// The flag can be left over from an earlier search. To learn about this search a caller has to use
// the returned value, or clear the flag beforehand.
TEST_F(Windows, ChildSearchNeverClearsTheFlag) {
  x->Add(1, "x", {"k"});
  app().screen.Services.navigation.IGuidanceFound = true;
  EXPECT_FALSE(appwindows::FindChildWindow(X(1), "AfxWnd42s", "Guidance"));
  EXPECT_TRUE(app().screen.Services.navigation.IGuidanceFound);
}

// ---- The foreground window ----------------------------------------------

TEST_F(Windows, RememberForegroundKeepsTheOutsideProgramWhileOurFormIsInFront) {
  x->Add(1, "Program", {"k"});
  platform::Form& f = AddForm("k", "Screen");
  // With our own form active the call must not overwrite the remembered program; otherwise the way
  // back to it would be lost as soon as one of our screens comes to the front.
  platform.Desktop().Activate(f.Handle());
  app().command.ExtAppWnd = X(1);
  appwindows::RememberForegroundApp();
  EXPECT_EQ(app().command.ExtAppWnd, X(1));
}

TEST_F(Windows, RememberForegroundStoresAnActiveOutsideProgram) {
  x->Add(1, "Program", {"k"});
  x->Add(2, "Other", {"k"});
  AddForm("k", "Screen");
  // The active program is the lower of the two windows, so taking the topmost one by mistake would
  // store the wrong handle.
  x->foreground = 2;
  appwindows::RememberForegroundApp();
  EXPECT_EQ(app().command.ExtAppWnd, X(2));
}

TEST_F(Windows, InstalledServicesReachTheRegistry) {
  // Fills the function slots in the shell link and the command hooks; the calls below go through
  // those slots and not to appwindows directly. The windows are added afterwards, so a slot has to
  // look at the windows present when it is called.
  appwindows::InstallAppWindowServices();
  x->Add(1, "Program", {"k"});
  x->foreground = 1;
  Chain(*x, 2);
  ShellLink& shell = app().screen.Services.shell;
  shell.RememberForegroundApp();
  EXPECT_EQ(app().command.ExtAppWnd, X(1));
  EXPECT_TRUE(shell.FindChildWindow(X(1000), "afxwnd42s", "guidance"));
  shell.SetWindowOpacity(X(1), 50, false);
  app().command.Hooks.SetTopMost(X(1));
  app().command.Hooks.ShowAppWindow("Program", true);
  // Remembering the foreground window and searching children send nothing to the log, so of the
  // five calls through the slots just the last three appear, in the order they were made.
  EXPECT_EQ(x->calls, (std::vector<std::string>{"Opacity 1 127", "TopMost 1", "Hide 1"}));
}

}  // namespace
}  // namespace dw
