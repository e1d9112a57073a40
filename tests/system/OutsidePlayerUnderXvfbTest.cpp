// The real program, headless, with the real mpv program as the outside video
// player on its own X server: entering the video screen starts mpv, whose
// window (class "mpv", no frame) is laid over the video screen's video
// window with its 2-pixel edge; "seekto;" moves mpv over its socket; "exit"
// (back to the main menu) makes mpv quit; a socket left by a killed run does not stop the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pictures/BmpWriter.h"
#include "platform/pixels/Surface.h"
#include "support/Patience.h"
#include "support/ProgramLauncher.h"
#include "support/VideoFiles.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

struct XWindowPlace {
  int x = 0, y = 0, w = 0, h = 0;
};

// The top-level windows of class "mpv", as xwininfo lists them.
std::vector<XWindowPlace> MpvWindows() {
  std::vector<XWindowPlace> out;
  FILE* pipe = ::popen("xwininfo -root -tree 2>/dev/null", "r");
  if (!pipe) return out;
  char line[1024];
  // 0x400002 "a.mp4 - mpv": ("x11" "mpv")  324x244+98+58  +98+58 (the
  // instance name is mpv's video output's)
  const std::regex shape(R"(\("[^"]*" "mpv"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
  while (std::fgets(line, sizeof(line), pipe)) {
    std::cmatch m;
    if (std::regex_search(line, m, shape))
      out.push_back({std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[1]), std::stoi(m[2])});
  }
  ::pclose(pipe);
  return out;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// One question to mpv on its socket, as a test client of our own; the
// answer line, or "".
std::string AskMpv(const std::string& socket, const std::string& line) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket.c_str(), sizeof(addr.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return {};
  }
  const std::string request = line + "\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
    ::close(fd);
    return {};
  }
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  std::string in;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    in.append(buffer, static_cast<size_t>(n));
    size_t nl;
    bool found = false;
    while ((nl = in.find('\n')) != std::string::npos) {
      const std::string one = in.substr(0, nl);
      in.erase(0, nl + 1);
      if (one.find("\"request_id\":7") != std::string::npos) {
        in = one;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  ::close(fd);
  return in;
}

std::optional<double> MpvNumber(const std::string& socket, const std::string& property) {
  const std::string answer =
      AskMpv(socket, R"({"command":["get_property",")" + property + R"("],"request_id":7})");
  const size_t at = answer.find("\"data\":");
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(answer.c_str() + at + 7, nullptr);
}

class OutsidePlayerUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs its own X server (ctest runs it under its own Xvfb)";
    if (!std::filesystem::exists("/usr/bin/mpv")) GTEST_SKIP() << "the mpv program is not installed (scripts/deps)";
    options.skin = std::string(DW_SOURCE_DIR) + "/tests/fixtures/video";
    // The controls stay: the picture keeps the video window.
    options.ini = "builtinvideo=false\r\nmpcpath=mpv\r\nvideoautohide=false\r\n";
    options.env = {std::string("DISPLAY=") + display};
    p.Prepare(options);
    ASSERT_TRUE(platform::SaveBmp32(p.File("skin/menu.bmp"), platform::Surface(800, 480, 0xFF203080u)));
    ASSERT_TRUE(platform::SaveBmp32(p.File("skin/video.bmp"), platform::Surface(800, 480, 0xFF208030u)));
    const std::string clip = SilentRedClip(p.File("red.mp4"), 30);
    ASSERT_FALSE(clip.empty()) << "ffmpeg made no clip";
    std::ofstream(p.CacheFolder() + "/videos.m3u", std::ios::binary) << clip << "\r\n";
    // mpc.ini holds mpv options: a plain X window, no sound.
    std::ofstream(p.ConfigFolder() + "/mpc.ini", std::ios::binary) << "vo=x11\nao=null\n";
    socket = p.File("run/dashwright/video-ipc");
  }
  void TearDown() override {
    // A player left by a failed test is ended too.
    if (mpvPid > 0) ::kill(mpvPid, SIGKILL);
  }

  // Starts the program and enters the video screen; true once mpv answers.
  bool StartAndPlay() {
    if (!p.Start(options)) return false;
    if (p.Send({"load;video_player.skin"}) != 0) return false;
    if (!WaitUntil([&] { return MpvNumber(socket, "duration").value_or(0) > 0; }, Patience())) return false;
    mpvPid = static_cast<pid_t>(MpvNumber(socket, "pid").value_or(-1));
    return mpvPid > 0;
  }
  bool MpvRuns() const {
    std::ifstream stat("/proc/" + std::to_string(mpvPid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] != 'Z';
  }

  ProgramLauncher p;
  ProgramLauncher::Options options;
  std::string socket;
  pid_t mpvPid = -1;
};

TEST_F(OutsidePlayerUnderXvfb, MpvLiesOverTheVideoWindowSeeksOverItsSocketAndQuitsWhenTheScreenIsLeft) {
  ASSERT_TRUE(StartAndPlay()) << p.dir.Read("debug.txt");
  // Our display starts at the X screen's origin; the video window is
  // 320 x 240 at (100, 60): mpv's window takes 2 pixels more each side.
  std::vector<XWindowPlace> windows;
  EXPECT_TRUE(WaitUntil(
      [&] {
        windows = MpvWindows();
        return windows.size() == 1 && windows[0].x == 98 && windows[0].y == 58;
      },
      Patience()));
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].x, 98);
  EXPECT_EQ(windows[0].y, 58);
  EXPECT_EQ(windows[0].w, 324);
  EXPECT_EQ(windows[0].h, 244);
  EXPECT_EQ(MpvNumber(socket, "border").value_or(-1), 0) << "no frame";

  AskMpv(socket, R"({"command":["set","pause","yes"],"request_id":7})");
  EXPECT_EQ(p.Send({"seekto;00:00:02"}), 0);
  std::optional<double> at;
  EXPECT_TRUE(WaitUntil(
      [&] {
        at = MpvNumber(socket, "time-pos");
        return at && *at > 1.7 && *at < 2.3;
      },
      Patience()))
      << (at ? *at : -1);

  // Back to the main menu: the video form unloads and mpv quits.
  EXPECT_EQ(p.Send({"exit"}), 0);
  EXPECT_TRUE(WaitUntil([&] { return !MpvRuns(); }, Patience())) << "mpv still runs after the video screen was left";
}

TEST_F(OutsidePlayerUnderXvfb, ASocketLeftByAKilledRunDoesNotStopTheNextStart) {
  ASSERT_TRUE(StartAndPlay()) << p.dir.Read("debug.txt");
  // Both die at once: mpv's socket stays behind.
  ::kill(mpvPid, SIGKILL);
  p.Signal(SIGKILL);
  ASSERT_TRUE(p.Ended(Patience()));
  ASSERT_TRUE(WaitUntil([&] { return !MpvRuns(); }, Patience()));
  ASSERT_TRUE(std::filesystem::exists(socket));
  mpvPid = -1;
  EXPECT_TRUE(StartAndPlay()) << p.dir.Read("debug.txt");
}

}  // namespace
}  // namespace dw::test
