#pragma once
// The radioSHARK's instant recording: the tuner's sound from an ALSA capture
// device into a new WAV file (16-bit PCM). The device is read without
// blocking on a loop timer every 100 ms. A device that delivers faster than
// real time (alsa-lib's "null" device delivers as fast as it is read) is
// held to the sample rate: at most rate × the steady time since the start,
// plus one period, of frames is kept and the rest dropped. The header's sizes
// are rewritten every second, so a crash loses at most the last second; a
// write that fails (a full disk) ends the recording with one "ERROR: " line,
// and the file keeps a valid header for what was written.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/loop/Clock.h"

struct _snd_pcm;

namespace dw::platform {
class EventLoop;
class Timer;
}  // namespace dw::platform

namespace dw {

class SharkRecorder {
 public:
  // What the recording asks for; the device may answer another rate.
  static constexpr uint32_t kRate = 48'000;
  static constexpr uint16_t kChannels = 2;
  static constexpr int kReadEveryMs = 100;
  static constexpr auto kHeaderEvery = std::chrono::seconds(1);

  // Opens the capture device and creates the file folder/<name>.wav (the
  // name made unique with "-2", "-3" ... when it exists). None, after one
  // log line, when the device or the file cannot be opened.
  static std::unique_ptr<SharkRecorder> Start(platform::EventLoop& loop, const std::string& device,
                                              const std::string& folder, const std::string& name);
  ~SharkRecorder();
  SharkRecorder(const SharkRecorder&) = delete;
  SharkRecorder& operator=(const SharkRecorder&) = delete;

  // Ends the recording: the last frames read, the header's sizes written,
  // the file and the device closed. Further calls do nothing.
  void Stop();
  // False once stopped, or ended by itself (a failed write or read).
  bool Running() const { return fd_ >= 0; }

  const std::string& Path() const { return path_; }

 private:
  SharkRecorder(platform::EventLoop& loop, _snd_pcm* pcm, int fd, std::string path, uint32_t rate,
                uint64_t period);
  void Tick();
  // Frames the steady time since the start allows beyond those kept.
  uint64_t FramesAllowed() const;
  bool Append(const void* bytes, size_t size);
  bool WriteHeaderSizes();
  void Fail(const std::string& why);
  void Close();

  platform::EventLoop& loop_;
  _snd_pcm* pcm_;
  int fd_;
  std::string path_;
  uint32_t rate_;
  uint64_t period_;
  std::unique_ptr<platform::Timer> timer_;
  platform::SteadyTime started_;
  platform::SteadyTime headerWritten_;
  uint64_t frames_ = 0;
};

}  // namespace dw
