#pragma once
// One hardware seek of a Video4Linux2 tuner on a thread of its own. The
// kernel holds the ioctl (and the device's lock) for seconds; the worker
// touches nothing but the job: it stores the answer and wakes the event loop
// through an eventfd. A job given up while the kernel still holds it keeps
// the tuner's descriptor and closes it once the kernel lets go, so the
// descriptor's number is never reused under the worker.
#include <linux/videodev2.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace dw {

class V4l2Io;

class V4l2SeekJob {
 public:
  V4l2SeekJob(std::shared_ptr<V4l2Io> io, int fd, const v4l2_hw_freq_seek& seek);
  ~V4l2SeekJob();
  V4l2SeekJob(const V4l2SeekJob&) = delete;
  V4l2SeekJob& operator=(const V4l2SeekJob&) = delete;

  // Starts the worker; false when no thread could be made (nothing runs).
  static bool Start(const std::shared_ptr<V4l2SeekJob>& job);

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // 0, or the errno value of the ioctl (ENODATA: nothing up to the band's end).
  int Result() const;
  // Blocks at most d (real time) for the worker's answer.
  void WaitReal(std::chrono::milliseconds d) const;
  // The eventfd that turns readable once the worker has answered.
  int WakeFd() const { return wakeFd_; }
  // The tuner's descriptor is the job's from now on: closed as soon as the
  // worker has answered (at once when it already has).
  void GiveUp();

 private:
  void Run();

  std::shared_ptr<V4l2Io> io_;
  int fd_;
  v4l2_hw_freq_seek seek_;
  int wakeFd_ = -1;
  mutable std::mutex mutex_;
  std::atomic<bool> finished_{false};
  int result_ = 0;
  bool ownsFd_ = false;
};

}  // namespace dw
