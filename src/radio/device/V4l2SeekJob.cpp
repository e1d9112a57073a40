/*
 * Carries one blocking tuner seek on a detached worker, which shares the job with the waiting
 * side. Run stores the answer, sets the finished flag, then signals the eventfd. Run and GiveUp
 * take the same mutex, so whichever comes second closes a descriptor that was given up, and it is
 * closed once.
 */
#include "radio/device/V4l2SeekJob.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

#include "radio/device/V4l2Io.h"

namespace dw {

V4l2SeekJob::V4l2SeekJob(std::shared_ptr<V4l2Io> io, int fd, const v4l2_hw_freq_seek& seek)
    : io_(std::move(io)), fd_(fd), seek_(seek), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

V4l2SeekJob::~V4l2SeekJob() {
  if (ownsFd_ && fd_ >= 0) io_->Close(fd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool V4l2SeekJob::Start(const std::shared_ptr<V4l2SeekJob>& job) {
  if (job->wakeFd_ < 0) return false;
  try {
    // Not joined: a worker stuck in the kernel must not hold up the
    // program's end. It keeps the job alive until it returns.
    std::thread([job] { job->Run(); }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void V4l2SeekJob::Run() {
  v4l2_hw_freq_seek seek = seek_;
  const int result = io_->Ioctl(fd_, VIDIOC_S_HW_FREQ_SEEK, &seek);
  std::lock_guard lock(mutex_);
  // The result is stored before the flag, so a caller that sees Finished() also reads the final
  // answer.
  result_ = result;
  finished_.store(true, std::memory_order_release);
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
  if (ownsFd_ && fd_ >= 0) {
    io_->Close(fd_);
    fd_ = -1;
  }
}

int V4l2SeekJob::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

void V4l2SeekJob::WaitReal(std::chrono::milliseconds d) const {
  if (Finished()) return;
  // Nothing here reads the eventfd, so once signalled it stays readable and later polls return at
  // once.
  pollfd p{wakeFd_, POLLIN, 0};
  ::poll(&p, 1, static_cast<int>(d.count()));
}

void V4l2SeekJob::GiveUp() {
  std::lock_guard lock(mutex_);
  if (finished_.load(std::memory_order_acquire)) {
    if (fd_ >= 0) io_->Close(fd_);
    fd_ = -1;
    return;
  }
  ownsFd_ = true;
}

}  // namespace dw
