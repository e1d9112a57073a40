#pragma once
// A tuner without hardware, for machines that have none and for tests: FM
// 87.5 to 108 MHz and AM 530 to 1710 kHz, the stations of radiosim.ini
// (read again when the file changes, at most once a second; five built-in
// stations while there is no file), RDS groups 0A and 2A of the tuned
// station about 11 times a second on a loop timer, the station's share of
// blocks flagged as errors. It records every call for the tests.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/system/FolderWatch.h"
#include "radio/device/RadioDevice.h"
#include "radio/device/RadioSimFile.h"

namespace dw::platform {
class EventLoop;
class Timer;
}  // namespace dw::platform

namespace dw {

class SimulatedRadioDevice : public RadioDevice {
 public:
  // path: the stations file; loop: where the RDS timer runs (none: no RDS).
  SimulatedRadioDevice(std::string path, platform::EventLoop* loop);
  ~SimulatedRadioDevice() override;

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  bool SetFrequency(int64_t hz) override;
  int64_t Frequency() override;
  int64_t Seek(bool up, int32_t threshold) override;
  void SetMute(bool mute) override;
  std::optional<bool> MuteState() override;
  // The volume control runs from 0 to kMaxVolume.
  static constexpr int32_t kMaxVolume = 100;
  std::optional<VolumeControl> VolumeSetting() override;
  void SetVolume(int32_t volume) override;
  void SetMono(bool mono) override;
  bool Stereo() override;
  int32_t Signal() override;
  bool Reset() override;
  void SetRdsCallback(RdsBlocks onBlocks) override;

  // Every call so far, in order: "Open", "SetFrequency 101100000",
  // "SetMute 1", "Seek up 1000" ...
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  bool Muted() const { return muted_; }
  bool Mono() const { return mono_; }
  // The volume control; it starts at 0.
  int32_t Volume() const { return volume_; }
  // The stations and options now in force.
  const RadioSimTable& Table();
  // Sends the next RDS group at once (what the timer does).
  void SendRdsGroup();

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  platform::SteadyTime Now() const;
  void ReloadWhenChanged();
  void Load();
  const SimStation* Tuned();
  void UpdateRdsTimer();

  std::string path_;
  platform::EventLoop* loop_;
  std::unique_ptr<platform::Timer> rdsTimer_;
  RdsBlocks onBlocks_;
  RadioSimTable table_;
  std::optional<platform::SteadyTime> lastCheck_;
  // The station file's folder, watched: the file is looked at again only
  // when an entry of that name changed (without a watch, once a second).
  platform::FolderWatch folderWatch_;
  bool watching_ = false;
  std::optional<std::filesystem::file_time_type> fileTime_;
  std::uintmax_t fileSize_ = 0;
  bool fileSeen_ = false;

  std::vector<std::string> calls_;
  bool open_ = false;
  bool muted_ = false;
  bool mono_ = false;
  int32_t volume_ = 0;
  int64_t hz_ = 87'500'000;
  // When the tuner was opened: the scripted announcements count from there.
  platform::SteadyTime openedAt_{};
  int32_t group_ = 0;  // counts the groups sent; even 0A, odd 2A
  std::minstd_rand errors_{1};
};

}  // namespace dw
