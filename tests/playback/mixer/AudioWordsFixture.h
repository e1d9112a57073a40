#pragma once
// Audio commands through the dispatcher: the command fixture's App with the
// settings collection's defaults and the presets folder, a made-up mixer
// device opened and read, a player in memory that notes the calls made on
// its volume, equaliser and switches, and a count of screen refreshes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "playback/FakePlayer.h"
#include "playback/mixer/FakeMixerBackend.h"
#include "playback/mixer/Mixer.h"
#include "shell/SettingsReader.h"

namespace dw::test {

// Notes each call as its name and arguments ("SetEQ 10 5").
class CallsPlayer : public FakePlayer {
 public:
  using FakePlayer::FakePlayer;
  int32_t GetVolume() override {
    calls.push_back("GetVolume");
    return FakePlayer::GetVolume();
  }
  void SetVolume(int32_t v) override {
    calls.push_back("SetVolume " + std::to_string(v));
    FakePlayer::SetVolume(v);
  }
  void SetPreAmp(int32_t v) override {
    calls.push_back("SetPreAmp " + std::to_string(v));
    FakePlayer::SetPreAmp(v);
  }
  void SetEQ(int32_t band, int32_t level) override {
    calls.push_back("SetEQ " + std::to_string(band) + " " + std::to_string(level));
    FakePlayer::SetEQ(band, level);
  }
  void SaveEQ(const std::string& path) override {
    calls.push_back("SaveEQ " + path);
    FakePlayer::SaveEQ(path);
  }
  // The calls' names alone.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const std::string& call : calls) names.push_back(call.substr(0, call.find(' ')));
    return names;
  }
  std::vector<std::string> calls;
};

class AudioWordsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddCollectionDefaults();
    std::filesystem::create_directories(dir / "MixerPresets");
    app().player.Player = player;
    app().screen.Hooks.UpdateScreen = [this](SkinForm& screen) { refreshed.push_back(screen.Tag); };
    RecordEndOfChain();
  }
  void TearDown() override {
    CloseMixer();
    CommandTest::TearDown();
  }
  // Opens the card as the mixer device and reads the table.
  void OpenCard(std::shared_ptr<FakeMixerBackend> device) {
    card = std::move(device);
    app().mixer.OpenBackend = [this](const std::string&, std::string*) { return card; };
    ASSERT_TRUE(OpenMixer());
    ReadMixer();
    card->writes.clear();
  }
  std::vector<int32_t> Bands() {
    std::vector<int32_t> bands;
    for (int b = 0; b < 10; ++b) bands.push_back(player->FakePlayer::GetEQ(b));
    return bands;
  }
  std::vector<int32_t> Volumes() const {
    std::vector<int32_t> volumes;
    for (const MixerLine& line : app().mixer.MixerLines) volumes.push_back(line.Volume);
    return volumes;
  }

  std::shared_ptr<CallsPlayer> player = std::make_shared<CallsPlayer>();
  std::shared_ptr<FakeMixerBackend> card;
  // The tags of the screens refreshed, in order.
  std::vector<std::string> refreshed;
};

}  // namespace dw::test
