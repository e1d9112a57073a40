// Other programs' windows on a real X server: a tiny X program (dwxclient)
// found by its caption and class, placed over a screen, hidden, made
// see-through, typed into and closed, through the commands a skin gives.
// These run only under their own virtual X server (the ctest entry
// x11_windows_under_xvfb); with DISPLAY unset they skip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command/CommandFixture.h"
#include "extensions/BrowserRemote.h"
#include "navigation/MapScreen.h"
#include "navigation/map/SimulatedMap.h"
#include "platform/forms/Form.h"
#include "platform/windows/WindowRegistry.h"
#include "platform/windows/X11Windows.h"
#include "platform/display/XConnection.h"
#include "playback/source/SourceScreens.h"
#include "screen/SkinForm.h"
#include "shell/AppWindows.h"
#include "shell/SystemState.h"
#include "support/Processes.h"

// Last: Xlib's macros (None, Status, Bool) clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace dw {
namespace {

using namespace std::chrono_literals;
using platform::WindowHandle;

// One running dwxclient and what it printed.
class Client {
 public:
  // Starts the program and blocks until it has printed its window id, so a test can look for the
  // window at once. The output file is named after the class, so two clients in one test need
  // different class names.
  Client(const test::TempDir& dir, const std::string& caption, const std::string& className, bool offerDelete = true)
      : out_(dir / (className + ".out")) {
    std::vector<std::string> args = {DW_XCLIENT, caption, className};
    if (!offerDelete) args.push_back("--no-delete");
    // SetUp skips the test when DISPLAY is unset, so getenv does not return null here.
    std::vector<std::string> env = {std::string("DISPLAY=") + std::getenv("DISPLAY")};
    if (const char* auth = std::getenv("XAUTHORITY")) env.push_back(std::string("XAUTHORITY=") + auth);
    pid_ = test::Spawn(args, env, out_);
    WaitFor("ready ");
    const std::string line = Lines().empty() ? "" : Lines()[0];
    // The id follows the six characters of "ready " and is read as hexadecimal. If the line did
    // not come in time, id_ stays 0, which the first test asserts against.
    if (line.starts_with("ready ")) id_ = std::stoul(line.substr(6), nullptr, 16);
  }
  ~Client() {
    // A program whose end Exit has already seen must not be signalled again, because its process
    // id may belong to another process by then.
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      test::WaitExit(pid_, 5s);
    }
  }
  unsigned long Id() const { return id_; }
  WindowHandle Handle() const { return platform::MakeWindowHandle(platform::WindowKind::X11, id_); }
  // Reads the whole file again on each call, so the result is what was printed since the start. A
  // file that cannot be opened gives an empty list.
  std::vector<std::string> Lines() const {
    std::ifstream in(out_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Waits until a line starting with prefix was printed.
  bool WaitFor(const std::string& prefix, std::chrono::milliseconds limit = 5s) {
    // The steady clock keeps the limit right even if the system time is set while waiting.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // Lines printed before the call count too, so a test may act first and wait afterwards
      // without missing the answer. The match is at the start of the line: "unmap" does not answer
      // a wait for "map".
      for (const std::string& l : Lines())
        if (l.starts_with(prefix)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The exit status once it ended within limit; -1 otherwise.
  int Exit(std::chrono::milliseconds limit = 5s) {
    bool ended = false;
    const int status = test::WaitExit(pid_, limit, &ended);
    // Remembered for the destructor, which kills the program if it did not end within the limit.
    ended_ = ended;
    return ended ? status : -1;
  }
  // The keys in the order they arrived, without the "key " in front: "key Control+m" gives
  // "Control+m".
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const std::string& l : Lines())
      if (l.starts_with("key ")) keys.push_back(l.substr(4));
    return keys;
  }

 private:
  std::string out_;
  pid_t pid_ = -1;
  unsigned long id_ = 0;
  bool ended_ = false;
};

// Each test gets its own connection to the X server: SetUp opens it after the command fixture is
// ready, and TearDown closes it last.
class X11WindowsWords : public test::CommandTest {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    // Leaves before the command fixture is set up; GoogleTest then does not run the test body.
    if (!name || !*name) GTEST_SKIP() << "no X server of its own";
    CommandTest::SetUp();
    display = platform::XConnection::Get();
    // A fatal failure in SetUp also keeps the body from running, so the tests use display without
    // checking it.
    ASSERT_NE(display, nullptr);
    ASSERT_NE(appwindows::WindowList().BackEnd(platform::WindowKind::X11), nullptr);
    int32_t right = 0, bottom = 0;
    appwindows::WorkAreaEdges(right, bottom);
    app().startup.MouseParkPos = {right, bottom};
  }
  void TearDown() override {
    CommandTest::TearDown();
    // Closed after the base fixture's TearDown, so that still has a connection. The display member
    // must not be used past this point.
    platform::XConnection::Close();
  }

  // The defaulted comparison lets one EXPECT_EQ check position and size together.
  struct Geometry {
    int x = 0, y = 0;
    unsigned w = 0, h = 0;
    bool operator==(const Geometry&) const = default;
  };
  Geometry Read(unsigned long w) {
    // Requests are buffered, so XSync sends them and waits until the server has handled them.
    // False keeps the events that are already queued.
    XSync(display, False);
    XWindowAttributes a{};
    XGetWindowAttributes(display, w, &a);
    // The position is relative to the parent window, which for a top-level window without a window
    // manager is the root, so it is also the place on the display.
    return {a.x, a.y, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
  }
  bool Mapped(unsigned long w) {
    XSync(display, False);
    XWindowAttributes a{};
    XGetWindowAttributes(display, w, &a);
    // A window that is mapped but has an unmapped ancestor (IsUnviewable) counts as mapped here.
    return a.map_state != IsUnmapped;
  }
  // The opacity property's raw value, or nullopt when the window has none, which means fully
  // opaque.
  std::optional<unsigned long> Opacity(unsigned long w) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, w, XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False), 0, 1, False, XA_CARDINAL,
                       &type, &format, &n, &after, &data);
    std::optional<unsigned long> v;
    // Xlib hands back 32-bit property items as an array of long, whatever the size of long, so
    // reading them through a 32-bit pointer would be wrong.
    if (data && n == 1) v = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return v;
  }
  // Rectangles of the window's input region (one covering it: clickable).
  int InputRectangles(unsigned long w) {
    int count = 0, ordering = 0;
    // A window whose input region was not set reports one rectangle covering it; an empty region
    // gives 0, and clicks then go to whatever lies below.
    XRectangle* r = XShapeGetRectangles(display, w, ShapeInput, &count, &ordering);
    if (r) XFree(r);
    return count;
  }

  // A command as a skin line gives it: in double quotes.
  void Command(const std::string& text) { CommandTest::Run("\"" + text + "\""); }

  ::Display* display = nullptr;
};

// A plain text is looked up in the caption, in any case and as a part of it. "!" in front asks for
// the class, and a second "!" adds a caption that must match as well, so the right class with the
// wrong caption finds nothing.
TEST_F(X11WindowsWords, TheProgramIsFoundByCaptionAndClass) {
  Client tool(dir, "Tool Window", "DwTool");
  ASSERT_NE(tool.Id(), 0u);
  EXPECT_EQ(appwindows::FindAppWindow("tool win"), tool.Handle());
  EXPECT_EQ(appwindows::FindAppWindow("!dwtool"), tool.Handle());
  EXPECT_EQ(appwindows::FindAppWindow("!DwTool!Tool Window"), tool.Handle());
  EXPECT_EQ(appwindows::FindAppWindow("!DwTool!Other"), 0u);
  EXPECT_EQ(appwindows::GetWindowCaption(tool.Handle()), "Tool Window");
}

// Both captions contain "radio", so the stacking order decides. The program started last lies on
// top and is found first, until SetTopMost raises the other one.
TEST_F(X11WindowsWords, OfTwoMatchesTheUpperAndTopMostRaisesWithoutAManager) {
  Client lower(dir, "Radio One", "DwRadioA");
  Client upper(dir, "Radio Two", "DwRadioB");
  EXPECT_EQ(appwindows::FindAppWindow("radio"), upper.Handle());
  appwindows::SetTopMost(lower.Handle());
  XSync(display, False);
  EXPECT_EQ(appwindows::FindAppWindow("radio"), lower.Handle());
}

TEST_F(X11WindowsWords, PlaceAppWindowMovesTheProgramOverTheScreen) {
  Client tool(dir, "Tool Window", "DwTool");
  ScreenHandle screen = NewScreen();
  screen->AppName = "tool win";
  screen->AppWindow = "x,100,50,400,300";
  // The skin is laid out for 800 x 600 and shown at 1024 x 768, a factor of 1.28. The rectangle
  // 100, 50, 400, 300 thus becomes 128, 64, 512, 384.
  screen->OW = 800;
  screen->OH = 600;
  screen->W = 1024;
  screen->H = 768;
  screen->Window().Show();
  PlaceAppWindow(*screen);
  // (129, 65, 512, 384) handed on; the window one pixel out on every side.
  EXPECT_EQ(Read(tool.Id()), (Geometry{128, 64, 514, 386}));
  // Its edge pixels are cut away by its shape.
  int count = 0, ordering = 0;
  XRectangle* r = XShapeGetRectangles(display, tool.Id(), ShapeBounding, &count, &ordering);
  // Must be fatal: with no rectangles, r[0] below would read memory that is not there.
  ASSERT_EQ(count, 1);
  // Shape coordinates count from the window's own corner. Starting at 1, 1 with 512 x 384 out of
  // 514 x 386 leaves one pixel cut off on each side.
  EXPECT_EQ(r[0].x, 1);
  EXPECT_EQ(r[0].y, 1);
  EXPECT_EQ(r[0].width, 512);
  EXPECT_EQ(r[0].height, 384);
  XFree(r);
}

// "mapwindow" names a map program: the map screen lays that program's
// window over its map area (one pixel out on every side, the edges cut
// away) instead of drawing a map, and again after the main screen moves.
TEST_F(X11WindowsWords, TheMapWindowSettingLaysTheMapProgramOverTheMapArea) {
  Client mapProgram(dir, "Map Program", "DwMap");
  // The map area starts 40 pixels below the top of the main screen: 50 + 40 = 90, and 480 - 40 =
  // 440 high. One pixel out on every side makes that 99, 89, 802, 442.
  menu->PosX = 100, menu->PosY = 50, menu->W = 800, menu->H = 480;
  menu->Window().Show();
  app().shell.mapwindow = "map program";
  app().navigation.frmMPT.Map = std::make_shared<SimulatedMap>();
  LoadMapScreen();
  EXPECT_EQ(Read(mapProgram.Id()), (Geometry{99, 89, 802, 442})) << "the map area: 100, 90, 800 x 440";
  int count = 0, ordering = 0;
  XRectangle* r = XShapeGetRectangles(display, mapProgram.Id(), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(r[0].x, 1);
  EXPECT_EQ(r[0].width, 800);
  XFree(r);

  menu->PosX = 0, menu->PosY = 0, menu->W = 1024, menu->H = 600;
  // The screen is set up again without being loaded again. The area is now 0, 40, 1024 x 560, so
  // the program's window has to start at -1, 39.
  SetupMapScreen();
  EXPECT_EQ(Read(mapProgram.Id()), (Geometry{-1, 39, 1026, 562}));
  UnloadMapScreen();
}

TEST_F(X11WindowsWords, ShowWindowFalseUnmapsAndTrueMapsAgain) {
  Client tool(dir, "Tool Window", "DwTool");
  Command("showwindow;tool win;false");
  // Waiting for the program's own report shows that the event reached it; Mapped then asks the
  // server.
  EXPECT_TRUE(tool.WaitFor("unmap"));
  EXPECT_FALSE(Mapped(tool.Id()));
  Command("showwindow;tool win;true");
  EXPECT_TRUE(tool.WaitFor("map"));
  EXPECT_TRUE(Mapped(tool.Id()));
}

TEST_F(X11WindowsWords, TransparentSetsTheOpacityAndKeepsItClickable) {
  Client tool(dir, "Tool Window", "DwTool");
  Command("transparent;tool win;50");
  // The value is 0x7F7F7F7F: half of 255, cut down to 127, in each of the four bytes. Half of the
  // full 32-bit range would be 2147483647 instead.
  EXPECT_EQ(Opacity(tool.Id()), 2139062143u);
  EXPECT_EQ(InputRectangles(tool.Id()), 1);
  // The last parameter makes the window let clicks through, which empties its input region.
  Command("transparent;tool win;50;true");
  EXPECT_EQ(InputRectangles(tool.Id()), 0);
  // Full opacity removes the property instead of writing the highest value, and the window takes
  // clicks again although the command before had turned them off.
  Command("transparent;tool win;100");
  EXPECT_EQ(Opacity(tool.Id()), std::nullopt);
  EXPECT_EQ(InputRectangles(tool.Id()), 1);
  // A percentage below 0 sets no opacity, so the property stays absent.
  Command("transparent;tool win;-5");
  EXPECT_EQ(Opacity(tool.Id()), std::nullopt);
}

TEST_F(X11WindowsWords, CloseWindowAsksTheProgramToClose) {
  Client tool(dir, "Tool Window", "DwTool");
  Command("closewindow;tool win");
  // The program prints "close" when it is asked to close, and its status 0 shows that it ended by
  // itself.
  EXPECT_TRUE(tool.WaitFor("close"));
  EXPECT_EQ(tool.Exit(), 0);
}

TEST_F(X11WindowsWords, AProgramThatCannotBeAskedIsDisconnected) {
  // The false leaves out the offer to be closed by a message, so the command has to cut the
  // program's connection. It then ends with status 1, not with the 0 of an orderly close.
  Client tool(dir, "Stubborn Window", "DwStubborn", false);
  Command("closewindow;stubborn");
  EXPECT_EQ(tool.Exit(), 1);
  EXPECT_EQ(appwindows::FindAppWindow("stubborn"), 0u);
}

TEST_F(X11WindowsWords, ActivateThenSendKeyTypesIntoTheProgram) {
  Client tool(dir, "Tool Window", "DwTool");
  Command("activate;tool win");
  EXPECT_EQ(app().command.ExtAppWnd, tool.Handle());
  // A semicolon separates a command's parameters and a double quote encloses the command, so the
  // skin writes {SC} and {qt} for them. They must arrive as the real characters.
  Command("sendkey;a{SC}b{qt}{BS}");
  // Keys arrive in the order they were sent, so once the last one is there the list is complete.
  ASSERT_TRUE(tool.WaitFor("key BackSpace"));
  EXPECT_EQ(tool.Keys(), (std::vector<std::string>{"a", "semicolon", "b", "quotedbl", "BackSpace"}));
}

TEST_F(X11WindowsWords, ActivateOfNothingSendsNoKeys) {
  Client tool(dir, "Tool Window", "DwTool");
  Command("activate;tool win");
  // A caption that matches nothing clears the remembered window, so the following sendkey has no
  // target and does not fall back to the earlier one.
  Command("activate;none");
  EXPECT_EQ(app().command.ExtAppWnd, 0u);
  Command("sendkey;x");
  Command("activate;tool win");
  Command("sendkey;y");
  // The y is a marker: had x been sent, it would have been printed before it. Waiting for x to
  // stay away would prove less.
  ASSERT_TRUE(tool.WaitFor("key y"));
  EXPECT_EQ(tool.Keys(), std::vector<std::string>{"y"});
}

TEST_F(X11WindowsWords, RootMenuHoldsCtrlAroundMForTheDvdProgramAlone) {
  Client dvd(dir, "DVD Program", "DwDvd");
  app().command.ExtAppWnd = dvd.Handle();
  CommandTest::Run("\"rootmenu\"", AddScreen("windvd_player.skin"));
  ASSERT_TRUE(dvd.WaitFor("key Control+m"));
  // Ctrl is up again: the next key arrives alone.
  appwindows::PressKey('X');
  ASSERT_TRUE(dvd.WaitFor("key x"));
  EXPECT_EQ(dvd.Keys(), (std::vector<std::string>{"Control+m", "x"}));
}

TEST_F(X11WindowsWords, RememberForegroundStoresTheActiveProgramOnly) {
  Client tool(dir, "Tool Window", "DwTool");
  platform::Form& form = platform.Desktop().CreateForm("Screen", "Screen");
  form.Show();
  // The focus nowhere in particular: our form is in front.
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  // A made-up handle that belongs to no window; finding it unchanged shows that nothing was stored
  // over it.
  app().command.ExtAppWnd = 12345;
  appwindows::RememberForegroundApp();
  EXPECT_EQ(app().command.ExtAppWnd, 12345u);
  appwindows::SetForeground(tool.Handle());
  XSync(display, False);
  appwindows::RememberForegroundApp();
  EXPECT_EQ(app().command.ExtAppWnd, tool.Handle());
}

// A window taken into the program's display window (here another client's
// window stands in for it) goes back to the root where it stands.
TEST_F(X11WindowsWords, AnEmbeddedWindowIsGivenBackToTheRoot) {
  Client host(dir, "Display", "DwHost");
  Client viewer(dir, "Viewer", "DwViewer");
  // The display window is asked for through a callback, which here gives the host's id.
  platform::X11Windows windows([&] { return host.Id(); });
  auto parentOf = [&](unsigned long w) {
    XSync(display, False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    XQueryTree(display, w, &root, &parent, &children, &n);
    // XQueryTree allocates the list of children, which the caller has to free even when just the
    // parent is wanted.
    if (children) XFree(children);
    return parent;
  };
  const Window root = DefaultRootWindow(display);
  windows.Embed(viewer.Id(), 0, 0);
  EXPECT_EQ(parentOf(viewer.Id()), host.Id());
  windows.Release(viewer.Id(), 0);
  EXPECT_EQ(parentOf(viewer.Id()), root);
  // A window that is not inside the display window is left where it is.
  windows.Release(host.Id(), viewer.Id());
  EXPECT_EQ(parentOf(host.Id()), root);
}

TEST_F(X11WindowsWords, AWindowGoneBeforeTheActionIsNoFault) {
  // Held by pointer so that the program can be ended in the middle of the test.
  auto tool = std::make_unique<Client>(dir, "Tool Window", "DwTool");
  const WindowHandle found = appwindows::FindAppWindow("tool win");
  ASSERT_EQ(found, tool->Handle());
  tool.reset();  // killed
  XSync(display, False);
  // Each action below uses an id the server no longer knows. Xlib's default error handler ends the
  // process on such an error, so merely reaching the last line is part of the test.
  appwindows::ShowAppWindow("tool win", true);
  appwindows::WindowList().Hide(found);
  appwindows::SetWindowOpacity(found, 50, true);
  appwindows::WindowList().Move(found, {1, 2, 3, 4});
  EXPECT_FALSE(appwindows::WindowList().Alive(found));
  EXPECT_EQ(appwindows::GetWindowCaption(found), "");
}

// Ctrl combinations come from the web words, and the target window is found by the name stored for
// browser type 0. Waiting after each word keeps the two from overlapping.
TEST_F(X11WindowsWords, TheWebWordsTypeIntoTheBrowserFoundByFirefoxsClassAndCaption) {
  Client browser(dir, "Start page - Mozilla Firefox", "firefox");
  InstallBrowser();
  app().shell.browsertype = 0;
  app().browser.BrowserWindowName = *BrowserWindowNameFor(0, "");
  Command("webhistory");
  ASSERT_TRUE(browser.WaitFor("key Control+h"));
  Command("webzoom-");
  ASSERT_TRUE(browser.WaitFor("key Control+minus"));
  EXPECT_EQ(browser.Keys(), (std::vector<std::string>{"Control+h", "Control+minus"}));
}

}  // namespace
}  // namespace dw
