// Seeking on a Video4Linux2 tuner: the tuner's own seek on a worker thread
// while the loop goes on, or steps of one channel where it has none.
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/loop/EventLoop.h"
#include "radio/device/V4l2Io.h"
#include "radio/device/V4l2RadioDevice.h"
#include "radio/device/V4l2SeekJob.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// Channel spacing: 100 kHz on FM, 10 kHz on AM.
int64_t Spacing(const TunerBand& band) { return band.am ? 10'000 : 100'000; }
// How long a step settles before its signal is read.
constexpr auto kStepSettle = std::chrono::milliseconds(50);
// Slices of the wait for the worker: the loop runs between them.
constexpr auto kSeekSlice = std::chrono::milliseconds(20);
// With a clock that tests move, each slice still waits this long in real
// time for the worker.
constexpr auto kSeekSliceReal = std::chrono::milliseconds(2);

}  // namespace

int64_t V4l2RadioDevice::Seek(bool up, int32_t threshold) {
  // A seek asked for while one runs (from a command the wait let in) ends
  // where the running one does.
  if (seeking_) return lastHz_;
  if (fd_ < 0) return 0;
  const int64_t from = Frequency();
  if (fd_ < 0) return 0;
  const std::optional<TunerBand> band = BandOf(from);
  if (!band) {
    LogFailure("range", "WARNING! Radio: " + std::to_string(from) + " Hz lies outside the tuner's bands: no seek");
    return from;
  }
  if (tunerCaps_ & V4L2_TUNER_CAP_HWSEEK_BOUNDED) return HardwareSeek(up, *band);
  return StepSeek(up, threshold, *band);
}

void V4l2RadioDevice::BeginSeek() {
  seeking_ = true;
  UnwatchRds();
}

// Does what was asked while the seek ran, in the order a user would expect:
// a tune wins over the station found, a close comes last.
int64_t V4l2RadioDevice::EndSeek(int64_t found) {
  seeking_ = false;
  if (fd_ >= 0) WatchRds();
  if (const auto hz = std::exchange(pendingHz_, std::nullopt); hz && fd_ >= 0 && SetFrequency(*hz)) found = *hz;
  if (const auto mono = std::exchange(pendingMono_, std::nullopt)) SetMono(*mono);
  if (const auto mute = std::exchange(pendingMute_, std::nullopt)) SetMute(*mute);
  if (const auto volume = std::exchange(pendingVolume_, std::nullopt)) SetVolume(*volume);
  if (std::exchange(pendingClose_, false) && fd_ >= 0) CloseNow();
  return fd_ >= 0 ? found : 0;
}

int64_t V4l2RadioDevice::HardwareSeek(bool up, const TunerBand& band) {
  v4l2_hw_freq_seek seek{};
  seek.tuner = 0;
  seek.type = V4L2_TUNER_RADIO;
  seek.seek_upward = up ? 1 : 0;
  seek.wrap_around = 0;
  seek.spacing = static_cast<uint32_t>(Spacing(band));
  // A tuner that takes limits is kept inside the band tuned.
  if (tunerCaps_ & V4L2_TUNER_CAP_HWSEEK_PROG_LIM) {
    seek.rangelow = static_cast<uint32_t>(lowUnits_ ? band.low * 2 / 125 : band.low / 62'500);
    seek.rangehigh = static_cast<uint32_t>(lowUnits_ ? band.high * 2 / 125 : band.high / 62'500);
  }
  // The kernel refuses a seek on a descriptor that does not block.
  if (const int err = io_->SetNonBlocking(fd_, false); err != 0) {
    LogFailure("fcntl", "ERROR: Radio: fcntl: " + std::string(std::strerror(err)));
    return lastHz_;
  }
  auto job = std::make_shared<V4l2SeekJob>(io_, fd_, seek);
  BeginSeek();
  if (!V4l2SeekJob::Start(job)) {
    LogFailure("thread", "ERROR: Radio: VIDIOC_S_HW_FREQ_SEEK: no thread to seek on");
    io_->SetNonBlocking(fd_, true);
    return EndSeek(lastHz_);
  }
  const std::shared_ptr<bool> alive = alive_;
  seekJob_ = job;
  const bool answered = WaitForSeek(*job);
  if (!*alive) return 0;
  seekJob_.reset();
  if (!answered) {
    HangUp(std::move(job));
    return 0;
  }
  io_->SetNonBlocking(fd_, true);
  seeking_ = false;
  const int err = job->Result();
  int64_t found = lastHz_;
  if (err == 0) {
    found = Frequency();
  } else if (err == ENODATA) {
    // Nothing up to the band's end: the seek stops there.
    found = up ? band.high : band.low;
    Tune(found);
  } else if (err == ENODEV) {
    Vanished();
  } else {
    LogFailure("VIDIOC_S_HW_FREQ_SEEK", "ERROR: Radio: VIDIOC_S_HW_FREQ_SEEK: " + std::string(std::strerror(err)));
    found = Frequency();
  }
  return EndSeek(found);
}

bool V4l2RadioDevice::WaitForSeek(V4l2SeekJob& job) {
  if (!loop_) {
    job.WaitReal(std::chrono::duration_cast<std::chrono::milliseconds>(kSeekLimit));
    return job.Finished();
  }
  const std::shared_ptr<bool> alive = alive_;
  platform::EventLoop& loop = *loop_;
  const bool realTime = loop.GetClock().Blocks();
  const platform::SteadyTime start = loop.Now();
  while (!job.Finished()) {
    if (loop.Now() - start >= kSeekLimit) return false;
    loop.DoEvents();
    if (!*alive) return false;
    if (job.Finished()) break;
    job.WaitReal(realTime ? kSeekSlice : kSeekSliceReal);
    if (!realTime && !job.Finished()) loop.Sleep(kSeekSlice);
  }
  return true;
}

// The kernel did not give the seek back: the tuner is given up, its
// descriptor left to the job, which closes it once the kernel answers. The
// answer itself is not used.
void V4l2RadioDevice::HangUp(std::shared_ptr<V4l2SeekJob> job) {
  WriteDebugLog("ERROR: Radio: VIDIOC_S_HW_FREQ_SEEK: no answer from " + node_ + " in " +
                std::to_string(kSeekLimit.count()) + " s: the tuner is not used until it answers");
  job->GiveUp();
  fd_ = -1;
  tailSize_ = 0;
  seeking_ = false;
  pendingHz_.reset();
  pendingMono_.reset();
  pendingMute_.reset();
  pendingClose_ = false;
  hung_ = std::move(job);
  if (!loop_) return;
  hungWatch_ = loop_->WatchFd(hung_->WakeFd(), POLLIN, [this](short) {
    if (!hung_ || !hung_->Finished()) return;
    loop_->Unwatch(hungWatch_);
    hungWatch_ = 0;
    hung_.reset();
  });
}

int64_t V4l2RadioDevice::StepSeek(bool up, int32_t threshold, const TunerBand& band) {
  const int32_t level = threshold > 0 ? threshold : kDefaultSeekSignal;
  const int64_t step = Spacing(band);
  const int64_t passes = (band.high - band.low) / step + 1;
  const std::shared_ptr<bool> alive = alive_;
  BeginSeek();
  int64_t hz = lastHz_;
  for (int64_t i = 0; i < passes && fd_ >= 0; ++i) {
    int64_t next = hz + (up ? step : -step);
    const bool atEnd = up ? next >= band.high : next <= band.low;
    if (atEnd) next = up ? band.high : band.low;
    if (!Tune(next)) break;
    hz = next;
    if (atEnd) break;
    if (loop_) {
      loop_->PumpFor(kStepSettle, kStepSettle);
      if (!*alive) return 0;
    }
    if (fd_ < 0 || !ReadTuner()) break;
    if (lastSignal_ >= level) break;
  }
  return EndSeek(hz);
}

}  // namespace dw
