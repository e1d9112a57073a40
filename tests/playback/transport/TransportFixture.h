#pragma once
// The player words through the dispatcher: the audio commands' App (a
// refresh count, a made-up mixer card, the settings' defaults), another
// program's windows in a fake X server, and a player in memory that notes
// the transport calls made on it besides keeping its real state.
#include <memory>
#include <string>
#include <vector>

#include "playback/mixer/AudioWordsFixture.h"
#include "screen/SkinForm.h"
#include "support/WindowScene.h"
#include "touchlist/TouchList.h"

namespace dw::test {

// Notes each transport call as its name and arguments ("PlayItem 2").
class TransportPlayer : public FakePlayer {
 public:
  using FakePlayer::FakePlayer;
  void Play() override { Note("Play", [&] { FakePlayer::Play(); }); }
  void Pause() override { Note("Pause", [&] { FakePlayer::Pause(); }); }
  void StopTrack() override { Note("StopTrack", [&] { FakePlayer::StopTrack(); }); }
  void NextTrack() override { Note("NextTrack", [&] { FakePlayer::NextTrack(); }); }
  void PrevTrack() override { Note("PrevTrack", [&] { FakePlayer::PrevTrack(); }); }
  void FastForward() override { Note("FastForward", [&] { FakePlayer::FastForward(); }); }
  void FastRewind() override { Note("FastRewind", [&] { FakePlayer::FastRewind(); }); }
  int32_t GetTrackPosition() override {
    calls.push_back("GetTrackPosition");
    return FakePlayer::GetTrackPosition();
  }
  void PlayItem(int32_t& index) override {
    Note("PlayItem " + std::to_string(index), [&] { FakePlayer::PlayItem(index); });
  }
  void SetTrackPosition(int32_t ms) override {
    Note("SetTrackPosition " + std::to_string(ms), [&] { FakePlayer::SetTrackPosition(ms); });
  }
  void Repeat(bool on) override { Note(std::string("Repeat ") + (on ? "on" : "off"), [&] { FakePlayer::Repeat(on); }); }
  void Shuffle(bool on) override {
    Note(std::string("Shuffle ") + (on ? "on" : "off"), [&] { FakePlayer::Shuffle(on); });
  }
  void ExCMD(const std::string& text) override { Note("ExCMD " + text, [&] { FakePlayer::ExCMD(text); }); }
  void start(bool& hide) override {
    Note(std::string("start ") + (hide ? "hidden" : "shown"), [&] { FakePlayer::start(hide); });
  }
  void Shutdown() override { Note("Shutdown", [&] { FakePlayer::Shutdown(); }); }
  void StartVis() override { calls.push_back("StartVis"); }
  void StopVis() override { calls.push_back("StopVis"); }

  std::vector<std::string> calls;

 private:
  template <class F>
  void Note(std::string call, F&& real) {
    calls.push_back(std::move(call));
    real();
  }
};

class TransportTest : public WindowScene<AudioWordsTest> {
 protected:
  void SetUp() override {
    WindowScene<AudioWordsTest>::SetUp();
    app().player.Player = songs;
  }

  // The scratch folder the settings, resume.ini and debug.txt lie in.
  TempDir& Folder() { return AudioWordsTest::dir; }

  // The screen shows a play list of n rows with row `value` highlighted.
  static void ShowPlayList(const ScreenHandle& screen, int n, int32_t value) {
    screen->ShowPL = true;
    for (int i = 0; i < n; ++i) screen->PL->AddItem("row " + std::to_string(i));
    screen->PL->SetValue(value);
  }
  // Brings the player to a state with entry `at` loaded ("STOPPED" selects it only).
  void PlayerAt(const std::string& state, int32_t at) {
    songs->SetPlaylistPos(at);
    if (state != "STOPPED") songs->Play();
    if (state == "PAUSED") songs->Pause();
    songs->calls.clear();
  }

  // Three entries, the last selected, nothing playing.
  std::shared_ptr<TransportPlayer> songs = std::make_shared<TransportPlayer>(2);
};

}  // namespace dw::test
