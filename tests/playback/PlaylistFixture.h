#pragma once
// A fresh App in a scratch program folder (Legacy mode: config, cache and
// the debug log lie there) whose application-data folder is the test's own,
// so the player's play list file is the scratch folder's winamp.m3u.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/App.h"
#include "shell/FileManager.h"
#include "support/AppFixture.h"
#include "support/TempDir.h"

namespace dw::test {

class PlaylistTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    std::filesystem::create_directories(dir / "appdata");
    ::setenv("XDG_CONFIG_HOME", (dir / "appdata").c_str(), 1);
    dir.Write("dw.ini", "");
    InitFileManager(dir.Path(), dir.Path());
    app().shell.debugmode = true;
  }
  void TearDown() override {
    AppTest::TearDown();
    if (oldConfigHome_) ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }

  // The player's play list file, written with these bytes.
  std::string WritePlaylistFile(const std::string& bytes) {
    return dir.Write(WinampPlaylistPath(), bytes);  // an absolute name stays as it is
  }
  std::string Log() const { return dir.Read("debug.txt"); }

  TempDir dir;
  std::optional<std::string> oldConfigHome_;
};

}  // namespace dw::test
