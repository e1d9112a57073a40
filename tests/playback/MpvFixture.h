#pragma once
// A libmpv player in a scratch folder (Legacy mode: config, cache and the
// debug log all lie there) on an event loop with the real clock. mpv plays
// to its null output; with untimed it plays as fast as it can, so tracks
// end at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/loop/SystemClock.h"
#include "playback/player/MpvPlayer.h"
#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/AudioFiles.h"
#include "support/TempDir.h"

namespace dw::test {

class MpvFixture : public AppTest {
 protected:
  void SetUp() override { Prepare(false); }
  void TearDown() override {
    player.reset();
    AppTest::TearDown();
    if (oldConfigHome_) ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

  void Prepare(bool untimed) {
    AppTest::SetUp();
    // The user's own application-data folder could hold a play list file
    // that would be written: an empty one of the test's stands in.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    std::filesystem::create_directories(dir / "appdata");
    ::setenv("XDG_CONFIG_HOME", (dir / "appdata").c_str(), 1);
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
    dir.Write("mpv.conf", untimed ? "ao=null\nao-null-untimed=yes\n" : "ao=null\n");
  }

  MpvPlayer& Start() {
    player = std::make_unique<MpvPlayer>(loop);
    bool hide = true;
    player->start(hide);
    return *player;
  }
  // Runs the loop until done answers true; false after limit.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return loop.RunUntil(done, limit);
  }
  void RunFor(std::chrono::milliseconds d) { loop.RunFor(d); }
  // A WAV of ms milliseconds in the scratch folder.
  std::string Wav(const std::string& name, int32_t ms) { return dir.Write(name, WavBytes(ms)); }
  std::string Log() const { return dir.Read("debug.txt"); }
  size_t LogCount(const std::string& text) const {
    const std::string log = Log();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  TempDir dir;
  std::optional<std::string> oldConfigHome_;
  platform::SystemClock clock;
  platform::EventLoop loop{clock};
  std::unique_ptr<MpvPlayer> player;
};

}  // namespace dw::test
