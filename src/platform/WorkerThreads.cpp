/*
 * Runs posted jobs on a fixed set of threads. Post queues a job under the mutex and wakes one
 * thread; Run takes jobs from the front, oldest first. The destructor sets ending_, wakes all the
 * threads and joins them, and a thread returns only when the queue is empty.
 */
#include "platform/WorkerThreads.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

namespace dw::platform {
namespace {
WorkerThreads* g_shared = nullptr;
}  // namespace

WorkerThreads::WorkerThreads(int count) {
  for (int i = 0; i < count; ++i) {
    try {
      threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
      break;  // fewer threads, or none: Post says so
    }
  }
  if (!g_shared) g_shared = this;
}

WorkerThreads::~WorkerThreads() {
  if (g_shared == this) g_shared = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool WorkerThreads::Post(std::function<void()> job) {
  if (threads_.empty()) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void WorkerThreads::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is tested before sleeping too, so a job posted while no thread was waiting
      // is not missed.
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // ending, nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Called with the mutex released, so other threads can take jobs meanwhile and the job itself
    // may call Post.
    job();
  }
}

WorkerThreads* WorkerThreads::Shared() { return g_shared; }

int SharedWorkerCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                                : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may answer 0 when it cannot tell; that becomes 2 here, and 16 cores
  // become 4.
  return std::clamp(cores, 2, 4);
}

}  // namespace dw::platform
