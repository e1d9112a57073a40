// The real program full screen on its own Xvfb, driven by a keyboard the X
// server is told to press: the right arrow lights the first button on the
// screen, Enter runs that button's command, and a command typed between
// double quotes runs. Runs only under the "sdl" labelled ctest entry's
// own Xvfb; skips elsewhere.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/Picture.h"
#include "support/Patience.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace dw {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kOffRgb = 0x285AC8;
constexpr uint32_t kOnRgb = 0xF0C828;

class KeysFullScreenUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs its own X server (ctest runs it under its own Xvfb)";
    x11 = {std::string("DISPLAY=") + display, "PATH=/usr/bin:/bin"};
    if (const char* auth = std::getenv("XAUTHORITY")) x11.push_back(std::string("XAUTHORITY=") + auth);
    if (!Tool({"sh", "-c", "command -v import && command -v xdotool"}))
      GTEST_SKIP() << "needs imagemagick and xdotool";
    home.Write("Documents/Dashwright/Config/dw.ini",
               std::string("skinpath=") + DW_SOURCE_DIR + "/tests/fixtures/keys/\r\ndebugmode=true\r\n");
    std::filesystem::create_directories(home / "Documents/Dashwright/Cache");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::vector<std::string> env = x11;
    env.insert(env.end(), {"HOME=" + home.Path(), "XDG_RUNTIME_DIR=" + home / "run", "DW_DISPLAY=sdl",
                           "DW_FULLSCREEN=1", "SDL_AUDIODRIVER=dummy"});
    pid = test::Spawn({std::string(DW_BINARY_DIR) + "/dashwright"}, env, home / "stdout.txt", home / "stderr.txt");
    ASSERT_GT(pid, 0);
  }
  void TearDown() override {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    bool ended = false;
    test::WaitExit(pid, 5s, &ended);
    if (!ended) {
      ::kill(pid, SIGKILL);
      test::WaitExit(pid, 5s);
    }
  }

  // Runs an X tool (found on PATH) on the test's server to its end;
  // whether it succeeded.
  bool Tool(const std::vector<std::string>& args) {
    std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$0\" \"$@\""};
    shell.insert(shell.end(), args.begin(), args.end());
    const pid_t tool = test::Spawn(shell, x11, "", "");
    return tool > 0 && test::WaitExit(tool, 30s) == 0;
  }

  // Waits (at most a minute) until the screen shows button one and button two
  // (centres (50, 40) and (150, 40)) in these colours.
  bool WaitForButtons(uint32_t one, uint32_t two) {
    const std::string file = home / "screen.png";
    const auto until = std::chrono::steady_clock::now() + test::Patience();
    while (std::chrono::steady_clock::now() < until) {
      std::filesystem::remove(file);
      if (Tool({"import", "-window", "root", file})) {
        const auto shot = platform::LoadPicture(file, platform::PictureMode::Alpha);
        if (shot.Ok() && (shot.picture.Pixel(50, 40) & 0xFFFFFF) == one &&
            (shot.picture.Pixel(150, 40) & 0xFFFFFF) == two)
          return true;
      }
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

  // Waits (at most a minute) for a debug log text, the date stamp left out.
  bool WaitForLog(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + test::Patience();
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream log(home / "Documents/Dashwright/debug.txt");
      for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t sep = line.find(": ");
        if (sep != std::string::npos && line.substr(sep + 2) == text) return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  test::TempDir home;
  std::vector<std::string> x11;
  pid_t pid = 0;
};

TEST_F(KeysFullScreenUnderXvfb, RightLightsTheFirstButtonEnterRunsItAndATypedCommandRuns) {
  ASSERT_TRUE(WaitForButtons(kOffRgb, kOffRgb)) << "the menu never showed";
  ASSERT_TRUE(Tool({"xdotool", "key", "Right"}));
  EXPECT_TRUE(WaitForButtons(kOnRgb, kOffRgb)) << "the first button was not lit";
  ASSERT_TRUE(Tool({"xdotool", "key", "Return"}));
  EXPECT_TRUE(WaitForLog("Executing: setvar;pressed;one"));
  ASSERT_TRUE(Tool({"xdotool", "type", "--delay", "50", "\"mycmd\""}));
  EXPECT_TRUE(WaitForLog("Executing: mycmd"));
}

}  // namespace
}  // namespace dw
