#include "playback/player/MpvHandle.h"

#include <mpv/client.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstring>

#include "platform/system/MpvLibrary.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {

mpv_handle* OpenMpvHandle(const platform::MpvLibrary** library, MpvOptions late) {
  // mpv refuses to start unless numbers are read and written the C way;
  // the program keeps LC_NUMERIC at "C" and mends it here if something
  // changed it.
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  if (!numeric || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");

  const platform::MpvLibrary* mpv = platform::Mpv();
  *library = mpv;
  if (!mpv) return nullptr;
  mpv_handle* h = mpv->create();
  if (!h) return nullptr;
  // No on-screen controller, statistics page or console: without video or
  // key bindings they have nothing to do, and each built-in script would
  // start an interpreter thread of its own at every handle (a good part of
  // the player's start).
  const char* options[][2] = {{"video", "no"},         {"idle", "yes"},     {"config", "no"},
                              {"load-scripts", "no"},  {"ytdl", "no"},      {"terminal", "no"},
                              {"input-default-bindings", "no"}, {"osc", "no"},
                              {"load-stats-overlay", "no"}, {"load-osd-console", "no"}};
  for (auto& [name, value] : options) mpv->set_option_string(h, name, value);
  if (auto conf = paths::Resolve(ConfigPath("mpv.conf")); conf && paths::FileExists(*conf))
    mpv->set_option_string(h, "include", conf->c_str());
  for (const auto& [name, value] : late) mpv->set_option_string(h, name, value);
  if (mpv->initialize(h) < 0) {
    mpv->terminate_destroy(h);
    return nullptr;
  }
  return h;
}

void WakeLoop(void* fd) {
  const uint64_t one = 1;
  const ssize_t n = ::write(static_cast<int>(reinterpret_cast<intptr_t>(fd)), &one, sizeof one);
  (void)n;  // a full counter already wakes the loop
}

bool OpenWatchedMpv(platform::EventLoop& loop, std::function<void()> drain, WatchedMpv& out, MpvOptions late) {
  const platform::MpvLibrary* mpv = nullptr;
  mpv_handle* h = OpenMpvHandle(&mpv, late);
  if (!h) return false;
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) {
    mpv->terminate_destroy(h);
    return false;
  }
  out = WatchedMpv{mpv, h, fd, loop.WatchFd(fd, POLLIN, [drain = std::move(drain)](short) { drain(); })};
  mpv->set_wakeup_callback(h, WakeLoop, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  return true;
}

void CloseWatchedMpv(platform::EventLoop& loop, WatchedMpv& mpv) {
  if (!mpv.handle) return;
  loop.Unwatch(mpv.watch);
  mpv.mpv->terminate_destroy(mpv.handle);
  mpv.handle = nullptr;
  ::close(mpv.wakeFd);
  mpv.wakeFd = -1;
}

void ClearWake(int wakeFd) {
  uint64_t count = 0;
  while (::read(wakeFd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
}

}  // namespace dw
