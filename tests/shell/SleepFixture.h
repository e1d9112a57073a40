#pragma once
// Sleep and wake on the headless platform and its fake clock: every
// neighbour the preparation and the resume call records itself in `calls`
// (the player's calls too), a save drive L maps to a scratch folder, and a
// simulated save volume refuses its lock as often as a test says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/CommandFixture.h"
#include "platform/system/SaveVolume.h"
#include "playback/FakePlayer.h"
#include "shell/power/Hibernation.h"

namespace dw::test {

// A player that records the calls the sleep steps make.
class SleepPlayer : public FakePlayer {
 public:
  explicit SleepPlayer(std::vector<std::string>& calls) : calls_(calls) {}
  void StopTrack() override {
    calls_.push_back("StopTrack");
    FakePlayer::StopTrack();
  }
  void SavePlaylist(const std::string& path) override { calls_.push_back("SavePlaylist(" + path + ")"); }
  void ClearPlaylist() override {
    calls_.push_back("ClearPlaylist");
    // As the real player, which writes its list file at every change.
    if (writesListFile) platform::WriteFileAtomic(WinampPlaylistPath(), "#EXTM3U\r\n");
  }
  void AddItem(const std::string& path) override { calls_.push_back("AddItem(" + path + ")"); }
  void Shuffle(bool on) override { calls_.push_back(std::string("Shuffle(") + (on ? "true" : "false") + ")"); }
  void Repeat(bool on) override { calls_.push_back(std::string("Repeat(") + (on ? "true" : "false") + ")"); }

 private:
  std::vector<std::string>& calls_;
};

// A save volume whose lock is refused `refusals` times; its requests are
// recorded.
class SimulatedVolume : public platform::SaveVolume {
 public:
  SimulatedVolume(std::vector<std::string>& calls, int refusals) : calls_(calls), refusals_(refusals) {}
  bool Lock() override {
    calls_.push_back("Lock");
    return refusals_-- <= 0;
  }
  bool Dismount() override {
    calls_.push_back("Dismount");
    return true;
  }
  bool Unlock() override {
    calls_.push_back("Unlock");
    return true;
  }

 private:
  std::vector<std::string>& calls_;
  int refusals_;
};

class SleepTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    app().player.Player = std::make_shared<SleepPlayer>(calls);
    ShutdownHooks& stop = app().shutdown.Hooks;
    Record(stop.CloseComPorts, "CloseComPorts");
    stop.StopRadio = [this](bool off) { calls.push_back(std::string("StopRadio(") + (off ? "true" : "false") + ")"); };
    Record(stop.HDRadioPowerOff, "HDRadioPowerOff");
    Record(stop.SRInActive, "SRInActive");
    Record(stop.SRPowerOFF, "SRPowerOFF");
    Record(stop.XMInActive, "XMInActive");
    Record(stop.XMPowerOFF, "XMPowerOFF");
    stop.SaveResume = [this](bool keep, bool ask) {
      calls.push_back(std::string("SaveResume(") + (keep ? "true" : "false") + ", " + (ask ? "true" : "false") + ")");
    };
    Record(stop.SaveTagCache, "SaveTagCache");
    StartupHooks& start = app().startup.Hooks;
    Record(start.OpenComPorts, "OpenComPorts");
    Record(start.SRPowerON, "SRPowerON");
    Record(start.XMPowerON, "XMPowerON");
    Record(start.HDRadioPowerOn, "HDRadioPowerOn");
    start.StartRadio = [this](bool& ta) { calls.push_back(std::string("StartRadio(") + (ta ? "true" : "false") + ")"); };
    start.MixerPresent = [this] { return mixerPresent; };
    Record(start.OpenMixer, "OpenMixer");
    Record(start.ReadMixer, "ReadMixer");
    Record(start.CheckResume, "CheckResume");
    start.ShowForm = [this](SkinForm& screen) { calls.push_back("ShowForm(" + screen.Tag + ")"); };
    start.GetActiveSourceVolume = [this](bool&) {
      calls.push_back("GetActiveSourceVolume");
      return 70;
    };
    start.SetActiveSourceVolume = [this](int32_t v, bool&) {
      calls.push_back("SetActiveSourceVolume(" + std::to_string(v) + ")");
    };
    app().sleep.OpenVolume = [this](const std::string& folder) -> std::unique_ptr<platform::SaveVolume> {
      calls.push_back("OpenVolume(" + folder + ")");
      if (volumeFails) return nullptr;
      return std::make_unique<SimulatedVolume>(calls, lockRefusals);
    };
  }

  void Record(std::function<void()>& hook, const std::string& name) {
    hook = [this, name] { calls.push_back(name); };
  }
  // The save drive L as a folder of its own.
  std::string UseSaveDrive() {
    std::filesystem::create_directories(dir / "save");
    app().shell.drivemap = "L=" + dir / "save";
    app().shell.hormdrive = "L";
    return dir / "save";
  }
  std::chrono::milliseconds Elapsed(const std::function<void()>& step) {
    const auto before = platform.Clock().Now();
    step();
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform.Clock().Now() - before);
  }
  bool Hibernated() const { return app().screen.Services.shell.Hibernated; }
  // The calls whose names begin with prefix.
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
  bool mixerPresent = true;
  bool volumeFails = false;
  int lockRefusals = 0;
};

}  // namespace dw::test
