/*
 * Runs mpv as a separate program and ties it to the video form. OutsidePlayerLine builds the
 * command line, which names the socket mpv is to listen on, and InstallOutsideVideoPlayer fills
 * the form's callbacks, which share one MpvIpcPlayer on that socket. Both sides must use the same
 * path, and by default both take it from VideoIpcPath. Finding, moving and raising the player's
 * window goes through the window registry instead, which also supplies the title and the way to
 * close while the socket is not in use.
 */
#include "playback/video/MpvOutsidePlayer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "command/words/RunWords.h"
#include "platform/windows/WindowRegistry.h"
#include "playback/video/MpvIpcPlayer.h"
#include "shell/App.h"
#include "shell/AppWindows.h"
#include "shell/FileManager.h"
#include "shell/MainWindowHook.h"
#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr const char* kMpvClass = "mpv";
constexpr const char* kOldPlayerName = "mplayerc.exe";
// The window's frame lies this far outside the video rectangle.
constexpr int kPlayerEdge = 2;

// Negative, infinite or NaN input counts as zero, and the cap at 1e12 keeps the cast to an integer
// in range. Fractions are cut off: 3725.9 becomes 3725, shown as 01:02:05.
std::string OutsideClock(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long whole = static_cast<long long>(std::min(seconds, 1e12));
  return text::AtLeastTwoDigits(whole / 3600) + ":" + text::AtLeastTwoDigits(whole / 60 % 60) + ":" +
         text::AtLeastTwoDigits(whole % 60);
}

// A socket at path that nobody listens on any more is removed; anything
// else there (a live player, a file that is not a socket) is left alone.
void RemoveStaleVideoSocket(const std::string& path) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at this path is no socket here and stays.
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return;
  sockaddr_un addr{};
  // A path that exactly fills sun_path is refused too: the zeroed structure must keep a byte to
  // end the string.
  if (path.size() >= sizeof(addr.sun_path)) return;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // Only a refused connection proves that nobody listens; other errors leave the file in place.
  // errno is read before close, which may change it.
  const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 &&
                       errno == ECONNREFUSED;
  ::close(fd);
  if (refused) ::unlink(path.c_str());
}

// Answers zero when no window carries the class.
platform::WindowHandle FindMpvWindow() {
  platform::WindowHandle found = 0;
  appwindows::WindowList().Enumerate([&found](platform::WindowHandle window) {
    for (const std::string& name : appwindows::WindowList().ClassNames(window)) {
      if (text::IEquals(name, kMpvClass)) {
        found = window;
        return false;
      }
    }
    return true;
  });
  return found;
}

// Lays the window over the video rectangle, its 2-pixel edge outside, at
// the top; strips its frame once, when the player is first ready.
void FollowMpvWindow(platform::WindowHandle window, bool ready) {
  VideoForm& form = app().screen.frmMP;
  const platform::WindowRegistry& windows = appwindows::WindowList();
  const platform::Rect& v = form.VideoRect;
  // A 640 × 480 video at (100, 50) wants a window of 644 × 484 at (98, 48).
  const platform::Rect want{v.x - kPlayerEdge, v.y - kPlayerEdge, v.w + 2 * kPlayerEdge, v.h + 2 * kPlayerEdge};
  // An empty rectangle moves nothing, and a window already in place is not moved again, since this
  // runs at every Follow. Raising it happens each time regardless.
  if (v.w > 0 && v.h > 0) {
    const std::optional<platform::Rect> now = windows.Bounds(window);
    if (!now || now->x != want.x || now->y != want.y || now->w != want.w || now->h != want.h)
      windows.Move(window, want);
  }
  windows.Raise(window);
  if (ready && !form.Attached) {
    windows.SetFramed(window, false);
    form.Attached = true;
  }
}

}  // namespace

// When this is empty, OutsidePlayerLine leaves out the socket option and mpv starts without one.
std::string VideoIpcPath() {
  const std::string bus = BusSocketPath();
  if (bus.empty()) return {};
  return std::filesystem::path(bus).parent_path().string() + "/video-ipc";
}

std::string OutsidePlayerProgram() {
  const std::string& program = app().shell.mpcpath;
  const std::string file = std::filesystem::path(paths::MapDrive(program, app().shell.drivemap)).filename().string();
  if (program.empty()) return "mpv";
  // The old name is replaced only when its mapped path does not resolve; if the file exists, it is
  // started as configured.
  if (text::IEquals(file, kOldPlayerName) && !paths::Resolve(paths::MapDrive(program, app().shell.drivemap)))
    return "mpv";
  return program;
}

ProgramLine OutsidePlayerLine(const std::vector<std::string>& files) {
  ProgramLine line = ProgramFile(OutsidePlayerProgram());
  const std::string socket = VideoIpcPath();
  if (!socket.empty()) {
    // Done before the start, because mpv has to create its own socket at this path.
    RemoveStaleVideoSocket(socket);
    line.argv.push_back("--input-ipc-server=" + socket);
  }
  line.argv.push_back("--keep-open=yes");
  line.argv.push_back("--no-border");
  // Our options replace the old habit of copying a settings file beside
  // the program: mpc.ini holds mpv options and is read from where it is.
  if (std::optional<std::string> settings = paths::Resolve(ConfigPath("mpc.ini")))
    line.argv.push_back("--include=" + *settings);
  // With nothing to play mpv would exit at once, and without a forced window there would be none
  // to lay over the form.
  if (files.empty()) {
    line.argv.push_back("--idle=yes");
    line.argv.push_back("--force-window=yes");
  }
  // "--" ends the options: a file name that begins with "-" stays a file.
  if (!files.empty()) line.argv.push_back("--");
  for (const std::string& file : files) line.argv.push_back(file);
  return line;
}

std::vector<std::pair<std::string, std::string>> OutsideZoomProperties(int16_t mode, int16_t screentype) {
  if (mode == 0) return {{"video-aspect-override", "no"}, {"panscan", "0"}, {"video-zoom", "0"}};
  // The crop of each zoomed mode: a 4:3 screen fills with a 16:9 or a
  // 2.35:1 picture; a wide one with a 4:3 picture ("+4:3", "Cut") or a
  // 16:9 one ("+2.35:1" crops as far as 16:9 goes).
  const char* aspect = nullptr;
  // The same mode number means another crop on each screen type: mode 4 gives 2.35:1 when
  // screentype is 0 and 16:9 otherwise, while mode 5 crops only on the latter.
  if (screentype == 0) {
    if (mode == 3) aspect = "16:9";
    if (mode == 4) aspect = "2.35:1";
  } else {
    if (mode == 3 || mode == 5) aspect = "4:3";
    if (mode == 4) aspect = "16:9";
  }
  // An empty list means no property is sent, so mpv keeps the values it had. With an aspect,
  // panscan 1 enlarges the picture until it fills the window, cutting off what sticks out.
  if (!aspect) return {};
  return {{"video-aspect-override", aspect}, {"panscan", "1"}, {"video-zoom", "0"}};
}

std::string OutsideTimeText(double position, double length) {
  return OutsideClock(position) + " / " + OutsideClock(length);
}

void InstallOutsideVideoPlayer(const std::string& socketPath) {
  // Each callback that talks to mpv holds a share of this player, so it lives until the last of
  // them is replaced or destroyed.
  auto mpv = std::make_shared<MpvIpcPlayer>(socketPath);
  OutsideVideoPlayer& o = app().screen.frmMP.Outside;
  o.Tick = [mpv] { mpv->Pump(); };
  o.FindWindow = [] { return static_cast<int64_t>(FindMpvWindow()); };
  o.Title = [mpv](int64_t window) -> std::string {
    // Until the player is ready its path cannot be asked for, so the window's own caption serves.
    if (!mpv->Ready()) return appwindows::GetWindowCaption(static_cast<platform::WindowHandle>(window));
    const std::string path = mpv->Text("path").value_or("");
    if (path.empty()) return OutsideVideoPlayer::kIdleTitle;
    if (text::ToLower(path).starts_with("dvd://")) return std::string("DVD - ") + OutsideVideoPlayer::kIdleTitle;
    return path + " - " + OutsideVideoPlayer::kIdleTitle;
  };
  o.Follow = [mpv](int64_t window) -> std::string {
    mpv->Pump();
    mpv->Refresh();
    FollowMpvWindow(static_cast<platform::WindowHandle>(window), mpv->Ready());
    const std::optional<double> position = mpv->Number("time-pos");
    const std::optional<double> length = mpv->Number("duration");
    // Values not yet known count as zero, so the text starts as 00:00:00 / 00:00:00.
    return OutsideTimeText(position.value_or(0), length.value_or(0));
  };
  // Unlike in Follow, an unknown length stays empty, so the caller can tell it from a length of
  // zero.
  o.ReadyLength = [mpv]() -> std::optional<double> {
    mpv->Pump();
    mpv->Refresh();
    return mpv->Number("duration");
  };
  // "absolute" counts from the start of the film; without it mpv would move relative to the
  // current position.
  o.SeekTo = [mpv](int64_t seconds) { mpv->Command({"seek", std::to_string(seconds), "absolute"}); };
  o.LoadDvd = [mpv] { mpv->Command({"loadfile", "dvd://"}); };
  o.Close = [mpv](int64_t window) {
    mpv->Pump();
    // Without a connection no quit command can reach mpv, so its window is closed through the
    // registry.
    if (mpv->Connected()) {
      mpv->Command({"quit"});
    } else {
      appwindows::WindowList().Close(static_cast<platform::WindowHandle>(window));
    }
  };
  // The window argument goes unused, since zooming happens through properties sent over the
  // socket.
  o.ZoomKeys = [mpv](int64_t, int16_t mode, int16_t screentype) {
    for (const auto& [name, value] : OutsideZoomProperties(mode, screentype)) mpv->Command({"set", name, value});
  };
  // A new list gets a new process: the running player is told to quit and our end of the socket is
  // closed before the next start, which takes the list as its only file.
  o.PlayList = [mpv](const std::string& listPath) {
    mpv->Pump();
    if (mpv->Connected()) mpv->Command({"quit"});
    mpv->Close();
    StartLogged("\"" + OutsidePlayerProgram() + "\"", OutsidePlayerLine({listPath}), false);
  };
}

}  // namespace dw
