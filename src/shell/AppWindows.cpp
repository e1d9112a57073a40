/*
 * Finds other programs' windows by a text spec and moves, clips, stacks and types into them
 * through one window registry. A placement runs from EmbedAppWindow through FindAppWindow to
 * EmbedAvs or EmbedOther, which move the window before they clip it. The search texts and the
 * result pass between FindAppWindow and EnumWindowsProc in the shared finder state, so a search
 * must not start inside another. InstallAppWindowServices puts these functions into the hooks of
 * the current App.
 */
#include "shell/AppWindows.h"

#include <memory>
#include <optional>

#include "platform/system/AsciiCase.h"
#include "platform/windows/BusWindows.h"
#include "platform/windows/FormWindows.h"
#include "platform/Runtime.h"
#include "platform/windows/SendKeys.h"
#include "platform/windows/WindowRegistry.h"
#include "platform/windows/X11Windows.h"
#include "platform/display/XConnection.h"
#include "playback/EmbeddedApps.h"
#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/Numbers.h"
#include "shell/SystemState.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "screen/SkinForm.h"

namespace dw::appwindows {
namespace {

using platform::WindowHandle;

// Class names are read into a buffer of this many characters by the finder,
// and of fewer by the child search; captions of the child search likewise.
constexpr std::size_t kFinderClassLength = 99;
constexpr std::size_t kChildClassLength = 63;
constexpr std::size_t kChildCaptionLength = 255;
constexpr std::size_t kTopLevelCaptionLength = 255;
// Window trees and owner chains deeper than this are not followed.
constexpr int kMaxWindowDepth = 64;
// The window style bits that give a window its frame.
constexpr uint32_t kFrameBits = 0x40000 | 0x400000 | 0x800000 | 0xC00000;
// The visualisation plug-in's window, as skins name it.
constexpr const char* kAvsSpec = "!Winamp Gen!AVS";

// text holds part (both compared without regard to case).
bool ContainsFolded(std::string_view text, std::string_view part) {
  return platform::FoldedCopy(text).find(platform::FoldedCopy(part)) != std::string::npos;
}

// The result points into text, so a temporary passed here must be used or copied within the same
// expression.
std::string_view Cut(std::string_view text, std::size_t length) {
  return text.substr(0, std::min(text.size(), length));
}

// A window can have several class names and one match is enough. Text beyond the first 99
// characters of a name is not seen.
bool ClassHolds(WindowHandle window, const std::string& part) {
  for (const std::string& name : WindowList().ClassNames(window))
    if (ContainsFolded(Cut(name, kFinderClassLength), part)) return true;
  return false;
}

// A 64-bit sum that fits 32 bits, or none.
std::optional<int32_t> Fit(int64_t v) {
  // Callers widen to 64 bits before they add, so 2147483640 + 20 arrives here as 2147483660 and is
  // refused instead of overflowing.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// An unset variable counts as false, and so does a value such as "1"; only the word true, in any
// case, turns this on.
bool TransparentVisu() { return text::ToLower(app().shell.Variables.Get("transparentvisu").value_or("")) == "true"; }

// Moves and sizes a window to a rectangle given by 64-bit edges; false when
// a value does not fit.
bool MoveTo(WindowHandle window, int64_t x, int64_t y, int64_t w, int64_t h) {
  // All four values are checked before the move, so a window is never placed with only some of
  // them.
  const auto fx = Fit(x), fy = Fit(y), fw = Fit(w), fh = Fit(h);
  if (!fx || !fy || !fw || !fh) return false;
  WindowList().Move(window, platform::Rect::Make(*fx, *fy, *fw, *fh));
  return true;
}

// Makes the window larger than the rectangle and clips the surplus off. For X 100, Y 50, W 400, H
// 300 it goes to 89, 30 with size 420 by 335; clipping 10, 20, 10 and 15 from its edges leaves a
// visible part of 400 by 300.
void EmbedAvs(WindowHandle window, const platform::Rect& now, int32_t X, int32_t Y, int32_t W, int32_t H,
              WindowHandle parent) {
  // Stored before the early return, so the handle is renewed even when the window is already in
  // place.
  app().screen.Services.shell.VisuWnd = window;
  // Left, top and width decide whether the window is in place; the height is not compared.
  if (now.x == int64_t{X} - 11 && now.y == int64_t{Y} - 20 && now.w == int64_t{W} + 20) return;
  const bool transparent = TransparentVisu();
  if (transparent) {
    if (!MoveTo(window, int64_t{X} - 11, int64_t{Y} - 20, int64_t{W} + 20, int64_t{H} + 35)) return;
  } else {
    // Coordinates inside the current screen, which becomes the parent.
    const SkinForm* screen = CurrentScreen();
    if (!screen) return;
    // With the screen at 200 and X at 500, the window's left edge becomes 500 - 200 - 11 = 289.
    if (!MoveTo(window, int64_t{X} - screen->PosX - 11, int64_t{Y} - screen->PosY - 20, int64_t{W} + 20,
                int64_t{H} + 35))
      return;
  }
  // The clip is worked out from the window's current bounds, so it has to follow the move.
  int16_t left = 10, top = 20, right = 10, bottom = 15;
  ClipWindowEdges(window, left, top, right, bottom);
  WindowList().Repaint(window);
  if (transparent) {
    SetTopMost(window);
    // The transparent window is not embedded: it floats on top at a third of the idle opacity, so
    // 60 gives 20 percent, and lets clicks through.
    SetWindowOpacity(window, app().screen.ScreenSaver.IdleOpacity / 3, true);
  } else {
    WindowList().Embed(window, parent);
  }
  // Comes last, after the stacking and embedding, so that the parent ends up in front.
  SetForeground(parent);
}

// Places the window one pixel beyond the rectangle on each side and clips that pixel off: X 100
// and W 400 give a window at 99, 402 wide, showing 400. X, Y and H are the caller's variables and
// keep the adjustments made for the navigation program.
void EmbedOther(const std::string& spec, WindowHandle window, const platform::Rect& now, int32_t& X, int32_t& Y,
                int32_t& W, int32_t& H, WindowHandle parent) {
  platform::WindowRegistry& list = WindowList();
  if (now.x == int64_t{X} - 1 && now.y == int64_t{Y} - 1 && now.w == int64_t{W} + 2) {
    // Placed already: only raised, whichever screen is current.
    list.Raise(window);
    return;
  }
  // Both bits belong to kFrameBits, so this takes the window's frame off.
  SetStyleBits(window, 0x40000 | 0x400000, false);
  // Sharing the input thread has no meaning here: each program has its own
  // connection to the display server.
  const bool navigation = text::ToLower(spec) == "iguidance";
  if (navigation && app().shell.ignative) {
    const SkinForm* screen = CurrentScreen();
    if (!screen) return;
    // Both sums are checked before either variable is written, so a failed fit does not leave X
    // and Y in different coordinate systems.
    const auto y = Fit(int64_t{Y} - screen->PosY), x = Fit(int64_t{X} - screen->PosX);
    if (!y || !x) return;
    Y = *y;
    X = *x;
  }
  if (navigation) {
    // Y 100 and H 400 become 80 and 420, and the window goes to 79 with height 422. When its
    // handle is IGuidanceWnd, ClipWindowEdges cuts 21 from the top and 1 from the bottom, so 400
    // rows show, starting at 100 again.
    const auto y = Fit(int64_t{Y} - 20), h = Fit(int64_t{H} + 20);
    if (!y || !h) return;
    Y = *y;
    H = *h;
  }
  if (!MoveTo(window, int64_t{X} - 1, int64_t{Y} - 1, int64_t{W} + 2, int64_t{H} + 2)) return;
  int16_t left = 1, top = 1, right = 1, bottom = 1;
  ClipWindowEdges(window, left, top, right, bottom);
  // This name and visuname are compared with regard to case, unlike the navigation program's name
  // above.
  if (spec == "MilkDrop") {
    SetTopMost(window);
    app().screen.Services.shell.VisuWnd = window;
    SetForeground(parent);
  } else if (spec == app().shell.visuname) {
    app().screen.Services.shell.VisuWnd = window;
    if (TransparentVisu()) {
      const std::optional<int32_t> percent =
          num::ToInt32(num::LeadingNumber(app().shell.Variables.Get("opacityvisu").value_or("")));
      // A setting that gives no 32-bit number leaves the opacity as it is.
      if (percent) SetWindowOpacity(window, *percent, false);
    }
  }
}

// Searches depth first, beginning with the window itself. The whole caption must match, not just a
// part as in the finder, and class names are read only once the caption fits.
bool FindChildAt(WindowHandle window, const std::string& className, const std::string& caption, int depth) {
  NavigationLink& nav = app().screen.Services.navigation;
  const std::string wantedClass = text::ToLower(className), wantedCaption = text::ToLower(caption);
  if (text::ToLower(Cut(GetWindowCaption(window), kChildCaptionLength)) == wantedCaption)
    for (const std::string& name : WindowList().ClassNames(window))
      if (text::ToLower(Cut(name, kChildClassLength)) == wantedClass) {
        nav.IGuidanceFound = true;
        return true;
      }
  // The window was tested before this check, so one at level 64 can still match, but its children
  // are not visited.
  if (depth >= kMaxWindowDepth) return false;
  for (WindowHandle child : WindowList().Children(window)) {
    if (FindChildAt(child, className, caption, depth + 1)) return true;
    // A flag still set from an earlier search ends the walk here too, so it has to be cleared
    // before a new search.
    if (nav.IGuidanceFound) return true;
  }
  return false;
}

}  // namespace

// Builds the registry on first use and keeps it in the system state. The back ends ask app() on
// every call instead of holding pointers, so they follow a replaced App and a runtime or bus that
// appears later.
platform::WindowRegistry& WindowList() {
  std::shared_ptr<platform::WindowRegistry>& list = systemState().windows;
  if (list) return *list;
  list = std::make_shared<platform::WindowRegistry>();
  list->SetBackEnd(
      platform::WindowKind::Form,
      std::make_unique<platform::FormWindows>([] { return app().runtime ? &app().runtime->GetDesktop() : nullptr; },
                                              [] {
                                                if (app().runtime) app().runtime->GetDisplay().Raise();
                                              }));
  list->SetBackEnd(platform::WindowKind::Bus,
                   std::make_unique<platform::BusWindows>([] { return app().com.Bus.get(); }));
  // Decided once, when the registry is built: a display connection made afterwards does not add
  // this back end to it.
  if (platform::XConnection::Get())
    list->SetBackEnd(platform::WindowKind::X11, std::make_unique<platform::X11Windows>([]() -> unsigned long {
                       return app().runtime ? app().runtime->GetDisplay().XWindow() : 0;
                     }));
  return *list;
}

// "!Winamp Gen!AVS" gives the class text "Winamp Gen" and the caption text "AVS"; "!Winamp Gen"
// gives the class alone. Only the first "!" after the leading one splits, so a further one stays
// in the caption text.
WindowHandle FindAppWindow(const std::string& spec) {
  auto& finder = systemState().finder;
  if (text::ToLower(spec) == "iguidance") return WindowList().FindExact("IntellinavWCls", "iGuidance");
  if (!spec.empty() && spec[0] == '!') {
    const std::string rest = spec.substr(1);
    const std::size_t bang = rest.find('!');
    finder.SearchClass = bang == std::string::npos ? rest : rest.substr(0, bang);
    finder.SearchCaption = bang == std::string::npos ? std::string() : rest.substr(bang + 1);
  } else {
    finder.SearchCaption = spec;
    finder.SearchClass.clear();
  }
  // The walk writes a handle only on a match, so without this a failed search would return the
  // previous result.
  finder.FoundWindow = 0;
  WindowList().Enumerate(EnumWindowsProc);
  return finder.FoundWindow;
}

// The caption and the class are read only when the search needs them: what
// is found is the same, and a walk over many X windows costs fewer requests.
bool EnumWindowsProc(WindowHandle window) {
  auto& finder = systemState().finder;
  if (!finder.SearchCaption.empty()) {
    if (!ContainsFolded(WindowList().Caption(window), finder.SearchCaption)) return true;
    finder.FoundWindow = window;
    // A fitting caption on a window of another class is no match: the result is cleared and the
    // walk goes on.
    if (!finder.SearchClass.empty() && !ClassHolds(window, finder.SearchClass)) {
      finder.FoundWindow = 0;
      return true;
    }
    return false;
  }
  if (!finder.SearchClass.empty()) {
    if (!ClassHolds(window, finder.SearchClass)) return true;
    finder.FoundWindow = window;
    return false;
  }
  // With neither text set there is nothing to look for, so the walk ends at its first window with
  // no result.
  return false;
}

// Without a work area and without a runtime both arguments keep their values, so the caller must
// have set them.
void WorkAreaEdges(int32_t& right, int32_t& bottom) {
  if (const std::optional<platform::Rect> area = WindowList().WorkArea()) {
    right = platform::ClampToInt(area->Right64());
    bottom = platform::ClampToInt(area->Bottom64());
    return;
  }
  if (!app().runtime) return;
  right = app().runtime->GetDesktop().Width();
  bottom = app().runtime->GetDesktop().Height();
}

void EmbedAppWindow(const std::string& spec, int32_t& X, int32_t& Y, int32_t& W, int32_t& H, WindowHandle parent) {
  HeartbeatState& area = app().screen.Heartbeat;
  WorkAreaEdges(area.ScreenWidth, area.ScreenHeight);
  const auto& park = app().startup.MouseParkPos;
  // Nothing is placed while the work area's edges differ from MouseParkPos. The edges stored in
  // the heartbeat state are renewed even then.
  if (area.ScreenWidth != park.x || area.ScreenHeight != park.y) return;
  WindowHandle window = FindAppWindow(spec);
  // An embedded window may no longer turn up in the finder's walk, so the registry's embedded
  // windows are asked next.
  if (!window && parent) window = WindowList().EmbeddedChild(spec);
  if (!window) return;
  const std::optional<platform::Rect> now = WindowList().Bounds(window);
  // The window can close between the search and this reading.
  if (!now) return;
  if (spec == kAvsSpec)
    EmbedAvs(window, *now, X, Y, W, H, parent);
  else
    EmbedOther(spec, window, *now, X, Y, W, H, parent);
}

void ShowAppWindow(const std::string& spec, bool hide) {
  const WindowHandle window = FindAppWindow(spec);
  if (!window) return;
  if (hide)
    WindowList().Hide(window);
  else
    WindowList().Show(window);
}

void CloseAppWindow(const std::string& spec) {
  const uint64_t navigation = app().screen.Services.navigation.IGuidanceWnd;
  // The remembered navigation handle goes before a search; the search runs only when that handle
  // is 0.
  const WindowHandle window = text::ToLower(spec) == "iguidance" && navigation ? navigation : FindAppWindow(spec);
  if (window) WindowList().Close(window);
}

void SetTopMost(WindowHandle window) { WindowList().SetTopMost(window, true); }
void SetNotTopMost(WindowHandle window) { WindowList().SetTopMost(window, false); }
void BringToTop(WindowHandle window) { WindowList().Raise(window); }
void SendToBottom(WindowHandle window) { WindowList().Lower(window); }

void PlaceBehindApp(WindowHandle window, const std::string& spec) {
  if (const WindowHandle other = FindAppWindow(spec)) WindowList().PlaceBehind(window, other);
}

// One frame bit is enough, and the frame is switched as a whole; other bits have no effect.
void SetStyleBits(WindowHandle window, uint32_t bits, bool set) {
  if (bits & kFrameBits) WindowList().SetFramed(window, set);
}

// The four values are widths to cut off, not coordinates: left 10 and right 10 on a window 420
// wide keep columns 10 to 410.
void ClipWindowEdges(WindowHandle window, int16_t& left, int16_t& top, int16_t& right, int16_t& bottom) {
  const std::optional<platform::Rect> r = WindowList().Bounds(window);
  if (!r) return;
  if (window == app().screen.Services.navigation.IGuidanceWnd) {
    // The larger top stays in the caller's variable, so a second call with the same variable adds
    // another 20. A sum beyond 32767 leaves the window unclipped.
    const auto grown = num::ToInt16(top + 20.0);
    if (!grown) return;
    top = *grown;
  }
  WindowList().Clip(window, platform::Rect::FromEdges(left, top, int64_t{r->w} - right, int64_t{r->h} - bottom));
}

void SetWindowOpacity(WindowHandle window, int32_t percent, bool clickThrough) {
  if (percent >= 100) {
    // From 100 up the opacity is removed altogether, and clicks are no longer let through,
    // whatever the caller asked.
    WindowList().SetOpacity(window, std::nullopt, false);
    return;
  }
  if (percent < 0) {
    // A window left layered without an alpha would be invisible for good.
    WriteDebugLog("WARNING! SetWindowOpacity: " + std::to_string(percent) +
                  " is no opacity; the window is left as it was");
    return;
  }
  // Only 0 to 99 gets here. The division drops the fraction, so 50 gives 127 and 99 gives 252.
  WindowList().SetOpacity(window, percent * 255 / 100, clickThrough);
}

void SetForeground(WindowHandle window) { WindowList().SetForeground(window); }

void PressKey(int virtualKey) {
  if (virtualKey >= 0 && virtualKey <= 255) WindowList().PressKey(virtualKey);
}

void KeyEvent(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey <= 255) WindowList().KeyEvent(virtualKey, down);
}

void PostKey(WindowHandle window, int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return;
  WindowList().PostKey(window, virtualKey);
  // Pending events are handled before this returns, so their handlers may change state the caller
  // read earlier.
  if (app().runtime) app().runtime->Loop().DoEvents();
}

std::string GetWindowCaption(WindowHandle window) { return WindowList().Caption(window); }

std::string GetTopLevelCaption(WindowHandle window) {
  if (!window) return {};
  // The limit also ends a chain of owners that runs in a circle; the caption is then that of the
  // window reached last.
  for (int depth = 0; depth < kMaxWindowDepth; ++depth) {
    const WindowHandle owner = WindowList().Owner(window);
    if (!owner) break;
    window = owner;
  }
  return std::string(Cut(GetWindowCaption(window), kTopLevelCaptionLength));
}

bool FindChildWindow(WindowHandle window, const std::string& className, const std::string& caption) {
  return FindChildAt(window, className, caption, 0);
}

void RememberForegroundApp() {
  const WindowHandle front = WindowList().Foreground();
  // Nothing in front, or one of our own forms: the outside program stays.
  if (!front || platform::KindOf(front) == platform::WindowKind::Form) return;
  app().command.ExtAppWnd = front;
}

void TypeKeys(WindowHandle window, const std::string& keys) {
  // Parsed here only to report the problems; the registry receives the keys as they were given.
  for (const std::string& problem : platform::ParseSendKeys(keys).problems)
    WriteDebugLog("SendKeysToApp: " + problem + " skipped");
  WindowList().TypeKeys(window, keys);
}

// The hooks live in the App, so this has to run again after ResetApp has put in a fresh one.
void InstallAppWindowServices() {
  ShellLink& shell = app().screen.Services.shell;
  shell.RememberForegroundApp = RememberForegroundApp;
  shell.SetForeground = [](platform::FormHandle form) { SetForeground(form.id); };
  shell.FindChildWindow = FindChildWindow;
  shell.SetWindowOpacity = SetWindowOpacity;
  app().screen.Touch.PlaceBehindApp = [](platform::FormHandle form, const std::string& spec) {
    PlaceBehindApp(form.id, spec);
  };
  // The TV screen's heartbeat keeps the viewer over its rectangle; a window
  // already there is not told again.
  app().screen.Hooks.MoveAppWindow = [](SkinForm& screen, uint64_t window, const platform::Rect& place) {
    const auto x = Fit(int64_t{screen.PosX} + place.x), y = Fit(int64_t{screen.PosY} + place.y);
    if (!x || !y) return;
    const platform::Rect to = platform::Rect::Make(*x, *y, place.w, place.h);
    // A window without bounds also compares as different, so the move is still asked for.
    if (WindowList().Bounds(window) != to) WindowList().Move(window, to);
  };
  CommandHooks& hooks = app().command.Hooks;
  hooks.SetTopMost = SetTopMost;
  hooks.SetNotTopMost = SetNotTopMost;
  hooks.ShowAppWindow = ShowAppWindow;
  hooks.CloseAppWindow = CloseAppWindow;
  // The on-screen keyboard types one character as itself.
  hooks.SendKeystrokeToApp = [](const std::string& character) { SendKeysToApp(platform::LiteralSendKeys(character)); };
  hooks.SendKeysToApp = [](const std::string& keys) { SendKeysToApp(keys); };
  hooks.SetForeground = [](uint64_t window) { SetForeground(window); };
  hooks.KeyEvent = KeyEvent;
  // The refresh keeps a screen's program over its rectangle and confirms
  // the route program's warning box.
  RefreshServices& refresh = app().values.Refresh.Services;
  // The numbers arrive as copies, so the changes EmbedAppWindow makes to them do not reach the
  // refresh.
  refresh.EmbedAppWindow = [](const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height,
                              platform::FormHandle screen) { EmbedAppWindow(name, left, top, width, height, screen.id); };
  refresh.GetWindowCaption = GetWindowCaption;
  refresh.SetForeground = SetForeground;
  refresh.SendKeysToApp = TypeKeys;
}

}  // namespace dw::appwindows
