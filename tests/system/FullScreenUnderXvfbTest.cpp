// The real program full screen on a bare X server (no window manager), the
// way a car computer runs it, and under a window manager (a desktop PC in
// the car): the window covers the screen, the main menu shows where it is
// drawn and a click on a tile runs that tile's command. Runs only under its
// own Xvfb of 1024 x 768 (the "sdl" labelled ctest entry); skips elsewhere.
// And on a screen of the skin's own size under a window manager, started as
// scripts/run starts it: the window takes the whole screen, bottom bar and
// all (its own Xvfb of 800 x 480).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/Picture.h"
#include "support/Patience.h"
#include "support/TempDir.h"

extern char** environ;

namespace dw {
namespace {

using namespace std::chrono_literals;

// Runs a helper program to its end; answers whether it succeeded.
bool RunTool(std::vector<std::string> argv) {
  std::vector<char*> a;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasTool(const std::string& name) { return RunTool({"sh", "-c", "command -v " + name + " >/dev/null"}); }

// Starts a program with the test's own environment; answers its process id.
pid_t Start(std::vector<std::string> argv) {
  std::vector<char*> a;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), environ) == 0 ? pid : 0;
}

// The window manager has taken the screen: it names its check window on the root.
bool WindowManagerRuns() {
  return RunTool({"sh", "-c", "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"});
}

// The real program on the test's own X server, with or without a window manager.
class ProgramUnderXvfb : public ::testing::Test {
 protected:
  // Starts the window manager when asked, then the program on the shipped
  // skin; fullScreen sets DW_FULLSCREEN=1.
  void Launch(bool windowManager, bool fullScreen) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs its own X server (ctest runs it under its own Xvfb)";
    if (!HasTool("import") || !HasTool("xdotool")) GTEST_SKIP() << "needs imagemagick and xdotool";
    if (windowManager) {
      if (!HasTool("openbox") || !HasTool("xprop")) GTEST_SKIP() << "needs openbox and xprop";
      // The server resets whenever its last client leaves (each xprop here
      // is one): a window manager that connected in the middle of a reset
      // gives up at once, so one that ended is started again.
      const auto until = std::chrono::steady_clock::now() + test::Patience();
      while (!WindowManagerRuns() && std::chrono::steady_clock::now() < until) {
        if (wm <= 0 || waitpid(wm, nullptr, WNOHANG) == wm) wm = Start({"openbox", "--sm-disable"});
        ASSERT_GT(wm, 0);
        std::this_thread::sleep_for(50ms);
      }
      ASSERT_TRUE(WindowManagerRuns()) << "the window manager did not start";
    }
    home.Write("Documents/Dashwright/Config/dw.ini",
               std::string("skinpath=") + DW_SOURCE_DIR + "/skins/default/\r\ndebugmode=true\r\n");
    std::filesystem::create_directories(home / "Documents/Dashwright/Cache");
    std::filesystem::create_directories(home / "run");
    std::vector<std::string> env = {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run",
                                    "DW_DISPLAY=sdl", std::string("DISPLAY=") + display,
                                    "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy"};
    if (fullScreen) env.push_back("DW_FULLSCREEN=1");
    if (const char* auth = std::getenv("XAUTHORITY")) env.push_back(std::string("XAUTHORITY=") + auth);
    std::string exe = std::string(DW_BINARY_DIR) + "/dashwright";
    std::vector<char*> a{exe.data(), nullptr}, e;
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, a[0], nullptr, nullptr, a.data(), e.data()), 0);
  }
  void TearDown() override {
    if (pid > 0 && !Ended(0ms)) {
      kill(pid, SIGTERM);
      if (!Ended(5s)) kill(pid, SIGKILL), Ended(5s);
    }
    if (wm > 0) {
      kill(wm, SIGTERM);
      waitpid(wm, nullptr, 0);
    }
  }

  // The program ended within the time given.
  bool Ended(std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    do {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        return true;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

  platform::Surface Capture() {
    const std::string file = home / "screen.png";
    std::filesystem::remove(file);
    if (!RunTool({"import", "-window", "root", file})) return {};
    return platform::LoadPicture(file, platform::PictureMode::Alpha).picture;
  }

  static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

  // The screen shows the picture's pixels at these points.
  static bool Shows(const platform::Surface& screen, const platform::Surface& picture,
                    const std::vector<std::pair<int, int>>& points) {
    for (auto [x, y] : points)
      if (Rgb(screen.Pixel(x, y)) != Rgb(picture.Pixel(x, y))) return false;
    return true;
  }

  // Waits until the screen shows the picture at the points.
  bool WaitUntilShown(const std::string& picture, const std::vector<std::pair<int, int>>& points,
                      platform::Surface* last = nullptr) {
    const auto look = platform::LoadPicture(std::string(DW_SOURCE_DIR) + "/skins/default/" + picture,
                                            platform::PictureMode::Alpha);
    if (!look.Ok()) return false;
    const auto until = std::chrono::steady_clock::now() + test::Patience();
    while (std::chrono::steady_clock::now() < until) {
      platform::Surface screen = Capture();
      const bool shown = Shows(screen, look.picture, points);
      if (last) *last = std::move(screen);
      if (shown) return true;
      if (Ended(300ms)) return false;
    }
    return false;
  }

  test::TempDir home;
  pid_t pid = 0;
  pid_t wm = 0;
};

// Parameter: whether a window manager runs before the program starts.
class FullScreenUnderXvfb : public ProgramUnderXvfb, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Launch(GetParam(), true); }
};

// Under openbox on a screen of 800 x 480, the shipped skin's own size, with
// no DW_FULLSCREEN.
class ScreenSizedWindowUnderXvfb : public ProgramUnderXvfb {
 protected:
  void SetUp() override { Launch(true, false); }
};

// The main menu's tiles: design points inside each (the skin is drawn at its
// design size from the top left corner of the screen). The Settings tile is
// left out: the X pointer starts over it and lights it.
const std::vector<std::pair<int, int>> kTileCentres = {{106, 158}, {302, 158}, {302, 318}, {694, 318}};
constexpr std::pair<int, int> kSettingsTile{498, 318};
constexpr std::pair<int, int> kMoreTile{694, 318};
// On the More screen: the Weather and Note tiles, Back and Home; and its Exit tile.
const std::vector<std::pair<int, int>> kMorePoints = {{106, 158}, {302, 300}, {60, 30}, {740, 30}};
constexpr std::pair<int, int> kExitTile{498, 318};

std::vector<std::string> ClickAt(std::pair<int, int> at) {
  return {"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "1"};
}

TEST_P(FullScreenUnderXvfb, TheMenuCoversTheScreenAndATouchRunsTheTileShown) {
  platform::Surface screen;
  ASSERT_TRUE(WaitUntilShown("menu_off.png", kTileCentres, &screen)) << "the main menu never showed in place";
  EXPECT_EQ(screen.Width(), 1024);
  EXPECT_EQ(screen.Height(), 768);

  // The tile shown as "Settings" opens the settings screen.
  ASSERT_TRUE(RunTool(ClickAt(kSettingsTile)));
  // Points of the settings screen's buttons whose look differs from the menu's.
  EXPECT_TRUE(WaitUntilShown("settings_off.png", {{300, 128}, {300, 280}, {60, 30}, {740, 30}}))
      << "no settings screen";
}

TEST_P(FullScreenUnderXvfb, TheExitTileOfTheMoreScreenEndsTheProgram) {
  ASSERT_TRUE(WaitUntilShown("menu_off.png", kTileCentres)) << "the main menu never showed in place";
  ASSERT_TRUE(RunTool(ClickAt(kMoreTile)));
  ASSERT_TRUE(WaitUntilShown("more_off.png", kMorePoints)) << "no More screen";
  ASSERT_TRUE(RunTool(ClickAt(kExitTile)));
  EXPECT_TRUE(Ended(20s));
}

// Points of the bottom bar's volume buttons (the lower edges and the
// glyphs) whose look differs from the rows 20 pixels above them: a window
// pushed down under a title bar shows other pixels there, or none.
const std::vector<std::pair<int, int>> kBottomBarPoints = {{552, 473}, {752, 473}, {540, 444}, {760, 444}};

TEST_F(ScreenSizedWindowUnderXvfb, TheWindowTakesTheWholeScreenAndItsBottomBarShows) {
  // The bar's points and the top left tile's, far from where the pointer
  // starts (the screen's centre, which may light a tile).
  std::vector<std::pair<int, int>> points = kBottomBarPoints;
  points.push_back(kTileCentres.front());
  platform::Surface screen;
  EXPECT_TRUE(WaitUntilShown("menu_off.png", points, &screen)) << "the bottom bar is not on the screen";
  EXPECT_EQ(screen.Width(), 800);
  EXPECT_EQ(screen.Height(), 480);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FullScreenUnderXvfb, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Openbox" : "None");
                         });

}  // namespace
}  // namespace dw
