#pragma once
// The play list words' fixture: a shown screen whose lists hold rows, a
// player in memory that notes what it is asked, and the player's play list
// file and cache folder in the test's own folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/display/Beep.h"
#include "playback/playlist/M3UFile.h"
#include "screen/ListEventFixture.h"
#include "shell/FileManager.h"
#include "support/ScopedEnv.h"

namespace dw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fake player, noting every change asked of its list (and not what
// those calls do inside it), with its two abilities settable.
class NotingPlayer : public FakePlayer {
 public:
  using FakePlayer::FakePlayer;
  bool listSupport = true;
  bool tagSupport = false;
  std::vector<std::string> calls;
  std::vector<std::string> replaced;

  void AddItem(const std::string& path) override {
    Note("AddItem " + path);
    Quiet([&] { FakePlayer::AddItem(path); });
  }
  // The paths of the last whole list given are kept in `replaced`.
  void ReplacePlaylist(const std::vector<std::string>& paths) override {
    Note("ReplacePlaylist");
    replaced = paths;
    Quiet([&] { FakePlayer::ReplacePlaylist(paths); });
  }
  void SavePlaylist(const std::string& path) override { Note("SavePlaylist " + path); }
  void PlayItem(int32_t& index) override {
    Note("PlayItem " + std::to_string(index));
    Quiet([&] { FakePlayer::PlayItem(index); });
  }
  void DelItem(int32_t index) override {
    Note("DelItem " + std::to_string(index));
    Quiet([&] { FakePlayer::DelItem(index); });
  }
  void StopTrack() override {
    Note("StopTrack");
    Quiet([&] { FakePlayer::StopTrack(); });
  }
  void ClearPlaylist() override {
    Note("ClearPlaylist");
    Quiet([&] { FakePlayer::ClearPlaylist(); });
  }
  bool ListSupport() override { return listSupport; }
  bool TagSupport() override { return tagSupport; }
  std::string Tag(int32_t index, const std::string& format) override {
    return "tag " + std::to_string(index) + " " + format;
  }

 private:
  void Note(const std::string& call) {
    if (!quiet_) calls.push_back(call);
  }
  template <typename F>
  void Quiet(F f) {
    const bool was = quiet_;
    quiet_ = true;
    f();
    quiet_ = was;
  }
  bool quiet_ = false;
};

class PlaylistWordsTest : public ListEventTest {
 protected:
  void SetUp() override {
    ListEventTest::SetUp();
    std::filesystem::create_directories(dir / "appdata");
    configHome_.emplace("XDG_CONFIG_HOME", (dir / "appdata").c_str());
    winamp = WinampPlaylistPath();
    ASSERT_TRUE(winamp.starts_with(dir.Path())) << winamp;
    UsePlayer(std::make_shared<NotingPlayer>());
    PlaylistHooks& hooks = app().player.Hooks;
    hooks.MediaTitle = [this](const std::string& path) {
      ++titleReads;
      return "title of " + path;
    };
    hooks.Beep = [this] { ++beeps; };
    hooks.FormatRecordTitle = [](int32_t n, const std::string& f) { return "record " + std::to_string(n) + f; };
    hooks.FormatItunesTrack = [](int32_t n, const std::string& f) { return "track " + std::to_string(n) + f; };
    hooks.LoadRadioPresets = [this](const std::string& file) { presetFiles.push_back(file); };
    app().screen.Hooks.UpdateScreen = [this](SkinForm&) { ++refreshes; };
    for (bool* shown : {&s().ShowPL, &s().ShowDL, &s().ShowCL}) *shown = true;
    app().shell.id3listformat = "%title%";
    // The screen has been shown before, as any screen a word runs on.
    s().ShowForm();
  }

  void UsePlayer(std::shared_ptr<NotingPlayer> p) {
    player = p;
    app().player.Player = std::move(p);
  }
  // The copy of a play list whose entries the player holds too.
  void Playlist(const std::vector<std::string>& paths, const std::vector<std::string>& titles) {
    for (const std::string& path : paths) player->FakePlayer::AddItem(path);
    app().player.PlaylistPaths = paths;
    app().player.PlaylistTitles = titles;
  }
  // A music folder of these files shown in the browser list.
  void Browse(const std::vector<std::string>& files) {
    for (const std::string& f : files) dir.Write("music/" + f, "x");
    DL().FileTypes = "mp3,wav";
    DL().SetPath(dir / "music/");
  }
  void Word(const std::string& command) {
    player->calls.clear();
    refreshes = 0;
    Run("\"" + command + "\"");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

  std::shared_ptr<NotingPlayer> player;
  std::string winamp;
  int titleReads = 0;
  int beeps = 0;
  int refreshes = 0;
  std::vector<std::string> presetFiles;

 private:
  std::optional<ScopedEnv> configHome_;
};

}  // namespace
}  // namespace dw::test
