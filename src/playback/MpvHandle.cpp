#include "playback/MpvHandle.h"

#include <mpv/client.h>

#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstring>

#include "platform/MpvLibrary.h"
#include "shell/FileManager.h"
#include "shell/Paths.h"

namespace dw {

mpv_handle* OpenMpvHandle(const platform::MpvLibrary** library) {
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
  const char* options[][2] = {{"video", "no"},         {"idle", "yes"},     {"config", "no"},
                              {"load-scripts", "no"},  {"ytdl", "no"},      {"terminal", "no"},
                              {"input-default-bindings", "no"}};
  for (auto& [name, value] : options) mpv->set_option_string(h, name, value);
  if (auto conf = paths::Resolve(ConfigPath("mpv.conf")); conf && paths::FileExists(*conf))
    mpv->set_option_string(h, "include", conf->c_str());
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

}  // namespace dw
