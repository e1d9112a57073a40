#include "extensions/BrowserRemote.h"

#include <chrono>
#include <thread>
#include <stdexcept>

#include "command/CommandHooks.h"
#include "platform/Runtime.h"
#include "platform/windows/WindowRegistry.h"
#include "screen/AppWindowPlace.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/DebugLog.h"
#include "shell/ProgramLine.h"
#include "shell/ProgramStarts.h"
#include "shell/power/Shutdown.h"
#include "shell/Step.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"

namespace dw {
namespace {

constexpr const char* kBrowserStep = "LaunchBrowser";
constexpr std::chrono::seconds kBrowserWindowWait{15};
constexpr std::chrono::seconds kBrowserCloseWait{5};
constexpr std::chrono::milliseconds kBrowserLook{100};

// Linux Firefox's windows have the class "firefox" (or "firefox-esr") and
// captions ending "Mozilla Firefox".
constexpr const char* kFirefoxWindow = "!firefox!Mozilla Firefox";
constexpr const char* kExplorerWindow = "!IEFrame!Internet Explorer";

platform::WindowHandle BrowserWindow() {
  const std::string& name = app().browser.BrowserWindowName;
  return name.empty() ? 0 : appwindows::FindAppWindow(name);
}

// Lets the loop run until done answers true or limit has passed on the
// steady clock; with stopWhenEnding, also once the program is asked to end
// or to close. Without a loop, looks every 100 ms.
template <typename Done>
void WaitWithEvents(Done done, std::chrono::nanoseconds limit, bool stopWhenEnding) {
  if (!app().runtime) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) std::this_thread::sleep_for(kBrowserLook);
    return;
  }
  platform::EventLoop& loop = app().runtime->Loop();
  const auto ending = [&] { return stopWhenEnding && (loop.QuitRequested() || CloseRequested()); };
  const auto start = loop.Now();
  while (!done() && !ending() && loop.Now() - start < limit)
    loop.RunUntil([&] { return done() || ending(); }, kBrowserLook);
}

// An address as one log line: control characters shown as "?", at most 200
// bytes.
std::string LoggableAddress(const std::string& address) {
  std::string shown = address.substr(0, 200);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

// Without a browser program the web screen's buttons do nothing: the
// first of them in a run says why, however often they are pressed. One
// program, one loop thread: one flag.
bool noBrowserLogged = false;

void LogNoBrowserOnce() {
  if (noBrowserLogged) return;
  noBrowserLogged = true;
  WriteDebugLog("WARNING! Browser: no web browser is set up; the setting browserpath in dw.ini names one");
}

// Starts the browser program with the address as its one argument; false
// when nothing could be started.
bool StartBrowser(const std::string& address) {
  const std::string& path = app().shell.browserpath;
  if (path.empty()) {
    LogNoBrowserOnce();
    return false;
  }
  if (!BrowserAddressAllowed(address)) return false;
  ProgramLine line = ProgramFile(path);
  if (!address.empty()) line.argv.push_back(address);
  std::string why;
  if (StartProgramLine(line, &why) > 0) {
    WriteDebugLog("Browser: started \"" + path + "\"; waiting up to 15 s for its window");
    return true;
  }
  WriteDebugLog("WARNING! Browser: cannot start \"" + path + "\": " + why);
  return false;
}

// Lays the browser's window over the current screen's program rectangle,
// each step on its own: a step that fails leaves the next to run.
void PlaceBrowser() {
  const std::string name = app().browser.BrowserWindowName;
  SkinForm* screen = nullptr;
  platform::Rect place;
  bool placed = false;
  Step(kBrowserStep, [&] {
    screen = CurrentScreen();
    if (!screen) throw std::runtime_error("no current screen");
    place = AppWindowPlace(*screen);
    placed = true;
  });
  Step(kBrowserStep, [] {
    if (app().runtime) app().runtime->Loop().DoEvents();
  });
  Step(kBrowserStep, [&] {
    // The size of the main menu's inside, where the window stands now.
    const platform::WindowHandle window = BrowserWindow();
    if (!window || app().screen.Screens.empty()) return;
    SkinForm* menu = app().screen.Screens.front().Get();
    const auto now = appwindows::WindowList().Bounds(window);
    if (!menu || !now) return;
    appwindows::WindowList().Move(window, {now->x, now->y, menu->W, menu->H});
  });
  Step(kBrowserStep, [&] {
    if (!placed || !screen) return;
    int32_t x = place.x, y = place.y, w = place.w, h = place.h;
    appwindows::EmbedAppWindow(name, x, y, w, h, screen->hWnd().id);
  });
  Step(kBrowserStep, [] { appwindows::SetTopMost(BrowserWindow()); });
  Step(kBrowserStep, [] { appwindows::SetForeground(BrowserWindow()); });
}

}  // namespace

std::optional<std::string> BrowserWindowNameFor(int16_t browsertype, const std::string& browserwindow) {
  if (!browserwindow.empty()) return browserwindow;
  if (browsertype == 0) return std::string(kFirefoxWindow);
  if (browsertype == 1) return std::string(kExplorerWindow);
  return std::nullopt;
}

std::string BrowserAddressRefusal(const std::string& address) {
  if (address.empty()) return {};
  if (address.front() == '-') return "it starts with \"-\"";
  for (const char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "it holds a control character";
  const std::string lower = text::ToLower(address);
  if (lower.starts_with("javascript:") || lower.starts_with("data:")) return "script and data addresses are not opened";
  const size_t scheme = lower.find("://");
  if (scheme != std::string::npos) {
    const std::string name = lower.substr(0, scheme);
    if (name != "http" && name != "https" && name != "file") return "only http, https and file addresses are opened";
  }
  return {};
}

bool BrowserAddressAllowed(const std::string& address) {
  const std::string why = BrowserAddressRefusal(address);
  if (why.empty()) return true;
  WriteDebugLog("WARNING! Browser: address not opened (" + why + "): \"" + LoggableAddress(address) + "\"");
  return false;
}

void LaunchBrowser(const std::string& address) {
  BrowserState& browser = app().browser;
  if (auto name = BrowserWindowNameFor(app().shell.browsertype, app().shell.browserwindow)) browser.BrowserWindowName = *name;
  // A browser already showing is reused for the screen; an address always
  // gets a browser of its own.
  if (!(BrowserWindow() && address.empty())) {
    if (!StartBrowser(address)) return;
    // A close asked for meanwhile ends the wait: the shutdown runs next.
    WaitWithEvents([] { return BrowserWindow() != 0; }, kBrowserWindowWait, true);
  }
  PlaceBrowser();
}

void CloseBrowser() {
  if (!BrowserWindow()) return;
  const auto start = std::chrono::steady_clock::now();
  while (platform::WindowHandle window = BrowserWindow()) {
    if (std::chrono::steady_clock::now() - start >= kBrowserCloseWait) {
      WriteDebugLog("WARNING! Browser: window still open");
      return;
    }
    appwindows::WindowList().Close(window);
    // The shutdown's own close waits too: its window gets the time to go.
    WaitWithEvents([window] { return !appwindows::WindowList().Alive(window); }, kBrowserLook * 5, false);
  }
}

std::string BrowserKeyText(BrowserKey key, int16_t browsertype) {
  switch (key) {
    case BrowserKey::ScrollDown: return "{DOWN}";
    case BrowserKey::ScrollUp: return "{UP}";
    case BrowserKey::PageDown: return "{PGDN}";
    case BrowserKey::PageUp: return "{PGUP}";
    case BrowserKey::History: return "^h";
    case BrowserKey::Favorites: return browsertype == 0 ? "^b" : browsertype == 1 ? "^i" : "";
    case BrowserKey::AddFavorite: return browsertype == 0 ? "^d" : browsertype == 1 ? "%a{ENTER}" : "";
    case BrowserKey::Back: return "%{LEFT}";
    case BrowserKey::Forward: return "%{RIGHT}";
    case BrowserKey::Home: return "%{HOME}";
    case BrowserKey::Stop: return "{ESC}";
    case BrowserKey::ZoomIn: return "^=";
    case BrowserKey::ZoomOut: return "^{-}";
    case BrowserKey::ZoomReset: return "^0";
  }
  return {};
}

void SendBrowserKeys(BrowserKey key) {
  const std::string keys = BrowserKeyText(key, app().shell.browsertype);
  if (keys.empty()) return;
  // The browser comes forward even when it is not found; the keys then go
  // to whatever window is in front. A window announced over the bus gets
  // them itself: its being in front cannot be seen from here.
  const platform::WindowHandle window = BrowserWindow();
  if (!window && app().shell.browserpath.empty()) LogNoBrowserOnce();
  appwindows::SetForeground(window);
  appwindows::TypeKeys(window ? window : appwindows::WindowList().Foreground(), keys);
}

void InstallBrowser() {
  CommandHooks& hooks = app().command.Hooks;
  hooks.LaunchBrowser = LaunchBrowser;
  hooks.CloseBrowser = CloseBrowser;
  hooks.BrowserAddressAllowed = BrowserAddressAllowed;
  hooks.BrowserKeys = SendBrowserKeys;
}

}  // namespace dw
