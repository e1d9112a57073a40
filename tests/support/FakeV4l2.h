#pragma once
// A Video4Linux2 radio tuner for tests, answering at the system-call seam
// the tuner code goes through: the ioctls a radio tuner answers (its
// capabilities, tuner, bands, frequency, hardware seek, controls), RDS
// blocks to read, a USB device tree in a folder of its own for the reset,
// and the faults a real one shows (vanishing, a seek that never comes back,
// a refused reset). Its stations are a radiosim.ini table. Its descriptors
// are real eventfds, readable while RDS bytes wait, so the event loop
// watches them as it would a device. Every call is recorded.
#include <linux/videodev2.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/loop/Timer.h"
#include "radio/device/RadioSimFile.h"
#include "radio/device/V4l2Io.h"
#include "support/TempDir.h"

namespace dw::test {

class FakeV4l2 : public V4l2Io {
 public:
  struct TunerSpec {
    bool lowUnits = true;   // 62.5 Hz units, else 62.5 kHz
    bool hwSeek = true;     // V4L2_TUNER_CAP_HWSEEK_BOUNDED
    bool rds = true;        // V4L2_TUNER_CAP_RDS_BLOCK_IO
    bool amBand = true;     // offers an AM band beside FM
    bool muteControl = true;
    bool volumeControl = true;
  };

  explicit FakeV4l2(platform::EventLoop* loop = nullptr);
  ~FakeV4l2() override;

  // Nodes: a radio tuner, a plain file, a video capture device.
  void AddTuner(const std::string& node, TunerSpec spec);
  void AddTuner(const std::string& node = "/dev/radio0") { AddTuner(node, TunerSpec()); }
  void AddPlainFile(const std::string& node);
  void AddVideoDevice(const std::string& node);
  // The stations, as radiosim.ini lines.
  void SetStations(const std::string& radiosim);

  // The tuner as a USB device: bus and device number in the device tree
  // under Sysfs(). A reset makes the node vanish; it comes back under
  // returnAs after delay (never when returnAs is empty), or the USB node
  // refuses to open.
  void PutOnUsb(int bus, int device);
  std::string Sysfs() const { return sys_.Path(); }
  void ReturnAfterReset(std::chrono::milliseconds delay, const std::string& returnAs);
  void RefuseReset() { refuseReset_ = true; }

  // Faults.
  void FailNext(unsigned long request, int err);
  // The tuner is unplugged: its node is gone, every call on it ENODEV.
  void Vanish();
  // Plugged in again under its old node.
  void Replug();
  // Hardware seeks wait until Release() (then answer as usual).
  void HangSeeks() { hang_ = true; }
  void Release();
  // Each read gives at most this many bytes.
  void LimitReads(size_t most);

  // RDS bytes waiting to be read.
  void QueueRds(const std::vector<uint8_t>& bytes);
  void QueueBlocks(const std::vector<v4l2_rds_data>& blocks);
  size_t RdsWaiting();

  // What the device was asked, in order: "open /dev/radio0", "close",
  // "VIDIOC_S_FREQUENCY 1617600", "VIDIOC_S_HW_FREQ_SEEK up", "answer
  // VIDIOC_S_HW_FREQ_SEEK", "read 768", "blocking", ...
  std::vector<std::string> Calls();
  void ClearCalls();
  // The tuner's state.
  uint32_t Units();
  void SetUnits(uint32_t units);
  int64_t Hz();
  uint32_t AudioMode();
  bool Muted();
  int32_t Volume();
  // Descriptors open now.
  size_t OpenDescriptors();

  int Open(const std::string& path, int flags) override;
  void Close(int fd) override;
  int Ioctl(int fd, unsigned long request, void* arg) override;
  ssize_t Read(int fd, void* buffer, size_t size) override;
  int SetNonBlocking(int fd, bool nonBlocking) override;
  std::string SysfsRoot() const override { return sys_.Path(); }

 private:
  enum class Kind { Tuner, PlainFile, Video, Usb };
  struct Descriptor {
    std::string node;
    Kind kind;
    bool nonBlocking = false;
  };
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  int64_t ToHz(uint32_t units) const;
  uint32_t ToUnits(int64_t hz) const;
  const SimStation* StationAt(int64_t hz) const;
  int TunerIoctl(std::unique_lock<std::mutex>& lock, Descriptor& d, unsigned long request, void* arg);
  int Seek(std::unique_lock<std::mutex>& lock, v4l2_hw_freq_seek& seek);
  void Signal();
  void LinkSysfs(const std::string& name);
  void UnlinkSysfs(const std::string& name);

  platform::EventLoop* loop_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::string> calls_;
  std::map<std::string, Kind> nodes_;
  std::map<int, Descriptor> fds_;
  std::string tunerNode_;
  TunerSpec spec_;
  RadioSimTable stations_;
  uint32_t units_ = 0;
  uint32_t audmode_ = V4L2_TUNER_MODE_STEREO;
  bool muted_ = true;
  int32_t volume_ = 0;
  bool gone_ = false;
  bool hang_ = false;
  bool released = false;
  std::map<unsigned long, int> failNext_;
  std::vector<uint8_t> rds_;
  size_t readLimit_ = SIZE_MAX;

  TempDir sys_;
  std::optional<std::pair<int, int>> usb_;
  bool refuseReset_ = false;
  std::chrono::milliseconds returnDelay_{0};
  std::string returnAs_;
  std::unique_ptr<platform::Timer> returnTimer_;
};

}  // namespace dw::test
