#pragma once
// TV mode on the player words' App: a player in memory that writes its play
// list file as the real adapter does and notes its calls, holding the music
// a, b, c with b selected; a `tvpresets` folder of three channels; the TV
// screen with a play list and its A rectangle; the made-up mixer card; other
// programs' windows in a fake X server and on a real bus.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "playback/transport/TransportFixture.h"
#include "playback/tv/TvMode.h"
#include "shell/FileManager.h"
#include "support/ScopedEnv.h"

namespace dw::test {

class TvPlayer : public TransportPlayer {
 public:
  void SetPlaylistPos(int32_t index) override {
    calls.push_back("SetPlaylistPos " + std::to_string(index));
    FakePlayer::SetPlaylistPos(index);
  }
  void ClearPlaylist() override {
    calls.push_back("ClearPlaylist");
    FakePlayer::ClearPlaylist();
  }
  bool Running() override { return staysUp || FakePlayer::Running(); }
  // The entries' file names, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < GetPlaylistLength(); ++i) names.push_back(std::filesystem::path(list(i)).filename());
    return names;
  }
  // Shutdown leaves the player running.
  bool staysUp = false;
};

class TvModeTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    std::filesystem::create_directories(Folder() / "appdata");
    configHome_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (Folder() / "appdata").c_str());
    tv = std::make_shared<TvPlayer>();
    tv->writesListFile = true;
    for (const char* song : {"a.mp3", "b.mp3", "c.mp3"}) tv->AddItem(Folder() / song);
    tv->FakePlayer::SetPlaylistPos(1);
    app().player.Player = tv;
    for (const char* channel : {"ch1.mp3", "ch2.mp3", "ch3.mp3"}) Folder().Write(std::string("tv/") + channel, "");
    app().shell.tvpresets = Folder() / "tv";
    screen = AddScreen("tv.skin");
    screen->PL = &screen->Window().Add<TouchList>("PL", 0);
    screen->ShowPL = true;
    screen->AppWindow = "A,10,20,300,200";
    screen->OW = screen->W = 800;
    screen->OH = screen->H = 480;
  }
  void TearDown() override {
    TransportTest::TearDown();
    configHome_.reset();
  }

  std::string MusicText() {
    return "#EXTM3U\r\n" + Folder() / "a.mp3" + "\r\n" + Folder() / "b.mp3" + "\r\n" + Folder() / "c.mp3" + "\r\n";
  }
  std::string ListFile() const { return WinampPlaylistPath(); }
  std::string ParkedFile() { return Folder() / "music.m3u"; }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  // Leaves the TV screen with row `row` of its play list selected.
  void LeaveAtRow(int32_t row) {
    for (int i = 0; i < 3; ++i) screen->PL->AddItem("ch" + std::to_string(i + 1));
    screen->PL->SetValue(row);
    TVExit(*screen);
  }
  // The log lines starting so.
  size_t LogCount(std::string_view prefix) const { return LogStarting(prefix).size(); }

  std::shared_ptr<TvPlayer> tv;
  ScreenHandle screen;

 private:
  std::unique_ptr<ScopedEnv> configHome_;
};

}  // namespace dw::test
