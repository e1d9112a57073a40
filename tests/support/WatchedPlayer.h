#pragma once
// A fake player for the hand-over to a receiver's line input: it writes its
// list file as an M3U and records every call that starts, stops or changes
// its list.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "playback/FakePlayer.h"

namespace dw::test {

// A player that writes its list file and tells every call that starts,
// stops or changes its list.
class WatchedPlayer : public FakePlayer {
 public:
  std::vector<std::string> calls;
  void SavePlaylist(const std::string& path) override {
    calls.push_back("SavePlaylist");
    std::string m3u = "#EXTM3U\r\n";
    for (int32_t i = 0; i < GetPlaylistLength(); ++i) m3u += list(i) + "\r\n";
    std::ofstream(path, std::ios::binary) << m3u;
  }
  void StopTrack() override {
    if (!clearing_) calls.push_back("StopTrack");
    FakePlayer::StopTrack();
  }
  // Clearing stops the track inside the player: one call as the radio sees it.
  void ClearPlaylist() override {
    calls.push_back("ClearPlaylist");
    clearing_ = true;
    FakePlayer::ClearPlaylist();
    clearing_ = false;
  }
  void AddItem(const std::string& p) override { calls.push_back("AddItem " + p), FakePlayer::AddItem(p); }
  void Play() override { calls.push_back("Play"), FakePlayer::Play(); }
  void SetPlaylistPos(int32_t i) override { calls.push_back("SetPlaylistPos " + std::to_string(i)); }
  // Tells the test when the player closes and starts again.
  std::function<void(const std::string&)> seen = [](const std::string&) {};
  bool keepsRunning = false;
  void Shutdown() override {
    seen("Shutdown");
    if (!keepsRunning) FakePlayer::Shutdown();
  }
  void start(bool& hide) override {
    seen("start");
    FakePlayer::start(hide);
  }

 private:
  bool clearing_ = false;
};

}  // namespace dw::test
