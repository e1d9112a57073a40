#pragma once
// A Video4Linux2 radio tuner (/dev/radioN): tuning in the tuner's own units
// (62.5 Hz or 62.5 kHz), its bands, the hardware seek on a worker thread or
// a seek by steps, stereo, signal, forced mono, mute and volume when the
// tuner has those controls, RDS blocks read from the device on the event
// loop, and the reset of a USB tuner on its bus.
//
// While a seek runs the loop makes no call on the device: frequency, signal
// and stereo answer their last values, RDS waits, and what is asked meanwhile
// (a tune, mute, mono, close) is done once the seek is over. A device that
// vanishes (the tuner unplugged) is closed at once; the next Open finds it
// again. Failures are logged at most once a minute for each kind of call.
#include <linux/videodev2.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "radio/device/RadioDevice.h"

namespace dw::platform {
class EventLoop;
}  // namespace dw::platform

namespace dw {

class V4l2Io;
class V4l2SeekJob;

// What a node answers to the question whether it is a radio tuner.
enum class RadioNodeAnswer { Tuner, NotATuner, Missing };
RadioNodeAnswer ProbeRadioNode(V4l2Io& io, const std::string& path, std::string* why = nullptr);
// The first of /dev/radio0 to /dev/radio63 that is a radio tuner, or "";
// refused nodes are told in refusals (one text each).
std::string FindRadioNode(V4l2Io& io, std::vector<std::string>* refusals = nullptr);

// A tuner band in Hz.
struct TunerBand {
  int64_t low = 0;
  int64_t high = 0;
  bool am = false;
};

class V4l2RadioDevice : public RadioDevice {
 public:
  // node: the device path ("" the first radio tuner at each open).
  V4l2RadioDevice(std::string node, std::shared_ptr<V4l2Io> io, platform::EventLoop* loop);
  ~V4l2RadioDevice() override;
  V4l2RadioDevice(const V4l2RadioDevice&) = delete;
  V4l2RadioDevice& operator=(const V4l2RadioDevice&) = delete;

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool SetFrequency(int64_t hz) override;
  int64_t Frequency() override;
  int64_t Seek(bool up, int32_t threshold) override;
  void SetMute(bool mute) override;
  std::optional<bool> MuteState() override;
  std::optional<VolumeControl> VolumeSetting() override;
  void SetVolume(int32_t value) override;
  void SetMono(bool mono) override;
  bool Stereo() override;
  int32_t Signal() override;
  bool Reset() override;
  void SetRdsCallback(RdsBlocks onBlocks) override;
  void DropRdsBlocks() override;

  // The node in use (or last used).
  const std::string& Node() const { return node_; }
  // The tuner's bands as it reported them at its last open.
  const std::vector<TunerBand>& Bands() const { return bands_; }
  // A seek that never came back holds the device: nothing is done with it
  // until the kernel lets the seek go.
  bool Hung() const { return hung_ != nullptr; }
  bool Seeking() const { return seeking_; }

  // The longest wait for a hardware seek, and for a reset tuner to return.
  static constexpr std::chrono::seconds kSeekLimit{15};
  static constexpr std::chrono::seconds kResetLimit{5};
  // The most RDS blocks taken from the device on one wake.
  static constexpr size_t kRdsBlocksPerWake = 256;
  // Below this signal (0 to 65535) a seek by steps passes a channel when no
  // threshold is asked for.
  static constexpr int32_t kDefaultSeekSignal = 0x4000;

 private:
  bool OpenNode(const std::string& node, bool tell);
  bool ReadTuner();
  void ReadBands();
  void ReadControls();
  void CloseNow();
  void Vanished();
  // The ioctl under name; its failure logged (unless quiet) at most once a
  // minute. 0 or the errno value.
  int Call(const char* name, unsigned long request, void* arg, bool quiet = false);
  void LogFailure(const std::string& kind, const std::string& text);
  platform::SteadyTime Now() const;
  bool Tune(int64_t hz);
  std::optional<TunerBand> BandOf(int64_t hz) const;
  bool InBands(int64_t hz) const;
  int64_t HardwareSeek(bool up, const TunerBand& band);
  int64_t StepSeek(bool up, int32_t threshold, const TunerBand& band);
  bool WaitForSeek(V4l2SeekJob& job);
  void HangUp(std::shared_ptr<V4l2SeekJob> job);
  void BeginSeek();
  int64_t EndSeek(int64_t found);
  void WatchRds();
  void UnwatchRds();
  void ReadRds(short revents);
  void SetControl(uint32_t id, int32_t value, const char* name);
  bool WaitForResetNode(const std::string& usbDevice);

  std::string setting_;
  std::string node_;
  std::shared_ptr<V4l2Io> io_;
  platform::EventLoop* loop_;
  // Cleared when the device is destroyed: a wait that pumped the loop
  // finds out before it touches the device again.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  int fd_ = -1;
  bool lowUnits_ = false;  // 62.5 Hz units, else 62.5 kHz
  uint32_t tunerCaps_ = 0;
  std::vector<TunerBand> bands_;
  std::optional<v4l2_queryctrl> muteControl_;
  std::optional<v4l2_queryctrl> volumeControl_;

  int64_t lastHz_ = 0;
  int32_t lastSignal_ = 0;
  bool lastStereo_ = false;

  bool seeking_ = false;
  std::optional<int64_t> pendingHz_;
  std::optional<bool> pendingMute_;
  std::optional<bool> pendingMono_;
  std::optional<int32_t> pendingVolume_;
  bool pendingClose_ = false;
  // The hardware seek running now, and one given up on.
  std::shared_ptr<V4l2SeekJob> seekJob_;
  std::shared_ptr<V4l2SeekJob> hung_;
  uint64_t hungWatch_ = 0;

  RdsBlocks onBlocks_;
  uint64_t rdsWatch_ = 0;
  std::array<uint8_t, 2> tail_{};
  size_t tailSize_ = 0;

  std::map<std::string, platform::SteadyTime> lastLogged_;
};

}  // namespace dw
