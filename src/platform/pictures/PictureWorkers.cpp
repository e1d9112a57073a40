/*
 * Runs posted jobs on a fixed set of threads that share one locked queue. Post adds a job and
 * wakes one thread; Work takes the oldest and runs it with the lock released. The destructor sets
 * the stop flag, empties the queue and joins the threads.
 */
#include "platform/pictures/PictureWorkers.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace dw::platform {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

PictureWorkers& PictureWorkers::Shared() {
  // A screen has at most a handful of full-size pictures to decode at once.
  constexpr int kMostWorkers = 8;
  // At least one worker, even where the core count comes back as 0, and at most eight: 16 cores
  // give 8.
  static PictureWorkers workers(std::clamp(UsableCores(), 1, kMostWorkers));
  return workers;
}

PictureWorkers::PictureWorkers(int threads) {
  threads_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  for (int k = 0; k < threads; ++k) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer workers
    }
  }
}

PictureWorkers::~PictureWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void PictureWorkers::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PictureWorkers::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job must not throw, since an exception leaving a thread's function ends the program.
    job();
  }
}

}  // namespace dw::platform
